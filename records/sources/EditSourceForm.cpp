/*
 * Shows one source in its upper half and the citations of it in the lower, and writes edits back
 * in batches. Build copies the record into the controls, and GetData copies the controls back,
 * touches the record and announces the change. Edits made directly, such as events, call numbers
 * and the repository, only set SrcChanged, and the next GetData reports them. A new source starts
 * as a null src and is made by makeSource on first need, so code that depends on it tests src
 * afterwards. Once m_closingUnsaved is set, nothing more is written.
 */
#include "records/sources/EditSourceForm.h"
#include "model/RecordChanges.h"

#include "controls/FieldText.h"
#include "controls/ProgramImages.h"
#include "editors/EditDateForm.h"
#include "editors/PanelHeading.h"
#include "model/FamTree.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "editors/AttachmentPages.h"
#include "records/sources/EditCallNumberForm.h"
#include "records/sources/EditorControls.h"
#include "records/sources/NewOrSelectForms.h"
#include "records/sources/RecordedEventDelegates.h"
#include "records/sources/SourceCitationPane.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/SharedNumbers.h"
#include "uicore/WindowRegistry.h"

#include <QScopedValueRollback>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

// Page indexes in SourcePages; they must match the order of the addTab calls in the constructor,
// as dropRecord opens the pages by them.
constexpr int kPageNotes = 3;
constexpr int kPageMedia = 4;
// Column indexes of the recorded events grid, in the order of the headers that translate sets.
constexpr int kColumnPlace = 0;
constexpr int kColumnEvent = 1;
constexpr int kColumnTimeRange = 2;
const QString kEditSourceGeometryName = QStringLiteral("EditSource");

KeptRegistry s_windows;
QPointer<TEditSourceForm> s_form; // without a registry (tests)

QPlainTextEdit* linesEdit(QWidget* parent, const char* name)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setTabChangesFocus(true);
    return edit;
}

QStringList linesOf(const QPlainTextEdit* edit)
{
    const QString text = edit->toPlainText();
    // An empty box gives an empty list, which equals an empty field of the source, so
    // assignChanged reports no change for it.
    return text.isEmpty() ? QStringList() : TextToLines(text);
}

// Replaces the value when it differs; true then.
template <typename T> bool assignChanged(T& field, const T& value)
{
    // Equal values are left alone, so callers can gather the results and touch the record only for
    // a real change.
    if (field == value)
        return false;
    field = value;
    return true;
}

void notifySource(TSource* source)
{
    AnnounceChanged(source);
}

TEditSourceForm* openForm()
{
    // The editor already open is closed before the new one is made, so one stands at a time.
    // Without a registry s_form remembers it, and as a QPointer it turns null when the window is
    // freed.
    if (WindowRegistry* windows = s_windows.get())
        windows->close(TWindowKind::EditSourceForm);
    else if (s_form)
        closeAndFree(s_form);
    auto* form = new TEditSourceForm;
    if (WindowRegistry* windows = s_windows.get())
        windows->adopt(TWindowKind::EditSourceForm, form);
    else {
        form->setAttribute(Qt::WA_DeleteOnClose);
        s_form = form;
    }
    return form;
}

} // namespace

void TEditSourceForm::SetWindows(WindowRegistry* windows)
{
    s_windows.keep(windows);
}

TEditSourceForm* TEditSourceForm::DoEditSource(TSource* source, TSourceCit* citation)
{
    TEditSourceForm* form = openForm();
    // Set before show(), since showing and activating the window run handlers that read src.
    form->src = source;
    form->SrcChanged = false;
    form->show();
    form->Build();
    // Build ends by settling on the citation the pane already had, so the wanted one is settled
    // after it.
    form->Citations->settleCurrent(citation);
    form->raise();
    form->activateWindow();
    if (MainWindowPort* port = mainWindowPort())
        port->PostMessageBringToFront(form);
    return form;
}

TEditSourceForm* TEditSourceForm::DoAddSource()
{
    // No source is given to the form. GetData or makeSource creates one later, so an editor closed
    // untouched adds no record.
    TEditSourceForm* form = openForm();
    form->show();
    form->Build();
    form->raise();
    form->activateWindow();
    return form;
}

TEditSourceForm::TEditSourceForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    m_frame = new TWindowFrame(this, kEditSourceGeometryName, [this] { translate(); Build(); });
    setObjectName(QStringLiteral("EditSourceForm"));
    setMinimumSize(650, 386);
    resize(760, 560);

    // The source half: short title, repository and call numbers on top, the pages below.
    m_sourceHalf = new QWidget;
    LabelSource = TaggedLabel(m_sourceHalf, kTextSource);
    LabelSource->setObjectName(QStringLiteral("LabelSource"));
    EditAbbr = new QLineEdit(m_sourceHalf);
    EditAbbr->setObjectName(QStringLiteral("EditAbbr"));
    LabelRepository = new QLabel(m_sourceHalf);
    LabelRepository->setObjectName(QStringLiteral("LabelRepository"));
    AddRepositoryButton = IconButton(m_sourceHalf, "AddRepositoryButton", 84, 4330);
    EditRepository = IconButton(m_sourceHalf, "EditRepository", 20, 4331);
    DeleteRepository = IconButton(m_sourceHalf, "DeleteRepository", 17, 4332);
    CallNumberButton = new QPushButton(getLNG(3343), m_sourceHalf);
    CallNumberButton->setObjectName(QStringLiteral("CallNumberButton"));
    CallNumbers = new QListWidget(m_sourceHalf);
    CallNumbers->setObjectName(QStringLiteral("CallNumbers"));
    CallNumbers->setMaximumHeight(52);
    AddCallNumber = IconButton(m_sourceHalf, "AddCallNumber", 16, 4340);
    EditCallNumber = IconButton(m_sourceHalf, "EditCallNumber", 20, 4341);
    DeleteCallNumber = IconButton(m_sourceHalf, "DeleteCallNumber", 17, 4342);

    SourcePages = new QTabWidget(m_sourceHalf);
    SourcePages->setObjectName(QStringLiteral("SourcePages"));
    auto* data = new QWidget;
    SourceText = linesEdit(data, "SourceText");
    auto* dataLayout = new QVBoxLayout(data);
    dataLayout->addWidget(TaggedLabel(data, 5156, SourceText));
    dataLayout->addWidget(SourceText, 1);

    auto* entries = new QWidget;
    SourceEvents = new QTableWidget(0, 3, entries);
    SourceEvents->setObjectName(QStringLiteral("SourceEvents"));
    SourceEvents->verticalHeader()->hide();
    SourceEvents->horizontalHeader()->setStretchLastSection(true);
    SourceEvents->setSelectionBehavior(QAbstractItemView::SelectItems);
    SourceEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    // Includes the change of the current cell, so a cell opens its editor as soon as it is
    // reached, without a double click.
    SourceEvents->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Tab leaves the grid instead of walking through its cells.
    SourceEvents->setTabKeyNavigation(false);
    // The view does not own a delegate set for a column, so SourceEvents is also passed as its
    // parent and frees it.
    SourceEvents->setItemDelegateForColumn(
        kColumnPlace, new TButtonCellDelegate([this](int row) { PlaceButtonClick(row); }, SourceEvents));
    SourceEvents->setItemDelegateForColumn(kColumnEvent, new TEventKindDelegate(SourceEvents));
    SourceEvents->setItemDelegateForColumn(
        kColumnTimeRange,
        new TButtonCellDelegate([this](int row) { TimeRangeButtonClick(row); }, SourceEvents));
    AddDataEvent = IconButton(entries, "AddDataEvent", 16, 4260);
    DeleteDataEvent = IconButton(entries, "DeleteDataEvent", 17, 4262);
    Agency = new QLineEdit(entries);
    Agency->setObjectName(QStringLiteral("Agency"));
    auto* grid = new QHBoxLayout;
    grid->addWidget(SourceEvents, 1);
    grid->addLayout(ButtonColumn({AddDataEvent, DeleteDataEvent}));
    auto* agencyRow = new QHBoxLayout;
    agencyRow->addWidget(TaggedLabel(entries, 5420, Agency));
    agencyRow->addWidget(Agency, 1);
    auto* entriesLayout = new QVBoxLayout(entries);
    entriesLayout->addWidget(TaggedLabel(entries, 5161, SourceEvents));
    entriesLayout->addLayout(grid, 1);
    entriesLayout->addLayout(agencyRow);

    auto* publication = new QWidget;
    EditTitle = linesEdit(publication, "EditTitle");
    Author = linesEdit(publication, "Author");
    Publication = linesEdit(publication, "Publication");
    auto* publicationLayout = new QFormLayout(publication);
    publicationLayout->addRow(TaggedLabel(publication, 5166, EditTitle), EditTitle);
    publicationLayout->addRow(TaggedLabel(publication, 5167, Author), Author);
    publicationLayout->addRow(TaggedLabel(publication, 5168, Publication), Publication);

    SourceNotes = new TRecordNotesPage;
    SourceNotes->setObjectName(QStringLiteral("SourceNotes"));
    SourceNotes->record = [this] { return src; };
    // makeSource comes first because GetData creates nothing while the text fields are blank, and
    // a note may be the first thing given to a new source. GetData then stores what was typed, so
    // that a later Build does not overwrite it. The media page below needs the same order.
    SourceNotes->beforeChange = [this] {
        makeSource();
        GetData();
    };
    SourceNotes->addCaption = [this] { return src ? src->Name() : QString(); };
    // Copies the function just set, so addCaption has to be assigned before this line.
    SourceNotes->editCaption = SourceNotes->addCaption;
    SourceMedia = new TRecordMediaPage;
    SourceMedia->setObjectName(QStringLiteral("SourceMedia"));
    SourceMedia->record = [this] { return src; };
    SourceMedia->beforeChange = [this] {
        makeSource();
        GetData();
    };
    // Titles are set later by index. The order here gives data 0, entries 1, publication 2, notes
    // 3 and media 4.
    SourcePages->addTab(data, QString());
    SourcePages->addTab(entries, QString());
    SourcePages->addTab(publication, QString());
    SourcePages->addTab(SourceNotes, QString());
    SourcePages->addTab(SourceMedia, QString());
    for (TAttachmentPage* page : std::initializer_list<TAttachmentPage*>{SourceNotes, SourceMedia}) {
        page->emptyText = false;
        page->showOnTab(SourcePages);
    }

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(TaggedLabel(m_sourceHalf, 5152, EditAbbr));
    titleRow->addWidget(EditAbbr, 1);
    auto* repositoryRow = new QHBoxLayout;
    repositoryRow->addWidget(TaggedLabel(m_sourceHalf, 5131));
    repositoryRow->addWidget(LabelRepository, 1);
    for (QToolButton* button : {AddRepositoryButton, EditRepository, DeleteRepository})
        repositoryRow->addWidget(button);
    repositoryRow->addWidget(CallNumberButton);
    auto* callNumberRow = new QHBoxLayout;
    callNumberRow->addWidget(CallNumbers, 1);
    // The buttons side by side, so that the list stays a few lines high.
    auto* callNumberButtons = new QHBoxLayout;
    for (QToolButton* button : {AddCallNumber, EditCallNumber, DeleteCallNumber})
        callNumberButtons->addWidget(button, 0, Qt::AlignTop);
    callNumberRow->addLayout(callNumberButtons);
    auto* halfLayout = new QVBoxLayout(m_sourceHalf);
    halfLayout->addWidget(LabelSource);
    halfLayout->addLayout(titleRow);
    halfLayout->addLayout(repositoryRow);
    halfLayout->addLayout(callNumberRow);
    halfLayout->addWidget(SourcePages, 1);

    Citations = new TSourceCitationPane(*this);
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->addWidget(m_sourceHalf);
    Splitter->addWidget(Citations);
    // Neither half can be dragged shut; the source half also keeps at least 180 pixels of height.
    Splitter->setChildrenCollapsible(false);
    m_sourceHalf->setMinimumHeight(180);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Splitter);

    connect(EditAbbr, &QLineEdit::textChanged, this, &TEditSourceForm::updateCaption);
    connect(AddRepositoryButton, &QToolButton::clicked, this, &TEditSourceForm::AddRepositoryClick);
    connect(EditRepository, &QToolButton::clicked, this, &TEditSourceForm::EditRepositoryClick);
    connect(DeleteRepository, &QToolButton::clicked, this, &TEditSourceForm::DeleteRepositoryClick);
    connect(CallNumberButton, &QPushButton::clicked, this, &TEditSourceForm::CallNumberClick);
    connect(AddCallNumber, &QToolButton::clicked, this, &TEditSourceForm::AddCallNumberClick);
    connect(EditCallNumber, &QToolButton::clicked, this, &TEditSourceForm::EditCallNumberClick);
    connect(DeleteCallNumber, &QToolButton::clicked, this, &TEditSourceForm::DeleteCallNumberClick);
    connect(CallNumbers, &QListWidget::itemDoubleClicked, this, &TEditSourceForm::EditCallNumberClick);
    // Both buttons need a selected number. They follow the selection here, and their click
    // handlers test it again.
    connect(CallNumbers, &QListWidget::itemSelectionChanged, this, [this] {
        const bool selected = !CallNumbers->selectedItems().isEmpty();
        EditCallNumber->setEnabled(selected);
        DeleteCallNumber->setEnabled(selected);
    });
    connect(AddDataEvent, &QToolButton::clicked, this, &TEditSourceForm::AddDataEventClick);
    connect(DeleteDataEvent, &QToolButton::clicked, this, &TEditSourceForm::DeleteDataEventClick);
    connect(SourceEvents, &QTableWidget::cellChanged, this, &TEditSourceForm::eventCellChanged);

    // Tab runs down the source half, then down the citation half.
    setTabOrder(EditAbbr, AddRepositoryButton);
    setTabOrder(AddRepositoryButton, EditRepository);
    setTabOrder(EditRepository, DeleteRepository);
    setTabOrder(DeleteRepository, CallNumberButton);
    setTabOrder(CallNumberButton, CallNumbers);
    setTabOrder(CallNumbers, SourcePages);

    // Works on the child widgets that exist at this moment, so it runs after both halves are
    // complete. A widget added later would get no event filter and handle drops itself.
    acceptDrops(m_sourceHalf);
    acceptDrops(Citations);
    // The window's texts; the translation's after-message fills in the rest and builds.
    SetFormLanguage(this);
}

TEditSourceForm::~TEditSourceForm() = default;

void TEditSourceForm::translate()
{
    SourcePages->setTabText(0, getLNG(5155));
    SourcePages->setTabText(1, getLNG(5160));
    SourcePages->setTabText(2, getLNG(5165));
    SourceNotes->retranslate();
    SourceMedia->retranslate();
    const QStringList headers{getLNG(5101), getLNG(5401), getLNG(5163)};
    SourceEvents->setHorizontalHeaderLabels(headers);
    CallNumberButton->setText(getLNG(3343));
    TranslateHints(this);
    Citations->translate();
    // The caption contains a translated word, so it is made again along with the other texts.
    updateCaption();
}

void TEditSourceForm::updateCaption()
{
    // Follows the field as it is typed, not the stored source: with "Parish" in the field the
    // caption is the word for a source, then ": Parish".
    const QString abbr = EditAbbr->text();
    setWindowTitle(abbr.isEmpty() ? getLNG(kTextSource) : getLNG(kTextSource) + QStringLiteral(": ") + abbr);
}

// Overwrites the fields with the stored source, so text typed since the last GetData is lost;
// handlers that end in a Build should store it first.
void TEditSourceForm::Build()
{
    // Takes over a build that scheduleBuild has queued: its timer finds the flag cleared and does
    // nothing.
    m_buildScheduled = false;
    // While this is set, eventCellChanged takes changes in the grid for filling and not for user
    // input.
    m_filling = true;
    BuildNotes();
    BuildMedia();
    Citations->BuildSourceCits();
    LabelRepository->setText(getLNG(kTextNoRepository));
    if (!src) {
        EditTitle->clear();
        Author->clear();
        Publication->clear();
        SourceText->clear();
        EditAbbr->clear();
        Agency->clear();
    } else {
        SourceText->setPlainText(src->Text.join(u'\n'));
        Author->setPlainText(src->Author.join(u'\n'));
        Publication->setPlainText(src->PublicationFacts.join(u'\n'));
        EditTitle->setPlainText(src->title.join(u'\n'));
        // Without a short title the first title line is shown: title lines "A" and "B" give "A".
        // value(0) gives an empty text when there are no title lines.
        ShowFieldText(EditAbbr, src->Abbr.isEmpty() ? src->title.value(0) : src->Abbr);
        ShowFieldText(Agency, src->DataAgency);
        if (src->Repository)
            LabelRepository->setText(src->Repository->name.isEmpty() ? getLNG(kTextUntitledRepository)
                                                                     : src->Repository->name);
    }
    buildEvents();
    Citations->BuildCitEventCode();
    const bool withRepository = src && src->Repository;
    EditRepository->setEnabled(withRepository);
    DeleteRepository->setEnabled(withRepository);
    buildCallNumbers();
    m_filling = false;
    // The lists were built anew, so the citation that was current is settled again, after
    // m_filling has been cleared.
    Citations->settleCurrent(Citations->scit);
}

void TEditSourceForm::buildEvents()
{
    // Setting items would send cellChanged for each one and come back as edits.
    const QSignalBlocker block(SourceEvents);
    // m_eventRows runs parallel to the grid: entry n is the event shown in row n, and nullptr
    // marks a row that has no event yet. The pointers are borrowed from src->DataEvents, so each
    // erasure there has to be followed here.
    m_eventRows.clear();
    SourceEvents->setRowCount(0);
    if (!src)
        return;
    // Sorts the source's own list in place, so that row numbers and list positions agree while the
    // grid is filled.
    src->DataEvents.SortByLocationEventDate();
    SourceEvents->setRowCount(src->DataEvents.count());
    for (int row = 0; row < src->DataEvents.count(); ++row) {
        TSourceEvent* event = src->DataEvents.Items(row);
        m_eventRows.push_back(event);
        SourceEvents->setItem(row, kColumnPlace, new QTableWidgetItem(event->place.name));
        auto* kind = new QTableWidgetItem(getLNG(kTextFirstEvent + event->eventcode));
        // The code stored with the cell is what eventCellChanged reads back; the text is only its
        // translated name.
        kind->setData(Qt::UserRole, int(event->eventcode));
        SourceEvents->setItem(row, kColumnEvent, kind);
        SourceEvents->setItem(row, kColumnTimeRange, new QTableWidgetItem(event->dateperiod.GetStr()));
    }
}

void TEditSourceForm::buildCallNumbers()
{
    CallNumbers->clear();
    // A count of 0 also covers a missing source, so CallNumbers is not reached through a null src.
    const int count = src ? src->CallNumberCount() : 0;
    for (int i = 0; i < count; ++i) {
        const TSourceCallNumber* number = src->CallNumbers->Items(i);
        CallNumbers->addItem(getLNG(kTextFirstMediaType + number->mediatype) + u' ' + number->number);
    }
    const bool withRepository = src && src->Repository;
    // Three states: without a repository nothing of this is shown, with a repository but no
    // numbers only CallNumberButton is, and with both the list and its buttons take its place.
    const bool listed = withRepository && count > 0;
    for (QWidget* control :
         std::initializer_list<QWidget*>{CallNumbers, AddCallNumber, EditCallNumber, DeleteCallNumber})
        control->setVisible(listed);
    CallNumberButton->setVisible(withRepository && !listed);
    // A freshly filled list has no selection, so there is nothing to edit or delete yet.
    EditCallNumber->setEnabled(false);
    DeleteCallNumber->setEnabled(false);
}

void TEditSourceForm::BuildNotes()
{
    // A record may be shown in either half, so the source's page and the citation's page are
    // refilled together.
    SourceNotes->refill();
    Citations->CitNotes->refill();
}

void TEditSourceForm::BuildMedia()
{
    SourceMedia->refill();
    Citations->CitMedia->refill();
}

// Writes the window back into the source. It runs when the window loses activation, when it
// closes, and before actions that end in a Build or attach something. With nothing to store it
// changes and reports nothing, so it may be called at any number of places.
void TEditSourceForm::GetData()
{
    // A new source needs an open tree to join.
    if (m_closingUnsaved || (!src && !FAMtree))
        return;
    // A new source is made once something is entered into it: an editor closed untouched
    // leaves none.
    if (!src && !anythingEntered())
        return;
    // Does nothing when a source exists. The guards above have made sure that otherwise one can be
    // made, so src is not null from here on.
    makeSource();
    // A change in the citation alone does not touch the source's own fields, but it still has to
    // be announced.
    if (Citations->GetCitData())
        SrcChanged = true;
    bool changed = false;
    // The |= form evaluates each call, so one changed field does not keep the later ones from
    // being stored.
    changed |= assignChanged(src->title, linesOf(EditTitle));
    changed |= assignChanged(src->Author, linesOf(Author));
    changed |= assignChanged(src->PublicationFacts, linesOf(Publication));
    changed |= assignChanged(src->Text, linesOf(SourceText));
    changed |= assignChanged(src->Abbr, EditAbbr->text());
    changed |= assignChanged(src->DataAgency, Agency->text());
    if (changed) {
        src->Touch();
        SrcChanged = true;
    }
    // Each write-back reports the changes made since the one before, and nothing after.
    if (SrcChanged) {
        // Cleared before the announcement, so that a write-back started by a listener does not
        // report the same changes again.
        SrcChanged = false;
        TreeTouch();
        // The announcement comes back to this window as sourceChanged. The flag keeps it from
        // rebuilding the fields it has just read, and the rollback restores the old value on
        // leaving the block.
        const QScopedValueRollback announcing(m_announcing, true);
        notifySource(src);
    }
}

bool TEditSourceForm::anythingEntered() const
{
    // Blank characters alone count as nothing. Recorded events, notes, media, call numbers and the
    // repository are not asked about here, since their handlers call makeSource themselves.
    for (const QPlainTextEdit* edit : {EditTitle, Author, Publication, SourceText})
        if (!edit->toPlainText().trimmed().isEmpty())
            return true;
    return !EditAbbr->text().trimmed().isEmpty() || !Agency->text().trimmed().isEmpty();
}

void TEditSourceForm::makeSource()
{
    // Leaves src null when no tree is open or the window is closing unsaved, so callers test src
    // afterwards. With a source present the call has no effect.
    if (src || m_closingUnsaved || !FAMtree)
        return;
    src = new TSource;
    // The new source is a change of the tree even before a field is filled, and SrcChanged makes
    // the next GetData announce it.
    TreeTouch();
    SrcChanged = true;
}

TSourceEvent* TEditSourceForm::rowEvent(int row, TEventCode code)
{
    if (row < 0 || row >= SourceEvents->rowCount())
        return nullptr;
    // The event already bound to the row is returned as it is; code counts only for one made here.
    if (std::size_t(row) < m_eventRows.size() && m_eventRows[std::size_t(row)])
        return m_eventRows[std::size_t(row)];
    // Not through a write-back: its change report would rebuild the grid under the edit.
    makeSource();
    if (!src)
        return nullptr;
    auto event = std::make_unique<TSourceEvent>(code);
    // Kept before the move, as the list owns the event from then on and m_eventRows holds only
    // this pointer.
    TSourceEvent* made = event.get();
    src->DataEvents.Add(std::move(event));
    // Grows the parallel list up to the row: row 3 with two entries makes it four long, and the
    // new gaps are nullptr.
    if (m_eventRows.size() <= std::size_t(row))
        m_eventRows.resize(std::size_t(row) + 1, nullptr);
    m_eventRows[std::size_t(row)] = made;
    // Filling the kind cell would otherwise send cellChanged and enter eventCellChanged again in
    // the middle of this edit.
    const QSignalBlocker block(SourceEvents);
    QTableWidgetItem* kind = SourceEvents->item(row, kColumnEvent);
    if (!kind)
        SourceEvents->setItem(row, kColumnEvent, kind = new QTableWidgetItem);
    kind->setText(getLNG(kTextFirstEvent + code));
    kind->setData(Qt::UserRole, int(code));
    return made;
}

void TEditSourceForm::eventCellChanged(int row, int column)
{
    if (m_filling)
        return;
    QTableWidgetItem* item = SourceEvents->item(row, column);
    const QString text = item ? item->text() : QString();
    // Bound means that the row already stands for an event in the source, not merely that it
    // exists in the grid.
    const bool bound = std::size_t(row) < m_eventRows.size() && m_eventRows[std::size_t(row)];
    // An empty cell of a row without a recorded event makes none.
    if (!bound && column != kColumnEvent && text.isEmpty())
        return;
    const bool wasNew = !bound;
    const auto chosen = TEventCode(column == kColumnEvent && item ? item->data(Qt::UserRole).toInt() : 0);
    // The first entry in a new row makes its event, with the kind chosen or, when none is, with
    // evEVEN. So typing a place first gives an evEVEN event with that place.
    TSourceEvent* event = rowEvent(row, chosen != evNONE ? chosen : evEVEN);
    if (!event)
        return;
    // A newly made event is a change in itself, whatever the single assignments below find.
    bool changed = wasNew;
    switch (column) {
    case kColumnPlace:
        changed |= assignChanged(event->place.name, TSharedText(text));
        break;
    case kColumnTimeRange: {
        // The shown text left as it was keeps the period whole, a phrase it does not show
        // included.
        if (!wasNew && text == event->dateperiod.GetStr())
            break;
        TDate period;
        period.SetStr(text);
        if (!(period == event->dateperiod)) {
            event->dateperiod = period;
            changed = true;
        }
        // The cell then shows the period in its own written form, which may differ from what was
        // typed. Signals are blocked so that this does not count as another edit.
        const QSignalBlocker block(SourceEvents);
        item->setText(event->dateperiod.GetStr());
        break;
    }
    case kColumnEvent: {
        // A cell left without a kind does not take away the kind the event has.
        if (chosen != evNONE && chosen != event->eventcode) {
            event->eventcode = chosen;
            changed = true;
        }
        // The citation half works with the recorded events too, so its event codes are built again
        // after a change of kind.
        Citations->BuildCitEventCode();
        break;
    }
    default:
        break;
    }
    if (changed) {
        src->Touch();
        // Not announced yet: the next GetData does it, when the cell is no longer being edited.
        SrcChanged = true;
    }
}

void TEditSourceForm::AddDataEventClick()
{
    // Creating the empty cells must not look like input. The row exists only in the grid until
    // rowEvent makes its event on the first entry.
    const QSignalBlocker block(SourceEvents);
    const int row = SourceEvents->rowCount();
    SourceEvents->setRowCount(row + 1);
    for (int column = 0; column < 3; ++column)
        SourceEvents->setItem(row, column, new QTableWidgetItem);
    // Keeps one entry for each row; nullptr says that this one has no event so far.
    m_eventRows.resize(std::size_t(row) + 1, nullptr);
    SourceEvents->setCurrentCell(row, kColumnPlace);
}

void TEditSourceForm::DeleteDataEventClick()
{
    const int row = SourceEvents->currentRow();
    if (row >= 0 && std::size_t(row) < m_eventRows.size() && m_eventRows[std::size_t(row)] && src) {
        // The event is found by its address, since erasing it from the list also frees it; the
        // pointer must not be used after that.
        TSourceEvent* event = m_eventRows[std::size_t(row)];
        auto& items = src->DataEvents.items;
        items.erase(
            std::remove_if(items.begin(), items.end(), [event](const auto& e) { return e.get() == event; }),
            items.end());
        // Entry and grid row are removed together, so the numbering stays in step: after deleting
        // row 1 of three, the former row 2 is row 1 in both.
        m_eventRows.erase(m_eventRows.begin() + row);
        {
            const QSignalBlocker block(SourceEvents);
            SourceEvents->removeRow(row);
            // The next row has moved up into this place and becomes current; after deleting the
            // last row there is none to choose.
            if (row < SourceEvents->rowCount())
                SourceEvents->setCurrentCell(row, SourceEvents->currentColumn());
        }
        src->Touch();
        SrcChanged = true;
    }
    Citations->BuildCitEventCode();
}

void TEditSourceForm::PlaceButtonClick(int row)
{
    const QTableWidgetItem* item = SourceEvents->item(row, kColumnPlace);
    const QString name = item ? item->text() : QString();
    if (name.isEmpty() || !FAMtree)
        return;
    // GetItemByName can add a place for an unknown name. Comparing the counts shows whether it
    // did, and only then is the tree marked as changed.
    const int places = FAMtree->Locations->count();
    TLocation* place = FAMtree->Locations->GetItemByName(name);
    if (FAMtree->Locations->count() != places)
        TreeTouch();
    // The place editor opens once this click is over; a place deleted meanwhile opens nothing.
    if (MainWindowPort* port = mainWindowPort())
        port->PostShowObject(place);
}

void TEditSourceForm::TimeRangeButtonClick(int row)
{
    QTableWidgetItem* item = SourceEvents->item(row, kColumnTimeRange);
    // The answer 1 means that the dialog was confirmed; its text is then found in DoEditDateStr.
    if (!item || DoEditTimeRange(item->text()) != 1)
        return;
    // Sends cellChanged, so eventCellChanged parses and stores the period just as if it had been
    // typed.
    item->setText(DoEditDateStr);
}

void TEditSourceForm::AddRepositoryClick()
{
    // Stores the typed text before the chooser opens, because the Build at the end fills the
    // fields from the source.
    GetData();
    TRepository* repository = ChooseRepository(window());
    // A source is made for the chosen repository even when the fields are blank; a cancelled
    // choice makes none.
    if (repository)
        makeSource();
    if (!repository || !src)
        return;
    // Choosing the same repository again is no change and leaves the source untouched.
    if (src->Repository != repository) {
        src->Repository = repository;
        src->Touch();
        SrcChanged = true;
    }
    Build();
}

void TEditSourceForm::EditRepositoryClick()
{
    if (src && src->Repository)
        if (MainWindowPort* port = mainWindowPort())
            port->ShowObject(src->Repository);
}

void TEditSourceForm::DeleteRepositoryClick()
{
    // The first write-back saves the fields from the Build below, the second announces the removal
    // at once. The call numbers stay in the source; buildCallNumbers only hides them while there
    // is no repository.
    GetData();
    if (!src || !src->Repository)
        return;
    src->Repository = nullptr;
    src->Touch();
    SrcChanged = true;
    GetData();
    Build();
}

void TEditSourceForm::CallNumberClick()
{
    // Swaps the button for the list and its buttons, so that a first number can be added while the
    // list is still empty.
    CallNumberButton->hide();
    for (QWidget* control :
         std::initializer_list<QWidget*>{CallNumbers, AddCallNumber, EditCallNumber, DeleteCallNumber})
        control->show();
}

void TEditSourceForm::AddCallNumberClick()
{
    TEditCallNumberForm dialog(window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Runs only after the dialog was accepted, so cancelling makes no source. The fields are
    // stored next, since Build would overwrite them.
    makeSource();
    GetData();
    if (!src)
        return;
    src->NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>(dialog.Title->text(), dialog.mediaType()));
    src->Touch();
    SrcChanged = true;
    Build();
    CallNumberClick();
}

void TEditSourceForm::EditCallNumberClick()
{
    const int row = CallNumbers->currentRow();
    // The selection is tested besides the current row, which can remain set with nothing selected.
    // List rows and positions in CallNumbers agree because buildCallNumbers adds them in order.
    TSourceCallNumber* number = src && !CallNumbers->selectedItems().isEmpty() && src->CallNumbers
                                    ? src->CallNumbers->Items(row)
                                    : nullptr;
    if (!number)
        return;
    TEditCallNumberForm dialog(window());
    dialog.setCallNumber(number->number, number->mediatype);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A single | runs both assignments. With || a changed number would end the test and a new
    // media type would be dropped.
    const bool changed = assignChanged(number->number, dialog.Title->text())
                         | assignChanged(number->mediatype, dialog.mediaType());
    if (changed) {
        src->Touch();
        SrcChanged = true;
    }
    Build();
}

void TEditSourceForm::DeleteCallNumberClick()
{
    const int row = CallNumbers->currentRow();
    if (!src || CallNumbers->selectedItems().isEmpty() || !src->CallNumbers || !src->CallNumbers->Items(row))
        return;
    // The row was read before this call. The write-back's own announcement does not rebuild the
    // list, so the row still names the same number when it is erased.
    GetData();
    auto& items = src->CallNumbers->items;
    items.erase(items.begin() + row);
    src->Touch();
    SrcChanged = true;
    Build();
}

void TEditSourceForm::noteChanged(TNote*)
{
    BuildNotes();
}

void TEditSourceForm::mediaChanged(TMultimedia*)
{
    BuildMedia();
}

void TEditSourceForm::sourceChanged(TSource*)
{
    // Changes announced by others rebuild the window; its own came from these fields, which
    // already show them.
    if (!m_announcing)
        Build();
}

void TEditSourceForm::repositoryChanged(TRepository*)
{
    Build();
}

void TEditSourceForm::personDeleted()
{
    Build();
}

void TEditSourceForm::scheduleBuild()
{
    // Several removals in a row lead to one Build, run when control returns to the event loop. A
    // Build in between clears the flag, and the timer is dropped if the window is freed.
    if (m_buildScheduled)
        return;
    m_buildScheduled = true;
    QTimer::singleShot(0, this, [this] {
        if (m_buildScheduled)
            Build();
    });
}

void TEditSourceForm::recordRemoved(const void* record)
{
    if (record == src) {
        // The source is gone, so writing the fields back is out of the question and the window
        // closes without it.
        closeUnsaved();
        return;
    }
    // A holder of a listed citation, the repository, a note or a medium going away: the
    // window forgets what it pointed at and is rebuilt once the removal is over.
    bool affected = src && record == src->Repository;
    for (const TSourceCitRef& row : Citations->rows())
        if (row.obj == record || row.citer == record) {
            affected = true;
            // Forgotten at once and not in the later Build, since the citation may no longer exist
            // when that runs.
            if (row.scit == Citations->scit)
                Citations->scit = nullptr;
        }
    if (affected
        || (src
            && (src->HasNote(static_cast<const TNote*>(record))
                || src->HasMedium(static_cast<const TMultimedia*>(record)))))
        scheduleBuild();
}

void TEditSourceForm::treeClosing()
{
    closeUnsaved();
}

void TEditSourceForm::closeUnsaved()
{
    // Set before close(), because closing leads to closeEvent and can change the activation, and
    // both would call GetData. Clearing the pointers keeps later handlers from the removed
    // records.
    m_closingUnsaved = true;
    src = nullptr;
    Citations->scit = nullptr;
    close();
}

void TEditSourceForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || m_closingUnsaved)
        return;
    if (isActiveWindow()) {
        // Only the citation half is refreshed on activation, as other windows may have added or
        // removed citations. The source's fields are not filled again here.
        Citations->BuildSourceCits();
        Citations->settleCurrent(Citations->scit);
    } else {
        GetData();
    }
}

void TEditSourceForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The rest is done at the first show only; later shows keep the size and the splitter as the
    // user left them.
    if (m_frame->placed())
        return;
    const QFont dialog = DialogFont(font());
    setFont(dialog);
    SetPanelHeadingFont({LabelSource, Citations->LabelCit}, dialog, useheaderfont.bold);
    m_frame->placeOnFirstShow();
    // The source half has the more lines to show.
    Splitter->setSizes({height() * 3 / 5, height() * 2 / 5});
}

void TEditSourceForm::closeEvent(QCloseEvent* event)
{
    if (!m_closingUnsaved)
        GetData();
    // Recorded events without a kind go with the editor (there is no source when nothing
    // could be made).
    if (!m_closingUnsaved && src) {
        auto& items = src->DataEvents.items;
        const auto kindless =
            std::remove_if(items.begin(), items.end(), [](const auto& e) { return e->eventcode == evNONE; });
        if (kindless != items.end()) {
            // Touches the source only when an event was really removed, so closing an unchanged
            // editor does not mark it.
            items.erase(kindless, items.end());
            src->Touch();
        }
    }
    // Some of these pointers may belong to the events just erased, so none is kept beyond the
    // close.
    m_eventRows.clear();
    QWidget::closeEvent(event);
}

void TEditSourceForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through closeEvent, so Escape keeps what was typed and does not cancel it.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TEditSourceForm::acceptDrops(QWidget* half)
{
    half->setAcceptDrops(true);
    half->installEventFilter(this);
    // A drag is sent to the widget under the pointer, and a text field would take it for itself.
    // The filter therefore sits on each child as well as on the half.
    for (QWidget* child : half->findChildren<QWidget*>()) {
        child->setAcceptDrops(true);
        child->installEventFilter(this);
    }
}

bool TEditSourceForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QWidget::eventFilter(watched, event);
    // Enter and move events derive from QDropEvent, so one cast serves the three types let through
    // above.
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<TDragItem> item = DroppedItem(drop->mimeData());
    // Other drags, such as plain text, go on to the widget itself, and so do notes and media while
    // there is no source to take them.
    if (!item || !src || (item->tag != TDragTag::Note && item->tag != TDragTag::Medium))
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Where the drop lands decides the target: inside the source half it goes to the source,
    // elsewhere to the current citation.
    const bool onSourceHalf = widget && (widget == m_sourceHalf || m_sourceHalf->isAncestorOf(widget));
    if (type == QEvent::Drop)
        dropRecord(drop, onSourceHalf);
    drop->acceptProposedAction();
    // Stops the event here, so the widget below does not handle the same drop a second time.
    return true;
}

void TEditSourceForm::dropRecord(QDropEvent* drop, bool onSourceHalf)
{
    const std::optional<TDragItem> item = DroppedItem(drop->mimeData());
    if (!item || !item->record)
        return;
    const bool note = item->tag == TDragTag::Note;
    if (onSourceHalf) {
        SourcePages->setCurrentIndex(note ? kPageNotes : kPageMedia);
        makeSource();
        // The typed text is stored before the page attaches the record, in the same order as the
        // pages' beforeChange.
        GetData();
        if (note)
            SourceNotes->attach(static_cast<TNote*>(item->record));
        else
            SourceMedia->attach(static_cast<TMultimedia*>(item->record));
        return;
    }
    // Without a current citation there is nothing to attach to, and the drop has no effect.
    if (!Citations->scit)
        return;
    // The citation's pages keep notes at 3 and media at 4, the same places as in SourcePages.
    Citations->CitPages->setCurrentIndex(note ? 3 : 4);
    if (note)
        Citations->CitNotes->attach(static_cast<TNote*>(item->record));
    else
        Citations->CitMedia->attach(static_cast<TMultimedia*>(item->record));
}

} // namespace tuvo
