// The Tasks page of the settings dialog: the research-task rules as sentences whose
// changeable parts are links, edited in place on the rules in force.

#include "settings/ui/SetupForm.h"

#include "model/TaskCheck.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/TaskCheckEdits.h"
#include "settings/ui/TaskCheckListBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTextCheck = 8400;
constexpr int kTextEvents = 5400;

const QString kLinkComparison = QStringLiteral("COMPARISON");
const QString kLinkDate1 = QStringLiteral("DATE1");
const QString kLinkDate2 = QStringLiteral("DATE2");
const QString kLinkTimespan = QStringLiteral("TIMESPAN");
const QString kLinkTimeUnits = QStringLiteral("TIMEUNITS");

QString ruleRow(const TTaskCheck& check)
{
    return QStringLiteral("<A HREF=\"") + kLinkComparison + QStringLiteral("\">") + getLNG(kTextCheck)
           + QStringLiteral(":</A> ") + check.GetText(true);
}

QAction* taggedAction(QMenu* menu, int tag)
{
    QAction* action = menu->addAction(QStringLiteral("-"));
    SetTag(action, tag);
    return action;
}

} // namespace

void TSetupForm::BuildTaskMenus()
{
    TaskPopupMenuDate = new QMenu(this);
    TaskPopupMenuDate->setObjectName(QStringLiteral("TaskPopupMenuDate"));
    for (const TDateChoice& choice : DateChoices()) {
        if (choice.separatorBefore)
            TaskPopupMenuDate->addSeparator();
        QAction* action = taggedAction(TaskPopupMenuDate, choice.textId);
        action->setVisible(!choice.hidden);
        connect(action, &QAction::triggered, this, [this, kind = choice.kind] { ChooseDate(kind, 0); });
        if (choice.kind == cdWitnessedEvent) {
            TaskPopupMenuEvents = TaskPopupMenuDate->addMenu(QStringLiteral("-"));
            TaskPopupMenuEvents->setObjectName(QStringLiteral("TaskPopupMenuEvents"));
            SetTag(TaskPopupMenuEvents, kTextEvents);
        }
    }
    connect(TaskPopupMenuDate, &QMenu::aboutToShow, this, &TSetupForm::FillEventsMenu);

    TaskPopupMenuComparison = new QMenu(this);
    TaskPopupMenuComparison->setObjectName(QStringLiteral("TaskPopupMenuComparison"));
    for (const TComparisonChoice& choice : ComparisonChoices()) {
        QAction* action = taggedAction(TaskPopupMenuComparison, choice.textId);
        connect(action, &QAction::triggered, this, [this, id = choice.textId] { ChooseComparison(id); });
        if (choice.textId == kComparisonSeparatorAfter)
            TaskPopupMenuComparison->addSeparator();
    }

    TaskPopupMenuTimespan = new QMenu(this);
    TaskPopupMenuTimespan->setObjectName(QStringLiteral("TaskPopupMenuTimespan"));
    for (const int id : {kTimeUnitDays, kTimeUnitMonths, kTimeUnitYears}) {
        QAction* action = taggedAction(TaskPopupMenuTimespan, id);
        connect(action, &QAction::triggered, this, [this, id] { ChooseTimeUnit(id); });
    }
}

void TSetupForm::FillEventsMenu()
{
    TaskPopupMenuEvents->clear();
    QList<std::uint8_t> codes = DateMenuEventCodes();
    std::stable_sort(codes.begin(), codes.end(), [](std::uint8_t a, std::uint8_t b) {
        return QString::localeAwareCompare(getLNGEventName(a), getLNGEventName(b)) < 0;
    });
    for (const std::uint8_t code : codes) {
        QAction* action = TaskPopupMenuEvents->addAction(getLNGEventName(code));
        SetTag(action, 9100 + code);
        connect(action, &QAction::triggered, this, [this, code] { ChooseDate(cdIndiEvent, code); });
    }
}

void TSetupForm::SetupTaskSheet()
{
    const bool wasSetup = Setup;
    Setup = true;
    cbCheckTasksOnOpen->setChecked(CheckTasksOnOpen);
    cbUseTaskAdvisor->setChecked(UseTaskAdvisor);
    TaskCheckNow->setVisible(!(CheckTasksOnOpen && UseTaskAdvisor));

    const int top = TaskChecksListbox->verticalScrollBar()->value();
    int selected = TaskChecksListbox->currentRow();
    QStringList rows;
    for (const auto& check : TaskChecks.items)
        rows << ruleRow(*check);
    TaskChecksListbox->SetIndent(QFontMetrics(TaskChecksListbox->font()).horizontalAdvance(getLNG(kTextCheck))
                                 + 6);
    TaskChecksListbox->SetRows(rows);
    // The rule a caller asks for is scrolled into view; otherwise the list stays where it was.
    const bool wantedRule = SelectCheckId != 0;
    if (wantedRule) {
        const TTaskCheck* wanted = TaskChecks.FindByID(SelectCheckId);
        const auto& items = TaskChecks.items;
        const auto it =
            std::find_if(items.begin(), items.end(), [&](const auto& c) { return c.get() == wanted; });
        selected = it == items.end() ? -1 : int(it - items.begin());
        SelectCheckId = 0;
    }
    TaskChecksListbox->setCurrentRow(std::min(selected, TaskChecksListbox->count() - 1));
    TaskChecksListbox->verticalScrollBar()->setValue(top);
    if (wantedRule && TaskChecksListbox->currentItem())
        TaskChecksListbox->scrollToItem(TaskChecksListbox->currentItem());
    DeleteTaskCheckButton->setEnabled(TaskChecksListbox->currentRow() >= 0);
    // The clicked link belongs to the old rows.
    TaskCheckHyperlink.clear();
    Setup = wasSetup;
}

void TSetupForm::TaskChecksChanged()
{
    TaskChecks.modified = true;
    RunTaskChecks = true;
    const int row = TaskCheckHyperLinkIndex;
    SetupTaskSheet();
    TaskCheckHyperLinkIndex = row;
}

void TSetupForm::TaskLinkClicked(int row, const QString& href, const QPoint& globalPos)
{
    DeleteTaskCheckButton->setEnabled(row >= 0);
    TaskCheckHyperlink = href;
    TaskCheckHyperLinkIndex = row;
    if (href == kLinkDate1 || href == kLinkDate2) {
        TaskPopupMenuDate->popup(globalPos);
    } else if (href == kLinkComparison) {
        TaskPopupMenuComparison->popup(globalPos);
    } else if (href == kLinkTimeUnits) {
        TaskPopupMenuTimespan->popup(globalPos);
    } else if (href == kLinkTimespan) {
        const TTaskCheck* check = TaskChecks.GetItem(row);
        const HTMLdisplay::TLinkList* links = TaskChecksListbox->DrawnLinks(row);
        if (!check || !links)
            return;
        const auto link = std::find_if(links->begin(), links->end(),
                                       [&](const auto& l) { return l->href == kLinkTimespan; });
        if (link == links->end())
            return;
        const QRect place = TaskChecksListbox->LinkRect(row, **link);
        const int width = QFontMetrics(EditTimespan->font()).horizontalAdvance(QStringLiteral("00000")) + 12;
        EditTimespan->setGeometry(place.left() - 4, place.top() - 3, width, place.height() + 6);
        EditTimespan->setText(QString::number(TimespanAmount(*check)));
        EditTimespan->selectAll();
        EditTimespan->show();
        EditTimespan->raise();
        EditTimespan->setFocus();
    }
}

void TSetupForm::ChooseComparison(int textId)
{
    if (TTaskCheck* check = TaskChecks.GetItem(TaskCheckHyperLinkIndex);
        check && ApplyComparison(*check, textId))
        TaskChecksChanged();
}

void TSetupForm::ChooseTimeUnit(int textId)
{
    if (TTaskCheck* check = TaskChecks.GetItem(TaskCheckHyperLinkIndex);
        check && ApplyTimeUnit(*check, textId))
        TaskChecksChanged();
}

void TSetupForm::ChooseDate(int kind, int eventcode)
{
    TTaskCheck* check = TaskChecks.GetItem(TaskCheckHyperLinkIndex);
    const int which = TaskCheckHyperlink == kLinkDate1 ? 1 : TaskCheckHyperlink == kLinkDate2 ? 2 : 0;
    if (check && ApplyDateChoice(*check, which, TTaskCheckdate(kind), std::uint8_t(eventcode)))
        TaskChecksChanged();
}

void TSetupForm::TimespanEdited()
{
    if (!EditTimespan->isVisible())
        return;
    EditTimespan->hide();
    TTaskCheck* check = TaskChecks.GetItem(TaskChecksListbox->currentRow());
    if (!check)
        return;
    if (ApplyTimespanText(*check, EditTimespan->text()))
        TaskChecksChanged();
    else
        QApplication::beep();
}

void TSetupForm::AddTaskCheckClicked()
{
    const int row = AddTaskCheck(TaskChecks);
    TaskChecksListbox->setCurrentRow(-1);
    TaskChecksChanged();
    TaskChecksListbox->setCurrentRow(row);
    TaskChecksListbox->scrollToItem(TaskChecksListbox->item(row));
    DeleteTaskCheckButton->setEnabled(true);
}

void TSetupForm::DeleteTaskCheckClicked()
{
    const int row = TaskChecksListbox->currentRow();
    if (row < 0 || row >= TaskChecks.Count())
        return;
    TaskChecks.Delete(row);
    TaskChecksChanged();
}

void TSetupForm::ResetTaskChecksClicked()
{
    ResetTaskChecks(TaskChecks);
    TaskChecksChanged();
}

} // namespace tuvo
