#pragma once

#include "model/RecordChanges.h"
#include "records/RecordListParts.h"
#include "records/notes/NoteListModel.h"
#include "records/notes/NoteUsers.h"
#include "uicore/RecordWindow.h"

#include <QListView>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QSplitter;
class QTimer;
class QToolButton;

// The notes window: every note of the tree (or those matching the search) by first line, the
// records using the selected note, and adding, editing and deleting notes and their links.
namespace tuvo {

class TWindowFrame;

class TWexoListBox;

// The list of the notes window: explains itself while empty, answers the hot keys, and finds
// a note by the first letters typed.
class TNoteListView : public QListView {
    Q_OBJECT
public:
    explicit TNoteListView(QWidget* parent = nullptr);
    QString NoItemsText() const { return m_noItemsText; }
    void SetNoItemsText(const QString& text);
    void keyboardSearch(const QString& search) override;

signals:
    void hotkeyAdd();
    void hotkeyDelete();
    void hotkeyEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_noItemsText;
    TTypedSearch m_search;
};

// Whether text begins with typed, ignoring the case of A to Z only.
bool NoteTypeAheadMatches(const QString& typed, const QString& text);

class TNotesForm : public QWidget, public RecordWindow {
    Q_OBJECT
public:
    explicit TNotesForm(QWidget* parent = nullptr);
    ~TNotesForm() override;

    // Refills the list from the search field; nothing while hidden or reporting a deletion.
    void Rebuild();
    TNote* selectedNote() const;
    TRecord* selectedUser() const;

    void noteChanged(TNote* note) override;
    void personDeleted() override;
    // The users of a note are listed by name (refilled once the change is done).
    void personChanged(TRecord* /*record*/) override
    {
        refillOnceChangeIsDone([this] { Rebuild(); });
    }
    void recordRemoved(const void* record) override;
    void treeClosing() override;

    void AddNoteClick();
    void EditNoteClick();
    void DeleteNoteClick();
    void AddPeopleClick();
    void DeletePeopleClick();
    void GotoPersonClick();

    QLabel* LabelNotes;
    QLineEdit* Edit1;
    QTimer* FillTimer;
    TNoteListView* Listbox;
    TNoteListModel* NotesList;
    QToolButton* ButtonAddNote;
    QToolButton* ButtonEditNote;
    QToolButton* ButtonDeleteNote;
    QLabel* LabelAssocIndis;
    TWexoListBox* People;
    QToolButton* ButtonAddPeople;
    QToolButton* ButtonDeletePeople;
    QToolButton* ButtonGotoPerson;
    QSplitter* Splitter;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void selectRow(int row);
    void BuildUsers();
    // The selection or the current row moved: the users follow the note now selected.
    void selectionMoved();
    void updateButtons();

    TNote* m_usersOf = nullptr; // the note whose users People shows; only compared
    bool m_setup = false;
    TWindowFrame* m_frame = nullptr;
};

} // namespace tuvo
