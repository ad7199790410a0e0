// The Facts/Events, Sources, Notes and Media pages of the person editor: building the
// pages, filling their lists and the menus on them.
#include "editors/person/PersonRecordPages.h"

#include "controls/WexoListBox.h"
#include "editors/AttachmentPages.h"
#include "editors/ListButtons.h"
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

#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {

// The line number of the current item when it is selected, else -1.
int selectedRow(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

template <class Line>
const Line* lineAt(const std::vector<Line>& lines, int row)
{
    return row >= 0 && row < int(lines.size()) ? &lines[size_t(row)] : nullptr;
}

} // namespace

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
    Media = new TRecordMediaList();
    MediaPage = listPage(QStringLiteral("Media"), Media, person ? "IndiDocuments" : "MarriageDocuments", AddMedium,
                         EditMedium, DeleteMedium, &TPersonRecordPages::AddMediumClick,
                         &TPersonRecordPages::EditMediumClick, &TPersonRecordPages::DeleteMediumClick);

    // Lines cut at the list's edge show in full as a hint under the pointer.
    for (TWexoListBox* list : {Events, Sources, Notes})
        list->SetHintAuto(true);
    Events->setContextMenuPolicy(Qt::CustomContextMenu);
    EventMenu = new QMenu(Events);
    connect(Events, &QWidget::customContextMenuRequested, this, &TPersonRecordPages::showEventMenu);

    Media->setContextMenuPolicy(Qt::CustomContextMenu);
    MediaMenu = new QMenu(Media);
    connect(Media, &QWidget::customContextMenuRequested, this, &TPersonRecordPages::showMediaMenu);
    // The list takes its own items' moves itself and hands every other drop to this side.
    Media->removeEventFilter(this);
    Media->viewport()->removeEventFilter(this);
    Media->setCanDrop([this](const QMimeData* data) { return canDrop(data); });
    connect(Media, &TRecordMediaList::externalDrop, this, [this](const QMimeData* data) { drop(data); });
    connect(Media, &TRecordMediaList::rowMoved, this, [this](int from, int to) {
        MoveMedium(from, to < 0 ? ownMediaCount() - 1 : to);
    });

    retranslate();
}

TPersonRecordPages::~TPersonRecordPages() = default;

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
    m_notes->beforeOpen = nullptr; // a note opens in an editor of its own
    m_notes->addCaption = m_notes->editCaption = caption;
    m_citations->setObjectName(QStringLiteral("Sources"));
    m_notes->setObjectName(QStringLiteral("Notes"));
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
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        view->viewport()->installEventFilter(this);
}

void TPersonRecordPages::retranslate()
{
    m_pager->setTabText(m_pager->indexOf(EventsPage), getLNG(5050));
    m_pager->setTabText(m_pager->indexOf(MediaPage), getLNG(5300));
    Events->SetNoItemsText(getLNG(5409));
    m_citations->retranslate();
    m_notes->retranslate();
    const std::pair<QToolButton*, int> hints[] = {
        {AddEvent, 4260},  {EditEvent, 4261},  {DeleteEvent, 4262},
        {AddMedium, 4280}, {EditMedium, 4281}, {DeleteMedium, 4282},
    };
    for (const auto& [button, id] : hints)
        button->setToolTip(getLNG(id));
    RebuildEvents();
    RebuildNotes();
    RebuildSources();
    RebuildMedia();
}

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

void TPersonRecordPages::setPageIcon(QWidget* page, bool filled, int emptyPicture, int filledPicture)
{
    m_pager->setTabIcon(m_pager->indexOf(page),
                        QIcon(programImageLists().Images16x16N.pixmap(filled ? filledPicture : emptyPicture)));
}

void TPersonRecordPages::RebuildEvents()
{
    Events->clear();
    if (m_record) {
        m_record->SortEventsByDate();
        m_record->Primarycheck();
        for (int i = 0; i < m_record->EventCount(); ++i) {
            TEvent* event = m_record->GetEvent(i);
            auto* item = new QListWidgetItem(GetDescription(event), Events);
            item->setData(Qt::UserRole, QVariant::fromValue<void*>(event));
        }
    }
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
    if (!select)
        if (const TMediumLine* line = selectedMedium())
            select = line->ref.Medium;
    m_mediumLines = MediumLines(m_record, getLNG(personSide() ? 8202 : 8201));
    Media->clear();
    Media->setViewMode(ShowMediaIcons ? QListView::IconMode : QListView::ListMode);
    // Items move in the record, not on the screen; a static view drags and takes drops
    // only when told again.
    Media->setMovement(QListView::Static);
    Media->setDragEnabled(true);
    Media->viewport()->setAcceptDrops(true);
    for (const TMediumLine& line : m_mediumLines) {
        auto* item = new QListWidgetItem(MediumKindPicture(Media, line.ref.Medium), line.text, Media);
        // The previews and the viewer's slide show find the medium here.
        item->setData(kMediumRole, QVariant::fromValue<void*>(line.ref.Medium));
        if (line.ref.Medium == select)
            Media->setCurrentItem(item);
    }
    if (ShowMediaIcons && recordServices().BuildMediaThumbs)
        recordServices().BuildMediaThumbs(Media);
    setPageIcon(MediaPage, !m_mediumLines.empty(), ppMediaNone, ppMedia);
    updateButtons();
    if (personSide()) {
        const int own = ownMediaCount();
        emit firstMediumChanged(own > 0 ? m_mediumLines.front().ref.Medium->filename : QString());
    }
}

int TPersonRecordPages::ownMediaCount() const
{
    return m_record ? m_record->MediaCount() : 0;
}

TEvent* TPersonRecordPages::selectedEvent() const
{
    const QListWidgetItem* item = Events->currentItem();
    return item && item->isSelected() ? static_cast<TEvent*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

const TMediumLine* TPersonRecordPages::selectedMedium() const
{
    return lineAt(m_mediumLines, selectedRow(Media));
}

void TPersonRecordPages::updateButtons()
{
    const bool shown = m_record != nullptr;
    for (QToolButton* add : {AddEvent, AddMedium})
        add->setEnabled(shown);
    EditEvent->setEnabled(selectedEvent() != nullptr);
    DeleteEvent->setEnabled(EditEvent->isEnabled());
    EditMedium->setEnabled(selectedMedium() != nullptr);
    DeleteMedium->setEnabled(EditMedium->isEnabled());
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

bool TPersonRecordPages::canMoveSelectedMedium(int step) const
{
    const int row = selectedRow(Media);
    const int own = ownMediaCount();
    return row >= 0 && row < own && row + step >= 0 && row + step < own;
}

void TPersonRecordPages::showEventMenu(const QPoint& at)
{
    // A right click selects the line under the pointer first.
    if (QListWidgetItem* item = Events->itemAt(at))
        Events->setCurrentItem(item);
    const bool selected = selectedEvent() != nullptr;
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

void TPersonRecordPages::showMediaMenu(const QPoint& at)
{
    if (QListWidgetItem* item = Media->itemAt(at))
        Media->setCurrentItem(item);
    const bool selected = selectedMedium() != nullptr;
    const int row = selectedRow(Media);
    MediaMenu->clear();
    MediaMenu->addAction(getLNG(4280), this, &TPersonRecordPages::AddMediumClick)->setEnabled(m_record != nullptr);
    MediaMenu->addAction(getLNG(4281), this, &TPersonRecordPages::EditMediumClick)->setEnabled(selected);
    MediaMenu->addAction(getLNG(4282), this, &TPersonRecordPages::DeleteMediumClick)->setEnabled(selected);
    MediaMenu->addSeparator();
    MediaMenu->addAction(getLNG(1926), this, [this, row] { MoveMedium(row, row - 1); })
        ->setEnabled(canMoveSelectedMedium(-1));
    MediaMenu->addAction(getLNG(1927), this, [this, row] { MoveMedium(row, row + 1); })
        ->setEnabled(canMoveSelectedMedium(1));
    MediaMenu->addSeparator();
    QAction* list = MediaMenu->addAction(getLNG(1928), this, [this] { SetMediaView(false); });
    QAction* icons = MediaMenu->addAction(getLNG(1929), this, [this] { SetMediaView(true); });
    list->setCheckable(true);
    icons->setCheckable(true);
    (Media->viewMode() == QListView::IconMode ? icons : list)->setChecked(true);
    MediaMenu->popup(Media->viewport()->mapToGlobal(at));
}

} // namespace tuvo
