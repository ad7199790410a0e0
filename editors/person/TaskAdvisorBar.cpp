#include "editors/person/TaskAdvisorBar.h"

#include "controls/ProgramImages.h"
#include "model/EventCodes.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Task.h"
#include "model/TaskCheck.h"
#include "settings/Language.h"
#include "settings/ui/SetupForm.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace tuvo {
namespace {

constexpr int kTextEditTask = 4351;
constexpr int kTextHide = 3354;
constexpr int kTextChangeRules = 1161;
constexpr int kTextTaskButton = 30470;
constexpr int kTextTaskButtonHint = 30471;

constexpr int kPictureTask = 127;
constexpr int kPictureTasks = 54;
constexpr int kPictureClose = 22;
constexpr int kIconSize = 32;

// The first open task the rules give for the person, the parent families, the
// partnerships and the children of each partnership, in that order. Nothing is changed:
// a task the tree does not have yet is only proposed.
TTaskAdvice firstOpenTask(TIndividual* person)
{
    if (TTaskAdvice advice = TaskChecks.AdviseForIndividual(person))
        return advice;
    // There are no rules for partnerships, so the parent families and the partnerships
    // themselves give nothing.
    for (int i = 0; i < person->MarriageCount(); ++i) {
        const TChildren& children = person->GetMarriage(i)->Children;
        for (int c = 0; c < children.count(); ++c)
            if (TTaskAdvice advice = TaskChecks.AdviseForIndividual(children.Items(c)))
                return advice;
    }
    return {};
}

// The same task: the very one, or the same rule's advice on the same record (a proposal is
// made anew at every check).
bool sameTask(const TTask* a, const TTask* b)
{
    if (a == b)
        return true;
    return a && b && a->automatic && b->automatic && a->autochecknum == b->autochecknum
           && a->autocheckrec == b->autocheckrec;
}

bool treeHasTask(const TTask* task)
{
    return FAMtree && FAMtree->TASKs && FAMtree->TASKs->contains(task);
}

} // namespace

TTaskAdvisorBar::TTaskAdvisorBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("InfoBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);

    auto* icon = new QLabel(this);
    icon->setPixmap(programImageLists().Images32x32N.pixmap(kPictureTask));
    icon->setAlignment(Qt::AlignTop);

    InfoText = new QLabel(this);
    InfoText->setTextFormat(Qt::RichText);
    InfoText->setWordWrap(true);
    InfoText->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    InfoText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(InfoText, &QLabel::linkActivated, this, &TTaskAdvisorBar::InfoBarAnchorClick);

    TaskMenu = new QMenu(this);
    EditTaskItem = TaskMenu->addAction(QString(), this, &TTaskAdvisorBar::EditTaskClick);
    HideItem = TaskMenu->addAction(QString(), this, &TTaskAdvisorBar::InfoBarClose);
    IgnoreItem = TaskMenu->addAction(QString(), this, &TTaskAdvisorBar::IgnoreTaskClick);
    TaskMenu->addSeparator();
    ChangeRulesItem = TaskMenu->addAction(QString(), this, &TTaskAdvisorBar::SetupTaskAdvisorClick);
    connect(TaskMenu, &QMenu::aboutToShow, this, [this] {
        EditTaskItem->setEnabled(m_shown && recordServices().editTask);
        IgnoreItem->setEnabled(m_shown != nullptr);
    });

    TaskCommand = new QToolButton(this);
    TaskCommand->setIcon(programImageLists().Images16x16N.pixmap(kPictureTasks));
    TaskCommand->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TaskCommand->setPopupMode(QToolButton::InstantPopup);
    TaskCommand->setMenu(TaskMenu);
    TaskCommand->setFocusPolicy(Qt::StrongFocus);

    CloseButton = new QToolButton(this);
    CloseButton->setIcon(programImageLists().Images16x16N.pixmap(kPictureClose));
    CloseButton->setAutoRaise(true);
    CloseButton->setFocusPolicy(Qt::StrongFocus);
    connect(CloseButton, &QToolButton::clicked, this, &TTaskAdvisorBar::InfoBarClose);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 4, 4);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(InfoText, 1);
    layout->addWidget(TaskCommand, 0, Qt::AlignVCenter);
    layout->addWidget(CloseButton, 0, Qt::AlignTop);

    retranslate();
    QFrame::hide(); // shown by the advisor only
}

TTaskAdvisorBar::~TTaskAdvisorBar() = default;

void TTaskAdvisorBar::retranslate()
{
    EditTaskItem->setText(getLNG(kTextEditTask));
    HideItem->setText(getLNG(kTextHide));
    IgnoreItem->setText(getLNG(kTextIgnore));
    ChangeRulesItem->setText(getLNG(kTextChangeRules));
    TaskCommand->setText(getLNG(kTextTaskButton));
    TaskCommand->setToolTip(getLNG(kTextTaskButtonHint));
    CloseButton->setToolTip(getLNG(kTextHide));
}

void TTaskAdvisorBar::CheckTasks(TIndividual* person, bool closing)
{
    // A task freed behind the bar's back (a new tree) is no longer shown.
    if (m_shown && !isProposal(m_shown) && !treeHasTask(m_shown))
        forgetTask(m_shown);
    // The shown task of the tree may be solved by now (by an edit): its rule marks it done,
    // or takes it out of the tree (then the task windows' hook, or the check below, makes
    // the bar forget it). A proposal is simply made anew below.
    if (TTask* shown = m_shown; shown && shown->automatic && !isProposal(shown)) {
        const bool deletes = shown->autodelete;
        if (TaskChecks.RunAgain(shown, true) && deletes)
            forgetTask(shown);
    }

    TTaskAdvice found = person ? firstOpenTask(person) : TTaskAdvice{};
    if (closing)
        return;
    if (found && sameTask(found.task, m_shown)) {
        // The same advice, perhaps hidden by the user: a fresher form of it (a new proposal,
        // or by now the tree's own task) takes the old one's place, hidden or not.
        if (found.task != m_shown) {
            if (isHidden())
                m_shown = found.task;
            else
                showTask(found.task);
            keepProposal(found);
        }
    } else if (found) {
        showTask(found.task);
        keepProposal(found);
    } else if (!isHidden()) {
        hideBar();
        m_shown = nullptr;
        keepProposal(found);
    }
}

void TTaskAdvisorBar::reset()
{
    m_shown = nullptr;
    m_proposal.reset();
    m_linked.clear();
}

void TTaskAdvisorBar::keepProposal(TTaskAdvice& advice)
{
    m_proposal = std::move(advice.proposed);
    m_linked = std::move(advice.linked);
}

bool TTaskAdvisorBar::isProposal(const TTask* task) const
{
    return task && task == m_proposal.get();
}

TTask* TTaskAdvisorBar::takeUpShownTask()
{
    if (!isProposal(m_shown))
        return m_shown;
    // The user acts on the advice: now the task joins the tree.
    TTask* task = TaskChecks.TakeUp(*m_proposal);
    m_shown = task;
    m_proposal.reset();
    m_linked.clear();
    if (!task)
        hideBar();
    else if (!isHidden())
        showTask(task); // its links now name the persons by UID
    return task;
}

void TTaskAdvisorBar::forgetTask(TTask* task)
{
    if (!task || task != m_shown)
        return;
    m_shown = nullptr;
    hideBar();
}

void TTaskAdvisorBar::showTask(TTask* task)
{
    // The title is plain text; the description lines are the task's own HTML with links.
    QString caption = QStringLiteral("<b>") + task->title.toHtmlEscaped() + QStringLiteral("</b>");
    for (const QString& line : task->Description)
        caption += QStringLiteral("<br>") + line;
    InfoText->setText(caption);
    m_shown = task;
    const bool wasHidden = isHidden();
    show();
    if (wasHidden)
        emit barShownOrHidden(true);
}

void TTaskAdvisorBar::hideBar()
{
    if (isHidden())
        return;
    hide();
    emit barShownOrHidden(false);
}

void TTaskAdvisorBar::EditTaskClick()
{
    if (!m_shown || !recordServices().editTask)
        return;
    if (TTask* task = takeUpShownTask())
        recordServices().editTask(task);
}

void TTaskAdvisorBar::InfoBarClose()
{
    // The task stays the one shown, so the advisor does not bring it back.
    hideBar();
}

void TTaskAdvisorBar::IgnoreTaskClick()
{
    if (!m_shown)
        return;
    if (TTask* task = takeUpShownTask()) {
        task->progress = 100;
        task->Touch(); // saved with the tree, so the task stays ignored
    }
    m_shown = nullptr;
    hideBar();
}

void TTaskAdvisorBar::SetupTaskAdvisorClick()
{
    TasksSetup(m_shown && m_shown->automatic ? int(m_shown->autochecknum) : 0);
}

void TTaskAdvisorBar::InfoBarAnchorClick(const QString& anchor)
{
    MainWindowPort* main = mainWindowPort();
    if (!main)
        return;
    if (anchor.startsWith(QLatin1String("UID"))) {
        main->ShowObjectByUID(anchor.mid(3));
        return;
    }
    // A proposed task names a person without a UID by place, so that showing it gives the
    // person none; the person may have left the tree since.
    const QLatin1String byPlace(kProposalLinkAnchor);
    if (!anchor.startsWith(byPlace) || !FAMtree)
        return;
    bool ok = false;
    const int place = anchor.mid(byPlace.size()).toInt(&ok);
    if (!ok || place < 0 || place >= int(m_linked.size()))
        return;
    const TIndividual* person = m_linked[std::size_t(place)];
    for (TIndividual* candidate : *FAMtree->INDIviduals)
        if (candidate == person) {
            main->ShowObject(candidate);
            return;
        }
}

TTask* AddTaskFor(TIndividual* person, TFamily* partnership, int eventCode)
{
    if (eventCode == evWITN || eventCode < 0 || eventCode > 255)
        return nullptr;
    const auto code = std::uint8_t(eventCode);
    TTask* task = partnership ? CreateFamilyTask(partnership, code) : CreateIndiTask(person, code);
    if (task && recordServices().editTask)
        recordServices().editTask(task);
    return task;
}

} // namespace tuvo
