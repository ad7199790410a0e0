#pragma once

#include "model/RecordChanges.h"
#include "uicore/RecordWindow.h"

#include <QByteArrayList>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMimeData;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

// The name editor: every name of one person (the primary name, nicknames, aliases, married
// names...) with the romanized and phonetic spellings under each, their parts, cultural
// order, citations and notes. Each change goes into the person's names at once, and the
// person is stamped when a name is left changed; OK closes the window. One is open at a time,
// in the window registry.
namespace tuvo {

class TWindowFrame;

class TIndividual;
class TName;
class TRecordCitationsPage;
class TRecordNotesPage;
class TRichEditLine;
class TWexoListBox;
class TWexoSmartEdit;
class WindowRegistry;

class TEditNameForm : public QWidget, public RecordWindow {
    Q_OBJECT
public:
    explicit TEditNameForm(WindowRegistry* windows, QWidget* parent = nullptr);
    ~TEditNameForm() override;

    // Shows the names of a person, the first selected.
    void setPerson(TIndividual* person);
    TIndividual* person() const { return indi; }
    TName* selectedName() const { return currentName; }

    void BuildNames();
    void BuildSources();
    void BuildNotes();
    // Renews the name list's marks of citations and notes, keeping the rows and the selection.
    void renewMarks();

    // The name list's row of a name, or -1.
    int rowOf(const TName* name) const;
    // Where a row's remove picture is, in the list's viewport; empty for the first row.
    QRect removePictureRect(int row) const;
    // Removes the name of a row (not the first) with its variants.
    void removeRow(int row);

    void noteChanged(TNote* note) override;
    void sourceChanged(TSource* source) override;
    TRecord* shownRecord() const override;

    TWexoListBox* NameList = nullptr;
    QPushButton* ButtonAddName = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* PageData = nullptr;
    QComboBox* ComboBox1 = nullptr;
    TWexoSmartEdit* Lastname = nullptr;
    TRichEditLine* Firstname = nullptr;
    QToolButton* ButtonUnderlineName = nullptr;
    TWexoSmartEdit* NPFX = nullptr;
    TWexoSmartEdit* SPFX = nullptr;
    TWexoSmartEdit* NSFX = nullptr;
    QRadioButton* SurnameLastOrder = nullptr;
    QRadioButton* SurnameFirstOrder = nullptr;
    QLabel* SurnameLastDisplay = nullptr;
    QLabel* SurnameFirstDisplay = nullptr;
    QLabel* AddPhoneticName = nullptr;
    QLabel* AddRomanizedName = nullptr;
    // The pages of the selected name's citations and notes, and their lists and buttons.
    TRecordCitationsPage* SourcesPage = nullptr;
    TRecordNotesPage* NotesPage = nullptr;
    TWexoListBox* NameSources = nullptr;
    TWexoListBox* NameNotes = nullptr;
    QToolButton* AddSource = nullptr;
    QToolButton* EditSource = nullptr;
    QToolButton* DeleteSource = nullptr;
    QToolButton* AddNote = nullptr;
    QToolButton* EditNote = nullptr;
    QToolButton* DeleteNote = nullptr;
    QPushButton* OKbutton = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void recordRemoved(const void* record) override;
    void treeClosing() override;

    QWidget* makeDataPage();
    void makeAttachmentPages();
    void translate();
    void fillKinds();
    void selectRow();
    // Writes the fields into the shown name as they are typed.
    void AnyChange();
    // Stamps the person once typing has left the shown name different from what it held when
    // shown (or last stamped): a field left, the window left or closed, another name chosen.
    void stampIfChanged();
    void kindChange();
    void UpdateNameDisplay();
    void addVariant(bool phonetic);
    // The given-names field's edit menu.
    void showEditMenu(const QPoint& at);
    void OKClick();
    bool acceptsDrop(QObject* target, const QMimeData* data) const;
    void drop(QObject* target, const QMimeData* data);

    WindowRegistry* m_windows = nullptr;
    TIndividual* indi = nullptr;
    TName* currentBaseName = nullptr;
    TName* currentName = nullptr;
    TName* m_shownName = nullptr;
    QByteArrayList m_shownParts;
    bool setup = false;
    TWindowFrame* m_frame = nullptr;
    QList<QLabel*> m_captions;
};

// Opens the name editor for a person, closing (and so finishing) one that is open.
void DoEditNames(WindowRegistry& windows, TIndividual* indi);

} // namespace tuvo
