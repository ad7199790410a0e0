/*
 * Edits one task on three tabs: text with links, details, and notes. DoEditTask and DoAddTask open
 * the window and hand it a task through setTask, which fills the inputs and remembers what they
 * showed. SaveData compares the inputs with those remembered values and with the task, writes what
 * differs and stamps the task at most once. Build only refreshes status, visibility and notes from
 * the task, so it can run in the middle of editing. Closing the window saves, and clearing m_task
 * beforehand makes it close without saving.
 */
#include "records/tasks/EditTaskForm.h"

#include "controls/HelpPanel.h"
#include "controls/HtmlRows.h"
#include "controls/ProgramImages.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/Task.h"
#include "model/TaskCheck.h"
#include "model/TaskCheckHooks.h"
#include "platform/Clock.h"
#include "platform/HtmlLite.h"
#include "records/RecordWindowRegistration.h"
#include "editors/AttachmentPages.h"
#include "records/sources/NewOrSelectForms.h"
#include "records/tasks/TaskList.h"
#include "settings/DisplayFunctions.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/SetupForm.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/PersonPicker.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <utility>

namespace tuvo {

namespace {

// The kText and kHint numbers are language text ids for getLNG, and the kImage numbers are indexes
// into the 16x16 image list.
constexpr int kTextDescription = 5355;
constexpr int kTextDetails = 5356;
constexpr int kTextTitle = 5152;
constexpr int kTextText = 30651;
constexpr int kTextAddPersonLink = 3361;
constexpr int kTextSourceLink = 3362;
constexpr int kTextPriority = 5361;
constexpr int kTextHigh = 5364;
constexpr int kTextNormal = 5365;
constexpr int kTextLow = 5366;
constexpr int kTextDueDate = 5362;
constexpr int kTextProgress = 5363;
constexpr int kTextExpenses = 5367;
constexpr int kTextDone = 5369;
constexpr int kTextManual = 5372;
constexpr int kTextWillBe = 5373;
constexpr int kTextDeleted = 5374;
constexpr int kTextArchived = 5375;
constexpr int kTextIgnored = 5376;
constexpr int kTextWasArchived = 5377;
constexpr int kTextRuleGone = 5378;
constexpr int kTextProtected = 5379;
constexpr int kTextRemoveProtection = 5380;
constexpr int kTextDoNotIgnore = 30650;
constexpr int kTextChangeRules = 1161;
constexpr int kHintAddRepository = 4330;
constexpr int kHintDeleteRepository = 4332;
constexpr int kImageTaskCommand = 54;
constexpr int kImageChangeRules = 6;
constexpr int kImageAddRepository = 84;
constexpr int kImageDeleteRepository = 233;
// Must match the order of the addTab calls in the constructor: description 0, details 1, notes 2.
// translate and closeEvent use the first two as plain numbers.
constexpr int kNotesPage = 2;

// Link targets that Build puts into the status text and statusLinkClicked compares with, so both
// sides have to use these constants.
const QString kAutoDelete = QStringLiteral("AUTODELETE");
const QString kAutoTextOn = QStringLiteral("AUTOTEXT_ON");

// The task's description as one text, with its trailing line breaks removed.
QString descriptionCompared(const TTask& task)
{
    // The lines "ab" and "cd" become "ab\r\ncd\r\n" and end as "ab\r\ncd", the form SaveData
    // compares with the panel's text.
    QString text = task.Description.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    while (text.size() >= 3 && (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))))
        text.chop(1);
    return text;
}

// The help panel's text without its trailing "<br>"s.
QString panelCompared(QString text)
{
    // "a<br><br>" has nine characters and shrinks to "a<br>" and then to "a". A text that is
    // nothing but "<br>" has four and stays as it is.
    while (text.size() >= 5 && text.endsWith(QLatin1String("<br>"), Qt::CaseInsensitive))
        text.chop(4);
    return text;
}

// Reads an amount in the user's number format first and in the C format with a decimal point
// second. Empty or unreadable text gives no value, which is different from 0: closeEvent refuses
// to close on it and SaveData leaves the stored expenses alone.
std::optional<double> readAmount(const QString& text)
{
    bool ok = false;
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Shortest form that reads back as the same number, so showing an amount and saving it again does
// not count as a change. Without group separators, 1234.5 appears as 1234 and a half with just the
// decimal mark of the locale.
QString amountText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

// Drops the time of day, so due dates are compared by calendar day only.
QDate dateOf(TDateTime value)
{
    return TDateTimeToDateTime(value).date();
}

// Both parts go into the markup unchanged, so callers have to escape the visible text first, as
// Build does.
QString link(const QString& href, const QString& text)
{
    return QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

} // namespace

TEditTaskForm::TEditTaskForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    m_frame = new TWindowFrame(this, QStringLiteral("EditTask"), [this] { translate(); });
    setObjectName(QStringLiteral("EditTaskForm"));
    // Closing destroys the window, so a pointer returned by DoEditTask must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    setMinimumSize(610, 350);
    resize(640, 440);
    // The repository chooser is a replaceable function; AddRepositoryClick does nothing when it is
    // empty.
    chooseRepository = [](QWidget* parent) { return ChooseRepository(parent); };
    const TImageList& images = programImageLists().Images16x16N;

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));

    // Description
    auto* description = new QWidget(Pages);
    HelpPanel1 = new THelpPanel(description);
    HelpPanel1->setObjectName(QStringLiteral("HelpPanel1"));
    HelpPanel1->SetBrowserMode(TBrowserMode::bmEditBoth);
    SpeedButton1 = new QPushButton(description);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(description);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    HTMLautotext = new THtmlRowLabel(&programImageLists().Images16x16N, description);
    HTMLautotext->setObjectName(QStringLiteral("HTMLautotext"));
    // Room for the three sentences an automatic task's status may have.
    HTMLautotext->setMinimumHeight(3 * HTMLautotext->fontMetrics().lineSpacing() + 4);
    TaskCommand = new QToolButton(description);
    TaskCommand->setObjectName(QStringLiteral("TaskCommand"));
    TaskCommand->setIcon(images.pixmap(kImageTaskCommand));
    TaskCommand->setPopupMode(QToolButton::InstantPopup);
    TaskCommand->setAutoRaise(true);
    TaskMenu = new QMenu(TaskCommand);
    IgnoreMenuItem = TaskMenu->addAction(QString(), this, &TEditTaskForm::IgnoreClick);
    DoNotIgnoreMenuItem = TaskMenu->addAction(QString(), this, &TEditTaskForm::DoNotIgnoreClick);
    TaskMenu->addSeparator();
    ChangeRulesItem = TaskMenu->addAction(images.pixmap(kImageChangeRules), QString(), this,
                                          &TEditTaskForm::ChangeRulesClick);
    TaskCommand->setMenu(TaskMenu);
    SolutionMenu = new QMenu(this);
    auto* linkButtons = new QHBoxLayout;
    linkButtons->addWidget(SpeedButton1);
    linkButtons->addWidget(SpeedButton2);
    linkButtons->addStretch(1);
    auto* status = new QHBoxLayout;
    status->addWidget(HTMLautotext, 1);
    status->addWidget(TaskCommand, 0, Qt::AlignTop);
    auto* descriptionLayout = new QVBoxLayout(description);
    descriptionLayout->addWidget(HelpPanel1, 1);
    descriptionLayout->addLayout(linkButtons);
    descriptionLayout->addLayout(status);
    Pages->addTab(description, QString());

    // Details
    auto* details = new QWidget(Pages);
    Details = new QFormLayout(details);
    Priority = new QComboBox(details);
    Priority->setObjectName(QStringLiteral("Priority"));
    Priority->setMaximumWidth(220);
    // The entries run from high to low while task.priority counts upwards, so index and priority
    // convert as 2 minus the other. The texts are set in translate.
    for (int image : {128, 127, 126})
        Priority->addItem(QIcon(programImageLists().Images16x16N.pixmap(image)), QString());
    HasDate = new QCheckBox(details);
    HasDate->setObjectName(QStringLiteral("HasDate"));
    DueDate = new QDateEdit(details);
    DueDate->setObjectName(QStringLiteral("DueDate"));
    DueDate->setCalendarPopup(true);
    DueDate2 = new QLabel(details);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(DueDate);
    dateRow->addWidget(DueDate2);
    dateRow->addStretch(1);
    ProgressTrackBar = new QSlider(Qt::Horizontal, details);
    ProgressTrackBar->setObjectName(QStringLiteral("ProgressTrackBar"));
    // One step stands for ten percent, and position 10 means done.
    ProgressTrackBar->setRange(0, 10);
    ProgressTrackBar->setPageStep(1);
    ProgressTrackBar->setTickPosition(QSlider::TicksBelow);
    LabelProgress = new QLabel(details);
    LabelProgress->setMinimumWidth(60);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(ProgressTrackBar, 1);
    progressRow->addWidget(LabelProgress);
    LabelRepository = new THtmlRowLabel(&programImageLists().Images16x16N, details);
    LabelRepository->setObjectName(QStringLiteral("LabelRepository"));
    AddRepositoryButton = new QToolButton(details);
    AddRepositoryButton->setObjectName(QStringLiteral("AddRepositoryButton"));
    AddRepositoryButton->setIcon(images.pixmap(kImageAddRepository));
    AddRepositoryButton->setAutoRaise(true);
    DeleteRepository = new QToolButton(details);
    DeleteRepository->setObjectName(QStringLiteral("DeleteRepository"));
    DeleteRepository->setIcon(images.pixmap(kImageDeleteRepository));
    DeleteRepository->setAutoRaise(true);
    auto* repositoryRow = new QHBoxLayout;
    repositoryRow->addWidget(AddRepositoryButton);
    repositoryRow->addWidget(LabelRepository, 1);
    repositoryRow->addWidget(DeleteRepository);
    Expenses = new QLineEdit(details);
    Expenses->setObjectName(QStringLiteral("Expenses"));
    Expenses->setMaximumWidth(140);
    LabelCurr = new QLabel(details);
    LabelExpenses2 = new QLabel(details);
    auto* expensesRow = new QHBoxLayout;
    expensesRow->addWidget(Expenses);
    expensesRow->addWidget(LabelCurr);
    expensesRow->addWidget(LabelExpenses2);
    expensesRow->addStretch(1);
    for (QLabel*& label : m_rowLabels)
        label = new QLabel(details);
    m_rowLabels[0]->setBuddy(Priority);
    m_rowLabels[1]->setBuddy(ProgressTrackBar);
    m_rowLabels[3]->setBuddy(Expenses);
    // Build shows and hides these rows by number: 0 priority, 1 due date, 2 progress, 3
    // repository, 4 expenses. The due date row has the check box as its label, so from there on
    // m_rowLabels runs one behind the row number. A new row in between shifts both.
    Details->addRow(m_rowLabels[0], Priority);
    Details->addRow(HasDate, dateRow);
    Details->addRow(m_rowLabels[1], progressRow);
    Details->addRow(m_rowLabels[2], repositoryRow);
    Details->addRow(m_rowLabels[3], expensesRow);
    Pages->addTab(details, QString());

    // Notes
    NotesPage = new TRecordNotesPage(Pages);
    // Asks for m_task at each call, so the page follows setTask and gets null once the task is
    // gone.
    NotesPage->record = [this]() -> TRecordWithNotes* { return m_task; };
    // Pending edits from the other tabs go into the task before its notes change.
    NotesPage->beforeChange = [this] { SaveData(); };
    // A task that received a note is no longer deleted automatically but archived, just as after
    // choosing a repository.
    NotesPage->added = [this] {
        if (m_task && m_task->autodelete) {
            m_task->autodelete = false;
            touch();
        }
    };
    NotesPage->addCaption = NotesPage->editCaption = [this] { return windowTitle(); };
    NotesPage->emptyText = false;
    Pages->addTab(NotesPage, QString());
    NotesPage->showOnTab(Pages);

    OKbutton = new QPushButton(QStringLiteral("OK"), this);
    OKbutton->setObjectName(QStringLiteral("OKbutton"));
    OKbutton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKbutton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);

    // Topic 1 stands for the shown task. Other ids get no answer, which loadTopic uses to empty
    // the panel.
    HelpPanel1->OnTopicRequest = [this](int id, QString& caption, QString& text) {
        if (id != 1 || !m_task)
            return;
        caption = m_task->title;
        text = m_task->Description.join(QStringLiteral("\r\n"));
    };
    HelpPanel1->OnTitleChange = [this] { textChanged(); };
    HelpPanel1->OnTextChange = [this] { textChanged(); };
    // The counterpart of the links inserted by AddPersonLinkClick and AddSourceLinkClick: after
    // the three letters "UID", up to 36 characters are taken as the record's id. Other links do
    // nothing.
    HelpPanel1->OnHyperlink = [](const QString& href) {
        if (href.startsWith(QLatin1String("UID")))
            if (MainWindowPort* port = mainWindowPort())
                port->ShowObjectByUID(href.mid(3, 36));
    };
    // The button only closes; saving happens in closeEvent, so other ways of closing save as well.
    connect(OKbutton, &QPushButton::clicked, this, &QWidget::close);
    connect(SpeedButton1, &QPushButton::clicked, this, &TEditTaskForm::AddPersonLinkClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TEditTaskForm::AddSourceLinkClick);
    connect(HTMLautotext, &THtmlRowLabel::linkClicked, this, &TEditTaskForm::statusLinkClicked);
    // Remembered because a link click carries no position, and statusLinkClicked needs one for its
    // popup menu.
    connect(HTMLautotext, &THtmlRowLabel::mouseMoved, this, [this](QPoint at) { m_lastMouse = at; });
    connect(HasDate, &QCheckBox::toggled, DueDate, &QWidget::setEnabled);
    connect(ProgressTrackBar, &QSlider::valueChanged, this, &TEditTaskForm::progressChanged);
    // This signal comes when the field loses focus or Return is pressed. The window can be closed
    // with the cursor still in the field, so closeEvent has to test the text itself.
    connect(Expenses, &QLineEdit::editingFinished, this, &TEditTaskForm::normaliseExpenses);
    connect(AddRepositoryButton, &QToolButton::clicked, this, &TEditTaskForm::AddRepositoryClick);
    connect(DeleteRepository, &QToolButton::clicked, this, &TEditTaskForm::DeleteRepositoryClick);
    connect(LabelRepository, &THtmlRowLabel::linkClicked, this, [this] {
        if (m_task && m_task->Repository)
            if (MainWindowPort* port = mainWindowPort())
                port->ShowObject(m_task->Repository);
    });
    CloseOnEscape(this);

    translate();
}

TEditTaskForm::~TEditTaskForm() = default;

// Also passed to the window frame as a callback, so it must be repeatable: it sets texts anew and
// refills the solution menu instead of adding to it. It ends with Build because the status
// sentences are put together from translated texts; before the first setTask, Build returns at
// once.
void TEditTaskForm::translate()
{
    setWindowTitle(getLNG(kTextTask));
    Pages->setTabText(0, getLNG(kTextDescription));
    Pages->setTabText(1, getLNG(kTextDetails));
    NotesPage->retranslate();
    HelpPanel1->TitleEditor()->setPlaceholderText(getLNG(kTextTitle));
    HelpPanel1->Body()->setPlaceholderText(getLNG(kTextText));
    SpeedButton1->setText(getLNG(kTextAddPersonLink));
    SpeedButton2->setText(getLNG(kTextSourceLink));
    IgnoreMenuItem->setText(getLNG(kTextIgnore));
    DoNotIgnoreMenuItem->setText(getLNG(kTextDoNotIgnore));
    ChangeRulesItem->setText(getLNG(kTextChangeRules));
    const int priority = Priority->currentIndex();
    Priority->setItemText(0, getLNG(kTextHigh));
    Priority->setItemText(1, getLNG(kTextNormal));
    Priority->setItemText(2, getLNG(kTextLow));
    Priority->setCurrentIndex(priority);
    m_rowLabels[0]->setText(getLNG(kTextPriority));
    HasDate->setText(getLNG(kTextDueDate));
    m_rowLabels[1]->setText(getLNG(kTextProgress));
    m_rowLabels[2]->setText(getLNG(kTextRepository));
    m_rowLabels[3]->setText(getLNG(kTextExpenses));
    AddRepositoryButton->setToolTip(getLNG(kHintAddRepository));
    DeleteRepository->setToolTip(getLNG(kHintDeleteRepository));
    LabelCurr->setText(GetSystemDefaultCurrency());
    DueDate->setDisplayFormat(TaskDateFormat());
    SolutionMenu->clear();
    SolutionMenu->addAction(getLNG(kTextDeleted), this, [this] { statusLinkClicked(QStringLiteral("#deleted")); });
    SolutionMenu->addAction(getLNG(kTextArchived), this, [this] { statusLinkClicked(QStringLiteral("#archived")); });
    // The progress label holds a translated word at position 10, so it is written again without
    // the slider moving.
    progressChanged(ProgressTrackBar->value());
    Build();
}

void TEditTaskForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Font and placement are applied at the first show only; later shows must not move the window
    // back.
    if (m_frame->placed())
        return;
    setFont(DialogFont(QApplication::font()));
    m_frame->placeOnFirstShow();
}

// Saves and lets go of the task, or refuses to close while the amount is unreadable. With m_task
// already null the amount is not checked and nothing is saved, which recordRemoved and treeClosing
// rely on.
void TEditTaskForm::closeEvent(QCloseEvent* event)
{
    if (m_task && !readAmount(Expenses->text())) {
        // Not a number: everything else is kept, and the user mends the amount (a window
        // that has to go all the same loses only that).
        SaveData();
        Pages->setCurrentIndex(1);
        Expenses->setStyleSheet(QStringLiteral("background-color: #ffd0d0;"));
        Expenses->setFocus();
        event->ignore();
        return;
    }
    // Saving has to come first: it stamps a new task the user filled in, and dropUntouchedNewTask
    // deletes a new task that has no stamp. Clearing m_task afterwards turns signals that still
    // arrive during closing into no-ops.
    SaveData();
    dropUntouchedNewTask();
    m_task = nullptr;
    QWidget::closeEvent(event);
}

// Removes a task made by DoAddTask again if it was neither stamped nor given a note. The exchange
// clears the new mark in either case, so the question is settled once.
void TEditTaskForm::dropUntouchedNewTask()
{
    if (!std::exchange(m_newTask, false) || !m_task || m_task->Modification() != 0
        || m_task->NotesCount() > 0)
        return;
    // m_task is cleared before the deletion, so that a recordRemoved call for this task finds
    // nothing to react to and does not close the window a second time.
    TTask* task = std::exchange(m_task, nullptr);
    {
        const TUnstampedRecords unstamped;
        DeleteTreeTask(task);
    }
    rebuildOtherWindows();
}

// Loads the task into the inputs and overwrites whatever they held, so unsaved edits must be saved
// before calling it for the same task. A null task gives defaults: normal priority, no progress,
// no date, amount 0.
void TEditTaskForm::setTask(TTask* task)
{
    m_task = task;
    // While this is set, textChanged ignores the panel's reports; otherwise loading would switch
    // off the automatic text as if the user had typed.
    m_loading = true;
    const bool done = task && task->Done();
    Priority->setEnabled(!done);
    // Priority 2 selects index 0 (high) and priority 0 selects index 2 (low). Stored values
    // outside 0 to 2 are pulled to the nearest end.
    Priority->setCurrentIndex(task ? 2 - std::clamp(task->priority, 0, 2) : 1);
    // Integer division rounds down: a progress of 45 puts the slider at 4. SaveData therefore
    // compares positions with m_loadedProgress, not percentages.
    ProgressTrackBar->setValue(done ? 10 : (task ? std::clamp(task->progress, 0, 100) / 10 : 0));
    m_loadedProgress = ProgressTrackBar->value();
    // The slider sends no signal when its value stays the same, so label and priority are brought
    // up to date by hand.
    progressChanged(ProgressTrackBar->value());
    const bool dated = task && task->date > 0;
    HasDate->setChecked(dated);
    DueDate->setEnabled(dated);
    // Without a due date, today is only a suggestion in a disabled field; SaveData ignores it
    // while the box is unchecked.
    DueDate->setDate(dated ? dateOf(task->date) : clock().now().date());
    Expenses->setText(amountText(task ? task->expenses : 0));
    Expenses->setStyleSheet(QString());
    loadTopic();
    m_loading = false;
    Build();
}

// Has the panel fetch title and text from the task again, by way of the empty topic 0. The values
// remembered are what the panel gives back, not the task's own strings, so differences the panel
// itself introduces do not look like edits.
void TEditTaskForm::loadTopic()
{
    // setTask calls this with the flag already set, so the former value is restored instead of
    // false.
    const bool loading = m_loading;
    m_loading = true;
    HelpPanel1->SetTopicID(0);
    HelpPanel1->SetTopicID(1);
    m_loadedTitle = HelpPanel1->Caption();
    m_loadedText = panelCompared(HelpPanel1->Text());
    m_loading = loading;
}

// An automatic task counts as ignored when it stands at 100 percent although its check still does
// not succeed. Once the check succeeds, the same 100 percent is no longer ignored. The check runs
// on each call, so Build keeps the result.
bool TEditTaskForm::ignored() const
{
    return m_task && m_task->automatic && m_task->progress == 100
           && !TaskChecks.RunById(int(m_task->autochecknum), m_task->autocheckrec);
}

// Writes status, row visibility and menu state from the task, without touching the values in the
// editable fields. For an automatic task the status depends on the check: if it succeeds, the
// archived sentence or nothing; if not, what will happen to the task, plus the ignored sentence at
// 100 percent. A missing rule and a protected text each add a sentence.
void TEditTaskForm::Build()
{
    if (!m_task)
        return;
    TTask& task = *m_task;
    const bool isIgnored = ignored();

    // Status text
    QString status;
    if (task.automatic) {
        if (TaskChecks.RunById(int(task.autochecknum), task.autocheckrec)) {
            status = task.autodelete ? QString() : escapeHtmlLite(getLNG(kTextWasArchived));
        } else {
            const QString how = link(kAutoDelete, escapeHtmlLite(getLNG(task.autodelete ? kTextDeleted : kTextArchived)));
            // The sentence is escaped before the link replaces its "%s"; the other way round the
            // link's own markup would be escaped too.
            status = escapeHtmlLite(getLNG(kTextWillBe)).replace(QLatin1String("%s"), how);
            if (task.progress == 100)
                status += QStringLiteral("<br>") + escapeHtmlLite(getLNG(kTextIgnored));
        }
        const bool ruleExists = TaskChecks.FindByID(int(task.autochecknum)) != nullptr;
        if (!ruleExists)
            status += QLatin1Char(' ') + escapeHtmlLite(getLNG(kTextRuleGone));
        ChangeRulesItem->setEnabled(ruleExists);
        if (!task.autotext)
            status += QStringLiteral("<br>") + escapeHtmlLite(getLNG(kTextProtected)) + QLatin1Char(' ')
                      + link(kAutoTextOn, escapeHtmlLite(getLNG(kTextRemoveProtection)));
    } else {
        status = escapeHtmlLite(getLNG(kTextManual));
        ChangeRulesItem->setEnabled(true);
    }
    HTMLautotext->setHtml(status);

    // Details: the ignored task is shown read-only. Rows first, as showing a row shows
    // every widget in it.
    Details->setRowVisible(0, !isIgnored);
    // An ignored task keeps the rows that have something to show: its date, repository or
    // expenses.
    Details->setRowVisible(1, !isIgnored || task.date > 0);
    Details->setRowVisible(2, !isIgnored);
    Details->setRowVisible(3, !isIgnored || task.Repository);
    Details->setRowVisible(4, !isIgnored || task.expenses != 0);
    HasDate->setVisible(!isIgnored);
    DueDate->setVisible(!isIgnored);
    DueDate2->setVisible(isIgnored && task.date > 0);
    DueDate2->setText(getLNG(kTextDueDate) + QStringLiteral(": ") + TaskDueDateText(task.date));
    if (task.Repository) {
        const QString name = task.Repository->name.isEmpty() ? getLNG(kTextNoTitle) : task.Repository->name;
        LabelRepository->setHtml(link(QStringLiteral("#"), escapeHtmlLite(name)));
    } else {
        LabelRepository->setHtml(escapeHtmlLite(getLNG(kTextNoRepository)));
    }
    // One of the two buttons shows at a time, depending on whether there is a repository, and
    // neither for an ignored task.
    AddRepositoryButton->setVisible(!task.Repository && !isIgnored);
    DeleteRepository->setVisible(task.Repository && !isIgnored);
    Expenses->setVisible(!isIgnored);
    LabelCurr->setVisible(!isIgnored);
    LabelExpenses2->setVisible(isIgnored && task.expenses > 0);
    LabelExpenses2->setText(amountText(task.expenses) + QLatin1Char(' ') + GetSystemDefaultCurrency());

    // Task menu
    IgnoreMenuItem->setVisible(task.automatic && !isIgnored);
    DoNotIgnoreMenuItem->setVisible(task.automatic && isIgnored);

    NotesPage->refill();
}

// Copies changed inputs into the task and returns whether anything was written. Without a task it
// does nothing. It may be called repeatedly, since the remembered values move along with each
// save.
bool TEditTaskForm::SaveData()
{
    if (!m_task)
        return false;
    TTask& task = *m_task;
    bool written = false;
    const QString title = HelpPanel1->Caption();
    // The title must differ from what was loaded, meaning it was edited here, and from what the
    // task holds now. The first test keeps an untouched panel from overwriting a title changed
    // elsewhere in the meantime; the description below follows the same rule.
    if (title != m_loadedTitle && title != task.title) {
        task.title = title;
        written = true;
    }
    const QString text = panelCompared(HelpPanel1->Text());
    if (text != m_loadedText && text != descriptionCompared(task)) {
        // Splitting an empty string would give a list with one empty line, so empty text is stored
        // as an empty list.
        task.Description = text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
        written = true;
    }
    m_loadedTitle = title;
    m_loadedText = text;
    if (const int priority = 2 - Priority->currentIndex(); priority != task.priority) {
        task.priority = priority;
        written = true;
    }
    // The slider counts tens; an unmoved slider leaves 45 as it is.
    if (ProgressTrackBar->value() != m_loadedProgress) {
        const int progress = 10 * ProgressTrackBar->value();
        if (progress != task.progress) {
            task.progress = progress;
            written = true;
        }
        m_loadedProgress = ProgressTrackBar->value();
    }
    const bool dated = HasDate->isChecked();
    // Writes when a date was added or removed or the day changed. On the same day the stored value
    // stays, including a time of day it may have.
    if (dated != (task.date > 0) || (dated && DueDate->date() != dateOf(task.date))) {
        task.date = dated ? DateTimeToTDateTime(DueDate->date().startOfDay()) : 0;
        written = true;
    }
    // An unreadable amount is skipped here, so closeEvent can save everything else before it
    // refuses to close.
    if (const std::optional<double> amount = readAmount(Expenses->text()); amount && *amount != task.expenses) {
        task.expenses = *amount;
        written = true;
    }
    if (written)
        task.Touch();
    // Runs even if nothing was written.
    rebuildOtherWindows();
    return written;
}

void TEditTaskForm::touch()
{
    if (m_task)
        m_task->Touch();
}

// A hidden task list is left alone.
void TEditTaskForm::rebuildOtherWindows()
{
    if (TaskWindows* windows = taskWindows(); windows && windows->taskListVisible())
        windows->rebuildTaskList();
}

void TEditTaskForm::textChanged()
{
    // Once the automatic text is off, further typing ends here and is picked up by the next
    // SaveData. The full save and rebuild below thus happen at the first change only.
    if (m_loading || !m_task || !m_task->autotext)
        return;
    // The user rewrites the text: the check must not overwrite it any more.
    SaveData();
    m_task->autotext = false;
    touch();
    Build();
}

// Position 4 reads "40 %". At 10 the task counts as done and its priority is locked; moving the
// slider back unlocks it.
void TEditTaskForm::progressChanged(int position)
{
    if (position >= 10) {
        LabelProgress->setText(getLNG(kTextDone));
        Priority->setEnabled(false);
    } else {
        LabelProgress->setText(QString::number(position * 10) + QStringLiteral(" %"));
        Priority->setEnabled(true);
    }
}

// Rewrites a readable amount in the standard form and turns an unreadable one into 0. It also
// removes the red background that closeEvent may have set.
void TEditTaskForm::normaliseExpenses()
{
    const std::optional<double> amount = readAmount(Expenses->text());
    Expenses->setText(amountText(amount.value_or(0)));
    Expenses->setStyleSheet(QString());
}

// Handles the links in the status text as well as the entries of SolutionMenu, which call it with
// "#deleted" and "#archived". The link for the outcome only opens that menu; the task changes when
// an entry is chosen.
void TEditTaskForm::statusLinkClicked(const QString& href)
{
    if (!m_task)
        return;
    if (href == kAutoDelete) {
        // Without a recorded mouse position the menu opens at the lower left corner of the status
        // text.
        const QPoint at = m_lastMouse.isNull() ? HTMLautotext->mapToGlobal(HTMLautotext->rect().bottomLeft())
                                               : m_lastMouse;
        SolutionMenu->popup(at);
    } else if (href == QLatin1String("#deleted")) {
        m_task->autodelete = true;
        // Choosing deletion also hands the text back to the check; choosing archiving leaves that
        // setting as it is.
        m_task->autotext = true;
        touch();
        Build();
    } else if (href == QLatin1String("#archived")) {
        m_task->autodelete = false;
        touch();
        Build();
    } else if (href == kAutoTextOn) {
        // The flag goes on before the check runs, so that the check finds the text free to be
        // written. The panel is then reloaded from the task.
        m_task->autotext = true;
        touch();
        if (const TTaskCheck* check = TaskChecks.FindByID(int(m_task->autochecknum)))
            if (check->Run(m_task->autocheckrec))
                loadTopic();
        Build();
    }
}

void TEditTaskForm::IgnoreClick()
{
    if (!m_task)
        return;
    // setTask below reloads the inputs from the task, so edits not saved here would be lost. The
    // same holds in DoNotIgnoreClick.
    SaveData();
    m_task->progress = 100;
    touch();
    setTask(m_task);
}

void TEditTaskForm::DoNotIgnoreClick()
{
    if (!m_task)
        return;
    SaveData();
    // Progress starts again at 0; the value from before ignoring is not kept.
    m_task->progress = 0;
    touch();
    setTask(m_task);
}

void TEditTaskForm::ChangeRulesClick()
{
    if (!m_task)
        return;
    // A manual task has no rule, so 0 is passed. Build then runs the check again, as the settings
    // may have changed its result.
    TasksSetup(m_task->automatic ? int(m_task->autochecknum) : 0);
    Build();
}

void TEditTaskForm::AddPersonLinkClick()
{
    PersonPicker* picker = personPicker();
    if (!m_task || !picker)
        return;
    // The person shown in the open person editor is offered as preselection. It stays null if
    // there is no such editor or it shows no person.
    TIndividual* preset = nullptr;
    if (WindowRegistry* windows = RecordWindows())
        if (RecordWindow* editor = windows->recordWindow(TWindowKind::IndiForm))
            preset = dynamic_cast<TIndividual*>(editor->shownRecord());
    TIndividual* person = picker->SelectIndi(modeBoth, windowTitle(), genderDontCare, preset, {}, {});
    if (!person)
        return;
    HelpPanel1->InsertLink(getnamefirstlast(person), QStringLiteral("UID") + QString::fromLatin1(person->NeedUIDHex()));
    // The space puts plain text behind the link.
    HelpPanel1->InsertText(QStringLiteral(" "));
    // A text with an inserted link is the user's own, so the check may no longer replace it.
    m_task->autotext = false;
}

void TEditTaskForm::AddSourceLinkClick()
{
    if (!m_task || !recordServices().chooseSource)
        return;
    TSource* source = recordServices().chooseSource(this);
    if (!source)
        return;
    const QString text = source->Abbr.isEmpty() ? getLNG(kTextNoTitle) : source->Abbr;
    HelpPanel1->InsertLink(text, QStringLiteral("UID") + QString::fromLatin1(source->NeedUIDHex()));
    HelpPanel1->InsertText(QStringLiteral(" "));
    m_task->autotext = false;
}

void TEditTaskForm::AddRepositoryClick()
{
    if (!m_task || !chooseRepository)
        return;
    TRepository* repository = chooseRepository(this);
    // m_task is tested again because the task can disappear while the chooser is open;
    // recordRemoved and treeClosing then clear it.
    if (!repository || !m_task)
        return;
    m_task->Repository = repository;
    // A task with a repository is archived instead of deleted. Removing the repository later does
    // not turn deletion back on.
    m_task->autodelete = false;
    touch();
    Build();
}

void TEditTaskForm::DeleteRepositoryClick()
{
    if (!m_task || !m_task->Repository)
        return;
    m_task->Repository = nullptr;
    touch();
    Build();
}

// Only a note with a record behind it is taken, and only while a task is shown. dropEvent repeats
// the test because the task may have gone since the drag entered.
void TEditTaskForm::dragEnterEvent(QDragEnterEvent* event)
{
    const std::optional<TDragItem> item = DroppedItem(event->mimeData());
    if (item && item->tag == TDragTag::Note && item->record && m_task)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TEditTaskForm::dropEvent(QDropEvent* event)
{
    const std::optional<TDragItem> item = DroppedItem(event->mimeData());
    if (!item || item->tag != TDragTag::Note || !item->record || !m_task) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    SaveData();
    // The cast relies on the tag test above, which lets only notes through.
    auto* note = static_cast<TNote*>(item->record);
    // A note the task already has is not attached twice; the drop still counts as accepted.
    if (m_task->HasNote(note))
        return;
    Pages->setCurrentIndex(kNotesPage);
    NotesPage->attach(note);
}

// The removed record is only compared by address and never read.
void TEditTaskForm::recordRemoved(const void* record)
{
    if (!m_task)
        return;
    if (record == m_task) {
        // Deleted elsewhere: nothing is saved into it.
        m_task = nullptr;
        close();
    } else if (record == m_task->Repository) {
        Build();
    }
}

// The task goes away with its tree, so it is let go before closing and closeEvent neither saves
// into it nor stops at a bad amount.
void TEditTaskForm::treeClosing()
{
    m_task = nullptr;
    close();
}

// Shows the task in a newly opened window. Returns null without a task, without a window registry,
// or if the registry does not deliver this kind of window.
TEditTaskForm* DoEditTask(TTask* task)
{
    WindowRegistry* windows = RecordWindows();
    if (!task || !windows)
        return nullptr;
    windows->close(TWindowKind::EditTaskForm); // saves the task it showed
    auto* editor = dynamic_cast<TEditTaskForm*>(windows->open(TWindowKind::EditTaskForm));
    if (!editor)
        return nullptr;
    editor->setTask(task);
    editor->show();
    return editor;
}

// Puts an empty task into the tree first and then opens the editor on it. Returns null if no tree
// is open or no editor appears; in the second case the task is taken out again.
TEditTaskForm* DoAddTask()
{
    if (!FAMtree)
        return nullptr;
    TTask* task = nullptr;
    {
        // The new task must stay unstamped, because dropUntouchedNewTask recognises an unused one
        // by a modification value of 0.
        const TUnstampedRecords unstamped;
        task = new TTask();
        AddTreeTask(task);
    }
    TEditTaskForm* editor = DoEditTask(task);
    if (editor) {
        // Set only on this path, so closing the window on an existing task never deletes it for
        // being unstamped.
        editor->m_newTask = true;
    } else {
        const TUnstampedRecords unstamped;
        DeleteTreeTask(task);
    }
    return editor;
}

} // namespace tuvo
