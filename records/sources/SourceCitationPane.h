#pragma once

#include "records/sources/SourceCitations.h"

#include <QWidget>

#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;

// The lower half of the source editor: every citation of the source, and the current one
// to edit (page, text, recorded event with date and role, quality, notes, media).
namespace tuvo {

class TEditSourceForm;
class TRecordMediaPage;
class TRecordNotesPage;
class TSourceCit;
class TWexoListBox;

class TSourceCitationPane final : public QWidget {
    Q_OBJECT
public:
    explicit TSourceCitationPane(TEditSourceForm& editor, QWidget* parent = nullptr);

    TSourceCit* scit = nullptr; // the current citation

    // Refills the list; the current citation stays.
    void BuildSourceCits();
    // Fills the pane from the current citation.
    void BuildSourceCit();
    // The recorded-event list: the source's recorded events and the citation's own.
    void BuildCitEventCode();
    // Writes the pane into the current citation; true when the page or text changed (the
    // source counts as changed then).
    bool GetCitData();
    // Makes the citation current when it is listed, else the first listed one; selects its
    // row and fills the pane.
    void settleCurrent(TSourceCit* wanted);
    // The page titles, hints and the role list in the current language.
    void translate();
    const std::vector<TSourceCitRef>& rows() const { return m_rows; }

    void AddSourceCitsClick();
    void DeleteSourceCitClick();
    void ChangeSourceClick();
    void GotoHolderClick();

    QLabel* LabelCit = nullptr;
    TWexoListBox* ListSourceCits = nullptr;
    QToolButton* ButtonGotoPerson = nullptr;
    QToolButton* AddSourceCits = nullptr;
    QToolButton* ChangeSourceButton = nullptr;
    QToolButton* DeleteSourceCit = nullptr;
    QTabWidget* CitPages = nullptr;
    QLineEdit* EditPage = nullptr;
    QPlainTextEdit* CitText = nullptr;
    QLineEdit* CitEventDate = nullptr;
    QToolButton* DateEditButton = nullptr;
    QComboBox* CitEventCode = nullptr;
    QLabel* LabelRole = nullptr;
    QComboBox* CitEventRole = nullptr;
    QLineEdit* CitEventRoleString = nullptr;
    QRadioButton* QUAY3 = nullptr;
    QRadioButton* QUAY2 = nullptr;
    QRadioButton* QUAY1 = nullptr;
    QRadioButton* QUAY4 = nullptr;
    QRadioButton* QUAYnone = nullptr;
    TRecordNotesPage* CitNotes = nullptr;
    TRecordMediaPage* CitMedia = nullptr;

private:
    void rowClicked();
    void eventChosen();
    void roleChosen();
    void roleTextEdited(const QString& text);
    void dateLeft();
    void DateEditClick();
    void updateRoleControls();
    void selectCurrentRow();
    // The citation's own change: stamp and tree mark.
    void touchCitation();
    void BuildRoles();

    TEditSourceForm& m_editor;
    std::vector<TSourceCitRef> m_rows;
    QButtonGroup* m_quality = nullptr;
    bool m_filling = false;
};

} // namespace tuvo
