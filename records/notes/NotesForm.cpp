/*
 * Drives a window of two lists, where the lower one follows the note selected in the upper one.
 * Typing restarts a timer, its timeout refills the notes, and the moved selection refills the
 * users. m_usersOf remembers whose users are shown, and m_setup holds back refills during the
 * first show and while a deletion is announced. Both lists keep plain record pointers, so
 * recordRemoved() and treeClosing() must reach the window before the records are freed.
 */
#include "records/notes/NotesForm.h"
#include "model/RecordChanges.h"

#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "editors/NoteCommands.h"
#include "editors/PanelHeading.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Note.h"
#include "records/ChosenRecords.h"
#include "records/RecordListParts.h"
#include "records/RecordWindowRegistration.h"
#include "settings/Language.h"
#include "settings/ui/ConfirmQuestions.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/SharedNumbers.h"
#include "uicore/WaitCursor.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {

constexpr int kTextNoNotes = 5209;
constexpr int kHintAddNote = 4270;
constexpr int kHintEditNote = 4271;
constexpr int kHintDeleteNote = 4272;
constexpr int kHintAddNotePeople = 30575;
constexpr int kHintDeleteNotePeople = 30576;
// Item data role under which a row of People keeps its record pointer.
constexpr int kListedRecordRole = Qt::UserRole + 1;
constexpr int kFillDelayMs = 300;

} // namespace

bool NoteTypeAheadMatches(const QString& typed, const QString& text)
{
    return SameIgnoringAsciiCase(typed, text, typed.size());
}

// ---- the list ----------------------------------------------------------------------------

namespace {
// Rows without a width of their own are as wide as the list, so a longer text is elided rather
// than cut off past a sideways scroll.
class TListWideRows final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Width 0 leaves the row to the width of the list; just the height comes from the style.
        return {0, QStyledItemDelegate::sizeHint(option, index).height()};
    }
};
} // namespace

TNoteListView::TNoteListView(QWidget* parent)
    : QListView(parent)
{
    setItemDelegate(new TListWideRows(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view measures one row and uses its height for the rest, which keeps long lists quick.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void TNoteListView::SetNoItemsText(const QString& text)
{
    m_noItemsText = text;
    viewport()->update();
}

void TNoteListView::keyboardSearch(const QString& search)
{
    const QString& text = m_search.add(search);
    // The search starts at the top each time and takes the first match; without one the current
    // row stays.
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        if (NoteTypeAheadMatches(text, index.data().toString())) {
            setCurrentIndex(index);
            return;
        }
    }
}

void TNoteListView::keyPressEvent(QKeyEvent* event)
{
    // Hot keys are tried first; a key taken here does not reach the list's own handling.
    if (EmitListHotkey(this, event))
        return;
    QListView::keyPressEvent(event);
}

void TNoteListView::paintEvent(QPaintEvent* event)
{
    // The list paints first, so that the text for an empty list is not painted over.
    QListView::paintEvent(event);
    if (model() && model()->rowCount() == 0)
        paintNoItemsText(viewport(), m_noItemsText, font());
}

// ---- the window --------------------------------------------------------------------------

TNotesForm::TNotesForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    // The callback uses the labels and buttons created below, so it may run only once they exist.
    m_frame = new TWindowFrame(this, QStringLiteral("Notes"), [this] { translate(); });
    setObjectName(QStringLiteral("NotesForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(275, 320);
    resize(360, 480);

    Splitter = MakeListSplitter(this);
    auto* upper = new QWidget(Splitter);
    upper->setMinimumHeight(129);
    LabelNotes = new QLabel(upper);
    Edit1 = new QLineEdit(upper);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setClearButtonEnabled(true);
    Edit1->addAction(QIcon(programImageLists().Images16x16N.pixmap(kImageSearch)), QLineEdit::TrailingPosition);
    FillTimer = new QTimer(this);
    FillTimer->setSingleShot(true);
    FillTimer->setInterval(kFillDelayMs);
    Listbox = new TNoteListView(upper);
    Listbox->setObjectName(QStringLiteral("Listbox"));
    NotesList = new TNoteListModel(this);
    // Setting the model gives the view a new selection model, so this has to come before the
    // connections to selectionModel() below.
    Listbox->setModel(NotesList);
    ButtonAddNote = MakeListButton(upper, "ButtonAddNote");
    ButtonEditNote = MakeListButton(upper, "ButtonEditNote");
    ButtonDeleteNote = MakeListButton(upper, "ButtonDeleteNote");
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(LabelNotes);
    upperLayout->addWidget(Edit1);
    upperLayout->addLayout(ListWithButtons(Listbox, ButtonAddNote, ButtonEditNote, ButtonDeleteNote), 1);

    const TUsersPanel users = MakeUsersPanel(new QWidget(Splitter));
    LabelAssocIndis = users.heading;
    People = users.list;
    People->setMouseTracking(true);
    ButtonAddPeople = users.add;
    ButtonDeletePeople = users.remove;
    ButtonGotoPerson = users.gotoPerson;
    WireUsersPanel(users, this, &TNotesForm::AddPeopleClick, &TNotesForm::DeletePeopleClick,
                   &TNotesForm::GotoPersonClick, &TNotesForm::updateButtons);

    // start() on a running timer begins the interval anew, so a quickly typed word leads to one
    // refill, 300 ms after its last letter.
    connect(Edit1, &QLineEdit::textChanged, FillTimer, qOverload<>(&QTimer::start));
    connect(FillTimer, &QTimer::timeout, this, &TNotesForm::Rebuild);
    // A click moves the current row before it selects it, the keyboard both at once: the
    // users follow whichever comes last.
    connect(Listbox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TNotesForm::selectionMoved);
    connect(Listbox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TNotesForm::selectionMoved);
    connect(Listbox, &QListView::doubleClicked, this, &TNotesForm::EditNoteClick);
    connect(Listbox, &TNoteListView::hotkeyAdd, this, &TNotesForm::AddNoteClick);
    connect(Listbox, &TNoteListView::hotkeyDelete, this, &TNotesForm::DeleteNoteClick);
    connect(Listbox, &TNoteListView::hotkeyEdit, this, &TNotesForm::EditNoteClick);
    connect(ButtonAddNote, &QToolButton::clicked, this, &TNotesForm::AddNoteClick);
    connect(ButtonEditNote, &QToolButton::clicked, this, &TNotesForm::EditNoteClick);
    connect(ButtonDeleteNote, &QToolButton::clicked, this, &TNotesForm::DeleteNoteClick);
    CloseOnEscape(this);

    SetTabChain({Edit1, Listbox, ButtonAddNote, ButtonEditNote, ButtonDeleteNote, People, ButtonAddPeople,
                 ButtonGotoPerson, ButtonDeletePeople});

    translate();
    updateButtons();
}

TNotesForm::~TNotesForm() = default;

void TNotesForm::translate()
{
    setWindowTitle(getLNG(kTextNotes));
    LabelNotes->setText(getLNG(kTextNotes));
    Edit1->setPlaceholderText(getLNG(kTextSearch));
    Listbox->SetNoItemsText(getLNG(kTextNoNotes));
    ShowListButtons(ButtonAddNote, ButtonEditNote, ButtonDeleteNote, getLNG(kHintAddNote),
                    getLNG(kHintEditNote), getLNG(kHintDeleteNote));
    TranslateUsersPanel({LabelAssocIndis, People, ButtonAddPeople, ButtonDeletePeople, ButtonGotoPerson},
                        kHintAddNotePeople, kHintDeleteNotePeople);
}

void TNotesForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The font, the split and the first fill are done until the frame has been placed; later shows
    // skip them.
    if (m_frame->placed())
        return;
    // Keeps Rebuild() from running while fonts and sizes are still being set; the call at the end
    // does the one fill.
    m_setup = true;
    setFont(DialogFont(QApplication::font()));
    SetPanelHeadingFont({LabelNotes, LabelAssocIndis}, font(), true);
    Splitter->setSizes({height() / 2, height() / 2});
    m_frame->placeOnFirstShow();
    m_setup = false;
    Rebuild();
}

void TNotesForm::Rebuild()
{
    // Stopped before the checks, so a fill asked for directly is not repeated by a timer still
    // running.
    FillTimer->stop();
    if (!FAMtree || !isVisible() || m_setup)
        return;
    TWaitCursor wait;
    // Read before setEntries(), because resetting the model clears the current index. The position
    // is kept, not the note.
    const int before = Listbox->currentIndex().row();
    NotesList->setEntries(ListNotes(*FAMtree, NoteSearchPattern(Edit1->text())));
    const int rows = NotesList->rowCount();
    // With row 7 current and three rows left, row 2 is chosen; with no current row before, row 0.
    if (rows > 0)
        selectRow(before < 0 ? 0 : std::min(before, rows - 1));
    // Needed besides the selection signals: if the same note is selected again, selectionMoved()
    // sees no difference and would leave old users standing.
    BuildUsers();
    updateButtons();
}

void TNotesForm::selectRow(int row)
{
    const QModelIndex index = NotesList->index(row, 0);
    // Makes the row current and selected in one go, as selectedNote() asks for both.
    Listbox->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    Listbox->scrollTo(index);
}

TNote* TNotesForm::selectedNote() const
{
    const QModelIndex index = Listbox->currentIndex();
    return index.isValid() && Listbox->selectionModel()->isSelected(index) ? NotesList->note(index.row()) : nullptr;
}

TRecord* TNotesForm::selectedUser() const
{
    const QListWidgetItem* item = People->currentItem();
    return item && item->isSelected() ? static_cast<TRecord*>(item->data(kListedRecordRole).value<void*>()) : nullptr;
}

void TNotesForm::selectionMoved()
{
    // One click can bring two signals; comparing with m_usersOf builds the users once.
    if (selectedNote() != m_usersOf)
        BuildUsers();
    updateButtons();
}

void TNotesForm::BuildUsers()
{
    People->clear();
    TNote* note = selectedNote();
    m_usersOf = note;
    People->setVisible(note != nullptr);
    if (!note || !FAMtree)
        return;
    for (const TNoteUserRow& row : NoteUsers(*FAMtree, note)) {
        auto* item = new QListWidgetItem(row.text, People);
        // The pointer is stored as a TRecord turned into void*, and selectedUser() turns it back
        // into exactly that type. Storing a derived pointer directly could shift the address.
        item->setData(kListedRecordRole, QVariant::fromValue(static_cast<void*>(row.record)));
        if (const auto* person = dynamic_cast<const TIndividual*>(row.record))
            item->setToolTip(InfoTip(person));
    }
    // A first user is made current at once, so the buttons below have a record to act on.
    if (People->count() > 0)
        People->setCurrentRow(0);
}

void TNotesForm::updateButtons()
{
    const bool note = selectedNote() != nullptr;
    ButtonEditNote->setEnabled(note);
    ButtonDeleteNote->setEnabled(note);
    ButtonAddPeople->setEnabled(note);
    const bool user = note && selectedUser() != nullptr;
    ButtonGotoPerson->setEnabled(user);
    ButtonDeletePeople->setEnabled(user);
}

void TNotesForm::noteChanged(TNote*)
{
    // The change can alter the first line, the sorting and whether the note matches, so the whole
    // list is filled again.
    Rebuild();
}

void TNotesForm::personDeleted()
{
    Rebuild();
}

void TNotesForm::recordRemoved(const void* record)
{
    // The record may be a listed note or a user of one, so both lists are searched.
    NotesList->forget(record);
    // Counts down, so taking a row out does not shift those still to be looked at. takeItem()
    // hands the item over, hence the delete.
    for (int i = People->count(); i-- > 0;)
        if (People->item(i)->data(kListedRecordRole).value<void*>() == record)
            delete People->takeItem(i);
}

void TNotesForm::treeClosing()
{
    // Both lists are emptied so that no pointer into the closing tree stays behind.
    NotesList->setEntries({});
    People->clear();
    m_usersOf = nullptr;
}

void TNotesForm::AddNoteClick()
{
    DoAddNote(TNoteLink());
}

void TNotesForm::EditNoteClick()
{
    if (TNote* note = selectedNote())
        DoEditNote(note);
}

void TNotesForm::DeleteNoteClick()
{
    TNote* note = selectedNote();
    if (!note || !FAMtree || !ConfirmDeleteNote())
        return;
    const int row = Listbox->currentIndex().row();
    // An open person editor writes its contents back while the note still exists.
    if (WindowRegistry* windows = RecordWindows())
        if (RecordWindow* editor = windows->recordWindow(TWindowKind::IndiForm))
            editor->writeBack();
    // The order matters: out of the tree first, then announced while the pointer is still valid,
    // and freed last.
    FAMtree->DropNote(note);
    // Rebuild() returns at once while this is set, so a refill set off by the announcement waits
    // for the one after the delete.
    m_setup = true;
    AnnounceRemoving(note);
    m_setup = false;
    delete note;
    TreeTouch();
    Rebuild();
    // The note that moved up into the freed row is selected. After deleting row 4 of five, four
    // rows remain and row 3 is taken.
    if (NotesList->rowCount() > 0)
        selectRow(std::min(row, NotesList->rowCount() - 1));
    BuildUsers();
    updateButtons();
    Listbox->setFocus();
}

void TNotesForm::AddPeopleClick()
{
    TNote* note = selectedNote();
    if (!note)
        return;
    // Offers just the records that can hold notes and lack this one, so no link is made twice.
    const auto filter = [note](TRecord* record) { return CanAddNoteTo(record, note); };
    const int chosen = ChooseRecordsOfPersons(this, filter, [note](const std::vector<TRecord*>& records) {
        for (TRecord* record : records)
            if (auto* holder = dynamic_cast<TRecordWithNotes*>(record))
                holder->AddNote(note);
    });
    if (chosen == 0)
        return;
    Rebuild();
    AnnounceChanged(note);
}

void TNotesForm::DeletePeopleClick()
{
    TNote* note = selectedNote();
    TRecord* user = selectedUser();
    if (!note || !user || !FAMtree)
        return;
    // Marks the tree itself when a link was removed. The note and the user are read beforehand, as
    // the refill below clears the list they come from.
    UnlinkNote(*FAMtree, user, note);
    AnnounceChanged(note);
    Rebuild();
}

void TNotesForm::GotoPersonClick()
{
    if (TRecord* user = selectedUser())
        if (MainWindowPort* port = mainWindowPort())
            port->ShowObject(user);
}

} // namespace tuvo
