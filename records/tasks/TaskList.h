#pragma once

#include "model/Record.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the task list shows: which tasks match the search and the "done" filter, the four
// orders, and the lines and state picture drawn for a task. Plain code, so the list window
// and the benchmarks share it.
namespace tuvo {

class TTask;
class TRepository;
template <class T> class TRecordList;

enum TTaskOrder { toPriority = 0, toDueDate = 1, toRepository = 2, toAlphabetical = 3 };
inline constexpr int kTaskOrderCount = 4;

// The search text as a wildcard pattern: trimmed, upper-cased and wrapped in "*"; "*" while
// the search box is hidden, empty for an empty text.
QString TaskSearchPattern(const QString& text, bool searchVisible = true);

// An automatic task that is done while its check still fails: the user chose to ignore it.
// Runs the task's check.
bool TaskIgnored(const TTask& task);

// One listed task with what the orders compare, worked out once per listing (the checks a
// done task needs are run here, not while sorting).
struct TListedTask {
    TTask* task = nullptr;
    bool ignored = false; // see TaskIgnored; false for every open task
};

// The tasks that match the pattern (all for an empty pattern or "*"; otherwise title or
// description text), done ones only with showDone, in the order asked. Ties keep the order
// of the tree's list.
std::vector<TListedTask> ListTasks(const TRecordList<TTask>& tasks, const QString& pattern, bool showDone,
                                   int order);

// The Qt date format of the date setting (day, month as often as its style says, four-digit
// year, in its order with its separators taken literally); the task list writes due dates
// with it and the task editor's date field uses it.
QString TaskDateFormat();
// A due date (above 0) in that format.
QString TaskDueDateText(TDateTime date);

// The lines drawn for a task: the title (after the due date and ": " when it has one), then
// the description's lines, each split at "<br>".
QStringList TaskLines(const TTask& task);

// The task's state picture (32-pixel list): open 126 + priority, ignored 122 + priority,
// any other done task 125.
int TaskStateImage(const TTask& task, bool ignored);

} // namespace tuvo
