#pragma once

#include "editors/MediaListOrder.h"
#include "editors/NoteCommands.h"
#include "editors/RecordPageLines.h"

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QMenu;
class QMimeData;
class QTabWidget;
class QToolButton;

// The note list, the citation list and the media list of one record with their add, edit
// and delete buttons, as every record editor shows them: the event editor for its event,
// the source editor for the source and for the current citation, the place editor for its
// place, the task editor for its task, the person editor for the person and a partnership,
// the name editor for a name. A window sets the holder and says, through the hooks, what it
// writes back around a change; where the editors differ (the order of the notes, the media's
// kind pictures, the lines of a person's events), an option says so.
namespace tuvo {

class TName;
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
    // After the page removed an item (not when the user kept it).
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
    // Instead of record, where the notes are not a record's: those of a person's name.
    std::function<TNoteLink()> holder;
    // After a note was added or attached (may be empty).
    std::function<void()> added;
    std::function<QString()> addCaption;
    std::function<QString()> editCaption;
    // Options: the notes in alphabetical order instead of the holder's; the first note
    // selected after each refill; the add button only while there is a record.
    bool sortedByText = false;
    bool selectFirst = false;
    bool addNeedsRecord = false;
    // Option: each line shows the note's whole text, not its first line.
    bool wholeText = false;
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
    struct Row {
        TNoteLink holder;
        TNote* note = nullptr;
    };
    TNoteLink link() const;
    const Row* selectedRow() const;
    void updateButtons();

    std::vector<Row> m_rows; // the note of each line and its holder
};

// The citations a citations page edits: those of a record, or of a person's name.
struct TCitationLink {
    TRecordWithMMandNotesAndSources* record = nullptr;
    TName* name = nullptr;

    TCitationLink() = default;
    TCitationLink(TRecordWithMMandNotesAndSources* holder) : record(holder) {}
    TCitationLink(TName* holder) : name(holder) {}

    explicit operator bool() const { return record || name; }
    int count() const;
    TSourceCit* citation(int index) const;
    void add(TSourceCit* citation) const;
    // Takes the citation out and frees it.
    void drop(TSourceCit* citation) const;
};

class TRecordCitationsPage final : public TAttachmentPage {
    Q_OBJECT
public:
    explicit TRecordCitationsPage(QWidget* parent = nullptr);

    std::function<TRecordWithMMandNotesAndSources*()> record;
    // Instead of record, where the citations are not a record's: those of a person's name.
    std::function<TCitationLink()> holder;
    // After a citation was added or attached (may be empty).
    std::function<void()> added;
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
    TCitationLink link() const;
    // A new citation of the source in the holder, announced; nullptr without a holder.
    TSourceCit* cite(TSource* source);
    const TCitationLine* selectedRow() const;
    void updateButtons();

    std::vector<TCitationLine> m_rows;
    std::vector<TCitationLink> m_holders; // the holder of each line
};

class TRecordMediaPage final : public TAttachmentPage {
    Q_OBJECT
public:
    explicit TRecordMediaPage(QWidget* parent = nullptr);

    std::function<TRecordWithMMandNotes*()> record;
    // Before a medium moves within the holder.
    std::function<void()> beforeMove;
    // Option: each medium led by the picture of its kind (picture, sound, document, video).
    bool kindPictures = false;
    // Options as for the notes.
    bool addNeedsRecord = false;
    std::function<std::vector<TMediumLine>()> lines;
    // Option: the viewer of a medium just added comes to the front.
    bool raiseViewer = false;
    // Option: drops of other windows on the list, handed to the window (the list's own
    // items always move); and whether a dragged item carries its medium to other windows.
    void takeDrops(std::function<bool(const QMimeData*)> canDrop, std::function<void(const QMimeData*)> drop);
    void carryMedia(bool on);
    // Option: the list's add, delete and edit keys run the buttons' commands.
    void takeListKeys();

    // Refills the list, the medium given or else the one selected before selected again.
    void refill(TMultimedia* select = nullptr);
    void attach(TMultimedia* medium);
    // Moves the holder's own medium at index from to to (-1: the last of them) and shows it
    // selected there; nothing when either is no own medium.
    void moveMedium(int from, int to);
    // The list as a list or as pictures, in every window that shows media.
    void setMediaView(bool icons);
    // The holder's first own medium in the viewer, else the adding wizard (the portrait's
    // click).
    void openFirstOrAdd();

    TRecordMediaList* List = nullptr;
    QToolButton* SourceMediaAdd = nullptr;
    QToolButton* SourceMediaEdit = nullptr;
    QToolButton* SourceMediaDelete = nullptr;
    QMenu* Menu = nullptr;

    void AddClick();
    void OpenClick();
    void RemoveClick();

signals:
    // After each refill: the file of the holder's first own medium, or empty (the portrait).
    void firstOwnMedium(const QString& fileName);

private:
    TRecordWithMMandNotes* holder() const;
    const TMediumLine* selectedRow() const;
    TMultimedia* selectedMedium() const;
    int ownCount() const;
    bool canMove(int row, int step) const;
    void updateButtons();
    void showMenu(const QPoint& pos);

    std::vector<TMediumLine> m_rows;
};

} // namespace tuvo
