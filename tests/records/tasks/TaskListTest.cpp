/*
 * Checks, without a window, how the tree's tasks become the content of the list: their order, the
 * search, the lines of a row and the number of its state picture. Tests describe tasks as Spec
 * values, add() turns them into tasks of FAMtree, and listed() sends a search text through
 * TaskSearchPattern() and ListTasks() and returns the titles in order. The tree and the program's
 * date format are shared state, so a test that loops over cases empties the first and TearDown()
 * resets the second.
 */
#include "records/tasks/TaskList.h"

#include "model/FamTree.h"
#include "model/Repository.h"
#include "settings/DateFormat.h"
#include "tests/model/TaskFixtures.h"

#include <QDate>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class TaskListTest : public TaskTest {
protected:
    // Runs even when an assertion has ended the test early, so a date format set in a loop never
    // reaches the next test.
    void TearDown() override
    {
        resetDateFormat();
        TaskTest::TearDown();
    }
    // A task in the tree: "done" gives progress 100, "ignored" makes it an automatic task
    // whose check still fails.
    struct Spec {
        const char* title;
        // 0 is low, 1 normal and 2 high; the higher number is listed first.
        int priority = 1;
        // An invalid date, the default, means that the task gets no due date.
        QDate due = {};
        const char* repository = nullptr;
        bool done = false;
        bool ignored = false;
        const char* text = "";
    };
    // Fills the task completely before it goes into the tree, and returns it so that a test can
    // change or compare it later.
    TTask* add(const Spec& spec)
    {
        auto* task = new TTask();
        task->title = QString::fromUtf8(spec.title);
        task->priority = spec.priority;
        // Done and ignored tasks both have progress 100; what tells them apart is the automatic
        // check set further down.
        task->progress = spec.done || spec.ignored ? 100 : 0;
        if (spec.due.isValid())
            task->date = DateTimeToTDateTime(spec.due.startOfDay());
        if (spec.repository)
            task->Repository = repository(QString::fromUtf8(spec.repository));
        if (*spec.text)
            task->Description = QString::fromUtf8(spec.text).split(QLatin1Char('\n'));
        if (spec.ignored) {
            task->automatic = true;
            task->autochecknum = 1020; // a biological father must be male
            task->autocheckrec = failingPerson();
        }
        AddTreeTask(task);
        return task;
    }
    TRepository* repository(const QString& name)
    {
        // A repository the tree already knows under this name is used again and not made a second
        // time.
        if (TRepository* known = FAMtree->REPOsitories->Find(name))
            return known;
        auto* made = new TRepository();
        made->name = name;
        return made;
    }
    // Made at the first call and then shared by the ignored tasks of a test. The rule is broken by
    // a child born in 1900 whose father, born in 1870, is entered as female.
    TIndividual* failingPerson()
    {
        if (!failing) {
            TIndividual* child = personWith("Child", male, "1900");
            parentsOf(child, personWith("Father", female, "1870"), nullptr);
            failing = child;
        }
        return failing;
    }
    static QStringList titles(const std::vector<TListedTask>& listed)
    {
        QStringList result;
        for (const TListedTask& entry : listed)
            result << entry.task->title;
        return result;
    }
    // Takes the search as a user would type it, blanks and small letters included. Done tasks are
    // shown unless a test says otherwise.
    QStringList listed(int order, const QString& search = {}, bool showDone = true) const
    {
        return titles(ListTasks(*FAMtree->TASKs, TaskSearchPattern(search), showDone, order));
    }
    // Null until an ignored task is added. The fixture is new for each test, so the pointer never
    // refers to a person of an earlier tree.
    TIndividual* failing = nullptr;
};

const QDate jan1(2030, 1, 1);
const QDate feb1(2030, 2, 1);

struct OrderCase {
    const char* name;
    int order;
    std::vector<std::tuple<const char*, int, QDate, const char*, int>> tasks; // title, priority, due, repository, 0 open / 1 done / 2 ignored
    QStringList expected;
};

TEST_F(TaskListTest, TheFourOrders)
{
    // The cases add their tasks in an order that differs from the expected one, so an unsorted
    // list fails. In the third, the ignored task with priority 0 still precedes the done one with
    // priority 2. Repositories compare by character code: "Z" is 90 and "a" is 97, so "Zoo" comes
    // before "archive".
    const std::vector<OrderCase> cases = {
        {"high priority first whatever the dates",
         toPriority,
         {{"normal early", 1, jan1, nullptr, 0}, {"high late", 2, feb1, nullptr, 0}, {"low", 0, jan1, nullptr, 0}},
         {"high late", "normal early", "low"}},
        {"equal priorities: earlier date first, undated last",
         toPriority,
         {{"undated", 1, {}, nullptr, 0}, {"february", 1, feb1, nullptr, 0}, {"january", 1, jan1, nullptr, 0}},
         {"january", "february", "undated"}},
        {"done after open; an ignored one before a merely done one",
         toPriority,
         {{"done", 2, {}, nullptr, 1}, {"ignored", 0, {}, nullptr, 2}, {"open", 0, {}, nullptr, 0}},
         {"open", "ignored", "done"}},
        {"due dates mix open and done; on the same date open first",
         toDueDate,
         {{"done feb", 1, feb1, nullptr, 1},
          {"done jan", 1, jan1, nullptr, 1},
          {"open jan", 0, jan1, nullptr, 0},
          {"open undated", 2, {}, nullptr, 0}},
         {"open jan", "done jan", "done feb", "open undated"}},
        {"repositories by code, none last",
         toRepository,
         {{"none", 2, {}, nullptr, 0}, {"small a", 1, {}, "archive", 0}, {"capital Z", 1, {}, "Zoo", 0}},
         {"capital Z", "small a", "none"}},
        {"same repository: priority, then date",
         toRepository,
         {{"low", 0, jan1, "Zoo", 0}, {"late", 1, feb1, "Zoo", 0}, {"early", 1, jan1, "Zoo", 0}},
         {"early", "late", "low"}},
        {"alphabetical ignores the case of a to z",
         toAlphabetical,
         {{"beta", 1, {}, nullptr, 0}, {"Alpha", 1, {}, nullptr, 0}, {"ALPHA", 2, {}, nullptr, 0}},
         {"ALPHA", "Alpha", "beta"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list. Item 0 is deleted again and again because the
        // others move up after every deletion.
        while (FAMtree->TASKs->count() > 0)
            DeleteTreeTask(FAMtree->TASKs->Items(0));
        for (const auto& [title, priority, due, repo, state] : c.tasks)
            add({.title = title, .priority = priority, .due = due, .repository = repo, .done = state == 1,
                 .ignored = state == 2});
        EXPECT_EQ(listed(c.order), c.expected);
    }
}

TEST_F(TaskListTest, TasksEqualUnderEveryKeyKeepTheirOrderInTheTree)
{
    for (const char* title : {"c", "a", "d", "b"})
        add({.title = title});
    // The tasks share priority 1 and have neither date nor repository, so only a stable sort gives
    // c, a, d, b. The alphabetical order is left out, as the titles differ under it.
    for (int order : {toPriority, toDueDate, toRepository}) {
        EXPECT_EQ(listed(order), (QStringList{"c", "a", "d", "b"})) << order;
    }
}

TEST_F(TaskListTest, AlphabeticalReadsTheTextWithoutItsMarkup)
{
    // With its tags, "<A HREF" would sort before "Adam".
    add({.title = "Same", .text = "<A HREF=\"UID00\">Zoe</A> is missing"});
    add({.title = "Same", .text = "Adam <b>too</b>"});
    // The titles are equal, so listed() could not tell the two apart; the entries themselves are
    // compared by their text. Without markup the texts start with "Zoe" and "Adam", so the task
    // added second comes first.
    const std::vector<TListedTask> sorted = ListTasks(*FAMtree->TASKs, {}, true, toAlphabetical);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].task->Description.first(), "Adam <b>too</b>");
}

TEST_F(TaskListTest, SearchAndTheDoneFilter)
{
    add({.title = "Birth of Anna", .text = "look in the parish\nregister of Ulm"});
    add({.title = "Census", .done = true, .text = "Ulm 1900"});
    add({.title = "Ulm archive"});
    // The word is found in a title and in descriptions alike, and "Census" goes last because it is
    // done, although it was added second.
    EXPECT_EQ(listed(toPriority, "ulm", true), (QStringList{"Birth of Anna", "Ulm archive", "Census"}));
    EXPECT_EQ(listed(toPriority, "  ulm ", false), (QStringList{"Birth of Anna", "Ulm archive"}))
        << "a done task only while completed tasks are shown";
    EXPECT_EQ(listed(toPriority, "parish", false), QStringList{"Birth of Anna"}) << "found by its text alone";
    // A lone asterisk and an empty search both list whatever the done filter lets through, here
    // the two open tasks.
    EXPECT_EQ(listed(toPriority, "*", false).size(), 2);
    EXPECT_EQ(listed(toPriority, "", false).size(), 2);
    EXPECT_EQ(listed(toPriority, "nowhere", true), QStringList());
}

TEST_F(TaskListTest, SearchPatterns)
{
    // Blanks around the word go, letters become capitals and an asterisk is put on each side; one
    // that was typed is not doubled. Blanks alone give an empty pattern.
    EXPECT_EQ(TaskSearchPattern(QStringLiteral(" ulm ")), "*ULM*");
    EXPECT_EQ(TaskSearchPattern(QStringLiteral("*ulm")), "*ULM*");
    EXPECT_EQ(TaskSearchPattern(QStringLiteral("ulm*")), "*ULM*");
    EXPECT_EQ(TaskSearchPattern(QStringLiteral("   ")), "");
    // With false as the second argument the typed word has no effect and the pattern lets
    // everything match.
    EXPECT_EQ(TaskSearchPattern(QStringLiteral("ulm"), false), "*");
}

TEST_F(TaskListTest, LinesPutTheDueDateBeforeTheTitleAndSplitAtBreaks)
{
    // The text uses all three ways to end a line: "<br>", "<BR>" and the newline at which add()
    // splits it. Together with the title that makes five lines.
    TTask* task = add({.title = "Visit", .due = QDate(2030, 3, 7), .text = "first<br>second<BR>third\nlast"});
    struct DateCase {
        const char* pattern;
        const char* expected;
    };
    for (const DateCase& c : {DateCase{"d.M.yyyy", "7.3.2030"}, DateCase{"dd/MM/yyyy", "07/03/2030"},
                              DateCase{"yyyy-MM-dd", "2030-03-07"}, DateCase{"M/d/yyyy", "3/7/2030"},
                              DateCase{"d. MMMM yyyy", "7. March 2030"}, DateCase{"MM yyyy dd", "03 2030 07"}}) {
        // The same day is written under each pattern: "d.M.yyyy" gives 7.3.2030, while "dd" and
        // "MM" keep the leading zeros, as in 07/03/2030.
        SetDateFormat(QString::fromLatin1(c.pattern));
        EXPECT_EQ(TaskLines(*task),
                  (QStringList{QString::fromLatin1(c.expected) + ": Visit", "first", "second", "third", "last"}))
            << c.pattern;
    }
    // A date of 0 means no due date, so the title stands without a prefix.
    task->date = 0;
    EXPECT_EQ(TaskLines(*task).first(), "Visit");
}

TEST_F(TaskListTest, StatePictures)
{
    TTask* open = add({.title = "open", .priority = 2});
    TTask* done = add({.title = "done", .priority = 2, .done = true});
    TTask* ignored = add({.title = "ignored", .priority = 0, .ignored = true});
    EXPECT_FALSE(TaskIgnored(*open));
    EXPECT_FALSE(TaskIgnored(*done)) << "a manual task is never ignored";
    EXPECT_TRUE(TaskIgnored(*ignored));
    // The open and the done task both have priority 2 and still get different numbers, so the
    // picture depends on the state too.
    EXPECT_EQ(TaskStateImage(*open, false), 128);
    EXPECT_EQ(TaskStateImage(*done, false), 125);
    EXPECT_EQ(TaskStateImage(*ignored, true), 122);
}

} // namespace
} // namespace tuvo::test
