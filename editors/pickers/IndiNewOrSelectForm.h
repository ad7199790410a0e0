#pragma once

#include "model/PersonPickerList.h"
#include "uicore/PersonPicker.h"

#include <QDialog>

#include <memory>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

// The person picker: persons of the tree narrowed by a condition, one or several chosen,
// whole branches marked at once, or a new person created from a surname, given names and
// sex. One window per question (DoSelect); the mode decides which panels show.
namespace tuvo {

class TConditionEditorFrame;
class TParserObjects;
class TPersonListModel;
class TWexoSmartEdit;

class TIndiNewOrSelectForm : public QDialog {
    Q_OBJECT
public:
    TIndiNewOrSelectForm(TSelectMode mode, QWidget* parent = nullptr);
    ~TIndiNewOrSelectForm() override;

    // Before the window shows: the preset persons, the sex, the surname and the condition.
    void Prepare(const TPickedPersons& preset, TNewGender gender, const QString& lastname,
                 const QString& condition);

    TSelectMode mode() const { return m_mode; }
    bool multiSelect() const { return m_mode == modeBothMulti || m_mode == modeSelectMulti; }
    // On leaving with OK: the chosen or created persons, in row order.
    const TPickedPersons& selected() const { return m_selected; }

    // Lists the persons under the present condition at once (tests, loaded searches).
    void FillListBox();
    bool filling() const { return m_list.filling(); }
    const TPersonPickerList& rows() const { return m_list; }
    // The persons of the selected rows, in row order.
    TPickedPersons selectedRowPersons() const;
    // Selects exactly these rows.
    void selectRows(const std::vector<bool>& rows);

    // The marking commands ("All", "Ancestors", ...), in menu order.
    enum TMarkCommand { markAll, markAncestors, markDescendants, markRelatives, markRelativesAttendants,
                        markByLocation, markInvert };
    void Mark(TMarkCommand command);

    TConditionEditorFrame* ConditionEditor;
    QListView* ListView1;
    QProgressBar* ProgressBar1;
    QLabel* CountLabel;
    QPushButton* SelectButton;
    QToolButton* MarkButton;
    QMenu* MarkMenu;
    TWexoSmartEdit* Lastname;
    QLineEdit* Firstname;
    QToolButton* MaleButton;
    QToolButton* FemaleButton;
    QToolButton* UnknownButton;
    QPushButton* CreateButton;
    QPushButton* CancelButton;
    QWidget* SelectPanel;
    QWidget* NewPanel;
    QAction* SetHomeAction;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void buildSelectPanel();
    void buildNewPanel();
    void translate();
    void conditionChanged();
    void startFill();
    void fillSlice();
    void fillDone();
    void PreselectIndividuals();
    void selectionChanged();
    void SelectClick();
    void CreateClick();
    void sexClick(QToolButton* button, const QString& letter);
    void nameTyped();
    void SetHomeClick();
    void typeAhead(const QString& text);
    void storeGeometry();

    TSelectMode m_mode;
    TPickedPersons m_selected;
    QString genderstore = QStringLiteral("?");
    TPersonPickerList m_list;
    TPersonListModel* m_model;
    std::unique_ptr<TParserObjects> m_catalogue;
    QTimer* m_fillTimer;  // a condition change waits for the typing to stop
    QTimer* m_sliceTimer; // the fill runs in slices between events
    bool m_shownOnce = false;
    bool m_geometryStored = false;
    QString m_typed; // type-ahead in the list
    qint64 m_typedAt = 0;
};

// The modal picker: the chosen or created persons in row order, empty when cancelled.
TPickedPersons DoSelect(TSelectMode mode, const QString& title, TNewGender presetGender,
                        const TPickedPersons* presetSelection, const QString& presetLastname,
                        const QString& presetFilter, QWidget* parent = nullptr);

// The picker as the other windows reach it (uicore/PersonPicker.h).
class TIndiSelect final : public PersonPicker {
public:
    explicit TIndiSelect(QWidget* parent = nullptr) : m_parent(parent) {}
    TIndividual* SelectIndi(TSelectMode mode, const QString& title, TNewGender presetGender,
                            TIndividual* presetSelection, const QString& presetLastname,
                            const QString& presetFilter) override;
    TPickedPersons SelectIndis(TSelectMode mode, const QString& title, TNewGender presetGender,
                               const TPickedPersons* presetSelection, const QString& presetLastname) override;

private:
    QWidget* m_parent;
};

} // namespace tuvo
