/*
 * Works out which tasks the list shows, in which order, and with what text and picture. ListTasks
 * gathers a SortEntry for each task that passes the filters, so that the checks run and the sort
 * texts are built before sorting starts; then it sorts by a chain of comparisons chosen by the
 * order. The search expects a pattern made by TaskSearchPattern. The line and picture functions
 * work from a single task, and the due date they write follows the global DateFormat at the moment
 * of the call.
 */
#include "records/tasks/TaskList.h"

#include "model/NameTexts.h"
#include "model/RecordList.h"
#include "model/Repository.h"
#include "model/StringTools.h"
#include "model/Task.h"
#include "model/TaskCheck.h"
#include "settings/DateFormat.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace tuvo {

namespace {

// The description as one text, each line followed by a line break, as the search sees it.
QString descriptionText(const TTask& task)
{
    QString text;
    for (const QString& line : task.Description)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The letters a to z made capitals, so that comparing by code ignores their case only.
QString foldAsciiCase(QString text)
{
    // Capitals lie 32 below their small letters, so "a" (97) becomes "A" (65). Letters outside a
    // to z, such as "ä", keep their code and sort by it.
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return text;
}

bool hasDate(const TTask& task)
{
    // Zero and negative values both count as no date.
    return task.date > 0;
}

// What the comparisons read, gathered once per listing.
struct SortEntry {
    TListedTask listed;
    bool done = false;
    QString alphabet; // only for the alphabetical order
};

template <class T> int threeWay(const T& a, const T& b)
{
    // Needs only operator<. Callers swap the arguments to get the larger value first.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Negative means a comes first. Open tasks stand before done ones, and priority counts only
// between two open tasks.
int comparePriority(const SortEntry& a, const SortEntry& b)
{
    if (a.done != b.done)
        return a.done ? 1 : -1;
    // With priorities 2 for a and 0 for b this is threeWay(0, 2) = -1, so a comes first.
    if (!a.done)
        return threeWay(b.listed.task->priority, a.listed.task->priority); // 2 first
    // Two done tasks: one whose problem is still there (ignored) comes first.
    return threeWay(int(b.listed.ignored), int(a.listed.ignored));
}

int compareDate(const SortEntry& a, const SortEntry& b)
{
    const TTask& x = *a.listed.task;
    const TTask& y = *b.listed.task;
    // Tasks with a date go before those without. Two without one tie, which leaves the decision to
    // the next key.
    if (hasDate(x) != hasDate(y))
        return hasDate(x) ? -1 : 1;
    return hasDate(x) ? threeWay(x.date, y.date) : 0;
}

int compareRepository(const SortEntry& a, const SortEntry& b)
{
    const TRepository* x = a.listed.task->Repository;
    const TRepository* y = b.listed.task->Repository;
    // The same repository, or none on both sides, is a tie. After this at most one pointer is
    // null, and the next test handles that before the names are read.
    if (x == y)
        return 0;
    if (!x || !y)
        return x ? -1 : 1;
    return threeWay(QStringView(x->name).compare(QStringView(y->name), Qt::CaseSensitive), 0);
}

int compareAlphabet(const SortEntry& a, const SortEntry& b)
{
    // Both texts are filled only when ListTasks is asked for the alphabetical order, the one order
    // whose keys include this comparison. It goes by character code, not by the rules of a
    // language.
    return threeWay(QStringView(a.alphabet).compare(QStringView(b.alphabet), Qt::CaseSensitive), 0);
}

using Comparison = int (*)(const SortEntry&, const SortEntry&);

// The first comparison is the order the user chose; the later ones settle its ties in turn. A
// number that is not a known order sorts by priority.
std::vector<Comparison> keysOf(int order)
{
    switch (order) {
    case toDueDate:
        return {compareDate, comparePriority, compareRepository};
    case toRepository:
        return {compareRepository, comparePriority, compareDate};
    case toAlphabetical:
        return {compareAlphabet, comparePriority, compareDate, compareRepository};
    default:
        return {comparePriority, compareDate, compareRepository};
    }
}

bool matches(const TTask& task, const QString& pattern)
{
    if (pattern.isEmpty() || pattern == QLatin1String("*"))
        return true;
    // Description and title are tried separately, so a pattern cannot match partly in one and
    // partly in the other.
    return WildCardMatch(descriptionText(task), pattern) || WildCardMatch(task.title, pattern);
}

// A separator of the date setting inside a Qt date format: quoted, so that letters in it
// are not read as parts of the date.
QString literal(const QString& text)
{
    // An empty separator must give nothing at all: a bare pair of quotes would be read by Qt as a
    // quote character.
    if (text.isEmpty())
        return {};
    QString quoted = text;
    // Inside quoted text Qt reads two quotes as one, so a quote in the separator is doubled before
    // the whole is wrapped.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString TaskSearchPattern(const QString& text, bool searchVisible)
{
    if (!searchVisible)
        return QStringLiteral("*");
    QString pattern = UpperCaseEx(text.trimmed());
    // Blank input stays empty instead of becoming "**"; matches() lets every task through for it.
    if (pattern.isEmpty())
        return pattern;
    // Stars the user typed at either end are kept and not doubled: " smith*" becomes "*SMITH*",
    // and a lone "*" stays as it is.
    if (!pattern.startsWith(QLatin1Char('*')))
        pattern.prepend(QLatin1Char('*'));
    if (!pattern.endsWith(QLatin1Char('*')))
        pattern.append(QLatin1Char('*'));
    return pattern;
}

bool TaskIgnored(const TTask& task)
{
    // The order of the conditions matters: the check runs only for an automatic task whose
    // progress is above 99.
    return task.automatic && task.progress > 99
           && !TaskChecks.RunById(int(task.autochecknum), task.autocheckrec);
}

std::vector<TListedTask> ListTasks(const TRecordList<TTask>& tasks, const QString& pattern, bool showDone,
                                   int order)
{
    std::vector<SortEntry> entries;
    entries.reserve(std::size_t(tasks.count()));
    for (TTask* task : tasks.list) {
        const bool done = task->Done();
        // Filtering comes first, so that no check is run and no sort text built for a task that
        // will not be listed.
        if ((done && !showDone) || !matches(*task, pattern))
            continue;
        SortEntry entry;
        entry.listed.task = task;
        entry.done = done;
        entry.listed.ignored = done && TaskIgnored(*task);
        // The key is the title followed directly by the description without its markup, so tags do
        // not influence the order.
        if (order == toAlphabetical)
            entry.alphabet = foldAsciiCase(task->title + HTMLtoPlain(descriptionText(*task)));
        entries.push_back(std::move(entry));
    }
    const std::vector<Comparison> keys = keysOf(order);
    // The first key with a difference decides. When all keys tie, the answer is false both ways
    // round, as the sort requires, and the stable sort then keeps the tasks in the order of the
    // tree's list.
    std::stable_sort(entries.begin(), entries.end(), [&keys](const SortEntry& a, const SortEntry& b) {
        for (Comparison compare : keys)
            if (const int result = compare(a, b))
                return result < 0;
        return false;
    });
    std::vector<TListedTask> listed;
    listed.reserve(entries.size());
    for (const SortEntry& entry : entries)
        listed.push_back(entry.listed);
    return listed;
}

QString TaskDateFormat()
{
    const QString day = DateFormat.Day2digits ? QStringLiteral("dd") : QStringLiteral("d");
    // The number of M letters picks the month style, so it is held between 1 and 4.
    const QString month(std::clamp(DateFormat.MonthDigits, 1, 4), QLatin1Char('M'));
    const QString year = QStringLiteral("yyyy");
    const std::array<QString, 3> parts = DatePartsInOrder(DateFormat.order, day, month, year);
    // For day, month, year with two digits each and "." between them this gives "dd'.'MM'.'yyyy".
    // The Suffix of the date setting is not used.
    return parts[0] + literal(DateFormat.Seperator1) + parts[1] + literal(DateFormat.Seperator2) + parts[2];
}

QString TaskDueDateText(TDateTime date)
{
    return QLocale().toString(TDateTimeToDateTime(date).date(), TaskDateFormat());
}

QStringList TaskLines(const TTask& task)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    lines << (hasDate(task) ? TaskDueDateText(task.date) + QStringLiteral(": ") + task.title : task.title);
    // An empty description line still yields one empty line, so blank lines are kept. "one<BR>two"
    // yields two lines.
    for (const QString& line : task.Description)
        lines << line.split(lineBreak);
    return lines;
}

int TaskStateImage(const TTask& task, bool ignored)
{
    // The clamp keeps an out-of-range priority inside its own group of three pictures: an open
    // task with priority 5 gets 128, not 131. The ignored flag has no effect on an open task.
    if (!task.Done())
        return 126 + std::clamp(task.priority, 0, 2);
    return ignored ? 122 + std::clamp(task.priority, 0, 2) : 125;
}

} // namespace tuvo
