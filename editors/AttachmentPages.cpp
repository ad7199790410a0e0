#include "editors/AttachmentPages.h"

#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "editors/ListButtons.h"
#include "editors/MediaListOrder.h"
#include "editors/NoteCommands.h"
#include "editors/RecordPageLines.h"
#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Record.h"
#include "model/RecordChanges.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTextSources = 5150;
constexpr int kTextNotes = 5200;
constexpr int kTextMedia = 5300;
constexpr int kTextNoSources = 5159;
constexpr int kTextNoNotes = 5209;

void notifyMedia(TMultimedia* medium)
{
    AnnounceMediumChanged(medium);
}

// The lines in the alphabetical order of their texts.
template <class Line> void sortByText(std::vector<Line>& lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return QString::localeAwareCompare(a.text, b.text) < 0; });
}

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
    m_pager = pager;
    pager->setTabText(pager->indexOf(this), getLNG(m_caption));
    showFilled(m_list && m_list->count() > 0);
}

void TAttachmentPage::retranslate()
{
    TranslateHints(this);
    if (auto* list = qobject_cast<TWexoListBox*>(m_list); list && emptyText && m_noItems > 0)
        list->SetNoItemsText(getLNG(m_noItems));
    if (m_pager)
        m_pager->setTabText(m_pager->indexOf(this), getLNG(m_caption));
}

void TAttachmentPage::runAdding() const
{
    run(beforeAdd ? beforeAdd : beforeChange);
}

void TAttachmentPage::runChanging() const
{
    run(beforeChange);
}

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

void TRecordNotesPage::refill()
{
    std::vector<TNoteLine> rows;
    if (lines) {
        rows = lines();
    } else if (TRecordWithNotes* holder = record ? record() : nullptr) {
        for (int i = 0; i < holder->NotesCount(); ++i)
            rows.push_back({holder->Note(i)->shorttext(), {holder, holder->Note(i)}});
        if (sortedByText)
            sortByText(rows);
    }
    List->clear();
    m_rows.clear();
    for (const TNoteLine& line : rows) {
        auto* item = new QListWidgetItem(line.text, List);
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(line.ref.Note));
        m_rows.push_back(line.ref);
    }
    if (selectFirst && List->count() > 0 && !List->currentItem())
        List->setCurrentRow(0);
    updateButtons();
    showFilled(List->count() > 0);
}

const TRecordNoteRef* TRecordNotesPage::selectedRow() const
{
    const int row = selectedLine();
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

void TRecordNotesPage::updateButtons()
{
    const bool selected = selectedRow() != nullptr;
    ButtonAddNote->setEnabled(!addNeedsRecord || (record && record()));
    ButtonEditNote->setEnabled(selected);
    ButtonDeleteNote->setEnabled(selected);
}

void TRecordNotesPage::AddClick()
{
    if (!record || (addNeedsRecord && !record()))
        return;
    // The window may make its record only now (a new source).
    runAdding();
    if (TRecordWithNotes* holder = record()) {
        DoAddNote(TNoteLink(holder), addCaption ? addCaption() : QString());
        run(added);
    }
}

void TRecordNotesPage::EditClick()
{
    const TRecordNoteRef* row = selectedRow();
    if (!row)
        return;
    TNote* note = row->Note;
    run(beforeOpen);
    DoEditNote(note, editCaption ? editCaption() : QString());
    run(afterOpen);
}

void TRecordNotesPage::DeleteClick()
{
    const TRecordNoteRef* row = selectedRow();
    if (!row)
        return;
    const TRecordNoteRef removed = *row;
    runChanging();
    if (!removed.rec)
        return;
    DeleteNoteOf(TNoteLink(removed.rec), removed.Note);
    run(afterChange);
    run(recordServices().rebuildNotes);
    refill();
}

void TRecordNotesPage::attach(TNote* note)
{
    TRecordWithNotes* holder = record ? record() : nullptr;
    if (!holder || !note || holder->HasNote(note))
        return;
    holder->AddNote(note);
    run(added);
    run(recordServices().rebuildNotes);
    refill();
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

void TRecordCitationsPage::refill()
{
    std::vector<TCitationLine> rows;
    if (lines) {
        rows = lines();
    } else if (TRecordWithMMandNotesAndSources* holder = record ? record() : nullptr) {
        for (int i = 0; i < holder->SourceCitsCount(); ++i)
            rows.push_back({holder->SourceCit(i)->shorttext(), {holder, holder->SourceCit(i)}});
        sortByText(rows);
    }
    List->clear();
    m_rows = std::move(rows);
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
    AddSource->setEnabled(recordServices().chooseSource && (!addNeedsRecord || (record && record())));
}

void TRecordCitationsPage::AddClick()
{
    if (!recordServices().chooseSource || !record || !record())
        return;
    TSource* source = recordServices().chooseSource(window());
    if (!source)
        return;
    runAdding();
    TRecordWithMMandNotesAndSources* holder = record();
    if (!holder)
        return;
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    holder->AddSourceCit(cit);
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
    if (!row || !row->ref.rec)
        return;
    const TCitationLine removed = *row;
    if (remove) {
        remove(removed);
        return;
    }
    runChanging();
    TSource* source = removed.ref.SourceCit->source();
    removed.ref.rec->DropSourceCit(removed.ref.SourceCit);
    AnnounceChanged(source);
    run(afterChange);
    refill();
}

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

TRecordMediaPage::TRecordMediaPage(QWidget* parent)
    : TAttachmentPage(parent, kTextMedia, 0, ppMediaNone, ppMedia)
{
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("Media"));
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    new TMediaListReorder(List, [this](int from, int to) { moveMedium(from, to); });
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    Menu = new QMenu(this);
    SourceMediaAdd = IconButton(this, "SourceMediaAdd", lpAdd, 4280);
    SourceMediaEdit = IconButton(this, "SourceMediaEdit", lpEdit, 4281);
    SourceMediaDelete = IconButton(this, "SourceMediaDelete", lpDelete, 4282);
    lay(List, SourceMediaAdd, SourceMediaEdit, SourceMediaDelete);
    wireButtons(this, List, SourceMediaAdd, SourceMediaEdit, SourceMediaDelete, &TRecordMediaPage::AddClick,
                &TRecordMediaPage::OpenClick, &TRecordMediaPage::RemoveClick, &TRecordMediaPage::updateButtons);
    connect(List, &QListWidget::customContextMenuRequested, this, &TRecordMediaPage::showMenu);
    updateButtons();
}

void TRecordMediaPage::refill()
{
    const TRecordWithMMandNotes* holder = record ? record() : nullptr;
    List->clear();
    List->setViewMode(ShowMediaIcons ? QListView::IconMode : QListView::ListMode);
    List->setMovement(QListView::Snap);
    for (int i = 0; holder && i < holder->MediaCount(); ++i) {
        TMultimedia* medium = holder->Medium(i);
        auto* item = new QListWidgetItem(MediumCaption(medium), List);
        if (kindPictures)
            item->setIcon(MediumKindPicture(List, medium));
        // As a number, so that the list can put its items into drag data.
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(medium)));
        // The previews and the viewer's slide show find the medium here.
        item->setData(kMediumRole, QVariant::fromValue<void*>(medium));
    }
    if (ShowMediaIcons && recordServices().BuildMediaThumbs)
        recordServices().BuildMediaThumbs(List);
    updateButtons();
    showFilled(List->count() > 0);
}

TMultimedia* TRecordMediaPage::selectedMedium() const
{
    QListWidgetItem* item = List->currentItem();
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

void TRecordMediaPage::AddClick()
{
    if (!record)
        return;
    runAdding();
    TRecordWithMMandNotes* holder = record();
    if (holder && recordServices().AddMedia)
        recordServices().AddMedia(holder);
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

void TRecordMediaPage::RemoveClick()
{
    TMultimedia* medium = selectedMedium();
    if (!medium)
        return;
    runChanging();
    TRecordWithMMandNotes* holder = record ? record() : nullptr;
    if (!holder)
        return;
    holder->DropMedium(medium);
    // A medium nothing links to any more goes with its last link.
    if (medium->usage == 0)
        medium->usage = -1;
    notifyMedia(medium);
    if (medium->usage <= 0 && FAMtree)
        FAMtree->DropMedium(medium);
    run(recordServices().rebuildMedia);
    run(afterChange);
    refill();
}

void TRecordMediaPage::attach(TMultimedia* medium)
{
    TRecordWithMMandNotes* holder = record ? record() : nullptr;
    if (!holder || !medium || holder->HasMedium(medium))
        return;
    holder->AddMedium(medium);
    refill();
}

void TRecordMediaPage::moveMedium(int from, int to)
{
    TRecordWithMMandNotes* holder = record ? record() : nullptr;
    const int moved = holder ? MoveMediumTo(*holder, from, to) : -1;
    if (moved < 0)
        return;
    refill();
    List->setCurrentRow(moved);
    run(recordServices().rebuildMedia);
}

void TRecordMediaPage::setMediaView(bool icons)
{
    ShowMediaIcons = icons;
    // Every media list refills, this one at once.
    notifyMedia(nullptr);
    refill();
}

void TRecordMediaPage::showMenu(const QPoint& pos)
{
    const int row = List->currentRow();
    const bool selected = selectedMedium() != nullptr;
    Menu->clear();
    Menu->addAction(getLNG(4280), this, &TRecordMediaPage::AddClick);
    Menu->addAction(getLNG(4281), this, &TRecordMediaPage::OpenClick)->setEnabled(selected);
    Menu->addAction(getLNG(4282), this, &TRecordMediaPage::RemoveClick)->setEnabled(selected);
    Menu->addSeparator();
    Menu->addAction(getLNG(1926), this, [this, row] { moveMedium(row, row - 1); })->setEnabled(selected && row > 0);
    Menu->addAction(getLNG(1927), this, [this, row] { moveMedium(row, row + 1); })
        ->setEnabled(selected && row < List->count() - 1);
    Menu->addSeparator();
    QAction* list = Menu->addAction(getLNG(1928), this, [this] { setMediaView(false); });
    QAction* icons = Menu->addAction(getLNG(1929), this, [this] { setMediaView(true); });
    list->setCheckable(true);
    icons->setCheckable(true);
    (ShowMediaIcons ? icons : list)->setChecked(true);
    Menu->popup(List->viewport()->mapToGlobal(pos));
}

} // namespace tuvo
