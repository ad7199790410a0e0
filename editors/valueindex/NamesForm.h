#pragma once

#include "controls/WexoListBox.h"
#include "model/valueindex/ValueIndex.h"
#include "uicore/RecordWindow.h"

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;

// A value-index window: every distinct value of one kind in the tree (surnames, given
// names, occupations ... marriage types) above the persons who carry the chosen one, or in
// the islands mode the tree's unconnected parts above their persons. Values are given,
// taken away, renamed (merging into an existing one), deleted and converted tree-wide here.
namespace tuvo {

class TWindowFrame;

class WindowRegistry;

// The value list: the first seven kinds drag their chosen value onto the person editor.
class TValueListBox : public TWexoListBox {
    Q_OBJECT
public:
    using TWexoListBox::TWexoListBox;
    // The drag tag (0: no drag) and, for event values, the event code.
    void setDragKind(int tag, int eventCode);

    static constexpr int kValueRole = Qt::UserRole + 1;  // the value as stored
    static constexpr int kCodeRole = Qt::UserRole + 2;   // its small code
    static constexpr int kIslandRole = Qt::UserRole + 3; // an island's start person

signals:
    // A drag of a value ended (dropped or not): the persons holding it may have changed.
    void dragEnded();

protected:
    void startDrag(Qt::DropActions actions) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

private:
    int m_tag = 0;
    int m_eventCode = 0;
};

class TNamesForm : public QWidget, public RecordWindow {
    Q_OBJECT
public:
    explicit TNamesForm(WindowRegistry* windows, QWidget* parent = nullptr);
    ~TNamesForm() override;

    // Makes the window the index of that kind, fills it, shows it and puts the focus into
    // the value list.
    void SetMode(valueindex::TEditMode editMode);
    // Both lists again from the tree, the chosen value and person kept where still listed.
    void Rebuild();
    valueindex::TEditMode mode = valueindex::emUnknown;

    // The commands of the buttons and keys.
    void AddValueClick();
    void EditValueClick();
    void DeleteValueClick();
    void AddPersonsClick();
    void RemovePersonClick();
    void GotoPersonClick();
    void ConvertAll(valueindex::TConvertMode how);

    void personDeleted() override { Rebuild(); }
    // A person's fields were written (the person editor, say): the values may have changed.
    // A hidden index builds when it is shown.
    void personChanged(TRecord* /*record*/) override
    {
        if (isVisible())
            Rebuild();
    }

    QLabel* TitleLabel;
    TValueListBox* Listbox;
    QToolButton* AddButton;
    QToolButton* EditButton;
    QToolButton* DeleteButton;
    QPushButton* ConvertButton;
    QMenu* ConvertMenu;
    QLabel* PeopleLabel;
    TWexoListBox* People;
    QToolButton* AddPersonButton;
    QToolButton* RemovePersonButton;
    QToolButton* GotoPersonButton;
    QSplitter* Splitter;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void translate();
    void ListboxClick();
    void updateButtons();
    void writeBackEditor();
    // The person editor shows its person again and the charts are told.
    void Notify();
    void chooseValue(const QString& value);
    // The size of a value row.
    QSize rowSize() const;
    bool chosenEntry(valueindex::TValueEntry& entry) const;
    TIndividual* chosenPerson() const;
    QString titleText() const;
    int titleTextId() const;

    WindowRegistry* m_windows;
    bool m_building = false;
    TWindowFrame* m_frame = nullptr;
};

} // namespace tuvo
