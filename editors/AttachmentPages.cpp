/*
 * Runs the note, citation and media lists of a record editor: filling them and adding, opening and
 * removing their items. Each page asks its holder afresh through a window's function, or takes
 * ready lines from the window, and keeps a vector of rows parallel to the list widget, so that a
 * line number leads to the item and to the holder it is removed from. Commands follow a common
 * path: find the selected row, run the window's hook, change the model, announce the change,
 * refill. Hooks and announcements may refill the page, so values needed later are copied out of
 * the rows first.
 */
#include "editors/AttachmentPages.h"

#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "editors/ListButtons.h"
#include "editors/MediaListOrder.h"
#include "editors/NoteCommands.h"
#include "editors/RecordPageLines.h"
#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Record.h"
#include "model/RecordChanges.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "settings/Language.h"
#include "settings/LanguageOrder.h"
#include "settings/ProgramSettings.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"

#include <QApplication>
#include <QCollator>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTextNoSources = 5159;
constexpr int kTextNoNotes = 5209;

// The lines in the alphabetical order of their texts.
template <class Line> void sortByText(std::vector<Line>& lines)
{
    const QCollator order = LanguageCollator();
    // The sort is stable, so lines with equal texts stay in the order in which the holder has
    // them.
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const Line& a, const Line& b) { return order.compare(a.text, b.text) < 0; });
}

// Hooks are optional, and calling an empty std::function would throw, so the pages' optional
// callbacks go through this test.
void run(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// Wires the list's double click, selection and hot keys (Insert adds, Delete deletes, Enter
// edits) to the page's commands.
template <class Page> void wireHotkeys(Page* page, TWexoListBox* list, void (Page::*add)(), void (Page::*edit)(),
                                       void (Page::*remove)())
{
    QObject::connect(list, &TWexoListBox::OnHotkeyAdd, page, add);
    QObject::connect(list, &TWexoListBox::OnHotkeyDelete, page, remove);
    QObject::connect(list, &TWexoListBox::OnHotkeyEdit, page, edit);
}

// Connects the buttons and the list's signals to the page's commands. The selection signal drives
// update, so the edit and delete buttons follow the selected line without the commands having to
// set them.
template <class Page> void wireButtons(Page* page, QListWidget* list, QToolButton* addButton, QToolButton* editButton,
                                       QToolButton* removeButton, void (Page::*add)(), void (Page::*edit)(),
                                       void (Page::*remove)(), void (Page::*update)())
{
    QObject::connect(addButton, &QToolButton::clicked, page, add);
    QObject::connect(editButton, &QToolButton::clicked, page, edit);
    QObject::connect(removeButton, &QToolButton::clicked, page, remove);
    QObject::connect(list, &QListWidget::itemDoubleClicked, page, edit);
    QObject::connect(list, &QListWidget::itemSelectionChanged, page, update);
}

} // namespace

TAttachmentPage::TAttachmentPage(QWidget* parent, int caption, int noItems, int emptyPicture, int filledPicture)
    : QWidget(parent), m_caption(caption), m_noItems(noItems), m_emptyPicture(emptyPicture),
      m_filledPicture(filledPicture)
{
}

// Must run before anything asks for the selected line, because selectedLine reads m_list without a
// null test. The stretch of 1 gives the list the spare width, while the buttons keep theirs.
void TAttachmentPage::lay(QListWidget* list, QToolButton* add, QToolButton* edit, QToolButton* remove)
{
    m_list = list;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list, 1);
    layout->addLayout(ButtonColumn({add, edit, remove}));
}

void TAttachmentPage::showOnTab(QTabWidget* pager)
{
    // Remembering the pager is what lets later refills change the tab's picture. The tab index is
    // looked up at each use, so tabs may be inserted or moved in between.
    m_pager = pager;
    pager->setTabText(pager->indexOf(this), getLNG(m_caption));
    showFilled(m_list && m_list->count() > 0);
}

void TAttachmentPage::retranslate()
{
    TranslateHints(this);
    // The media page passes 0 as its text number and so gets no text here, whatever emptyText
    // says.
    if (auto* list = qobject_cast<TWexoListBox*>(m_list); list && emptyText && m_noItems > 0)
        list->SetNoItemsText(getLNG(m_noItems));
    if (m_pager)
        m_pager->setTabText(m_pager->indexOf(this), getLNG(m_caption));
}

void TAttachmentPage::runAdding() const
{
    // beforeAdd replaces beforeChange and does not run in addition to it; a window that needs both
    // must call the second from the first.
    run(beforeAdd ? beforeAdd : beforeChange);
}

void TAttachmentPage::runChanging() const
{
    run(beforeChange);
}

// Without a pager just the signal goes out, so a page that stands outside a tab widget still
// reports whether it is filled.
void TAttachmentPage::showFilled(bool any)
{
    if (m_pager)
        m_pager->setTabIcon(m_pager->indexOf(this),
                            QIcon(programImageLists().Images16x16N.pixmap(any ? m_filledPicture : m_emptyPicture)));
    emit filled(any);
}

int TAttachmentPage::selectedLine() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // Qt keeps a current item even after it was deselected. Such a line counts as no selection, so
    // the commands do not act on a line that is not highlighted.
    return item && item->isSelected() ? m_list->row(item) : -1;
}

TRecordNotesPage::TRecordNotesPage(QWidget* parent)
    : TAttachmentPage(parent, kTextNotes, kTextNoNotes, ppNotesNone, ppNotes)
{
    List = new TWexoListBox(this);
    List->setObjectName(QStringLiteral("Notes"));
    ButtonAddNote = IconButton(this, "ButtonAddNote", lpAdd, 4270);
    ButtonEditNote = IconButton(this, "ButtonEditNote", lpEdit, 4271);
    ButtonDeleteNote = IconButton(this, "ButtonDeleteNote", lpDelete, 4272);
    lay(List, ButtonAddNote, ButtonEditNote, ButtonDeleteNote);
    wireButtons(this, List, ButtonAddNote, ButtonEditNote, ButtonDeleteNote, &TRecordNotesPage::AddClick,
                &TRecordNotesPage::EditClick, &TRecordNotesPage::DeleteClick, &TRecordNotesPage::updateButtons);
    wireHotkeys(this, List, &TRecordNotesPage::AddClick, &TRecordNotesPage::EditClick, &TRecordNotesPage::DeleteClick);
    updateButtons();
}

// A holder function wins over record. The result is not stored, because a hook may create the
// record between two calls.
TNoteLink TRecordNotesPage::link() const
{
    if (holder)
        return holder();
    return record ? TNoteLink(record()) : TNoteLink();
}

// Builds the texts and the holders side by side, so that line i of the list belongs to m_rows[i].
// Lines given by the window keep their order and may each have another holder; otherwise all lines
// share the one from link.
void TRecordNotesPage::refill()
{
    std::vector<TNoteLine> rows;
    std::vector<Row> holders;
    if (lines) {
        rows = lines();
        for (const TNoteLine& line : rows)
            holders.push_back({TNoteLink(line.ref.rec), line.ref.Note});
    } else if (const TNoteLink notes = link()) {
        for (int i = 0; i < notes.count(); ++i) {
            TNote* note = notes.note(i);
            rows.push_back({wholeText ? note->Text.join(u' ') : note->shorttext(), {nullptr, note}});
        }
        // Sorting has to come before the holder rows are made from the lines. Done afterwards, the
        // texts would change places but the rows would not, and a command would hit another note
        // than the one shown.
        if (sortedByText)
            sortByText(rows);
        for (const TNoteLine& line : rows)
            holders.push_back({notes, line.ref.Note});
    }
    List->clear();
    m_rows = std::move(holders);
    for (const TNoteLine& line : rows) {
        auto* item = new QListWidgetItem(line.text, List);
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(line.ref.Note));
    }
    if (selectFirst && List->count() > 0 && !List->currentItem())
        List->setCurrentRow(0);
    updateButtons();
    showFilled(List->count() > 0);
}

// The pointer leads into m_rows and is valid until the next refill. A caller that runs a hook must
// copy what it needs before that.
const TRecordNotesPage::Row* TRecordNotesPage::selectedRow() const
{
    const int row = selectedLine();
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

void TRecordNotesPage::updateButtons()
{
    const bool selected = selectedRow() != nullptr;
    // Unless addNeedsRecord is set, the button stays usable without a holder, as the hook run by
    // AddClick may create one.
    ButtonAddNote->setEnabled(!addNeedsRecord || bool(link()));
    ButtonEditNote->setEnabled(selected);
    ButtonDeleteNote->setEnabled(selected);
}

void TRecordNotesPage::AddClick()
{
    // A missing holder is accepted here when addNeedsRecord is off; what must exist is a function
    // to ask for it once the hook has run.
    if ((!record && !holder) || (addNeedsRecord && !link()))
        return;
    // The window may make its record only now (a new source).
    runAdding();
    // The holder is asked for after the hook, so a record created there is found. If there is
    // still none, nothing is added and the added hook does not run.
    if (const TNoteLink notes = link()) {
        DoAddNote(notes, addCaption ? addCaption() : QString());
        run(added);
    }
}

void TRecordNotesPage::EditClick()
{
    const Row* row = selectedRow();
    if (!row)
        return;
    // The note is copied out of the row because beforeOpen may refill the list, which would leave
    // row pointing into freed memory.
    TNote* note = row->note;
    run(beforeOpen);
    DoEditNote(note, editCaption ? editCaption() : QString());
    run(afterOpen);
}

void TRecordNotesPage::DeleteClick()
{
    const Row* row = selectedRow();
    if (!row)
        return;
    // A full copy of the row, holder included, since beforeChange may refill the page and replace
    // m_rows.
    const Row removed = *row;
    runChanging();
    if (!removed.holder)
        return;
    // When the note was kept, the list still matches the model, so neither the hook nor the refill
    // is needed.
    if (DeleteNoteOf(removed.holder, removed.note) == TNoteRemoval::Kept)
        return;
    run(afterChange);
    run(recordServices().rebuildNotes);
    refill();
}

// Does nothing without a holder, for a null note or for one the holder already has, so dropping
// the same note twice leaves a single link.
void TRecordNotesPage::attach(TNote* note)
{
    const TNoteLink notes = link();
    if (!notes || !note || notes.holds(note))
        return;
    notes.attach(note);
    run(added);
    run(recordServices().rebuildNotes);
    // Every window that lists the holder's notes (or the note's users) follows.
    AnnounceChanged(note);
    refill();
}

// The record goes before the name if both are set. An empty link counts 0, so loops over it do not
// run.
int TCitationLink::count() const
{
    return record ? record->SourceCitsCount() : name ? name->SourceCitsCount() : 0;
}

TSourceCit* TCitationLink::citation(int index) const
{
    return record ? record->SourceCit(index) : name ? name->SourceCit(index) : nullptr;
}

void TCitationLink::add(TSourceCit* citation) const
{
    if (record)
        record->AddSourceCit(citation);
    else if (name)
        name->AddSourceCit(citation);
}

void TCitationLink::drop(TSourceCit* citation) const
{
    if (record)
        record->DropSourceCit(citation);
    else if (name)
        name->DropSourceCit(citation);
}

TRecordCitationsPage::TRecordCitationsPage(QWidget* parent)
    : TAttachmentPage(parent, kTextSources, kTextNoSources, ppSourcesNone, ppSources)
{
    List = new TWexoListBox(this);
    List->setObjectName(QStringLiteral("SourceCits"));
    AddSource = IconButton(this, "AddSource", lpAdd, 4320);
    EditSource = IconButton(this, "EditSource", lpEdit, 4321);
    DeleteSource = IconButton(this, "DeleteSource", lpDelete, 4322);
    lay(List, AddSource, EditSource, DeleteSource);
    wireButtons(this, List, AddSource, EditSource, DeleteSource, &TRecordCitationsPage::AddClick,
                &TRecordCitationsPage::EditClick, &TRecordCitationsPage::DeleteClick,
                &TRecordCitationsPage::updateButtons);
    wireHotkeys(this, List, &TRecordCitationsPage::AddClick, &TRecordCitationsPage::EditClick,
                &TRecordCitationsPage::DeleteClick);
    updateButtons();
}

TCitationLink TRecordCitationsPage::link() const
{
    if (holder)
        return holder();
    return record ? TCitationLink(record()) : TCitationLink();
}

// Keeps a holder for each line next to the rows. The line itself can name just a record: for a
// person's name its record pointer is null, and DeleteClick would not know where to drop the
// citation from.
void TRecordCitationsPage::refill()
{
    std::vector<TCitationLine> rows;
    std::vector<TCitationLink> holders;
    if (lines) {
        rows = lines();
        // A line without a record gets an empty link here, and DeleteClick then leaves that line
        // alone.
        for (const TCitationLine& line : rows)
            holders.emplace_back(line.ref.rec);
    } else if (const TCitationLink citations = link()) {
        for (int i = 0; i < citations.count(); ++i)
            rows.push_back({citations.citation(i)->shorttext(), {citations.record, citations.citation(i)}});
        sortByText(rows);
        // All lines come from the same holder here, so sorting them first cannot mix up lines and
        // holders.
        holders.assign(rows.size(), citations);
    }
    List->clear();
    m_rows = std::move(rows);
    m_holders = std::move(holders);
    for (const TCitationLine& line : m_rows) {
        auto* item = new QListWidgetItem(line.text, List);
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(line.ref.SourceCit));
    }
    updateButtons();
    showFilled(List->count() > 0);
}

const TCitationLine* TRecordCitationsPage::selectedRow() const
{
    const int row = selectedLine();
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

void TRecordCitationsPage::updateButtons()
{
    const bool selected = selectedRow() != nullptr;
    EditSource->setEnabled(selected);
    DeleteSource->setEnabled(selected);
    // Adding starts with the source chooser, so the button is off as long as no chooser is
    // registered, whatever the holder.
    AddSource->setEnabled(recordServices().chooseSource && (!addNeedsRecord || bool(link())));
}

void TRecordCitationsPage::AddClick()
{
    // Unlike for notes, the holder must exist before the hook runs, even when addNeedsRecord is
    // off.
    if (!recordServices().chooseSource || !link())
        return;
    // The choice comes before the hook, so cancelling the chooser writes nothing back and leaves
    // the holder as it was.
    TSource* source = recordServices().chooseSource(window());
    if (!source)
        return;
    runAdding();
    // cite asks for the holder again, after the hook. The citation is already in the holder when
    // the source editor gets it, and the refill afterwards shows its text as it then is.
    TSourceCit* cit = cite(source);
    if (!cit)
        return;
    if (recordServices().editSource)
        recordServices().editSource(source, cit);
    refill();
}

void TRecordCitationsPage::EditClick()
{
    const TCitationLine* row = selectedRow();
    if (!row)
        return;
    TSourceCit* cit = row->ref.SourceCit;
    // Tested before the hook, so that beforeOpen does not run when there is nothing to open the
    // citation with.
    if (!open && !recordServices().editSource)
        return;
    run(beforeOpen);
    if (open)
        open(cit);
    else
        recordServices().editSource(cit->source(), cit);
    run(afterOpen);
}

void TRecordCitationsPage::DeleteClick()
{
    const TCitationLine* row = selectedRow();
    if (!row)
        return;
    // The row's distance from the start of m_rows is its line number: the third row gives 2, and
    // its holder is m_holders[2]. It must be worked out before a hook can replace the vectors.
    const size_t at = size_t(row - m_rows.data());
    const TCitationLine removed = *row;
    const TCitationLink from = at < m_holders.size() ? m_holders[at] : TCitationLink();
    if (!from)
        return;
    // The window's own function takes over the whole removal: neither the page's hooks nor its
    // refill run, so the window has to refill the page if its lines change.
    if (remove) {
        remove(removed);
        return;
    }
    runChanging();
    // The source is read first because drop frees the citation; the source is then what the other
    // lists are told about.
    TSource* source = removed.ref.SourceCit->source();
    from.drop(removed.ref.SourceCit);
    AnnounceChanged(source);
    run(afterChange);
    refill();
}

void TRecordCitationsPage::attach(TSource* source)
{
    if (cite(source))
        refill();
}

// Shared by the button and by a drop; refilling is left to the caller. The source is set before
// the citation joins the holder, so the added hook and the announcement already meet a complete
// citation. No test for duplicates is made.
TSourceCit* TRecordCitationsPage::cite(TSource* source)
{
    const TCitationLink citations = link();
    if (!citations || !source)
        return nullptr;
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    citations.add(cit);
    run(added);
    // The other lists of the holder's citations, and of the source's citers, follow at once.
    AnnounceChanged(source);
    return cit;
}

TRecordMediaPage::TRecordMediaPage(QWidget* parent)
    : TAttachmentPage(parent, kTextMedia, 0, ppMediaNone, ppMedia)
{
    List = new TRecordMediaList(this);
    List->setObjectName(QStringLiteral("Media"));
    // A line dragged within the list ends in moveMedium, the same path as the menu's moves, so
    // both obey the same limits.
    connect(List, &TRecordMediaList::rowMoved, this, [this](int from, int to) { moveMedium(from, to); });
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    Menu = new QMenu(this);
    SourceMediaAdd = IconButton(this, "SourceMediaAdd", lpAdd, 4280);
    SourceMediaEdit = IconButton(this, "SourceMediaEdit", lpEdit, 4281);
    SourceMediaDelete = IconButton(this, "SourceMediaDelete", lpDelete, 4282);
    lay(List, SourceMediaAdd, SourceMediaEdit, SourceMediaDelete);
    wireButtons(this, static_cast<QListWidget*>(List), SourceMediaAdd, SourceMediaEdit, SourceMediaDelete,
                &TRecordMediaPage::AddClick, &TRecordMediaPage::OpenClick, &TRecordMediaPage::RemoveClick,
                &TRecordMediaPage::updateButtons);
    connect(List, &QListWidget::customContextMenuRequested, this, &TRecordMediaPage::showMenu);
    updateButtons();
}

// Meant to be called once for a page. Each call connects a further handler, so after two calls one
// drop would be handled twice.
void TRecordMediaPage::takeDrops(std::function<bool(const QMimeData*)> canDrop,
                                 std::function<void(const QMimeData*)> drop)
{
    List->setCanDrop(std::move(canDrop));
    connect(List, &TRecordMediaList::externalDrop, this, std::move(drop));
}

void TRecordMediaPage::carryMedia(bool on)
{
    List->setCarriesMedia(on);
}

// Also for a single call: connected twice, one key press would run its command twice.
void TRecordMediaPage::takeListKeys()
{
    wireHotkeys(this, List, &TRecordMediaPage::AddClick, &TRecordMediaPage::OpenClick,
                &TRecordMediaPage::RemoveClick);
}

TRecordWithMMandNotes* TRecordMediaPage::holder() const
{
    return record ? record() : nullptr;
}

int TRecordMediaPage::ownCount() const
{
    const TRecordWithMMandNotes* own = holder();
    return own ? own->MediaCount() : 0;
}

// Rebuilds the lines from the window's function or from the holder's own media. A null select
// means the medium selected now, which has to be read before the list and the rows are replaced.
void TRecordMediaPage::refill(TMultimedia* select)
{
    if (!select)
        select = selectedMedium();
    TRecordWithMMandNotes* own = holder();
    std::vector<TMediumLine> rows;
    if (lines) {
        rows = lines();
    } else {
        for (int i = 0; own && i < own->MediaCount(); ++i)
            rows.push_back({MediumCaption(own->Medium(i)), {own, own->Medium(i)}, own, true});
    }
    List->clear();
    // The rows are complete before the first item is added, as selecting an item in the loop below
    // signals updateButtons, which reads them by line number.
    m_rows = std::move(rows);
    List->setViewMode(ShowMediaIcons ? QListView::IconMode : QListView::ListMode);
    // Items move in the record, not on the screen; a static view drags and takes drops only
    // when told again.
    List->setMovement(QListView::Static);
    List->setDragEnabled(true);
    List->viewport()->setAcceptDrops(true);
    for (const TMediumLine& line : m_rows) {
        TMultimedia* medium = line.ref.Medium;
        auto* item = new QListWidgetItem(line.text, List);
        if (kindPictures)
            item->setIcon(MediumKindPicture(List, medium));
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(medium)));
        // The previews and the viewer's slide show find the medium here.
        item->setData(kMediumRole, QVariant::fromValue<void*>(medium));
        if (medium == select)
            List->setCurrentItem(item);
    }
    // The previews are built once all items are there, and not at all for the plain list.
    if (ShowMediaIcons && recordServices().BuildMediaThumbs)
        recordServices().BuildMediaThumbs(List);
    updateButtons();
    showFilled(List->count() > 0);
    // This looks at the holder and not at the lines shown, so an event's medium is not reported as
    // the first. An empty name tells the receiver that there is none.
    emit firstOwnMedium(own && own->MediaCount() > 0 ? own->Medium(0)->filename : QString());
}

const TMediumLine* TRecordMediaPage::selectedRow() const
{
    const int row = selectedLine();
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

TMultimedia* TRecordMediaPage::selectedMedium() const
{
    const TMediumLine* row = selectedRow();
    return row ? row->ref.Medium : nullptr;
}

void TRecordMediaPage::updateButtons()
{
    const bool selected = selectedMedium() != nullptr;
    SourceMediaAdd->setEnabled(!addNeedsRecord || holder());
    SourceMediaEdit->setEnabled(selected);
    SourceMediaDelete->setEnabled(selected);
}

void TRecordMediaPage::AddClick()
{
    if (!record || (addNeedsRecord && !holder()))
        return;
    runAdding();
    // Asked again after the hook, which may have created the record. The refill at the end runs
    // even when no medium was added.
    TRecordWithMMandNotes* own = holder();
    QWidget* viewer = own && recordServices().AddMedia ? recordServices().AddMedia(own) : nullptr;
    if (viewer && raiseViewer) {
        viewer->raise();
        viewer->activateWindow();
    }
    refill();
}

void TRecordMediaPage::OpenClick()
{
    TMultimedia* medium = selectedMedium();
    if (!medium || !recordServices().EditMedium)
        return;
    run(beforeOpen);
    recordServices().EditMedium(medium, List);
    run(afterOpen);
}

void TRecordMediaPage::openFirstOrAdd()
{
    TRecordWithMMandNotes* own = holder();
    if (!own)
        return;
    // Selecting row 0 relies on the holder's own media being the first lines, also where the
    // window supplies them. Without a registered viewer the click falls through to adding, even if
    // there are media.
    if (own->MediaCount() > 0 && recordServices().EditMedium) {
        List->setCurrentRow(0);
        recordServices().EditMedium(own->Medium(0), List);
    } else {
        AddClick();
    }
}

// The medium and its holder are copied from the row before the rows are cleared, since clearing
// frees the row itself. Until the refill at the end no line counts as selected, so a signal in
// between cannot reach the removed medium.
void TRecordMediaPage::RemoveClick()
{
    const TMediumLine* row = selectedRow();
    if (!row)
        return;
    TMultimedia* medium = row->ref.Medium;
    // The line's holder: the record, or on a person's page one of its events.
    TRecordWithMMandNotes* from = row->holder;
    // The lines forget the medium, which may be freed below.
    m_rows.clear();
    runChanging();
    if (!from)
        return;
    from->DropMedium(medium);
    // A medium nothing links to any more goes with its last link.
    if (medium->usage == 0)
        medium->usage = -1;
    // Announced while the medium still exists, because the tree may free it next. With its usage
    // at 0 after the drop, listeners see -1; with 2 links left they see 2, and the medium stays in
    // the tree.
    AnnounceMediumChanged(medium);
    if (medium->usage <= 0 && FAMtree)
        FAMtree->DropMedium(medium);
    run(recordServices().rebuildMedia);
    run(afterChange);
    refill();
}

// A medium the holder already has is ignored, so repeated drops do not list it twice.
void TRecordMediaPage::attach(TMultimedia* medium)
{
    TRecordWithMMandNotes* own = holder();
    if (!own || !medium || own->HasMedium(medium))
        return;
    own->AddMedium(medium);
    // Every list of the holder's media, and of the medium's users, follows.
    AnnounceMediumChanged(medium);
    refill();
}

// Both the line and its target must be among the holder's own media. With 3 of them, row 2 can
// move by -1 to row 1 but not by 1, as 3 is past the end; row -1, no selection, cannot move at
// all.
bool TRecordMediaPage::canMove(int row, int step) const
{
    const int own = ownCount();
    return row >= 0 && row < own && row + step >= 0 && row + step < own;
}

void TRecordMediaPage::moveMedium(int from, int to)
{
    TRecordWithMMandNotes* own = holder();
    const int count = ownCount();
    // With 4 own media, a target of -1 becomes 3, the last place. Without any, the test of from
    // below ends the move.
    if (to < 0)
        to = count - 1;
    // Only the holder's own media (the first lines) move, and only among themselves.
    if (!own || from < 0 || from >= count || to >= count || from == to)
        return;
    // The hook runs after the checks, so a move that is refused writes nothing back.
    run(beforeMove);
    const int moved = MoveMediumTo(*own, from, to);
    if (moved < 0)
        return;
    // Every list of the holder's media follows (the person editor lists its events' media);
    // no medium is named, as none changed, so that an open viewer stays.
    AnnounceMediumChanged(nullptr);
    // Uses the index returned by the move, so the medium stays selected in its new place.
    refill(own->Medium(moved));
}

void TRecordMediaPage::setMediaView(bool icons)
{
    if (icons)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set before the announcement, because refill reads this shared setting to choose the view.
    // The wait cursor is for the pictures alone, and both tests of icons must agree, as each
    // override needs its own restore.
    ShowMediaIcons = icons;
    // Every media list refills, this one at once.
    AnnounceMediumChanged(nullptr);
    refill();
    if (icons)
        QApplication::restoreOverrideCursor();
}

void TRecordMediaPage::showMenu(const QPoint& pos)
{
    // A right click selects the line under the pointer first.
    if (QListWidgetItem* item = List->itemAt(pos))
        List->setCurrentItem(item);
    // The row is captured by value in the move actions below. popup returns before the user
    // chooses, so they act on the line for which the menu was opened.
    const int row = selectedLine();
    const bool selected = selectedMedium() != nullptr;
    Menu->clear();
    Menu->addAction(getLNG(4280), this, &TRecordMediaPage::AddClick)->setEnabled(!addNeedsRecord || holder());
    Menu->addAction(getLNG(4281), this, &TRecordMediaPage::OpenClick)->setEnabled(selected);
    Menu->addAction(getLNG(4282), this, &TRecordMediaPage::RemoveClick)->setEnabled(selected);
    Menu->addSeparator();
    // Disabled on row 0, where row - 1 would be -1, which moveMedium takes as the last place.
    Menu->addAction(getLNG(1926), this, [this, row] { moveMedium(row, row - 1); })->setEnabled(canMove(row, -1));
    Menu->addAction(getLNG(1927), this, [this, row] { moveMedium(row, row + 1); })->setEnabled(canMove(row, 1));
    Menu->addSeparator();
    // The two view entries form no exclusive group. The menu is rebuilt at each opening, so the
    // mark is set afresh from the list's present view.
    QAction* list = Menu->addAction(getLNG(1928), this, [this] { setMediaView(false); });
    QAction* icons = Menu->addAction(getLNG(1929), this, [this] { setMediaView(true); });
    list->setCheckable(true);
    icons->setCheckable(true);
    (List->viewMode() == QListView::IconMode ? icons : list)->setChecked(true);
    Menu->popup(List->viewport()->mapToGlobal(pos));
}

} // namespace tuvo
