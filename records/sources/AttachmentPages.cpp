/*
 * Three editor pages that list the notes, source citations and media of one record and let the
 * user add, edit, remove and attach them. The owner supplies the record through the record
 * callback, which is asked anew at each action, and can hook in before a change through
 * beforeChange. Each refill() rebuilds the list from the record, stores the record pointers in the
 * items and reports through filled whether there are any. Buttons, double clicks and menu entries
 * then act on the pointer of the selected item. Choosing, editing and previewing are left to the
 * record services, whose functions are tested before use because they may be unset.
 */
#include "records/sources/AttachmentPages.h"
#include "model/RecordChanges.h"
#include "model/Source.h"

#include "records/sources/EditorControls.h"

#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "editors/MediaListOrder.h"
#include "editors/NoteCommands.h"
#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Record.h"
#include "model/SourceCit.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {

constexpr int kIconAdd = 16;
constexpr int kIconEdit = 20;
constexpr int kIconDelete = 17;

// The pointer comes back from void*, so T must be the very type that refill() stored; the compiler
// cannot check it. Serves notes and citations; media items hold a number under this role and are
// read in selectedMedium().
template <typename T> T* itemRecord(const QListWidgetItem* item)
{
    return item ? static_cast<T*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// The medium may be null, which showMenu() uses when the way of showing all media changes.
void notifyMedia(TMultimedia* medium)
{
    AnnounceMediumChanged(medium);
}

} // namespace

TRecordNotesPage::TRecordNotesPage(QWidget* parent) : QWidget(parent)
{
    List = new TWexoListBox(this);
    List->setObjectName(QStringLiteral("Notes"));
    ButtonAddNote = IconButton(this, "ButtonAddNote", kIconAdd, 4270);
    ButtonEditNote = IconButton(this, "ButtonEditNote", kIconEdit, 4271);
    ButtonDeleteNote = IconButton(this, "ButtonDeleteNote", kIconDelete, 4272);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(List, 1);
    layout->addLayout(ButtonColumn({ButtonAddNote, ButtonEditNote, ButtonDeleteNote}));
    connect(ButtonAddNote, &QToolButton::clicked, this, &TRecordNotesPage::AddClick);
    connect(ButtonEditNote, &QToolButton::clicked, this, &TRecordNotesPage::EditClick);
    connect(ButtonDeleteNote, &QToolButton::clicked, this, &TRecordNotesPage::DeleteClick);
    connect(List, &QListWidget::itemDoubleClicked, this, &TRecordNotesPage::EditClick);
    // Adding, editing and deleting share their slots with the list's hot keys, so each slot checks
    // the selection or the record itself instead of relying on a disabled button.
    connect(List, &QListWidget::itemSelectionChanged, this, &TRecordNotesPage::updateButtons);
    // The list's hot keys: Insert adds, Delete deletes, Enter edits.
    connect(List, &TWexoListBox::OnHotkeyAdd, this, &TRecordNotesPage::AddClick);
    connect(List, &TWexoListBox::OnHotkeyDelete, this, &TRecordNotesPage::DeleteClick);
    connect(List, &TWexoListBox::OnHotkeyEdit, this, &TRecordNotesPage::EditClick);
    // The list is still empty here, so this disables editing and deleting until a note is
    // selected.
    updateButtons();
}

// Without a callback, or with one that gives null, the list is left empty and filled reports
// false. The items keep plain pointers to the notes, so a refill must follow whenever a note
// leaves the record.
void TRecordNotesPage::refill()
{
    const TRecordWithNotes* holder = record ? record() : nullptr;
    List->clear();
    for (int i = 0; holder && i < holder->NotesCount(); ++i) {
        TNote* note = holder->Note(i);
        auto* item = new QListWidgetItem(note->shorttext(), List);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(note)));
    }
    updateButtons();
    emit filled(List->count() > 0);
}

// The current item alone is not enough: Qt can keep a current item that is not selected, and a
// command must not act on a note the user does not see marked.
TNote* TRecordNotesPage::selectedNote() const
{
    QListWidgetItem* item = List->currentItem();
    return item && item->isSelected() ? itemRecord<TNote>(item) : nullptr;
}

void TRecordNotesPage::updateButtons()
{
    const bool selected = selectedNote() != nullptr;
    ButtonEditNote->setEnabled(selected);
    ButtonDeleteNote->setEnabled(selected);
}

void TRecordNotesPage::AddClick()
{
    if (beforeChange)
        beforeChange();
    // The record is asked for after beforeChange, so a record that the hook creates or replaces is
    // the one that gets the note.
    if (TRecordWithNotes* holder = record ? record() : nullptr) {
        DoAddNote(TNoteLink(holder), addCaption ? addCaption() : QString());
        if (added)
            added();
    }
}

void TRecordNotesPage::EditClick()
{
    if (TNote* note = selectedNote())
        DoEditNote(note, editCaption ? editCaption() : QString());
}

void TRecordNotesPage::DeleteClick()
{
    // The note is taken before beforeChange runs. The pointer stays usable even if the hook
    // refills the list and thereby destroys the selected item.
    TNote* note = selectedNote();
    if (!note)
        return;
    if (beforeChange)
        beforeChange();
    TRecordWithNotes* holder = record ? record() : nullptr;
    if (!holder)
        return;
    // The list still shows the note after this; the refill at the end removes the item that points
    // to it.
    DeleteNoteOf(TNoteLink(holder), note);
    if (recordServices().rebuildNotes)
        recordServices().rebuildNotes();
    refill();
}

// Links an existing note to the record. A note the record already has is passed over, so nothing
// is listed twice and no one is told of a change. beforeChange is not called on this path.
void TRecordNotesPage::attach(TNote* note)
{
    TRecordWithNotes* holder = record ? record() : nullptr;
    if (!holder || !note || holder->HasNote(note))
        return;
    holder->AddNote(note);
    if (added)
        added();
    if (recordServices().rebuildNotes)
        recordServices().rebuildNotes();
    refill();
}

TRecordCitationsPage::TRecordCitationsPage(QWidget* parent) : QWidget(parent)
{
    List = new TWexoListBox(this);
    List->setObjectName(QStringLiteral("SourceCits"));
    // With sorting on, a row does not match the citation's position in the record. Citations must
    // therefore be found by the pointer in the item, not by row.
    List->setSortingEnabled(true);
    AddSource = IconButton(this, "AddSource", kIconAdd, 4320);
    EditSource = IconButton(this, "EditSource", kIconEdit, 4321);
    DeleteSource = IconButton(this, "DeleteSource", kIconDelete, 4322);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(List, 1);
    layout->addLayout(ButtonColumn({AddSource, EditSource, DeleteSource}));
    connect(AddSource, &QToolButton::clicked, this, &TRecordCitationsPage::AddClick);
    connect(EditSource, &QToolButton::clicked, this, &TRecordCitationsPage::EditClick);
    connect(DeleteSource, &QToolButton::clicked, this, &TRecordCitationsPage::DeleteClick);
    connect(List, &QListWidget::itemDoubleClicked, this, &TRecordCitationsPage::EditClick);
    connect(List, &QListWidget::itemSelectionChanged, this, &TRecordCitationsPage::updateButtons);
    connect(List, &TWexoListBox::OnHotkeyAdd, this, &TRecordCitationsPage::AddClick);
    connect(List, &TWexoListBox::OnHotkeyDelete, this, &TRecordCitationsPage::DeleteClick);
    connect(List, &TWexoListBox::OnHotkeyEdit, this, &TRecordCitationsPage::EditClick);
    updateButtons();
}

// Lists the citations by their short text. Here too, a missing callback or record gives an empty
// list.
void TRecordCitationsPage::refill()
{
    const TRecordWithMMandNotesAndSources* holder = record ? record() : nullptr;
    List->clear();
    for (int i = 0; holder && i < holder->SourceCitsCount(); ++i) {
        TSourceCit* cit = holder->SourceCit(i);
        auto* item = new QListWidgetItem(cit->shorttext(), List);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(cit)));
    }
    updateButtons();
    emit filled(List->count() > 0);
}

TSourceCit* TRecordCitationsPage::selectedCitation() const
{
    QListWidgetItem* item = List->currentItem();
    return item && item->isSelected() ? itemRecord<TSourceCit>(item) : nullptr;
}

void TRecordCitationsPage::updateButtons()
{
    const bool selected = selectedCitation() != nullptr;
    EditSource->setEnabled(selected);
    DeleteSource->setEnabled(selected);
    // Set at each refill and selection change, not just once: the service may be put in after the
    // page was built.
    AddSource->setEnabled(bool(recordServices().chooseSource));
}

// The record is tested first, so the user is not asked to choose a source that could not be
// attached. A cancelled choice returns before beforeChange and leaves everything as it was.
void TRecordCitationsPage::AddClick()
{
    if (!recordServices().chooseSource || !record || !record())
        return;
    TSource* source = recordServices().chooseSource(window());
    if (!source)
        return;
    if (beforeChange)
        beforeChange();
    // Asked again, because beforeChange may have replaced the record tested above.
    TRecordWithMMandNotesAndSources* holder = record();
    if (!holder)
        return;
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    // The citation goes into the record before the editor opens, so the editor works on one that
    // already belongs to it.
    holder->AddSourceCit(cit);
    if (recordServices().editSource)
        recordServices().editSource(source, cit);
    refill();
}

void TRecordCitationsPage::EditClick()
{
    TSourceCit* cit = selectedCitation();
    if (cit && recordServices().editSource)
        recordServices().editSource(cit->source(), cit);
}

void TRecordCitationsPage::DeleteClick()
{
    TSourceCit* cit = selectedCitation();
    TRecordWithMMandNotesAndSources* holder = record ? record() : nullptr;
    if (!cit || !holder)
        return;
    if (beforeChange)
        beforeChange();
    // Read before the drop, since the citation must not be touched afterwards; the source is still
    // needed for the announcement.
    TSource* source = cit->source();
    holder->DropSourceCit(cit);
    AnnounceChanged(source);
    refill();
}

// Makes a new citation at each call. Unlike notes and media there is no test for repeats, so a
// record can cite the same source several times.
void TRecordCitationsPage::attach(TSource* source)
{
    TRecordWithMMandNotesAndSources* holder = record ? record() : nullptr;
    if (!holder || !source)
        return;
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    holder->AddSourceCit(cit);
    AnnounceChanged(source);
    refill();
}

TRecordMediaPage::TRecordMediaPage(QWidget* parent) : QWidget(parent)
{
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("Media"));
    // Dragging an item ends in moveMedium(), the same way the menu's two move commands take.
    new TMediaListReorder(List, [this](int from, int to) { moveMedium(from, to); });
    // Qt emits customContextMenuRequested only under this policy; without it showMenu() would not
    // be called.
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    SourceMediaAdd = IconButton(this, "SourceMediaAdd", kIconAdd, 4280);
    SourceMediaEdit = IconButton(this, "SourceMediaEdit", kIconEdit, 4281);
    SourceMediaDelete = IconButton(this, "SourceMediaDelete", kIconDelete, 4282);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(List, 1);
    layout->addLayout(ButtonColumn({SourceMediaAdd, SourceMediaEdit, SourceMediaDelete}));
    connect(SourceMediaAdd, &QToolButton::clicked, this, &TRecordMediaPage::AddClick);
    connect(SourceMediaEdit, &QToolButton::clicked, this, &TRecordMediaPage::OpenClick);
    connect(SourceMediaDelete, &QToolButton::clicked, this, &TRecordMediaPage::RemoveClick);
    connect(List, &QListWidget::itemDoubleClicked, this, &TRecordMediaPage::OpenClick);
    connect(List, &QListWidget::itemSelectionChanged, this, &TRecordMediaPage::updateButtons);
    connect(List, &QListWidget::customContextMenuRequested, this, &TRecordMediaPage::showMenu);
    updateButtons();
}

// The list is not sorted, so row i is the record's medium i; moveMedium() and the menu depend on
// that. A medium without a title is shown by its file name.
void TRecordMediaPage::refill()
{
    const TRecordWithMMandNotes* holder = record ? record() : nullptr;
    List->clear();
    List->setViewMode(ShowMediaIcons ? QListView::IconMode : QListView::ListMode);
    // Needed in both view modes: list mode's own default is Static, with which the user cannot
    // move items.
    List->setMovement(QListView::Snap);
    for (int i = 0; holder && i < holder->MediaCount(); ++i) {
        TMultimedia* medium = holder->Medium(i);
        auto* item = new QListWidgetItem(medium->title.isEmpty() ? medium->filename : medium->title, List);
        // As a number, so that the list can put its items into drag data.
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(medium)));
        // The previews and the viewer's slide show find the medium here.
        item->setData(kMediumRole, QVariant::fromValue<void*>(medium));
    }
    // Comes after the loop because the previews look up each medium through the data just stored
    // in the items.
    if (ShowMediaIcons && recordServices().BuildMediaThumbs)
        recordServices().BuildMediaThumbs(List);
    updateButtons();
    emit filled(List->count() > 0);
}

TMultimedia* TRecordMediaPage::selectedMedium() const
{
    QListWidgetItem* item = List->currentItem();
    // Must read the same number type that refill() stores; itemRecord() expects a void* and does
    // not fit here.
    return item && item->isSelected()
               ? reinterpret_cast<TMultimedia*>(item->data(Qt::UserRole).value<quintptr>())
               : nullptr;
}

void TRecordMediaPage::updateButtons()
{
    const bool selected = selectedMedium() != nullptr;
    SourceMediaEdit->setEnabled(selected);
    SourceMediaDelete->setEnabled(selected);
}

// The list is refilled whether or not a medium was added, which also shows what beforeChange may
// have altered.
void TRecordMediaPage::AddClick()
{
    if (beforeChange)
        beforeChange();
    TRecordWithMMandNotes* holder = record ? record() : nullptr;
    if (holder && recordServices().AddMedia)
        recordServices().AddMedia(holder);
    refill();
}

void TRecordMediaPage::OpenClick()
{
    TMultimedia* medium = selectedMedium();
    if (!medium || !recordServices().EditMedium)
        return;
    recordServices().EditMedium(medium, List);
}

// Takes the medium from this record and, if that was its last link, from the tree. A medium whose
// usage is still 1 or more afterwards loses just this link; one at 0 is set to -1, announced and
// then dropped.
void TRecordMediaPage::RemoveClick()
{
    TMultimedia* medium = selectedMedium();
    if (!medium)
        return;
    if (beforeChange)
        beforeChange();
    TRecordWithMMandNotes* holder = record ? record() : nullptr;
    if (!holder)
        return;
    holder->DropMedium(medium);
    // A medium nothing links to any more goes with its last link.
    if (medium->usage == 0)
        medium->usage = -1;
    // Must come before the tree drops the medium, as listeners receive the pointer and may still
    // read it. They can tell a medium about to go by its usage of -1.
    notifyMedia(medium);
    if (medium->usage <= 0 && FAMtree)
        FAMtree->DropMedium(medium);
    // Last, so that no item keeps pointing to the removed medium.
    refill();
}

// Links an existing medium unless the record already has it. Neither beforeChange nor an
// announcement is involved.
void TRecordMediaPage::attach(TMultimedia* medium)
{
    TRecordWithMMandNotes* holder = record ? record() : nullptr;
    if (!holder || !medium || holder->HasMedium(medium))
        return;
    holder->AddMedium(medium);
    refill();
}

// Both numbers are rows of the list. A negative result means that nothing moved, and then the list
// and its selection are left alone.
void TRecordMediaPage::moveMedium(int from, int to)
{
    TRecordWithMMandNotes* holder = record ? record() : nullptr;
    const int moved = holder ? MoveMediumTo(*holder, from, to) : -1;
    if (moved < 0)
        return;
    refill();
    // The refill has cleared the selection. Marking the medium at its new row lets the user move
    // it on step by step.
    List->setCurrentRow(moved);
    if (recordServices().rebuildMedia)
        recordServices().rebuildMedia();
}

void TRecordMediaPage::showMenu(const QPoint& pos)
{
    // The row is -1 when there is no current item. The move entries also require a selection, so
    // such a row is not passed on.
    const int row = List->currentRow();
    const bool selected = selectedMedium() != nullptr;
    QMenu menu(this);
    menu.addAction(getLNG(4280), this, &TRecordMediaPage::AddClick);
    menu.addAction(getLNG(4281), this, &TRecordMediaPage::OpenClick)->setEnabled(selected);
    menu.addAction(getLNG(4282), this, &TRecordMediaPage::RemoveClick)->setEnabled(selected);
    menu.addSeparator();
    menu.addAction(getLNG(1926), this, [this, row] { moveMedium(row, row - 1); })
        ->setEnabled(selected && row > 0);
    // With three media the last row is 2, and 2 < 2 is false, so the last one cannot go down.
    menu.addAction(getLNG(1927), this, [this, row] { moveMedium(row, row + 1); })
        ->setEnabled(selected && row < List->count() - 1);
    menu.addSeparator();
    const auto view = [&menu](int text, bool icons) {
        // The choice is captured by value, since it is read when the entry is clicked, after this
        // helper has returned. ShowMediaIcons is one setting for all media pages, so the change is
        // announced without naming a medium instead of refilling this page alone.
        QAction* action = menu.addAction(getLNG(text), [icons] {
            ShowMediaIcons = icons;
            notifyMedia(nullptr);
        });
        action->setCheckable(true);
        action->setChecked(ShowMediaIcons == icons);
    };
    view(1928, false);
    view(1929, true);
    menu.exec(List->viewport()->mapToGlobal(pos));
}

} // namespace tuvo
