// The source, note and media pages of the event editor.
#include "editors/EditEventForm.h"
#include "model/RecordChanges.h"
#include "model/Source.h"

#include "controls/ImageList.h"
#include "controls/WexoListBox.h"
#include "editors/ListButtons.h"
#include "editors/MediaListOrder.h"
#include "editors/NoteCommands.h"
#include "editors/PersonEditorLink.h"
#include "editors/RecordPageLines.h"
#include "model/Event.h"
#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/SourceCit.h"
#include "controls/ProgramImages.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

// The same numbers as lpAdd, lpEdit and lpDelete in ListButtons.h, so a change of picture has to
// be made in both places.
constexpr int kPictureAdd = 16;
constexpr int kPictureEdit = 20;
constexpr int kPictureRemove = 17;

QIcon picture(int number)
{
    return programImageLists().Images16x16N.pixmap(number);
}

// A list with its add, edit and delete buttons in a column at its right.
QWidget* listPage(QWidget* parent, QListWidget* list, QToolButton*& addButton, QToolButton*& editButton,
                  QToolButton*& deleteButton)
{
    auto* page = new QWidget(parent);
    auto* layout = new QHBoxLayout(page);
    list->setParent(page);
    layout->addWidget(list, 1);
    auto* buttons = new QVBoxLayout();
    // The table holds the addresses of the caller's pointers, so the loop below writes each new
    // button straight into the variable that was passed in.
    const std::pair<QToolButton**, int> made[] = {
        {&addButton, kPictureAdd}, {&editButton, kPictureEdit}, {&deleteButton, kPictureRemove}};
    for (const auto& [button, number] : made) {
        *button = new QToolButton(page);
        (*button)->setIcon(picture(number));
        buttons->addWidget(*button);
    }
    // The stretch takes the spare height, which keeps the buttons together at the top.
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

// Gives the object of the current row, but only while that row is also selected, since Qt can keep
// a current item that is not selected. The pointer comes back from void* unchecked, so T must be
// the type the list was filled with.
template <class T>
T* selectedObject(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? static_cast<T*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// The item appends itself to the list because the list is its parent. The list owns the item but
// not the object behind it, so clearing the list leaves the records alone.
void addObjectItem(QListWidget* list, const QString& text, void* object, const QIcon& icon = {})
{
    auto* item = new QListWidgetItem(icon, text, list);
    item->setData(Qt::UserRole, QVariant::fromValue(object));
}

// Fills the list with the objects' one-line texts, in alphabetical order.
template <class T>
void fillSortedByText(QListWidget* list, const std::vector<T*>& objects)
{
    // Each text is fetched once and kept beside its object, so sorting does not build it again for
    // every comparison.
    std::vector<std::pair<QString, T*>> rows;
    for (T* object : objects)
        rows.emplace_back(object->shorttext(), object);
    // Objects with equal texts keep their stored order. The row number therefore says nothing
    // about the index in the event, and handlers must take the object from the item.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    list->clear();
    for (const auto& [text, object] : rows)
        addObjectItem(list, text, object);
}

} // namespace

// The buttons, the list's hotkeys and a double click all lead to the same three methods. Nothing
// here ties the hotkeys to the enabled state of the buttons, so those methods test the selection
// themselves.
QWidget* TEditEventForm::buildListPage(TWexoListBox*& list, QToolButton*& addButton, QToolButton*& editButton,
                                       QToolButton*& deleteButton, void (TEditEventForm::*add)(),
                                       void (TEditEventForm::*edit)(), void (TEditEventForm::*remove)())
{
    list = new TWexoListBox(this);
    QWidget* page = listPage(this, list, addButton, editButton, deleteButton);
    connect(addButton, &QToolButton::clicked, this, add);
    connect(editButton, &QToolButton::clicked, this, edit);
    connect(deleteButton, &QToolButton::clicked, this, remove);
    connect(list, &TWexoListBox::OnHotkeyAdd, this, add);
    connect(list, &TWexoListBox::OnHotkeyEdit, this, edit);
    connect(list, &TWexoListBox::OnHotkeyDelete, this, remove);
    connect(list, &QListWidget::itemDoubleClicked, this, edit);
    connect(list, &QListWidget::itemSelectionChanged, this, &TEditEventForm::UpdateListButtons);
    return page;
}

QWidget* TEditEventForm::buildSourcesPage()
{
    return buildListPage(SourceCits, AddSource, EditSource, DeleteSource, &TEditEventForm::AddSourceClick,
                         &TEditEventForm::EditSourceClick, &TEditEventForm::DeleteSourceClick);
}

QWidget* TEditEventForm::buildNotesPage()
{
    return buildListPage(Notes, ButtonAddNote, ButtonEditNote, ButtonDeleteNote, &TEditEventForm::AddNoteClick,
                         &TEditEventForm::EditNoteClick, &TEditEventForm::DeleteNoteClick);
}

QWidget* TEditEventForm::buildMediaPage()
{
    Documents = new QListWidget(this);
    Documents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy Qt emits customContextMenuRequested for a right click, and the handler
    // below builds the menu.
    Documents->setContextMenuPolicy(Qt::CustomContextMenu);
    QWidget* page = listPage(this, Documents, ButtonAddMedium, ButtonEditMedium, ButtonDeleteMedium);
    MenuMedia = new QMenu(this);
    connect(ButtonAddMedium, &QToolButton::clicked, this, [this] { AddMediumClick(); });
    connect(ButtonEditMedium, &QToolButton::clicked, this, [this] { EditMediumClick(); });
    connect(ButtonDeleteMedium, &QToolButton::clicked, this, [this] { DeleteMediumClick(); });
    new TMediaListReorder(Documents, [this](int from, int to) { MoveMedium(from, to); });
    connect(Documents, &QListWidget::itemDoubleClicked, this, [this] { EditMediumClick(); });
    connect(Documents, &QListWidget::itemSelectionChanged, this, [this] { UpdateListButtons(); });
    connect(Documents, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // One menu serves every opening. Clearing it deletes the actions it owns, so texts,
        // enabled states and check marks are made afresh from the present state.
        MenuMedia->clear();
        const int row = Documents->currentRow();
        const bool selected = selectedObject<TMultimedia>(Documents) != nullptr;
        MenuMedia->addAction(getLNG(4280), this, [this] { AddMediumClick(); });
        MenuMedia->addAction(getLNG(4281), this, [this] { EditMediumClick(); })->setEnabled(selected);
        MenuMedia->addAction(getLNG(4282), this, [this] { DeleteMediumClick(); })->setEnabled(selected);
        MenuMedia->addSeparator();
        // Row 0 must not offer this step: its target would be -1, which MoveMediumTo takes as out
        // of range and turns into the last place. With three media, row 1 gives MoveMedium(1, 0).
        MenuMedia->addAction(getLNG(1926), this, [this, row] { MoveMedium(row, row - 1); })
            ->setEnabled(selected && row > 0);
        MenuMedia->addAction(getLNG(1927), this, [this, row] { MoveMedium(row, row + 1); })
            ->setEnabled(selected && row < Documents->count() - 1);
        MenuMedia->addSeparator();
        QAction* list = MenuMedia->addAction(getLNG(1928), this, [this] { SetMediaView(false); });
        QAction* icons = MenuMedia->addAction(getLNG(1929), this, [this] { SetMediaView(true); });
        list->setCheckable(true);
        icons->setCheckable(true);
        (ShowMediaIcons ? icons : list)->setChecked(true);
        // popup returns at once and the chosen action runs later, which is why the actions capture
        // the row by value. The position arrives in viewport coordinates, so it is the viewport
        // that maps it to the screen.
        MenuMedia->popup(Documents->viewport()->mapToGlobal(at));
    });
    return page;
}

void TEditEventForm::translateLists()
{
    SourceCits->SetNoItemsText(getLNG(5159));
    Notes->SetNoItemsText(getLNG(5209));
    // The media numbers 4280 to 4282 also label the context menu. The menu reads them at each
    // opening, but tool tips keep their text until this method runs again, as after a change of
    // language.
    const std::pair<QToolButton*, int> hints[] = {
        {AddSource, 4320},       {EditSource, 4321},       {DeleteSource, 4322},
        {ButtonAddNote, 4270},   {ButtonEditNote, 4271},   {ButtonDeleteNote, 4272},
        {ButtonAddMedium, 4280}, {ButtonEditMedium, 4281}, {ButtonDeleteMedium, 4282},
    };
    for (const auto& [button, id] : hints)
        button->setToolTip(getLNG(id));
}

// Reads the selection of all three lists, so the source, note and media pages must all be built
// before it is called or any of their selections changes.
void TEditEventForm::UpdateListButtons()
{
    EditSource->setEnabled(selectedObject<TSourceCit>(SourceCits) != nullptr);
    DeleteSource->setEnabled(EditSource->isEnabled());
    ButtonEditNote->setEnabled(selectedObject<TNote>(Notes) != nullptr);
    ButtonDeleteNote->setEnabled(ButtonEditNote->isEnabled());
    ButtonEditMedium->setEnabled(selectedObject<TMultimedia>(Documents) != nullptr);
    ButtonDeleteMedium->setEnabled(ButtonEditMedium->isEnabled());
}

// Does nothing without an event or while the notes tab is hidden, and then leaves the old rows
// standing. A tab that becomes visible needs this call again to be up to date.
void TEditEventForm::BuildNotes()
{
    if (!currentEvent || !PageControl->isTabVisible(PageControl->indexOf(SheetNotes)))
        return;
    std::vector<TNote*> notes;
    for (int i = 0; i < currentEvent->NotesCount(); ++i)
        notes.push_back(currentEvent->Note(i));
    fillSortedByText(Notes, notes);
    // This is the first note in alphabetical order, not the first one stored in the event.
    if (Notes->count() > 0)
        Notes->setCurrentRow(0);
    PageControl->setTabIcon(PageControl->indexOf(SheetNotes),
                            picture(notes.empty() ? ppNotesNone : ppNotes));
    // Called directly because a refill need not change the selection: a list that was empty and
    // stays empty sends no signal.
    UpdateListButtons();
}

// Works like BuildNotes but chooses no row, so editing and deleting stay disabled until the user
// selects a citation.
void TEditEventForm::BuildSourceCits()
{
    if (!currentEvent || !PageControl->isTabVisible(PageControl->indexOf(SheetSources)))
        return;
    std::vector<TSourceCit*> cits;
    for (int i = 0; i < currentEvent->SourceCitsCount(); ++i)
        cits.push_back(currentEvent->SourceCit(i));
    fillSortedByText(SourceCits, cits);
    PageControl->setTabIcon(PageControl->indexOf(SheetSources),
                            picture(cits.empty() ? ppSourcesNone : ppSources));
    UpdateListButtons();
}

// Has no test for a hidden tab, and a missing event simply gets the picture for no attendees.
void TEditEventForm::ShowAttendeesPicture()
{
    const bool any = currentEvent && currentEvent->AttendantsCount() > 0;
    PageControl->setTabIcon(PageControl->indexOf(SheetWitnesses),
                            picture(any ? ppAttendees : ppAttendeesNone));
}

// Rows follow the stored order and are not sorted, unlike notes and sources. Row number and medium
// index are therefore the same, which the menu and MoveMedium rely on.
void TEditEventForm::BuildMedia()
{
    if (!currentEvent || !PageControl->isTabVisible(PageControl->indexOf(SheetMedia)))
        return;
    Documents->clear();
    Documents->setViewMode(ShowMediaIcons ? QListView::IconMode : QListView::ListMode);
    for (int i = 0; i < currentEvent->MediaCount(); ++i) {
        TMultimedia* medium = currentEvent->Medium(i);
        addObjectItem(Documents, MediumCaption(medium), medium, MediumKindPicture(Documents, medium));
        // The previews and the viewer's slide show find the medium here.
        Documents->item(Documents->count() - 1)->setData(kMediumRole, QVariant::fromValue<void*>(medium));
    }
    // Comes after the loop because the service is handed the list itself and needs its items in
    // place.
    if (ShowMediaIcons && recordServices().BuildMediaThumbs)
        recordServices().BuildMediaThumbs(Documents);
    PageControl->setTabIcon(PageControl->indexOf(SheetMedia),
                            picture(currentEvent->MediaCount() ? ppMedia : ppMediaNone));
    UpdateListButtons();
}

// The person editor and this form store their input before the note editor opens. That editor is
// not modal: DoAddNote returns at once, and the note exists only after its OK, so there is nothing
// new to list here.
void TEditEventForm::AddNoteClick()
{
    if (!currentEvent)
        return;
    if (PersonEditorLink* editor = ownerShown())
        editor->writeBack();
    SaveData(false);
    DoAddNote(TNoteLink(currentEvent), windowTitle());
}

void TEditEventForm::EditNoteClick()
{
    if (TNote* note = selectedObject<TNote>(Notes))
        DoEditNote(note, windowTitle());
}

void TEditEventForm::DeleteNoteClick()
{
    TNote* note = selectedObject<TNote>(Notes);
    if (!note)
        return;
    PersonEditorLink* editor = personEditor();
    if (editor)
        editor->writeBack();
    // The note may be freed in this call, so the pointer must not be used below. The result is not
    // looked at: the refreshes that follow also run when the user declined and the note was kept.
    DeleteNoteOf(TNoteLink(currentEvent), note);
    if (editor)
        editor->showPersonAgain();
    if (recordServices().rebuildNotes)
        recordServices().rebuildNotes();
    BuildNotes();
}

// The source is chosen before anything is saved, so cancelling the choice leaves the event
// untouched.
void TEditEventForm::AddSourceClick()
{
    if (!currentEvent || !recordServices().chooseSource)
        return;
    TSource* source = recordServices().chooseSource(this);
    if (!source)
        return;
    SaveData(true);
    auto* cit = new TSourceCit();
    // The citation gets its source before the event gets the citation, so the event does not hold
    // one without a source. It is already attached when editSource runs, and nothing here takes it
    // off again afterwards.
    cit->SetSource(source);
    currentEvent->AddSourceCit(cit);
    if (recordServices().editSource)
        recordServices().editSource(source, cit);
    // Refilled last, so that the row's text takes in whatever editSource changed before it
    // returned.
    BuildSourceCits();
}

void TEditEventForm::EditSourceClick()
{
    TSourceCit* cit = selectedObject<TSourceCit>(SourceCits);
    if (!cit)
        return;
    SaveData(false);
    if (recordServices().editSource)
        recordServices().editSource(cit->source(), cit);
}

void TEditEventForm::DeleteSourceClick()
{
    TSourceCit* cit = selectedObject<TSourceCit>(SourceCits);
    if (!cit)
        return;
    // Fetched before the drop, because the citation should not be read once the event has let go
    // of it, and the source is still needed for the announcement.
    TSource* source = cit->source();
    currentEvent->DropSourceCit(cit);
    AnnounceChanged(source);
    BuildSourceCits();
}

// Without the AddMedia service nothing happens, not even the save. The list is refilled whether or
// not a medium was added.
void TEditEventForm::AddMediumClick()
{
    if (!currentEvent || !recordServices().AddMedia)
        return;
    SaveData(true);
    recordServices().AddMedia(currentEvent);
    BuildMedia();
}

void TEditEventForm::EditMediumClick()
{
    TMultimedia* medium = selectedObject<TMultimedia>(Documents);
    if (!medium || !recordServices().EditMedium)
        return;
    // The person editor writes its input back before the medium is edited and shows the person
    // again afterwards. Both steps are skipped when there is no such editor.
    PersonEditorLink* editor = personEditor();
    if (editor)
        editor->writeBack();
    recordServices().EditMedium(medium, Documents);
    if (editor)
        editor->showPersonAgain();
}

void TEditEventForm::DeleteMediumClick()
{
    TMultimedia* medium = selectedObject<TMultimedia>(Documents);
    if (!medium)
        return;
    PersonEditorLink* editor = personEditor();
    if (editor)
        editor->writeBack();
    currentEvent->DropMedium(medium);
    // Tested only after the event has dropped the medium, so that one in use elsewhere survives: a
    // usage of 1 keeps it, 0 frees it.
    if (medium->usage <= 0)
        delete medium;
    if (recordServices().rebuildMedia)
        recordServices().rebuildMedia();
    if (editor)
        editor->showPersonAgain();
    BuildMedia();
}

// Without an event the move counts as failed, and so does a from that is no valid row, such as -1
// when no row is current.
void TEditEventForm::MoveMedium(int from, int to)
{
    const int moved = currentEvent ? MoveMediumTo(*currentEvent, from, to) : -1;
    if (moved < 0)
        return;
    BuildMedia();
    // The refill lost the current row, so it is set again from the returned index, not from to.
    // With three media, a move from 0 to 7 ends at 2, and row 2 becomes current.
    Documents->setCurrentRow(moved);
    if (recordServices().rebuildMedia)
        recordServices().rebuildMedia();
}

void TEditEventForm::SetMediaView(bool icons)
{
    // Set before the announcement, because BuildMedia reads it to choose between list and icon
    // view.
    ShowMediaIcons = icons;
    // Every media list refills, this one too.
    AnnounceMediumChanged(nullptr);
}

} // namespace tuvo
