#pragma once

#include "controls/WexoListBox.h"
#include "editors/AttachmentPages.h"
#include "editors/RecordPageLines.h"

#include <QListWidget>
#include <QMimeData>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QTabWidget;
class QToolButton;

namespace tuvo {

class PersonEditorLink;
class TEvent;
class TFamily;
class TIndividual;
class TMultimedia;
class TRecordWithEvents;
class WindowRegistry;

// The media list of a record page: its items carry their media (kMediumRole), and an item
// dragged within the list moves to the item it is dropped on.
class TRecordMediaList : public TWexoListBox {
    Q_OBJECT
public:
    explicit TRecordMediaList(QWidget* parent = nullptr);
    // What dragging the item of that row carries: the medium, as the other windows' media
    // drags do, and the row, which only this list takes as a move.
    QMimeData* rowDragData(int row) const;
    // Which drops from elsewhere the list takes; they are handed on by externalDrop.
    void setCanDrop(std::function<bool(const QMimeData*)> canDrop) { m_canDrop = std::move(canDrop); }

signals:
    // An item of this list was dropped at `to` (-1: below the last item).
    void rowMoved(int from, int to);
    void externalDrop(const QMimeData* data);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int draggedRow(const QMimeData* data) const; // -1: no drag of this list
    bool takes(const QMimeData* data) const;

    std::function<bool(const QMimeData*)> m_canDrop;
};

// The Facts/Events, Sources, Notes and Media pages of the person or of a partnership.
class TPersonRecordPages : public QObject {
    Q_OBJECT
public:
    enum class Side { Person, Partnership };
    // Appends its four pages to the pager, after the Data page the window put first.
    TPersonRecordPages(Side side, PersonEditorLink& editor, WindowRegistry& windows,
                       QTabWidget* pager);
    ~TPersonRecordPages() override;

    void setRecord(TRecordWithEvents* record); // person or family; nullptr: empty
    TRecordWithEvents* record() const { return m_record; }
    void RebuildEvents();
    void RebuildNotes();
    void RebuildSources();
    void RebuildMedia(TMultimedia* select = nullptr);
    void retranslate();
    // Drops from the other windows (tags 2, 3, 4, 6, 7), whole side; the window forwards
    // drags over its boxes here. canDrop is false while no record is set.
    bool canDrop(const QMimeData* data) const;
    void drop(const QMimeData* data);
    // The slot's detail button and the field menu's "Details": the primary event of that
    // code, or a new one with the code fixed.
    void editSlotEvent(int eventCode);
    // The portrait's click: the first own medium in the viewer, else the add-media wizard.
    void openFirstMediumOrAdd();

    // The pages and their controls.
    QWidget* EventsPage = nullptr;
    QWidget* SourcesPage = nullptr;
    QWidget* NotesPage = nullptr;
    QWidget* MediaPage = nullptr;
    // The lists and buttons of the pages (those of the sources and notes are their pages').
    TWexoListBox* Events = nullptr;
    TWexoListBox* Sources = nullptr;
    TWexoListBox* Notes = nullptr;
    TRecordMediaList* Media = nullptr;
    QToolButton* AddEvent = nullptr;
    QToolButton* EditEvent = nullptr;
    QToolButton* DeleteEvent = nullptr;
    QToolButton* AddSource = nullptr;
    QToolButton* EditSource = nullptr;
    QToolButton* DeleteSource = nullptr;
    QToolButton* AddNote = nullptr;
    QToolButton* EditNote = nullptr;
    QToolButton* DeleteNote = nullptr;
    QToolButton* AddMedium = nullptr;
    QToolButton* EditMedium = nullptr;
    QToolButton* DeleteMedium = nullptr;
    QMenu* EventMenu = nullptr;
    QMenu* MediaMenu = nullptr;

    // The commands of the pages, as their buttons, keys and menus run them.
    void AddEventClick();
    void EditEventClick();
    void DeleteEventClick();
    void MakeEventPrimaryClick();
    void GotoWitnessedClick();
    void AddTaskClick();
    void AddMediumClick();
    void EditMediumClick();
    void DeleteMediumClick();
    void MoveMedium(int from, int to);
    void SetMediaView(bool icons);

    // The enabled state of the event menu's items for the selected line.
    bool canMakeSelectedPrimary() const;
    bool selectedIsWitnessLine() const;
    // The enabled state of the media menu's moves.
    bool canMoveSelectedMedium(int step) const;

signals:
    // After each media refill (person side): the file of the first own medium, or empty.
    void firstMediumChanged(const QString& fileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Command = void (TPersonRecordPages::*)();
    // A pager page with the list and its add, edit and delete buttons, wired to the commands.
    QWidget* listPage(const QString& name, QListWidget* list, const char* listName, QToolButton*& add,
                      QToolButton*& edit, QToolButton*& remove, Command onAdd, Command onEdit, Command onRemove);
    void showEventMenu(const QPoint& at);
    void showMediaMenu(const QPoint& at);
    void updateButtons();
    void setPageIcon(QWidget* page, bool filled, int emptyPicture, int filledPicture);
    void acceptDropsOn(QWidget* widget);

    bool personSide() const { return m_side == Side::Person; }
    TIndividual* person() const;
    TFamily* family() const;
    // The owner's name as the event, note and source editors show it.
    QString ownerCaption(const TRecordWithEvents* owner) const;
    void openEvent(TEvent* event, TRecordWithEvents* owner, bool canModifyCode, bool isNew);
    void writeBack();
    // Writes back; false (and the events refilled) when the event went with it.
    bool writeBackKeeps(const TEvent* event);
    void showAgain();
    void buildAttachmentPages();
    // Drops a citation of the person, of an event or of a name (a name gives its own back).
    void removeCitation(const TCitationLine& line);

    TEvent* selectedEvent() const;
    const TMediumLine* selectedMedium() const;
    int ownMediaCount() const;

    TRecordCitationsPage* m_citations = nullptr; // SourcesPage
    TRecordNotesPage* m_notes = nullptr;         // NotesPage
    Side m_side;
    PersonEditorLink& m_editor;
    WindowRegistry& m_windows;
    QTabWidget* m_pager;
    TRecordWithEvents* m_record = nullptr;
    std::vector<TMediumLine> m_mediumLines;
};

} // namespace tuvo
