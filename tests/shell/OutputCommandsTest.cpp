/*
 * Drives the commands that create charts, lists and books, from the questions they ask to the
 * window that ends up in the main form. The person picker answers from queues, and a window
 * factory puts test chart windows in place of real ones, so each test can read which questions
 * came, which calls the window received and what its output holds. SelectOutputParameters is
 * tested alone for the choice of persons and events, AddGraph and BookmarkExecute for the whole
 * way to an open window. The default layouts are program settings, which the tests set just before
 * the output is made.
 */
#include "shell/OutputCommands.h"
#include "charts/output/Bookmarks.h"
#include "charts/output/OutputFactory.h"
#include "model/Individual.h"
#include "settings/ProgramSettings.h"
#include "shell/MainRibbon.h"
#include "tests/shell/CommandFakes.h"
#include "tests/shell/MainFormFixture.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>

namespace tuvo::test {
namespace {

// The main window on the sample family, its person picker and its chart windows replaced
// by the test's.
class ChartCommandsTest : public PickingMainFormTest {
protected:
    // Loads the sample family and routes new chart windows into made. Tests call it first, because
    // the form's windows, bookmarks and ribbon are used straight after it.
    void startOnFamily()
    {
        start(withFile(family));
        ASSERT_TRUE(FAMtree);
        form->windows().setGraphFactory([this](std::unique_ptr<TGraphOutput> output) -> ChartWindowPort* {
            auto* window = new TestChartWindow(std::move(output));
            made.append(window);
            return window;
        });
    }
    // "Mine", a report layout of the user's own in the layout folder.
    void addOwnReportLayout()
    {
        // The folder lies inside the test's own, so the copy of the Color layout is found under
        // the name Mine without touching the user's layouts. It exists as a report layout only;
        // the tests name it as the report default, not the chart default.
        LayoutDir = folder + QStringLiteral("/layouts");
        QDir().mkpath(LayoutDir);
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/layouts/Color_TuvoReportLayout"),
                                LayoutDir + QStringLiteral("/Mine.TuvoReportLayout")));
    }
    // Null before the first window is made, and also once the latest one has been deleted, since
    // the list holds guarded pointers.
    TestChartWindow* lastMade() const { return made.isEmpty() ? nullptr : made.back().data(); }
    // Closes a chart window as the user does: its tab goes.
    static void closeChartWindow(TestChartWindow* window)
    {
        // The window's parent is the frame that holds it, so that is what gets closed. Closing
        // only schedules a deletion; delivering the deferred deletes here makes it happen before
        // the test looks at the open windows again.
        window->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An entry turns null when its window is deleted but stays in the list, so the size counts the
    // windows made, not those still open.
    QList<QPointer<TestChartWindow>> made;
    QStringList log;
};

// What the picker was asked, one entry per call: "one" or "list", its title, and the
// preselected persons as indexes of the tree ("-" for none).
QString askedOf(const ScriptedPicker& picker)
{
    // Two calls for one person, the first with person 5 preselected and the second with person 1,
    // give "one Person [5]; one Person #2 [1]". Without any call the text is empty, which is how
    // the table below writes a kind that asks nothing.
    QStringList asked;
    for (const ScriptedPicker::Call& call : picker.calls) {
        QStringList preset;
        for (TIndividual* p : call.preset)
            preset << QString::number(FAMtree->INDIviduals->IndexOf(p));
        asked << QStringLiteral("%1 %2 [%3]")
                     .arg(call.multiple ? QStringLiteral("list") : QStringLiteral("one"), call.title,
                          preset.isEmpty() ? QStringLiteral("-") : preset.join(u','));
    }
    return asked.join(QStringLiteral("; "));
}

TEST_F(ChartCommandsTest, EachKindAsksForWhatItNeedsWithTheEditedPersonPreselected)
{
    startOnFamily();
    // The person editor shows person 5: every picker starts there.
    form->windows().setFactory(TWindowKind::IndiForm, [&] {
        auto* editor = new FakeRecordWindow(QStringLiteral("Indi"), log);
        editor->shown = person(5);
        return editor;
    });
    form->windows().open(TWindowKind::IndiForm);
    int limitsAsked = 0;
    TEventCodeSet limitsStart;
    // The fake dialog keeps the events it was handed before it overwrites them with birth and
    // death, so the test sees both the starting choice and whether the answer is passed back.
    form->windows().chartDialogs().newOutputLimits = [&](QWidget*, TGraphType, TEventCodeSet& events,
                                                         std::optional<std::vector<TIndividual*>>&,
                                                         TGraphOutput*) {
        ++limitsAsked;
        limitsStart = events;
        events = TEventCodeSet{evBIRT, evDEAT};
        return true;
    };

    // Each row holds the kind, the questions expected and the persons that must come out, as
    // indexes in the tree. Persons 1 and 2 come from the queue of single answers, 3 and 4 from the
    // list answer. For the cousins the second question is preselected with the first answer,
    // person 1, not with the edited person.
    const struct {
        TGraphType kind;
        const char* asked;
        std::vector<int> persons;
    } cases[] = {
        {gtAncestors, "one Person [5]", {1}},
        {gtAncestorsPage, "one Person [5]", {1}},
        {gtCousins, "one Person [5]; one Person #2 [1]", {1, 2}},
        {gtRegister, "one Person [5]", {1}},
        {gtTopOfLineList, "one Person [5]", {1}},
        {gtBookOfDescendants, "one Person [5]", {1}},
        {gtIndiPages, "list Person [5]", {3, 4}},
        {gtFamilyGrouplist, "list Person [5]", {3, 4}},
        {gtAddressList, "list Person [5]", {3, 4}},
        {gtBookOfPersons, "list Person [5]", {3, 4}},
        {gtIndiList, "", {}},
        {gtBirthdaylist, "", {}},
        {gtTasks, "", {}},
        {gtEvents, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        picker.calls.clear();
        picker.singles = {person(1), person(2)};
        picker.multiples = {{person(3), person(4)}};
        limitsAsked = 0;
        // Person 9 and the burial event are leftovers put in on purpose: the call has to replace
        // or clear them. For a birthday list, which asks nothing, both come back empty.
        TPersonList persons{person(9)};
        TEventCodeSet events{evBURI};
        EXPECT_TRUE(form->SelectOutputParameters(c.kind, persons, events, nullptr));
        EXPECT_EQ(askedOf(picker), QLatin1String(c.asked));
        std::vector<int> chosen;
        for (TIndividual* p : persons)
            chosen.push_back(FAMtree->INDIviduals->IndexOf(p));
        EXPECT_EQ(chosen, c.persons);
        // Of these kinds the event list alone opens the limits dialog, and it alone returns
        // events.
        EXPECT_EQ(limitsAsked, c.kind == gtEvents ? 1 : 0);
        EXPECT_EQ(events, c.kind == gtEvents ? (TEventCodeSet{evBIRT, evDEAT}) : TEventCodeSet{});
    }
    // The event list's dialog starts on the occupations.
    EXPECT_EQ(limitsStart, TEventCodeSet{evOCCU});
}

TEST_F(ChartCommandsTest, CancellingAnyQuestionCreatesNothing)
{
    startOnFamily();
    // Stays false for the whole test, so the event list's dialog counts as cancelled each time.
    bool limitsAnswer = false;
    form->windows().chartDialogs().newOutputLimits = [&](QWidget*, TGraphType, TEventCodeSet&,
                                                         std::optional<std::vector<TIndividual*>>&,
                                                         TGraphOutput*) { return limitsAnswer; };
    // A cancelled question for one person answers null, a cancelled question for several answers
    // an empty list. The event list needs no picker answers, because its cancel comes from the
    // dialog above.
    const struct {
        TGraphType kind;
        std::deque<TIndividual*> singles;
        std::deque<TPickedPersons> multiples;
    } cases[] = {
        {gtAncestors, {nullptr}, {}},
        // The second person of the cousins cancelled: the first choice goes too.
        {gtCousins, {person(0), nullptr}, {}},
        {gtIndiPages, {}, {TPickedPersons{}}},
        {gtEvents, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        picker.singles = c.singles;
        picker.multiples = c.multiples;
        TPersonList persons;
        TEventCodeSet events;
        EXPECT_FALSE(form->SelectOutputParameters(c.kind, persons, events, nullptr));
        EXPECT_TRUE(persons.empty());
        // The direct call above has used up the answers, so the queues are filled again before the
        // same cancel is played through AddGraph.
        picker.singles = c.singles;
        picker.multiples = c.multiples;
        form->outputs().AddGraph(c.kind);
        EXPECT_TRUE(made.isEmpty());
        EXPECT_TRUE(form->windows().graphs().isEmpty());
    }
    // Cancelling is no error, so no message box may have appeared in any of the rounds.
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(ChartCommandsTest, EveryPersonChosenMeansAllExceptForTheAddressList)
{
    startOnFamily();
    const TPickedPersons everybody(FAMtree->INDIviduals->begin(), FAMtree->INDIviduals->end());
    // Picking everyone is stored as an empty list, which stands for all persons. The address list
    // keeps the explicit choice, so its size must equal that of the whole tree.
    for (TGraphType kind : {gtIndiPages, gtFamilyGroupSheets, gtBookOfPersons, gtAddressList}) {
        SCOPED_TRACE(int(kind));
        picker.multiples = {everybody};
        TPersonList persons;
        TEventCodeSet events;
        EXPECT_TRUE(form->SelectOutputParameters(kind, persons, events, nullptr));
        EXPECT_EQ(persons.size(), kind == gtAddressList ? everybody.size() : 0u);
    }
}

TEST_F(ChartCommandsTest, NewOutputsStartWithTheDefaultLayouts)
{
    startOnFamily();
    addOwnReportLayout();

    // The chart default goes to charts and the report default to lists and books: with Tahiti and
    // Mine set, the ancestors chart gets Tahiti and the ancestors list gets Mine. A default that
    // names no layout, such as Missing, falls back to Standard. The book of ancestors has four
    // sections, so Mine is expected four times.
    const struct {
        const char* chartDefault;
        const char* reportDefault;
        TGraphType kind;
        QStringList layouts; // the output's, or each section's
    } cases[] = {
        {"Standard", "Standard", gtAncestors, {"Standard"}},
        {"Standard", "Standard", gtIndiList, {"Standard"}},
        {"Tahiti", "Mine", gtAncestors, {"Tahiti"}},
        {"Tahiti", "Mine", gtAncestorsList, {"Mine"}},
        {"Missing", "Missing", gtDescendants, {"Standard"}},
        {"Missing", "Missing", gtIndiList, {"Standard"}},
        // Tahiti has no report form: the report keeps the standard layout.
        {"Standard", "Tahiti", gtIndiList, {"Standard"}},
        {"Tahiti", "Mine", gtBookOfAncestors, {"Mine", "Mine", "Mine", "Mine"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 %3").arg(c.chartDefault, c.reportDefault).arg(int(c.kind)).toStdString());
        DefaultChartLayout = QLatin1String(c.chartDefault);
        DefaultReportLayout = QLatin1String(c.reportDefault);
        // Both queues are filled because the kinds differ in whether they ask for one person, for
        // several or for nobody.
        picker.singles = {person(0)};
        picker.multiples = {{person(0)}};
        // Windows of earlier rounds stay in the list, so the round checks that exactly one was
        // added.
        const qsizetype before = made.size();
        form->outputs().AddGraph(c.kind);
        ASSERT_EQ(made.size(), before + 1);
        TGraphOutput& output = lastMade()->output();
        EXPECT_EQ(output.graphtype, c.kind);
        QStringList layouts;
        // A book keeps its layouts in its sections; for any other output in the table BookSections
        // gives null and the output's own layout is read.
        if (TGraphOutputList* sections = output.BookSections())
            for (const auto& section : *sections)
                layouts << section->LayoutName;
        else
            layouts << output.LayoutName;
        EXPECT_EQ(layouts, c.layouts);
    }
}

TEST_F(ChartCommandsTest, ABookOfChartsAndReportsTakesEachFamilysDefault)
{
    startOnFamily();
    addOwnReportLayout();
    DefaultChartLayout = QStringLiteral("Tahiti");
    DefaultReportLayout = QStringLiteral("Mine");
    // The book is built from saved entries and never gets a window, so LoadDefaultLayouts is
    // tested by itself. One section is a chart and one a report, which shows that the default is
    // chosen for each section and not once for the book.
    TGraphBookBookmark saved;
    auto chart = std::make_unique<TGraphOutputBookmark>(gtAncestors);
    chart->graphindis = {person(0)};
    auto report = std::make_unique<TGraphOutputBookmark>(gtIndiList);
    saved.items.push_back(std::move(chart));
    saved.items.push_back(std::move(report));
    std::unique_ptr<TGraphOutput> book = CreateFromBookmark(saved);
    ASSERT_TRUE(book && book->BookSections() && book->BookSections()->size() == 2);

    LoadDefaultLayouts(*book);
    EXPECT_EQ((*book->BookSections())[0]->LayoutName, QStringLiteral("Tahiti"));
    EXPECT_EQ((*book->BookSections())[1]->LayoutName, QStringLiteral("Mine"));
}

TEST_F(ChartCommandsTest, AddGraphOpensTheWindowAndLogsEachStepWithItsTime)
{
    startOnFamily();
    picker.singles = {person(0)};
    form->outputs().AddGraph(gtDescendants);
    ASSERT_EQ(made.size(), 1);
    TestChartWindow* window = lastMade();
    EXPECT_EQ(form->windows().graphs(), QList<ChartWindowPort*>{window});
    EXPECT_EQ(form->CurrentGraph(), window);
    EXPECT_TRUE(window->isVisible());
    // The order matters: a new output gets its captions and setup before the page check, and the
    // builder runs last. A saved output and one from the wizard arrive by other calls, as the
    // tests below show.
    EXPECT_EQ(window->calls, (QStringList{"SetContentCaptions", "EndSetup", "PageCheck", "RunBuilder"}));
    // The window's own build clears its log; the lines written before are the road's.
    EXPECT_TRUE(window->Log.isEmpty());
    EXPECT_EQ(window->output().startindi, person(0));
}

TEST_F(ChartCommandsTest, TheTimingLinesNameEveryStepInOrder)
{
    startOnFamily();
    // Handing the window straight to AddGraphForm leaves out the build, which would clear the log,
    // so the timing lines can still be read afterwards.
    auto* window = new TestChartWindow(CreateGraphOutput(gtIndiList, {}, {}, nullptr));
    form->AddGraphForm(window);
    QStringList steps = window->Log;
    // Replaces the seconds at the end of a line, for example "0.012s", by "<t>". The match is
    // anchored to the end and leaves the text before it alone, so even the spacing in front of the
    // time is compared.
    steps.replaceInStrings(QRegularExpression(QStringLiteral("\\d+\\.\\d{3}s$")), QStringLiteral("<t>"));
    EXPECT_EQ(steps,
              (QStringList{"AddGraphForm", "AddGraphForm - Show done. <t>",
                           "AddGraphForm - BringToFront done.<t>", "AddGraphForm - EnableMenus done.<t>",
                           "AddGraphForm - SetFocus<t>", "AddGraphForm done. Total=<t>"}));
}

TEST_F(ChartCommandsTest, CurrentGraphIsNoneOnceTheLastActiveWindowClosed)
{
    startOnFamily();
    EXPECT_EQ(form->CurrentGraph(), nullptr);
    picker.singles = {person(0), person(1)};
    form->outputs().AddGraph(gtAncestors);
    form->outputs().AddGraph(gtDescendants);
    ASSERT_EQ(made.size(), 2);
    // The window added last is the current one. Closing it makes the remaining window current, and
    // closing that one too must leave null and not a pointer to a deleted window.
    EXPECT_EQ(form->CurrentGraph(), made[1]);
    closeChartWindow(made[1]);
    EXPECT_EQ(form->CurrentGraph(), made[0]);
    closeChartWindow(made[0]);
    EXPECT_EQ(form->CurrentGraph(), nullptr);
    EXPECT_TRUE(form->windows().graphs().isEmpty());
}

TEST_F(ChartCommandsTest, ASavedOutputOpensAsSavedOrSaysWhyItCannot)
{
    startOnFamily();
    DefaultReportLayout = QStringLiteral("Color");
    auto list = std::make_unique<TGraphOutputBookmark>(gtIndiList);
    list->caption = QStringLiteral("Everybody");
    auto broken = std::make_unique<TGraphOutputBookmark>(gtNone);
    broken->caption = QStringLiteral("Broken");
    form->bookmarks().items.push_back(std::move(list));
    form->bookmarks().items.push_back(std::move(broken));

    // The broken entry, of kind gtNone, goes first: while nothing has opened yet, an empty list
    // proves that the failure made no window. The message has to name the entry by its caption.
    form->outputs().BookmarkExecute(1);
    EXPECT_TRUE(made.isEmpty());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("\"Broken\""))) << ui->boxes[0].text.toStdString();
    EXPECT_EQ(ui->boxes[0].caption, kProgramCaption);

    form->outputs().BookmarkExecute(0);
    // Index 7 lies beyond the two entries and is passed over in silence: one window and one
    // message box remain the totals at the end.
    form->outputs().BookmarkExecute(7); // no such saved output
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(lastMade()->calls, (QStringList{"Build", "EndSetup"}));
    EXPECT_EQ(form->windows().graphs(), QList<ChartWindowPort*>{lastMade()});
    // The saved layout stands; the default report layout is not applied.
    const std::unique_ptr<TGraphOutput> asSaved = CreateFromBookmark(*form->bookmarks().items[0]);
    ASSERT_TRUE(asSaved);
    EXPECT_EQ(lastMade()->output().LayoutName, asSaved->LayoutName);
    EXPECT_EQ(ui->boxes.size(), 1u);
}

TEST_F(ChartCommandsTest, TheWizardsWindowIsTakenIn)
{
    startOnFamily();
    std::vector<int> categories;
    form->windows().chartDialogs().listWizard = [&](QWidget*, int category) -> ChartWindowPort* {
        categories.push_back(category);
        // Null stands for a wizard left without a result, and nothing may be added then. Only the
        // list wizard, category 1, returns a window, so three commands lead to a single one.
        if (category != 1)
            return nullptr;
        auto* window = new TestChartWindow(CreateGraphOutput(gtIndiList, {}, {}, nullptr));
        made.append(window);
        return window;
    };
    for (const char* command : {"OutputChart", "OutputList", "OutputBook"})
        form->ribbon()->action(QLatin1String(command))->trigger();
    EXPECT_EQ(categories, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(form->windows().graphs(), QList<ChartWindowPort*>{lastMade()});
    EXPECT_EQ(lastMade()->calls, (QStringList{"EndSetup", "PageCheck"}));
}

} // namespace
} // namespace tuvo::test
