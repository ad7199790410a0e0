#pragma once

#include "controls/WexoListBox.h"
#include "editors/AttachmentPages.h"
#include "editors/MediaListOrder.h"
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
    // The lists and buttons of the pages (those of the sources, notes and media are their
    // pages').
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

    // The enabled state of the event menu's items for the selected line.
    bool canMakeSelectedPrimary() const;
    bool selectedIsWitnessLine() const;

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
    void updateButtons();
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
    void buildMediaPage();
    // Drops a citation of the person, of an event or of a name (a name gives its own back).
    void removeCitation(const TCitationLine& line);

    TEvent* selectedEvent() const;

    TRecordCitationsPage* m_citations = nullptr; // SourcesPage
    TRecordNotesPage* m_notes = nullptr;         // NotesPage
    TRecordMediaPage* m_media = nullptr;         // MediaPage
    Side m_side;
    PersonEditorLink& m_editor;
    WindowRegistry& m_windows;
    QTabWidget* m_pager;
    TRecordWithEvents* m_record = nullptr;
};

} // namespace tuvo
