#pragma once

#include "editors/RecordPageLines.h"

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QMenu;
class QTabWidget;
class QToolButton;

// The note list, the citation list and the media list of one record with their add, edit
// and delete buttons, as every record editor shows them: the event editor for its event,
// the source editor for the source and for the current citation, the place editor for its
// place, the task editor for its task. A window sets the holder and says, through the hooks,
// what it writes back around a change; where the editors differ (the order of the notes,
// the media's kind pictures), an option says so.
namespace tuvo {

class TRecordWithMMandNotes;
class TRecordWithMMandNotesAndSources;
class TRecordWithNotes;
class TWexoListBox;
class TNote;
class TMultimedia;
class TSource;
class TSourceCit;

// What every page shares: the hooks a window sets around the page's commands, and the tab
// picture and caption that follow the list.
class TAttachmentPage : public QWidget {
    Q_OBJECT
public:
    // Before the page adds to the holder; when empty, beforeChange runs instead.
    std::function<void()> beforeAdd;
    // Before the page removes from the holder (and before an add without beforeAdd), so that
    // the window's own fields are written back first (a new record exists before anything
    // is attached to it).
    std::function<void()> beforeChange;
    // Before the page opens an item's editor or viewer, and after that returned.
    std::function<void()> beforeOpen;
    std::function<void()> afterOpen;
    // After the page removed an item.
    std::function<void()> afterChange;

    // Puts the page's caption and the picture for a filled or empty list on its tab of the
    // pager, now and after every refill; retranslate renews the caption.
    void showOnTab(QTabWidget* pager);
    // The buttons' hints, the tab's caption and the empty list's text in the current
    // language.
    void retranslate();
    // Option: an empty list says that it is empty (not for the media).
    bool emptyText = true;

signals:
    // Whether the list has items (the page's tab picture follows it).
    void filled(bool any);

protected:
    TAttachmentPage(QWidget* parent, int caption, int noItems, int emptyPicture, int filledPicture);
    // The list with the column of the three buttons at its right.
    void lay(QListWidget* list, QToolButton* add, QToolButton* edit, QToolButton* remove);
    void runAdding() const;
    void runChanging() const;
    void showFilled(bool any);
    // The line of the current item when it is selected, else -1.
    int selectedLine() const;

    QTabWidget* m_pager = nullptr;
    QListWidget* m_list = nullptr;
    int m_caption;
    int m_noItems; // 0: the list shows nothing when empty
    int m_emptyPicture;
    int m_filledPicture;
};

class TRecordNotesPage final : public TAttachmentPage {
    Q_OBJECT
public:
    explicit TRecordNotesPage(QWidget* parent = nullptr);

    // The holder, asked at each action (nullptr: the buttons do nothing).
    std::function<TRecordWithNotes*()> record;
    // After a note was added or attached (may be empty).
    std::function<void()> added;
    std::function<QString()> addCaption;
    std::function<QString()> editCaption;
    // Options: the notes in alphabetical order instead of the holder's; the first note
    // selected after each refill; the add button only while there is a record.
    bool sortedByText = false;
    bool selectFirst = false;
    bool addNeedsRecord = false;
    // Option: the list's lines where they are more than the holder's own notes (the person
    // editor's own notes and those of its events, each led by its event); each line's note is
    // removed from the holder of that line.
    std::function<std::vector<TNoteLine>()> lines;

    void refill();
    // Attaches the note unless the record has it already (a drop).
    void attach(TNote* note);

    TWexoListBox* List = nullptr;
    QToolButton* ButtonAddNote = nullptr;
    QToolButton* ButtonEditNote = nullptr;
    QToolButton* ButtonDeleteNote = nullptr;

    void AddClick();
    void EditClick();
    void DeleteClick();

private:
    const TRecordNoteRef* selectedRow() const;
    void updateButtons();

    std::vector<TRecordNoteRef> m_rows; // the note of each line and its holder
};

class TRecordCitationsPage final : public TAttachmentPage {
    Q_OBJECT
public:
    explicit TRecordCitationsPage(QWidget* parent = nullptr);

    std::function<TRecordWithMMandNotesAndSources*()> record;
    // Options as for the notes.
    bool addNeedsRecord = false;
    std::function<std::vector<TCitationLine>()> lines;
    // Options where a window opens or removes a citation its own way (instead of the source
    // editor and of dropping it from its holder).
    std::function<void(TSourceCit* citation)> open;
    std::function<void(const TCitationLine& line)> remove;

    // The record's citations, sorted by their text.
    void refill();
    // A new citation of the source (a drop; a source may be cited more than once).
    void attach(TSource* source);

    TWexoListBox* List = nullptr;
    QToolButton* AddSource = nullptr;
    QToolButton* EditSource = nullptr;
    QToolButton* DeleteSource = nullptr;

    // The source chooser; a chosen source gets a new citation, opened in the source editor.
    void AddClick();
    // The source editor on the selected citation.
    void EditClick();
    // Drops the selected citation, without asking.
    void DeleteClick();

private:
    const TCitationLine* selectedRow() const;
    void updateButtons();

    std::vector<TCitationLine> m_rows;
};

class TRecordMediaPage final : public TAttachmentPage {
    Q_OBJECT
public:
    explicit TRecordMediaPage(QWidget* parent = nullptr);

    std::function<TRecordWithMMandNotes*()> record;
    // Option: each medium led by the picture of its kind (picture, sound, document, video).
    bool kindPictures = false;

    void refill();
    void attach(TMultimedia* medium);
    // Moves the medium at index from to to (MoveMediumTo) and shows it selected there.
    void moveMedium(int from, int to);
    // The list as a list or as pictures, in every window that shows media.
    void setMediaView(bool icons);

    QListWidget* List = nullptr;
    QToolButton* SourceMediaAdd = nullptr;
    QToolButton* SourceMediaEdit = nullptr;
    QToolButton* SourceMediaDelete = nullptr;
    QMenu* Menu = nullptr;

    void AddClick();
    void OpenClick();
    void RemoveClick();

private:
    TMultimedia* selectedMedium() const;
    void updateButtons();
    void showMenu(const QPoint& pos);
};

} // namespace tuvo
