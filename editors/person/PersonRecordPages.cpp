// The Facts/Events, Sources, Notes and Media pages of the person editor: building the
// pages, filling their lists and the menus on them.
#include "editors/person/PersonRecordPages.h"

#include "controls/WexoListBox.h"
#include "editors/AttachmentPages.h"
#include "editors/ListButtons.h"
#include "editors/event/EditEventForm.h"
#include "editors/PersonEditorLink.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Multimedia.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "controls/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

// Tabs appear in the order the pages are built here. As a child of the pager, this object is
// deleted together with it.
TPersonRecordPages::TPersonRecordPages(Side side, PersonEditorLink& editor, WindowRegistry& windows,
                                       QTabWidget* pager)
    : QObject(pager), m_side(side), m_editor(editor), m_windows(windows), m_pager(pager)
{
    const bool person = personSide();
    Events = new TWexoListBox();
    EventsPage = listPage(QStringLiteral("Facts"), Events, person ? "IndiEvents" : "MarriageEvents", AddEvent,
                          EditEvent, DeleteEvent, &TPersonRecordPages::AddEventClick,
                          &TPersonRecordPages::EditEventClick, &TPersonRecordPages::DeleteEventClick);
    buildAttachmentPages();
    buildMediaPage();

    // Lines cut at the list's edge show in full as a hint under the pointer.
    for (TWexoListBox* list : {Events, Sources, Notes})
        list->SetHintAuto(true);
    Events->setContextMenuPolicy(Qt::CustomContextMenu);
    EventMenu = new QMenu(Events);
    connect(Events, &QWidget::customContextMenuRequested, this, &TPersonRecordPages::showEventMenu);

    // Has to come last: it writes texts to all four pages and refills their lists, so each page
    // must exist by now. With no record yet, the event list stays empty and its three buttons are
    // disabled.
    retranslate();
}

TPersonRecordPages::~TPersonRecordPages() = default;

// Sources and notes share one kind of page that is steered by callbacks. The callbacks read
// m_record when they run, not when they are set, so after setRecord() a refill is enough and
// nothing has to be wired again.
void TPersonRecordPages::buildAttachmentPages()
{
    const bool person = personSide();
    m_citations = new TRecordCitationsPage(m_pager);
    m_notes = new TRecordNotesPage(m_pager);
    SourcesPage = m_citations;
    NotesPage = m_notes;
    const auto writeBackFirst = [this] { writeBack(); };
    const auto caption = [this] { return ownerCaption(m_record); };
    // The own items first, then those of the events, each led by its event.
    m_citations->lines = [this] { return CitationLines(m_record, getLNG(8202)); };
    m_notes->lines = [this] { return NoteLines(m_record, getLNG(personSide() ? 8201 : 8202)); };
    for (TAttachmentPage* page : std::initializer_list<TAttachmentPage*>{m_citations, m_notes}) {
        page->beforeChange = page->beforeOpen = writeBackFirst;
        page->afterChange = [this] { showAgain(); };
    }
    m_citations->record = [this] { return m_record; };
    m_citations->addNeedsRecord = true;
    m_citations->open = [](TSourceCit* cit) {
        if (MainWindowPort* port = mainWindowPort())
            port->ShowObject(cit);
    };
    m_citations->remove = [this](const TCitationLine& line) { removeCitation(line); };
    m_notes->record = [this] { return m_record; };
    m_notes->addNeedsRecord = true;
    // Has to stay below the loop above, which gives both pages the same beforeOpen; set earlier,
    // it would be overwritten.
    m_notes->beforeOpen = nullptr; // a note opens in an editor of its own
    m_notes->addCaption = m_notes->editCaption = caption;
    m_citations->setObjectName(QStringLiteral("Sources"));
    m_notes->setObjectName(QStringLiteral("Notes"));
    // The public pointers are second names for controls that the pages made. They must be set
    // here, before the constructor turns on the hints for Sources and Notes.
    Sources = m_citations->List;
    Sources->setObjectName(QString::fromLatin1(person ? "IndiSources" : "MarrSources"));
    AddSource = m_citations->AddSource;
    EditSource = m_citations->EditSource;
    DeleteSource = m_citations->DeleteSource;
    Notes = m_notes->List;
    Notes->setObjectName(QString::fromLatin1(person ? "IndiNotes" : "MarriageNotes"));
    AddNote = m_notes->ButtonAddNote;
    EditNote = m_notes->ButtonEditNote;
    DeleteNote = m_notes->ButtonDeleteNote;
    for (TAttachmentPage* page : std::initializer_list<TAttachmentPage*>{m_citations, m_notes}) {
        m_pager->addTab(page, QString());
        page->showOnTab(m_pager);
        acceptDropsOn(page);
    }
    acceptDropsOn(Sources);
    acceptDropsOn(Notes);
}

void TPersonRecordPages::buildMediaPage()
{
    const bool person = personSide();
    m_media = new TRecordMediaPage(m_pager);
    MediaPage = m_media;
    m_media->setObjectName(QStringLiteral("Media"));
    m_media->record = [this] { return m_record; };
    // The own media first, then those of the events, each led by its event; a dragged medium
    // can be dropped on the other side or in another window.
    m_media->lines = [this] { return MediumLines(m_record, getLNG(personSide() ? 8202 : 8201)); };
    m_media->kindPictures = true;
    m_media->addNeedsRecord = true;
    m_media->takeListKeys();
    m_media->raiseViewer = person;
    m_media->carryMedia(true);
    m_media->beforeChange = m_media->beforeMove = [this] { writeBack(); };
    m_media->afterChange = [this] {
        // An event editor that is open is told to build its media again, as the change may concern
        // what it shows. The cast gives null when there is no such window, and then only this side
        // is refreshed.
        if (TEditEventForm* editor = qobject_cast<TEditEventForm*>(m_windows.window(TWindowKind::EditEventForm)))
            editor->BuildMedia();
        showAgain();
    };
    // The list takes its own items' moves itself and hands every other drop to this side.
    m_media->takeDrops([this](const QMimeData* data) { return canDrop(data); },
                       [this](const QMimeData* data) { drop(data); });
    connect(m_media, &TRecordMediaPage::firstOwnMedium, this, [this](const QString& fileName) {
        if (personSide())
            emit firstMediumChanged(fileName);
    });
    Media = m_media->List;
    Media->setObjectName(QString::fromLatin1(person ? "IndiDocuments" : "MarriageDocuments"));
    AddMedium = m_media->SourceMediaAdd;
    EditMedium = m_media->SourceMediaEdit;
    DeleteMedium = m_media->SourceMediaDelete;
    MediaMenu = m_media->Menu;
    m_pager->addTab(m_media, QString());
    m_media->showOnTab(m_pager);
    // Only the page gets the event filter here. Drops on the media list arrive through takeDrops()
    // above; a filter on the list would see its own moves before the list does.
    acceptDropsOn(m_media);
}

// add, edit and remove are references to the caller's pointer members. They are filled before any
// signal is connected, because updateButtons() uses those members as soon as the selection
// changes.
QWidget* TPersonRecordPages::listPage(const QString& name, QListWidget* list, const char* listName,
                                      QToolButton*& add, QToolButton*& edit, QToolButton*& remove, Command onAdd,
                                      Command onEdit, Command onRemove)
{
    auto* page = new QWidget(m_pager);
    page->setObjectName(name);
    list->setObjectName(QString::fromLatin1(listName));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list, 1);
    auto* buttons = new QVBoxLayout();
    add = ListPictureButton(page, lpAdd);
    edit = ListPictureButton(page, lpEdit);
    remove = ListPictureButton(page, lpDelete);
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_pager->addTab(page, QString());
    acceptDropsOn(page);
    acceptDropsOn(list);

    connect(add, &QToolButton::clicked, this, onAdd);
    connect(edit, &QToolButton::clicked, this, onEdit);
    connect(remove, &QToolButton::clicked, this, onRemove);
    // Double click and the keys below lead straight to the command, past the buttons. A disabled
    // Edit or Delete button therefore does not stop them, and each command has to cope with having
    // no selected line.
    connect(list, &QListWidget::itemDoubleClicked, this, onEdit);
    connect(list, &QListWidget::itemSelectionChanged, this, &TPersonRecordPages::updateButtons);
    if (auto* hotkeys = qobject_cast<TWexoListBox*>(list)) {
        connect(hotkeys, &TWexoListBox::OnHotkeyAdd, this, onAdd);
        connect(hotkeys, &TWexoListBox::OnHotkeyEdit, this, onEdit);
        connect(hotkeys, &TWexoListBox::OnHotkeyDelete, this, onRemove);
    }
    return page;
}

void TPersonRecordPages::acceptDropsOn(QWidget* widget)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
    // Qt delivers drags over an item view to its viewport, so a filter on the view alone would
    // miss them.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        view->viewport()->installEventFilter(this);
}

// The lists are filled again as well, because texts from getLNG() also go into the lines of the
// sources, notes and media. The selection in the event list is lost on the way.
void TPersonRecordPages::retranslate()
{
    m_pager->setTabText(m_pager->indexOf(EventsPage), getLNG(5050));
    Events->SetNoItemsText(getLNG(5409));
    m_citations->retranslate();
    m_notes->retranslate();
    m_media->retranslate();
    const std::pair<QToolButton*, int> hints[] = {
        {AddEvent, 4260},
        {EditEvent, 4261},
        {DeleteEvent, 4262},
    };
    for (const auto& [button, id] : hints)
        button->setToolTip(getLNG(id));
    RebuildEvents();
    RebuildNotes();
    RebuildSources();
    RebuildMedia();
}

// m_record has to change before the refills, as they read it. The record is not owned here and the
// event lines keep bare pointers, so set nullptr or another record before the current one is
// deleted.
void TPersonRecordPages::setRecord(TRecordWithEvents* record)
{
    m_record = record;
    RebuildEvents();
    RebuildNotes();
    RebuildSources();
    RebuildMedia();
}

TIndividual* TPersonRecordPages::person() const
{
    // The cast is not checked: the person side must be given a TIndividual, and the partnership
    // side a TFamily, which family() relies on. On the partnership side the person comes from the
    // editor instead.
    return personSide() ? static_cast<TIndividual*>(m_record) : m_editor.shownPerson();
}

TFamily* TPersonRecordPages::family() const
{
    return personSide() ? nullptr : static_cast<TFamily*>(m_record);
}

QString TPersonRecordPages::ownerCaption(const TRecordWithEvents* owner) const
{
    if (const auto* shown = dynamic_cast<const TIndividual*>(owner))
        return getnamefirstlastornoname(shown);
    if (const auto* partnership = dynamic_cast<const TFamily*>(owner))
        return FamilyNames(partnership);
    return {};
}

void TPersonRecordPages::RebuildEvents()
{
    Events->clear();
    if (m_record) {
        // Filling the list also touches the record: its events are sorted by date and
        // Primarycheck() runs before the loop, so the indices read below follow the new order.
        m_record->SortEventsByDate();
        m_record->Primarycheck();
        for (int i = 0; i < m_record->EventCount(); ++i) {
            TEvent* event = m_record->GetEvent(i);
            auto* item = new QListWidgetItem(GetDescription(event), Events);
            // The line carries the bare address of the event. When an event is deleted the list
            // must be rebuilt before selectedEvent() is used again, or it returns a dangling
            // pointer.
            item->setData(Qt::UserRole, QVariant::fromValue<void*>(event));
        }
    }
    // Called directly because the Add button depends on m_record, which can change without any
    // change of selection, for instance from null to a record with no events.
    updateButtons();
}

void TPersonRecordPages::RebuildNotes()
{
    m_notes->refill();
}

void TPersonRecordPages::RebuildSources()
{
    m_citations->refill();
}

void TPersonRecordPages::RebuildMedia(TMultimedia* select)
{
    m_media->refill(select);
}

void TPersonRecordPages::openFirstMediumOrAdd()
{
    m_media->openFirstOrAdd();
}

TEvent* TPersonRecordPages::selectedEvent() const
{
    const QListWidgetItem* item = Events->currentItem();
    // Qt can keep a current line that is no longer selected. It counts as no event, so the Edit
    // and Delete buttons stay off for a line that is not highlighted.
    return item && item->isSelected() ? static_cast<TEvent*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TPersonRecordPages::updateButtons()
{
    AddEvent->setEnabled(m_record != nullptr);
    EditEvent->setEnabled(selectedEvent() != nullptr);
    DeleteEvent->setEnabled(EditEvent->isEnabled());
}

bool TPersonRecordPages::selectedIsWitnessLine() const
{
    const TEvent* event = selectedEvent();
    return event && event->code == evWITN;
}

bool TPersonRecordPages::canMakeSelectedPrimary() const
{
    return CanMakePrimary(m_record, selectedEvent());
}

void TPersonRecordPages::showEventMenu(const QPoint& at)
{
    // A right click selects the line under the pointer first.
    if (QListWidgetItem* item = Events->itemAt(at))
        Events->setCurrentItem(item);
    // Read after the line under the pointer became current. A click on the empty area changes
    // nothing, so a line selected earlier still counts.
    const bool selected = selectedEvent() != nullptr;
    // The menu is built anew each time, so its texts follow the current language and the enabled
    // states fit this line; clear() deletes the actions that the menu owns.
    EventMenu->clear();
    EventMenu->addAction(getLNG(4260), this, &TPersonRecordPages::AddEventClick)->setEnabled(m_record != nullptr);
    EventMenu->addAction(getLNG(1922), this, &TPersonRecordPages::EditEventClick)->setEnabled(selected);
    EventMenu->addAction(getLNG(1913), this, &TPersonRecordPages::DeleteEventClick)->setEnabled(selected);
    EventMenu->addSeparator();
    EventMenu->addAction(getLNG(1923), this, &TPersonRecordPages::MakeEventPrimaryClick)
        ->setEnabled(canMakeSelectedPrimary());
    EventMenu->addAction(getLNG(1919), this, &TPersonRecordPages::AddTaskClick)->setEnabled(m_record != nullptr);
    if (personSide())
        EventMenu->addAction(getLNG(4200), this, &TPersonRecordPages::GotoWitnessedClick)
            ->setEnabled(selectedIsWitnessLine());
    EventMenu->popup(Events->viewport()->mapToGlobal(at));
}

} // namespace tuvo
