/*
 * Shows two persons side by side, plans the merge of the right one into the left one and carries
 * it out. Choosing a person, activating the window, a language change and a finished merge all
 * lead to Prepare, which rebuilds the plan in m_tasks, the check list, the refusal text and the
 * state of the merge button together. Each list row holds the position of its task, so m_tasks and
 * ListChanges must change in step. A removal notice that concerns the pair or the plan drops the
 * plan and the pointers to that record; the next Prepare plans anew.
 */
#include "editors/merge/MergeForm.h"
#include "model/RecordChanges.h"

#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/ConfirmQuestions.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WindowFrame.h"
#include "settings/ui/WindowPlacement.h"
#include "uicore/MainWindowPort.h"
#include "uicore/PersonPicker.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordWindow.h"
#include "uicore/SharedNumbers.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTextCaption = 5080;
constexpr int kTextKeepPerson = 5081;
constexpr int kTextMergePerson = 5082;
constexpr int kTextChanges = 5083;
constexpr int kTextMerge = 3480;
constexpr int kTextPerson = 5010;
constexpr int kTextStayedBehind = 30530;
constexpr int kTextChoosePerson = 30542;
constexpr int kPictureChoose = 8; // persons
constexpr int kTaskRole = Qt::UserRole + 1; // the row's position in the task list

// The label and the button come back through the reference parameters and belong to the box
// through its layout; the box itself has no parent until the caller's layout takes it in.
QGroupBox* personPanel(int title, QLabel*& label, QToolButton*& choose)
{
    auto* box = new QGroupBox;
    SetTag(box, title);
    label = new QLabel;
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setMinimumHeight(40);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    choose = new QToolButton;
    choose->setIcon(QIcon(programImageLists().Images16x16N.pixmap(kPictureChoose)));
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(label, 1);
    layout->addWidget(choose, 0, Qt::AlignTop);
    return box;
}

} // namespace

TMergeRemovalHooks AnnouncingMergeHooks()
{
    TMergeRemovalHooks hooks;
    hooks.before = [](TIndividual* merged, TIndividual* kept) { AnnounceRemoving(merged, kept); };
    hooks.after = [] { AnnounceRemoved(nullptr, TRecordKind::Person); };
    return hooks;
}

TMergeForm::TMergeForm(WindowRegistry* windows, QWidget* parent)
    : QWidget(parent, Qt::Window), m_windows(windows)
{
    observeChanges();
    setObjectName(QStringLiteral("MergeForm"));
    QGroupBox* keep = personPanel(kTextKeepPerson, LabelKeep, ButtonChooseKeep);
    QGroupBox* merge = personPanel(kTextMergePerson, LabelMerge, ButtonChooseMerge);
    auto* arrow = new QLabel;
    arrow->setPixmap(style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(24, 24));
    auto* pair = new QHBoxLayout;
    pair->addWidget(keep, 1);
    pair->addWidget(arrow);
    pair->addWidget(merge, 1);

    LabelChanges = new QLabel;
    SetTag(LabelChanges, kTextChanges);
    ListChanges = new TWexoCheckListBox;
    LabelRefusal = new QLabel;
    LabelRefusal->setWordWrap(true);
    LabelRefusal->setStyleSheet(QStringLiteral("color: #b00020;"));
    QSizePolicy keepPlace = LabelRefusal->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true); // the buttons keep their size and place
    LabelRefusal->setSizePolicy(keepPlace);
    LabelRefusal->hide();
    // Buttons with a caption are translated; picture buttons keep none.
    ButtonMerge = new QPushButton(getLNG(kTextMerge));
    SetTag(ButtonMerge, kTextMerge);
    ButtonMerge->setDefault(true);
    ButtonCancel = new QPushButton(getLNG(kTextCancel));
    SetTag(ButtonCancel, kTextCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LabelRefusal, 1);
    buttons->addWidget(ButtonMerge);
    buttons->addWidget(ButtonCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pair);
    layout->addWidget(LabelChanges);
    layout->addWidget(ListChanges, 1);
    layout->addLayout(buttons);
    setFixedSize(620, 460);

    connect(ButtonChooseKeep, &QToolButton::clicked, this, [this] { choose(true); });
    connect(ButtonChooseMerge, &QToolButton::clicked, this, [this] { choose(false); });
    connect(LabelKeep, &QLabel::linkActivated, this, [this] { openPerson(true); });
    connect(LabelMerge, &QLabel::linkActivated, this, [this] { openPerson(false); });
    connect(ListChanges, &QListWidget::itemChanged, this, &TMergeForm::rowChanged);
    connect(ButtonMerge, &QPushButton::clicked, this, &TMergeForm::mergeClicked);
    connect(ButtonCancel, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes it, as Cancel does.
    CloseOnEscape(this);
    // Qt deletes the window once a close is accepted, so it must be created with new, and pointers
    // to it end with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormLanguage(this);
}

TMergeForm::~TMergeForm() = default;

void TMergeForm::showPerson(QLabel* label, const TIndividual* person)
{
    if (!person) {
        label->setText(QStringLiteral("-"));
        label->setToolTip(QString());
        return;
    }
    // The link target is never read: each label's own handler already knows which of the two
    // persons to open.
    label->setText(QStringLiteral("<a href=\"person\">") + getnameanddateshtml(person) + QStringLiteral("</a>"));
    label->setToolTip(InfoTip(person).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

// Also opens the window when it is hidden, so a call is more than a refresh. It may run with one
// or both persons missing; their labels then show "-".
void TMergeForm::Prepare()
{
    // Changes still waiting in the person editor must be in the record before the labels and the
    // plan read it.
    writeBackPersonEditor();
    const TMergeTasks before = std::move(m_tasks);
    // A moved-from container has unspecified content, so it is emptied explicitly; the old plan
    // lives on in before to hand its check states over.
    m_tasks.clear();
    showPerson(LabelKeep, m_keep);
    showPerson(LabelMerge, m_merge);
    MergeRefusal refusal = MergeRefusal::NoPair;
    const bool planned = PrepareMerge(m_tasks, m_keep, m_merge, &refusal);
    KeepCheckStates(before, m_tasks);
    {
        // Adding rows can make the list emit itemChanged; the flag and the blocker keep rowChanged
        // from taking that for a click by the user.
        m_filling = true;
        const QSignalBlocker blocker(ListChanges);
        ListChanges->clear();
        for (size_t i = 0; i < m_tasks.size(); ++i) {
            QListWidgetItem* item =
                ListChanges->addCheckItem(m_tasks[i].text, m_tasks[i].execute ? Qt::Checked : Qt::Unchecked);
            item->setData(kTaskRole, int(i));
        }
        m_filling = false;
    }
    const QString why = MergeRefusalText(refusal);
    LabelRefusal->setText(why);
    LabelRefusal->setVisible(!why.isEmpty());
    ButtonMerge->setEnabled(planned);
    if (!isVisible()) {
        // It keeps no place of its own: the first opening puts it over the main window.
        PlaceNewWindow(this, screenWorkAreas());
        show();
        raise();
    }
}

// Carries a tick from the list into the plan. Ticking changes just the row's own task, while
// unticking may switch off others: if UncheckNewPartnershipRows clears tasks 3 and 4 after row 2
// is unticked, the loop unticks the rows that carry 3 and 4.
void TMergeForm::rowChanged(QListWidgetItem* item)
{
    if (m_filling || !item)
        return;
    const int row = item->data(kTaskRole).toInt();
    if (row < 0 || row >= int(m_tasks.size()))
        return;
    m_tasks[size_t(row)].execute = item->checkState() == Qt::Checked;
    if (m_tasks[size_t(row)].execute)
        return;
    UncheckNewPartnershipRows(m_tasks, row);
    // Without this, each box unticked in the loop would call rowChanged again from inside it.
    const QSignalBlocker blocker(ListChanges);
    for (int i = 0; i < ListChanges->count(); ++i) {
        QListWidgetItem* other = ListChanges->item(i);
        const int task = other->data(kTaskRole).toInt();
        if (task >= 0 && task < int(m_tasks.size()) && !m_tasks[size_t(task)].execute)
            other->setCheckState(Qt::Unchecked);
    }
}

void TMergeForm::mergeClicked()
{
    if (!m_keep || !m_merge || !ConfirmMergeIndividuals())
        return;
    // The pair may have changed while the question was open.
    if (!m_keep || !m_merge)
        return;
    // With m_merge null and m_tasks empty, a removal notice for the merged person matches nothing
    // in recordRemoved, so the window does not react midway and keeps no pointer to the freed
    // person.
    TIndividual* merged = m_merge;
    m_merge = nullptr;
    // The plan leaves the window first: the records the merge frees are forgotten here.
    TMergeTasks tasks = std::move(m_tasks);
    m_tasks.clear();
    const QStringList report = ProcessMerge(tasks, m_keep, merged, AnnouncingMergeHooks());
    // Comes before the message, so that the window behind it already shows an empty right side.
    Prepare();
    if (!report.isEmpty())
        uiServices().messageBox(getLNG(kTextStayedBehind) + QStringLiteral("\n\n") + report.join(u'\n'),
                                getLNG(kTextCaption), MB_OK | MB_ICONASTERISK);
}

void TMergeForm::writeBackPersonEditor()
{
    if (m_windows)
        if (RecordWindow* editor = m_windows->recordWindow(TWindowKind::IndiForm))
            editor->writeBack();
}

void TMergeForm::choose(bool keep)
{
    PersonPicker* picker = personPicker();
    if (!picker)
        return;
    writeBackPersonEditor();
    // The side's current person is the fallback; a person shown in the open person editor takes
    // precedence. The cast gives null when the editor shows no TIndividual, and the fallback then
    // stands.
    TIndividual* preset = keep ? m_keep : m_merge;
    if (m_windows)
        if (RecordWindow* editor = m_windows->recordWindow(TWindowKind::IndiForm))
            if (auto* shown = dynamic_cast<TIndividual*>(editor->shownRecord()))
                preset = shown;
    TIndividual* chosen = picker->SelectIndi(modeSelect, getLNG(kTextPerson), genderDontCare, preset, {}, {});
    if (!chosen)
        return;
    (keep ? m_keep : m_merge) = chosen;
    Prepare();
}

void TMergeForm::openPerson(bool keep)
{
    TIndividual* person = keep ? m_keep : m_merge;
    if (person && mainWindowPort())
        mainWindowPort()->ShowObject(person);
}

bool TMergeForm::event(QEvent* event)
{
    if (event->type() == kAfterTranslationEvent) {
        setWindowTitle(getLNG(kTextCaption));
        for (QToolButton* choose : {ButtonChooseKeep, ButtonChooseMerge}) {
            choose->setToolTip(getLNG(kTextChoosePerson));
            choose->setAccessibleName(getLNG(kTextChoosePerson));
        }
        Prepare(); // the rows and the refusal in the new language
        layout()->activate(); // the buttons take the width of their new captions
    }
    return QWidget::event(event);
}

void TMergeForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event also arrives when the window loses activation, and without the second test the
    // plan would be made again then too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Prepare();
}

// Compares addresses without following them. One task naming the record in any of its six fields
// is enough to drop the whole plan, since a task left behind would point at a removed record.
void TMergeForm::recordRemoved(const void* record)
{
    const bool planned = std::any_of(m_tasks.begin(), m_tasks.end(), [record](const TTaskInfo& t) {
        return t.obj == record || t.child == record || t.addto == record || t.from == record
            || t.family == record || t.medium == record;
    });
    if (record != m_keep && record != m_merge && !planned)
        return;
    if (record == m_keep)
        m_keep = nullptr;
    if (record == m_merge)
        m_merge = nullptr;
    // The plan named the record: it is made again on the next activation.
    m_tasks.clear();
    const QSignalBlocker blocker(ListChanges);
    ListChanges->clear();
    showPerson(LabelKeep, m_keep);
    showPerson(LabelMerge, m_merge);
    // Stays off until Prepare has a new plan.
    ButtonMerge->setEnabled(false);
}

// Sends each side through the removal path. For a missing side the call passes null, which equals
// the null member, so it just empties the plan again.
void TMergeForm::treeClosing()
{
    recordRemoved(m_keep);
    recordRemoved(m_merge);
}

} // namespace tuvo
