/*
 * Runs the window in which persons are picked from a filtered list or a new one is created.
 * DoSelect builds the form, hands it the presets through Prepare, runs it and returns m_selected.
 * Once shown, it fills m_list in slices: startFill begins a pass, a timer drives fillSlice, and
 * fillDone resets the model and restores the selection. Condition changes start a pass after a
 * delay, while Mark needs the rows at once and uses the blocking FillListBox. Row numbers hold
 * only until the next fill, so persons are remembered by pointer.
 */
#include "editors/pickers/IndiNewOrSelectForm.h"

#include "chartwindow/condition/ConditionCodeEdit.h"
#include "chartwindow/condition/ConditionEditorFrame.h"
#include "controls/HtmlRows.h"
#include "controls/MenuTextButton.h"
#include "controls/ProgramImages.h"
#include "controls/WexoSmartEdit.h"
#include "editors/PanelHeading.h"
#include "formula/ParserObjects.h"
#include "model/Completion.h"
#include "model/EventCodes.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowOwnership.h"
#include "settings/ui/WindowPlacement.h"
#include "uicore/ProgramImages.h"
#include "uicore/SharedNumbers.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace tuvo {

namespace {

constexpr int kTextPersons = 5800;
constexpr int kTextNewPerson = 5810;
constexpr int kTextSelectPerson = 5820;
constexpr int kTextCount = 5821;
constexpr int kTextGivenNames = 5012;
constexpr int kTextMark = 3014;
constexpr int kTextLocationName = 1937;
constexpr int kTextAskUnknownSex = 8512;
constexpr int kHomeIcon = 234;
constexpr int kMaxNameLength = 120;
// Counted from the last change of the condition, since conditionChanged restarts the timer: steady
// typing with gaps below half a second causes one refill, not one for each key.
constexpr int kConditionDelayMs = 500;
// A larger slice finishes the fill sooner but holds up keys and painting for longer, because the
// event loop only runs between slices.
constexpr int kSlicePersons = 20000;
constexpr int kProgressAbove = 1000;
// Takes the place of an empty condition in Prepare, and Mark puts it into the editor before it
// marks branches.
const QString kEverybody = QStringLiteral("NAMEMATCH(\"\")");
const QString kIndiSelectGeometryName = QStringLiteral("IndiSelect");

// The marking menu in its order, by text number.
constexpr int kMarkTexts[] = {1930, 1931, 1932, 1933, 1935, 1936, 1934};

// The delegate asks the model for these two values. They start above Qt::UserRole so that they
// don't clash with the roles Qt itself asks for.
enum TPersonRole { HtmlRole = Qt::UserRole + 1, HomeRole };

} // namespace

// The rows of the list, each formatted only when it is drawn.
class TPersonListModel final : public QAbstractListModel {
public:
    // Keeps a reference to the list, not a copy, so the form's m_list has to stay in place as long
    // as rows are asked for.
    TPersonListModel(const TPersonPickerList& list, QObject* parent) : QAbstractListModel(parent), m_list(list)
    {
    }
    // Answers with the count taken at the last reset, not the list's present one. A running fill
    // changes the list step by step, and a view must not see the number of rows change without a
    // model signal.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // A row for which the list has no person gives an empty value instead of following a null
        // pointer.
        const TIndividual* person = index.isValid() ? m_list.person(index.row()) : nullptr;
        if (!person)
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return PersonRowText(person);
        case Qt::ToolTipRole:
            return InfoTip(person);
        case HtmlRole:
            return PersonRowHtml(person);
        case HomeRole:
            return FAMtree && FAMtree->HomeIndividual == person;
        default:
            return {};
        }
    }
    // The list's rows changed as a whole.
    void reset()
    {
        // The new count has to be taken between the two calls: views drop their old indexes at the
        // first and read the rows anew at the second.
        beginResetModel();
        m_rows = m_list.count();
        endResetModel();
    }

private:
    const TPersonPickerList& m_list;
    int m_rows = 0;
};

namespace {

// A row: the person's name with dates in the records' small markup, the home person's
// symbol near the right end.
class TPersonRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        // The text leaves 40 pixels free on the right whether or not the row has the symbol, so
        // names end at the same place in all rows. The symbol is 16 pixels wide and starts 32
        // before the right edge; in a row 22 high it sits 3 below the top.
        drawHtmlRow(*painter, option.rect.adjusted(1, 1, -40, 0), index.data(HtmlRole).toString(), option.font,
                    option.palette, selected);
        if (index.data(HomeRole).toBool()) {
            const QPixmap home = programImageLists().Images16x16N.pixmap(kHomeIcon);
            painter->drawPixmap(option.rect.right() - 32, option.rect.top() + (option.rect.height() - 16) / 2,
                                home);
        }
    }
    // No width of its own: the list stretches its one column to what it shows, so that a
    // vertical scroll bar coming or going never brings a horizontal one.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // A font 12 pixels high would give 16, so the minimum of 18 applies and the 16-pixel
        // symbol still fits; a font 20 high gives 24.
        return {0, std::max(18, option.fontMetrics.height() + 4)};
    }
};

// The list hands its type-ahead to the picker, which searches the sort names without
// formatting every row.
class TPickerListView final : public QListView {
public:
    using QListView::QListView;
    // Without a handler the typed keys are dropped, as the base class's own search is not called.
    std::function<void(const QString&)> onSearch;
    void keyboardSearch(const QString& search) override
    {
        if (onSearch)
            onSearch(search);
    }
};

// Auto-exclusive buttons exclude each other among siblings, so the three sex buttons must share
// one parent; checking one then unchecks the others.
QToolButton* sexButton(QWidget* parent, const QString& name, int text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SetTag(button, text);
    return button;
}

} // namespace

// Both panels are built in every mode and the unneeded one is merely hidden. The other methods
// rely on this: they use widgets of both panels without asking for the mode or for null.
TIndiNewOrSelectForm::TIndiNewOrSelectForm(TSelectMode mode, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_model(new TPersonListModel(m_list, this))
{
    setObjectName(QStringLiteral("IndiNewOrSelectForm"));
    OwnWindow(this);
    setMinimumSize(550, 350);
    buildSelectPanel();
    buildNewPanel();
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    SetTag(CancelButton, kTextCancel);
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SelectPanel, 1);
    layout->addWidget(NewPanel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    // modeNew shows only the create panel, modeBoth and modeBothMulti show both, and the remaining
    // modes only the list. Two panels start 620 pixels high, one panel 520.
    const bool selects = mode != modeNew;
    const bool creates = mode == modeNew || mode == modeBoth || mode == modeBothMulti;
    SelectPanel->setVisible(selects);
    NewPanel->setVisible(creates);
    MarkButton->setVisible(multiSelect());
    ListView1->setSelectionMode(multiSelect() ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
    // In the modes with both panels neither button starts as the default one. It is set later by
    // what happens last: a selection in selectionChanged or typing in nameTyped.
    SelectButton->setDefault(mode == modeSelect || mode == modeSelectMulti);
    CreateButton->setDefault(mode == modeNew);
    resize(620, creates && selects ? 620 : 520);

    m_fillTimer = new QTimer(this);
    m_fillTimer->setSingleShot(true);
    m_fillTimer->setInterval(kConditionDelayMs);
    connect(m_fillTimer, &QTimer::timeout, this, &TIndiNewOrSelectForm::startFill);
    // An interval of 0 fires each time the event loop has dealt with what is waiting, so the fill
    // goes on as fast as it can while the window still answers. The timer repeats until fillDone
    // or done stops it.
    m_sliceTimer = new QTimer(this);
    m_sliceTimer->setInterval(0);
    connect(m_sliceTimer, &QTimer::timeout, this, &TIndiNewOrSelectForm::fillSlice);
    CaptionTaggedButtons(this);
    translate();
}

// The editor is a child widget and would be deleted only after the form's own members. It has to
// finish here, while the catalogue that Setup gave it as a plain pointer still exists.
TIndiNewOrSelectForm::~TIndiNewOrSelectForm()
{
    ConditionEditor->Done();
}

void TIndiNewOrSelectForm::buildSelectPanel()
{
    SelectPanel = new QWidget(this);
    SelectPanel->setObjectName(QStringLiteral("SelectPanel"));
    auto* title = new QLabel(SelectPanel);
    title->setObjectName(QStringLiteral("SelectPanelTitle"));
    SetTag(title, kTextSelectPerson);

    ConditionEditor = new TConditionEditorFrame(SelectPanel);
    // The pages' tabs above them, not beside: rotated tabs would make the search area as
    // high as their three captions, and the person list is what the window is for.
    ConditionEditor->AdvOfficePager2->setTabPosition(QTabWidget::North);
    connect(ConditionEditor, &TConditionEditorFrame::Update, this, &TIndiNewOrSelectForm::conditionChanged);
    connect(ConditionEditor, &TConditionEditorFrame::UpdateNow, this, [this] {
        // A pending delayed refill would only repeat the fill that now runs at once.
        m_fillTimer->stop();
        FillListBox();
    });

    auto* listArea = new QWidget(SelectPanel);
    ProgressBar1 = new QProgressBar(listArea);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(8);
    ProgressBar1->hide();
    auto* view = new TPickerListView(listArea);
    view->onSearch = [this](const QString& text) { typeAhead(text); };
    ListView1 = view;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(m_model);
    ListView1->setItemDelegate(new TPersonRowDelegate(ListView1));
    // With equal sizes the view measures one row instead of asking the delegate about each, which
    // counts in a list of many thousand persons.
    ListView1->setUniformItemSizes(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    SetHomeAction = new QAction(ListView1);
    SetHomeAction->setObjectName(QStringLiteral("SetHomeAction"));
    SetHomeAction->setIcon(programImageLists().Images16x16N.pixmap(kHomeIcon));
    SetTag(SetHomeAction, kTextSetHome);
    connect(SetHomeAction, &QAction::triggered, this, &TIndiNewOrSelectForm::SetHomeClick);
    ListView1->addAction(SetHomeAction);
    // Tooltip events arrive at the viewport, not at the list widget itself, so this is where
    // eventFilter has to listen.
    ListView1->viewport()->installEventFilter(this);
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TIndiNewOrSelectForm::selectionChanged);
    connect(ListView1, &QListView::doubleClicked, this, &TIndiNewOrSelectForm::SelectClick);

    SelectButton = new QPushButton(listArea);
    SelectButton->setObjectName(QStringLiteral("SelectButton"));
    SetTag(SelectButton, kTextSelect);
    SelectButton->setEnabled(false);
    connect(SelectButton, &QPushButton::clicked, this, &TIndiNewOrSelectForm::SelectClick);
    MarkButton = new TMenuTextButton(listArea);
    MarkButton->setObjectName(QStringLiteral("MarkButton"));
    SetTag(MarkButton, kTextMark);
    MarkButton->setPopupMode(QToolButton::InstantPopup);
    MarkMenu = new QMenu(MarkButton);
    MarkMenu->setObjectName(QStringLiteral("MarkMenu"));
    for (int i = 0; i < int(std::size(kMarkTexts)); ++i) {
        QAction* action = MarkMenu->addAction(QString());
        action->setObjectName(QStringLiteral("Mark%1").arg(i));
        SetTag(action, kMarkTexts[i]);
        // The position in kMarkTexts is turned straight into a TMarkCommand, so the table and the
        // enum have to keep the same order. A text moved in the table alone would start the wrong
        // command.
        connect(action, &QAction::triggered, this, [this, i] { Mark(TMarkCommand(i)); });
    }
    MarkButton->setMenu(MarkMenu);
    auto* countCaption = new QLabel(listArea);
    SetTag(countCaption, kTextCount);
    CountLabel = new QLabel(listArea);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));

    auto* side = new QVBoxLayout;
    side->addWidget(SelectButton);
    side->addWidget(MarkButton);
    side->addStretch(1);
    side->addWidget(countCaption);
    side->addWidget(CountLabel);
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    listColumn->addWidget(ProgressBar1);
    listColumn->addWidget(ListView1, 1);
    auto* listRow = new QHBoxLayout(listArea);
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->addLayout(listColumn, 1);
    listRow->addLayout(side);

    auto* splitter = new QSplitter(Qt::Vertical, SelectPanel);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(ConditionEditor);
    splitter->addWidget(listArea);
    splitter->setStretchFactor(1, 1);
    // The editor starts at its least height, and the stretch factor gives further height to the
    // list.
    splitter->setSizes({ConditionEditor->minimumSizeHint().height(), 400});
    auto* layout = new QVBoxLayout(SelectPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(splitter, 1);
}

void TIndiNewOrSelectForm::buildNewPanel()
{
    NewPanel = new QWidget(this);
    NewPanel->setObjectName(QStringLiteral("NewPanel"));
    auto* title = new QLabel(NewPanel);
    title->setObjectName(QStringLiteral("NewPanelTitle"));
    SetTag(title, kTextNewPerson);
    auto* lastLabel = new QLabel(NewPanel);
    SetTag(lastLabel, kTextSurname);
    Lastname = new TWexoSmartEdit(NewPanel);
    Lastname->setObjectName(QStringLiteral("Lastname"));
    Lastname->setMaxLength(kMaxNameLength);
    Lastname->OnBuildItems = [](TWexoSmartEdit* sender, const QString& typed) {
        BuildLastnameLookup(sender->Items(), typed);
    };
    lastLabel->setBuddy(Lastname);
    auto* firstLabel = new QLabel(NewPanel);
    SetTag(firstLabel, kTextGivenNames);
    Firstname = new QLineEdit(NewPanel);
    Firstname->setObjectName(QStringLiteral("Firstname"));
    Firstname->setMaxLength(kMaxNameLength);
    firstLabel->setBuddy(Firstname);
    // textEdited reports typing but not setText, so the surname that Prepare fills in does not
    // make Create the default button.
    connect(Lastname, &QLineEdit::textEdited, this, &TIndiNewOrSelectForm::nameTyped);
    connect(Firstname, &QLineEdit::textEdited, this, &TIndiNewOrSelectForm::nameTyped);

    MaleButton = sexButton(NewPanel, QStringLiteral("MaleButton"), kTextMale);
    FemaleButton = sexButton(NewPanel, QStringLiteral("FemaleButton"), kTextFemale);
    UnknownButton = sexButton(NewPanel, QStringLiteral("UnknownButton"), kTextUnknownSex);
    connect(MaleButton, &QToolButton::clicked, this, [this] { sexClick(MaleButton, QStringLiteral("M")); });
    connect(FemaleButton, &QToolButton::clicked, this, [this] { sexClick(FemaleButton, QStringLiteral("F")); });
    connect(UnknownButton, &QToolButton::clicked, this, [this] { sexClick(UnknownButton, QStringLiteral("?")); });
    CreateButton = new QPushButton(NewPanel);
    CreateButton->setObjectName(QStringLiteral("CreateButton"));
    SetTag(CreateButton, kTextCreate);
    connect(CreateButton, &QPushButton::clicked, this, &TIndiNewOrSelectForm::CreateClick);

    auto* sexes = new QHBoxLayout;
    sexes->setSpacing(2);
    sexes->addWidget(MaleButton);
    sexes->addWidget(FemaleButton);
    sexes->addWidget(UnknownButton);
    sexes->addStretch(1);
    sexes->addWidget(CreateButton);
    auto* grid = new QGridLayout(NewPanel);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(lastLabel, 1, 0);
    grid->addWidget(Lastname, 1, 1);
    grid->addWidget(firstLabel, 2, 0);
    grid->addWidget(Firstname, 2, 1);
    grid->addLayout(sexes, 3, 1);
}

void TIndiNewOrSelectForm::translate()
{
    SetFormLanguage(this);
    // The menu is a window of its own, which the pass leaves to itself.
    for (QAction* action : MarkMenu->actions())
        SetComponentLanguage(action);
    // Only an empty title is filled, so the one DoSelect sets before showing survives the second
    // call from showEvent.
    if (windowTitle().isEmpty())
        setWindowTitle(getLNG(kTextPersons));
}

// Has to run before the window is shown, because the first fill takes its condition from the
// editor that is set up here.
void TIndiNewOrSelectForm::Prepare(const TPickedPersons& preset, TNewGender gender, const QString& lastname,
                                   const QString& condition)
{
    m_selected.clear();
    // A preset whose first entry is null counts as no preset. Otherwise m_selected already holds
    // the persons that PreselectIndividuals will look for after the fill.
    if (!preset.empty() && preset.front())
        m_selected = preset;
    switch (gender) {
    case genderMale:
        // Going through sexClick keeps the checked button and genderstore in step; CreateClick
        // reads only genderstore.
        sexClick(MaleButton, QStringLiteral("M"));
        break;
    case genderFemale:
        sexClick(FemaleButton, QStringLiteral("F"));
        break;
    case genderDontCare:
        sexClick(UnknownButton, QStringLiteral("?"));
        break;
    }
    Lastname->setText(lastname);
    Firstname->clear();
    // Kept in a member because the editor receives just the plain pointer and uses it beyond this
    // call.
    m_catalogue = TIndividual::getProperties({}, IndiEvents | IndiLDSEvents, {}, FamilyEvents | FamilyLDSEvents,
                                             {}, true, false);
    ConditionEditor->Setup(condition.isEmpty() ? kEverybody : condition, m_catalogue.get(), &IndiSearchQueries);
}

// The first showing does what needs the final font and a visible window; later ones skip it.
// m_shownOnce also opens the gate for condition changes, for the switch of the default button and
// for storing the geometry.
void TIndiNewOrSelectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    const QFont dialog = DialogFont(font());
    setFont(dialog);
    SetPanelHeadingFont({findChild<QLabel*>(QStringLiteral("SelectPanelTitle")),
                         findChild<QLabel*>(QStringLiteral("NewPanelTitle"))},
                        dialog, true);
    layout()->activate(); // the larger titles need their room before the first paint
    if (m_mode == modeNew) { // only the create panel: as high as it needs, no higher
        // The constructor's minimum height of 350 has to go first, or it would hold the window
        // above the height the lone panel asks for.
        setMinimumSize(550, 0);
        setFixedHeight(sizeHint().height());
    }
    translate();
    // Only windows with the list restore a stored size, since the create panel alone has its fixed
    // height. The fill merely starts here, so the window appears before the rows do.
    if (m_mode != modeNew) {
        GetWindowDimensions(kIndiSelectGeometryName, this);
        startFill();
    }
    if (NewPanel->isVisible())
        Lastname->setFocus();
    else
        ListView1->setFocus();
}

void TIndiNewOrSelectForm::changeEvent(QEvent* event)
{
    // The event comes on losing the activation as well as on gaining it, and isActiveWindow lets
    // only the gain through.
    QDialog::changeEvent(event);
    // Coming back to the window, the row the keyboard stands on is the one chosen; a
    // selection the user made stays.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    QItemSelectionModel* selection = ListView1->selectionModel();
    const QModelIndex focused = ListView1->currentIndex();
    if (focused.isValid() && !selection->hasSelection())
        selection->select(focused, QItemSelectionModel::Select);
}

bool TIndiNewOrSelectForm::eventFilter(QObject* watched, QEvent* event)
{
    // A person's information text is long: its hint stays four times as long as Qt's own.
    if (watched == ListView1->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = ListView1->indexAt(help->pos());
        const QString text = index.data(Qt::ToolTipRole).toString();
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            // The time grows with the text: 300 characters give 10000 + 40 * 200 = 18000 ms, shown
            // four times as long, so 72 seconds. Up to 100 characters it stays at 40 seconds.
            const int qtDefault = 10000 + 40 * std::max(0, int(text.size()) - 100);
            QToolTip::showText(help->globalPos(), text, ListView1->viewport(), ListView1->visualRect(index),
                               4 * qtDefault);
        }
        // Reports the event as handled even when there is no text, so that the view does not bring
        // up a tooltip of its own.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TIndiNewOrSelectForm::conditionChanged()
{
    // The frame reports the starting condition too; the first fill runs when the window shows.
    if (m_mode != modeNew && m_shownOnce)
        m_fillTimer->start(); // typing on delays the refill
}

// Begins a pass and returns before the rows are there; the model keeps its old row count until
// fillDone. Code that needs the new rows at once has to call FillListBox instead.
void TIndiNewOrSelectForm::startFill()
{
    m_fillTimer->stop();
    if (!FAMtree || !FAMtree->INDIviduals) {
        // Without a tree there is nothing to go through, so the empty list is finished on the spot
        // and the slice timer is not started.
        m_list.clear();
        fillDone();
        return;
    }
    m_list.beginFill(FAMtree, ConditionEditor->parser());
    ProgressBar1->setValue(0);
    // With 1000 persons the bar stays hidden, with 1001 it shows.
    ProgressBar1->setVisible(FAMtree->INDIviduals->count() > kProgressAbove);
    m_sliceTimer->start();
}

// One step per timer tick. As long as fillSome returns false there is more to do, and returning
// lets the event loop handle input before the next tick.
void TIndiNewOrSelectForm::fillSlice()
{
    if (!m_list.fillSome(kSlicePersons)) {
        ProgressBar1->setValue(m_list.progressPercent());
        return;
    }
    fillDone();
}

// The order matters: the timer stops first or it would ask for further slices, and the model is
// reset before the preselection, which needs indexes of the new rows. selectionChanged is called
// by hand because the preselection blocks the signals.
void TIndiNewOrSelectForm::fillDone()
{
    m_sliceTimer->stop();
    ProgressBar1->hide();
    m_model->reset();
    CountLabel->setText(QString::number(m_list.count()));
    PreselectIndividuals();
    selectionChanged();
}

// Completes the fill before returning. The slice timer that startFill started cannot get in
// between, as the event loop does not run during the loop, and fillDone stops it.
void TIndiNewOrSelectForm::FillListBox()
{
    startFill();
    // startFill has already finished when there is no tree; going on would run fillDone twice.
    if (!m_list.filling())
        return;
    const TWaitCursor wait;
    // Steps of 160000 instead of 20000, since no input is handled in between anyway.
    while (!m_list.fillSome(kSlicePersons * 8)) {
    }
    fillDone();
}

void TIndiNewOrSelectForm::PreselectIndividuals()
{
    QItemSelectionModel* selection = ListView1->selectionModel();
    // The block silences the selection model for all listeners, the view included. That is why the
    // row is scrolled to explicitly below and why fillDone updates the buttons itself.
    const QSignalBlocker block(selection);
    selection->clear();
    if (m_list.count() == 0)
        return;
    // With no preset the first row is selected, so Select can be used right after the fill.
    if (m_selected.empty()) {
        const QModelIndex first = m_model->index(0);
        selection->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
        return;
    }
    const int firstRow = m_list.IndexOfObject(m_selected.front());
    if (multiSelect()) {
        QItemSelection rows;
        for (TIndividual* person : m_selected) {
            const int row = m_list.IndexOfObject(person);
            // Persons the condition has filtered out have no row and are left out of the
            // selection, but they stay in m_selected and are found again if a later fill lists
            // them.
            if (row >= 0)
                rows.select(m_model->index(row), m_model->index(row));
        }
        selection->select(rows, QItemSelectionModel::Select);
    }
    if (firstRow >= 0) {
        // In multiple selection the rows are already selected, and ClearAndSelect would reduce
        // them to this one; NoUpdate moves only the keyboard's row.
        selection->setCurrentIndex(m_model->index(firstRow), multiSelect() ? QItemSelectionModel::NoUpdate
                                                                           : QItemSelectionModel::ClearAndSelect);
        ListView1->scrollTo(m_model->index(firstRow), QAbstractItemView::PositionAtCenter);
    }
}

TPickedPersons TIndiNewOrSelectForm::selectedRowPersons() const
{
    QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    // selectedRows follows the order in which rows were selected, not their place in the list, so
    // a person clicked in row 9 before row 2 would come first. Sorting gives callers the list
    // order.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    TPickedPersons persons;
    for (const QModelIndex& row : rows)
        if (TIndividual* person = m_list.person(row.row()))
            persons.push_back(person);
    return persons;
}

// Replaces the selection by the flagged rows, taking neighbours together as one range: the flags
// 0, 1, 1, 0, 1 give the ranges 1 to 2 and 4 to 4. Selecting a whole list thus needs a single
// range instead of one for each row.
void TIndiNewOrSelectForm::selectRows(const std::vector<bool>& rows)
{
    QItemSelection wanted;
    for (int row = 0; row < int(rows.size()); ++row) {
        if (!rows[std::size_t(row)])
            continue;
        int last = row;
        while (last + 1 < int(rows.size()) && rows[std::size_t(last + 1)])
            ++last;
        wanted.select(m_model->index(row), m_model->index(last));
        // Continues behind the range; the loop's own increment goes to the row after last.
        row = last;
    }
    ListView1->selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    selectionChanged();
}

void TIndiNewOrSelectForm::selectionChanged()
{
    const int chosen = int(ListView1->selectionModel()->selectedRows().size());
    SelectButton->setEnabled(chosen > 0);
    CountLabel->setText(QStringLiteral("%1 / %2").arg(chosen).arg(m_list.count()));
    // With a row chosen in the shown window, Enter means Select, until nameTyped hands it to
    // Create. While the window is hidden the defaults from the constructor stay.
    if (chosen > 0 && m_shownOnce && isVisible()) {
        SelectButton->setDefault(true);
        CreateButton->setDefault(false);
    }
}

void TIndiNewOrSelectForm::SelectClick()
{
    const TPickedPersons persons = selectedRowPersons();
    // With nothing selected the window stays open, so an accepted window always has a person in
    // m_selected.
    if (persons.empty())
        return;
    m_selected = multiSelect() ? persons : TPickedPersons{persons.front()};
    accept();
}

// The counterpart to selectionChanged: one default button is switched off as the other is switched
// on, so Enter follows what the user did last.
void TIndiNewOrSelectForm::nameTyped()
{
    CreateButton->setDefault(true);
    SelectButton->setDefault(false);
}

void TIndiNewOrSelectForm::sexClick(QToolButton* button, const QString& letter)
{
    button->setChecked(true);
    genderstore = letter;
    // Prepare calls this before the window shows, when the focus is still to be set by showEvent.
    if (isVisible())
        button->setFocus();
}

void TIndiNewOrSelectForm::CreateClick()
{
    if (!FAMtree)
        return;
    // Only an unknown sex is asked about. If the user declines, nothing has been created yet and
    // the window stays open for another choice.
    if (genderstore == QLatin1String("?") && !uiServices().confirm(kTextAskUnknownSex))
        return;
    auto* person = new TIndividual();
    person->SetLastName(Lastname->text());
    person->SetFirstName(Firstname->text());
    person->setsex(genderstore);
    TreeTouch();
    // Replaces a preset or a selection made in the list, so the caller gets the new person alone.
    m_selected = {person};
    accept();
}

void TIndiNewOrSelectForm::SetHomeClick()
{
    const TPickedPersons persons = selectedRowPersons();
    if (!FAMtree || persons.empty())
        return;
    FAMtree->SetHomeIndividual(persons.front());
    // The symbol is looked up through HomeRole at each drawing, so repainting is enough to move it
    // from the old home person's row to the new one.
    ListView1->viewport()->update();
}

void TIndiNewOrSelectForm::typeAhead(const QString& text)
{
    // Keys typed in quick succession make one search text, as in every list.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A pause longer than the system's interval starts a new search text; within it, "m" followed
    // by "u" searches for "mu".
    if (now - m_typedAt > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_typedAt = now;
    m_typed += text;
    const int current = std::max(ListView1->currentIndex().row(), 0);
    // A first letter starts one row further on, so pressing it again moves to another match. From
    // the second letter on the current row is tried too: with "m" found in row 7, "mu" stays there
    // if that row still matches.
    const int row = m_list.find(m_typed, m_typed.size() == 1 ? current + 1 : current, true);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row);
    ListView1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ListView1->scrollTo(index);
}

// Works out one flag for each row and hands the flags to selectRows, which replaces the old
// selection. A command that should keep selected rows has to flag them itself, as marking by
// location does.
void TIndiNewOrSelectForm::Mark(TMarkCommand command)
{
    if (!multiSelect())
        return;
    std::vector<bool> rows(std::size_t(m_list.count()), false);
    switch (command) {
    case markAll:
        rows.assign(rows.size(), true);
        break;
    case markInvert: {
        const TPickedPersons chosen = selectedRowPersons();
        // Starts with all rows on and switches the selected ones off: rows 0 and 2 selected out of
        // four leave 1 and 3.
        rows.assign(rows.size(), true);
        for (TIndividual* person : chosen)
            rows[std::size_t(m_list.IndexOfObject(person))] = false;
        break;
    }
    case markByLocation: {
        QString place;
        // Leaving early when the input is cancelled keeps the selection as it was.
        if (!uiServices().inputText(kTextLocationName, place))
            return;
        for (TIndividual* person : selectedRowPersons())
            rows[std::size_t(m_list.IndexOfObject(person))] = true;
        for (int row : RowsByLocation(m_list, place))
            rows[std::size_t(row)] = true;
        break;
    }
    default: {
        // Remembered as persons and taken before the refill, which renumbers the rows and sets a
        // selection of its own.
        std::vector<TIndividual*> start = selectedRowPersons();
        // Every person of the tree is listed, so that whole branches can be marked.
        ConditionEditor->Code->setPlainText(kEverybody);
        ConditionEditor->CodeToTree();
        m_fillTimer->stop();
        // Hides the steps in between: without this the refilled list and its preselection could be
        // painted before the marked rows appear.
        ListView1->setUpdatesEnabled(false);
        FillListBox();
        std::vector<int> startRows;
        for (TIndividual* person : start)
            startRows.push_back(m_list.IndexOfObject(person));
        // Indexed by the command itself, so the commands that reach this branch must be smaller
        // than 5 and stand in this order. A new command with flags needs its entry at the matching
        // place.
        static constexpr unsigned kFlags[] = {0, tagAncestors, tagDescendants, tagAncestors | tagFullTree,
                                              tagAncestors | tagFullTree | tagAttendants};
        // Assigned as a whole, because the flags made at the top were sized for the list before
        // the refill.
        rows = TagRows(m_list, startRows, kFlags[command]);
        ListView1->setUpdatesEnabled(true);
        break;
    }
    }
    selectRows(rows);
}

// Both closeEvent and done come here, and closing a QDialog by its frame leads through both, so
// the flag lets only the first call write. A window with the create panel alone is left out, as
// its height is fixed.
void TIndiNewOrSelectForm::storeGeometry()
{
    if (m_geometryStored || m_mode == modeNew || !m_shownOnce)
        return;
    m_geometryStored = true;
    SetWindowDimensions(kIndiSelectGeometryName, this);
}

void TIndiNewOrSelectForm::closeEvent(QCloseEvent* event)
{
    storeGeometry();
    QDialog::closeEvent(event);
}

// The timers stop so that no fill goes on behind a closed window. m_selected may still hold the
// preset, so it is emptied unless the user accepted; selected() would otherwise report persons
// nobody confirmed.
void TIndiNewOrSelectForm::done(int result)
{
    storeGeometry();
    m_fillTimer->stop();
    m_sliceTimer->stop();
    if (result != QDialog::Accepted)
        m_selected.clear();
    QDialog::done(result);
}

TPickedPersons DoSelect(TSelectMode mode, const QString& title, TNewGender presetGender,
                        const TPickedPersons* presetSelection, const QString& presetLastname,
                        const QString& presetFilter, QWidget* parent)
{
    // Declared outside the block so that the form outlives the wait cursor, which covers only
    // building and preparing. If the cursor lasted through exec, the user would work in the window
    // under an hourglass.
    std::unique_ptr<TIndiNewOrSelectForm> form;
    {
        const TWaitCursor wait;
        form = std::make_unique<TIndiNewOrSelectForm>(mode, parent ? parent : QApplication::activeWindow());
        form->setWindowTitle(title.isEmpty() ? getLNG(kTextPersons) : title);
        form->Prepare(presetSelection ? *presetSelection : TPickedPersons{}, presetGender, presetLastname,
                      presetFilter);
    }
    if (form->exec() != QDialog::Accepted)
        return {};
    return form->selected();
}

TIndividual* TIndiSelect::SelectIndi(TSelectMode mode, const QString& title, TNewGender presetGender,
                                     TIndividual* presetSelection, const QString& presetLastname,
                                     const QString& presetFilter)
{
    TPickedPersons preset;
    // A null person becomes an empty preset, which makes the list start at its first row.
    if (presetSelection)
        preset.push_back(presetSelection);
    const TPickedPersons chosen = DoSelect(mode, title, presetGender, &preset, presetLastname, presetFilter, m_parent);
    return chosen.empty() ? nullptr : chosen.front();
}

TPickedPersons TIndiSelect::SelectIndis(TSelectMode mode, const QString& title, TNewGender presetGender,
                                        const TPickedPersons* presetSelection, const QString& presetLastname)
{
    // The single modes are turned into their multiple counterparts, while modeNew and the modes
    // that are already multiple pass unchanged. The empty filter makes Prepare list everybody.
    if (mode == modeSelect)
        mode = modeSelectMulti;
    else if (mode == modeBoth)
        mode = modeBothMulti;
    return DoSelect(mode, title, presetGender, presetSelection, presetLastname, {}, m_parent);
}

} // namespace tuvo
