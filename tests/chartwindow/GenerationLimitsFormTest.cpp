#include "chartwindow/GraphForm.h"
#include "chartwindow/options/GraphGenerationLimitsForm.h"
#include "chartwindow/options/OptionDialogs.h"
#include "controls/HtmlRows.h"
#include "model/FamTree.h"
#include "settings/Language.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/uicore/UiFakes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/ScriptedPicker.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/ChartDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::FakeOutput;

class GenerationLimitsFormTest : public test::TuvoTest {
protected:
    // Initialised when the fixture is constructed, thus before a test can replace the static hook.
    // TearDown puts it back, so a replacement doesn't leak into later tests.
    const TGraphGenerationLimitsForm::TSelectIndexToBookSection savedIndexChoice =
        TGraphGenerationLimitsForm::SelectIndexToBookSection;
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        installPrinterBackend(std::make_unique<test::FakePrinter>());
        auto services = std::make_unique<test::ScriptedUiServices>();
        ui = services.get();
        installUiServices(std::move(services));
        installMainWindowPort(&main);
        installPersonPicker(&picker);
        NewFamTree();
    }
    void TearDown() override
    {
        // The window is destroyed while the tree and the installed services still exist. The
        // picker and the main window port are members of this fixture, so their installed pointers
        // must be withdrawn before the fixture itself is destroyed.
        window.reset();
        FreeFamTree();
        installPersonPicker(nullptr);
        installMainWindowPort(nullptr);
        installUiServices(nullptr);
        installPrinterBackend(nullptr);
        TGraphGenerationLimitsForm::SelectIndexToBookSection = savedIndexChoice;
        TuvoTest::TearDown();
    }
    // A built window on an output of the kind.
    FakeOutput& open(TGraphType kind, TGraphOutput* book = nullptr)
    {
        auto made = std::make_unique<FakeOutput>();
        made->graphtype = kind;
        made->book = book;
        FakeOutput& output = *made;
        window = std::make_unique<TGraphForm>(std::move(made));
        window->resize(800, 600);
        window->show();
        window->RunBuilder();
        window->EndSetup();
        QCoreApplication::processEvents();
        return output;
    }
    // The rows the dialog shows, by their settings' names.
    static QStringList visibleRows(const TGraphGenerationLimitsForm& form)
    {
        // The order here is the order of the names in the result, so expected lists must follow
        // it.
        const std::pair<const char*, QWidget*> rows[] = {
            {"start", form.StartIndividual},
            {"siblings", form.Generation0Siblings},
            {"kekule", form.Generation0Kekule},
            {"event", form.SelectEvent},
            {"associated", form.CreateAssociatedElementsSelect},
            {"ancestors", form.GenerationLimitAnc},
            {"descendants", form.GenerationLimitDesc},
            {"perpage", form.GenerationLimit},
            {"indent", form.GenerationIndent},
            {"frames", form.CreateFamilyFrames},
            {"implex", form.Implexhandling},
            {"headers", form.GenerationHeaders},
            {"sections", form.TOCsections},
            {"condition", form.EditCondition},
        };
        QStringList shown;
        for (const auto& [name, control] : rows)
            if (control->isVisibleTo(&form))
                shown << QLatin1String(name);
        return shown;
    }
    // Replaces the whole text by real key events, so the control's own checks and signals run as
    // for a user. An empty text only clears the field.
    static void typeInto(QWidget* edit, const QString& text)
    {
        // A spin box is not a line edit itself but holds one as a child, so that child gets the
        // keys.
        auto* line = qobject_cast<QLineEdit*>(edit);
        if (!line)
            line = edit->findChild<QLineEdit*>();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(line, text);
    }
    // Runs `work` on the modal dialog once it shows.
    static void whenModal(std::function<void(QWidget*)> work)
    {
        QTimer::singleShot(0, [work] { work(QApplication::activeModalWidget()); });
    }

    test::RecordingMainWindow main;
    test::ScriptedPicker picker;
    test::ScriptedUiServices* ui = nullptr;
    std::unique_ptr<TGraphForm> window;
};

// Checks the exact rows of six kinds, down to a table of contents that shows none. Ancestors have
// six rows and the descendants outline four, so the first dialog must come out taller.
TEST_F(GenerationLimitsFormTest, TheKindDecidesTheRowsAndTheHeightFollows)
{
    const struct {
        TGraphType kind;
        QStringList rows;
    } cases[] = {
        {gtDescendantsOutline, {"start", "descendants", "indent", "condition"}},
        {gtAncestors, {"start", "siblings", "kekule", "ancestors", "implex", "condition"}},
        {gtAncestorsPage, {"start", "kekule", "ancestors", "perpage", "condition"}},
        {gtEvents, {"start", "event", "condition"}},
        {gtLocations, {"associated", "condition"}},
        {gtTableOfContents, {}},
    };
    int heightOfTwo = 0, heightOfOutline = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Replaces the window of the round before. The form of that round is already gone, as it
        // lives only inside the loop body.
        open(c.kind);
        TGraphGenerationLimitsForm form(window.get());
        form.show();
        EXPECT_EQ(visibleRows(form), c.rows);
        if (c.kind == gtAncestors)
            heightOfTwo = form.height();
        if (c.kind == gtDescendantsOutline)
            heightOfOutline = form.height();
    }
    EXPECT_GT(heightOfTwo, heightOfOutline);
}

// A kind with few rows (a list: the start and the condition) keeps the dialog wide enough
// for its caption and the condition, in both languages.
TEST_F(GenerationLimitsFormTest, FewRowsKeepTheDialogWide)
{
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        for (const TGraphType kind : {gtIndiList, gtLocations, gtAncestors}) {
            SCOPED_TRACE(int(kind));
            open(kind);
            TGraphGenerationLimitsForm form(window.get());
            form.show();
            QCoreApplication::processEvents();
            EXPECT_GE(form.width(), 380);
            EXPECT_GE(form.EditCondition->width(), 250);
            const QFontMetrics metrics(form.font());
            // The caption's text width, plus 120 pixels for what else the title bar holds, must
            // stay below the dialog's width.
            EXPECT_LT(metrics.horizontalAdvance(form.windowTitle() + QStringLiteral(" — Tuvo!")) + 120,
                      form.width())
                << form.windowTitle().toStdString();
        }
        // The question before a list of events has two rows only.
        TGraphGenerationLimitsForm events(gtEvents, TEventCodeSet{evOCCU}, nullptr);
        events.show();
        QCoreApplication::processEvents();
        EXPECT_GE(events.width(), 380);
    }
}

TEST_F(GenerationLimitsFormTest, SpinBoxesKeepTheirRangeAndAnEmptyTextChangesNothing)
{
    FakeOutput& output = open(gtAncestorsPage);
    // Set before the dialog is constructed, so that it starts from 4 and 12.
    output.rendersettings->GenerationLimitPerPage = 4;
    output.rendersettings->GenerationLimitAncestors = 12;
    TGraphGenerationLimitsForm form(window.get());
    form.show();
    // Clearing the box must not store a zero or a minimum: the 12 stays.
    typeInto(form.GenerationLimitAnc, QString());
    EXPECT_EQ(output.rendersettings->GenerationLimitAncestors, 12);
    // The 9 is above the range, and the setting ends at 7, neither at 9 nor at the former 4.
    typeInto(form.GenerationLimit, QStringLiteral("9"));
    EXPECT_EQ(output.rendersettings->GenerationLimitPerPage, 7);
    EXPECT_TRUE(output.LayoutModified);
    typeInto(form.Generation0Kekule, QStringLiteral("12"));
    EXPECT_EQ(output.startkekule, 12);
    // Text that is no number sets the value back to 1; it neither keeps the 12 nor picks out the
    // 7.
    typeInto(form.Generation0Kekule, QStringLiteral("x7"));
    EXPECT_EQ(output.startkekule, 1);
}

// Counts builds to show that edits are gathered: three changes in a row cause one build, and only
// when the event loop runs. Closing the dialog early must not lose a pending one.
TEST_F(GenerationLimitsFormTest, ChangesRebuildOnceWhenIdleAndEscapeKeepsThem)
{
    FakeOutput& output = open(gtAncestors);
    const int before = output.builds;
    {
        TGraphGenerationLimitsForm form(window.get());
        form.show();
        typeInto(form.GenerationLimitAnc, QStringLiteral("5"));
        // Clicks 8 pixels from the left edge, where the check mark stands. The default point is
        // the widget's centre, which can lie beside the label when the box is stretched.
        QTest::mouseClick(form.Generation0Siblings, Qt::LeftButton, {},
                          QPoint(8, form.Generation0Siblings->height() / 2));
        typeInto(form.Generation0Kekule, QStringLiteral("3"));
        EXPECT_EQ(output.builds, before);
        QCoreApplication::processEvents();
        EXPECT_EQ(output.builds, before + 1);
    }
    // Escape closes the dialog before the idle loop ran: what was typed is built all the same.
    whenModal([](QWidget* dialog) {
        auto* form = qobject_cast<TGraphGenerationLimitsForm*>(dialog);
        ASSERT_TRUE(form);
        typeInto(form->GenerationLimitAnc, QStringLiteral("8"));
        QTest::keyClick(form, Qt::Key_Escape);
    });
    // Returns once the queued work has pressed Escape. The siblings flag and the 3 come from the
    // first dialog and must survive the second, which adds exactly one build although the test
    // processes no events itself.
    window->action(QStringLiteral("EditGenerationLimits"))->trigger();
    EXPECT_EQ(output.rendersettings->GenerationLimitAncestors, 8);
    EXPECT_TRUE(output.rendersettings->IncludeGeneration0Siblings);
    EXPECT_EQ(output.startkekule, 3);
    EXPECT_EQ(output.builds, before + 2);
}

TEST_F(GenerationLimitsFormTest, ABrokenConditionIsMarkedAndTheLastGoodOneStays)
{
    FakeOutput& output = open(gtIndiList);
    TGraphGenerationLimitsForm form(window.get());
    form.show();
    typeInto(form.EditCondition, QStringLiteral("1=1"));
    EXPECT_EQ(output.rendersettings->Condition, QStringLiteral("1=1"));
    EXPECT_FALSE(form.conditionFaulty());
    // Typed on: the half-typed text is marked, the last text that parsed stays in force.
    QTest::keyClicks(form.EditCondition, QStringLiteral("+"));
    EXPECT_TRUE(form.conditionFaulty());
    EXPECT_FALSE(form.EditCondition->toolTip().isEmpty());
    EXPECT_EQ(output.rendersettings->Condition, QStringLiteral("1=1"));
    // Completes the text to "1=1+2". It is accepted although the two sides differ, because only
    // the parsing counts here, not the result.
    QTest::keyClicks(form.EditCondition, QStringLiteral("2"));
    EXPECT_FALSE(form.conditionFaulty());
    EXPECT_EQ(output.rendersettings->Condition, QStringLiteral("1=1+2"));
}

TEST_F(GenerationLimitsFormTest, AnIndexListAsksForTheSectionOnlyAfterAPersonSection)
{
    // The book's sections; the window's own output stands last or first among them.
    auto tree = std::make_unique<FakeOutput>();
    tree->graphtype = gtAncestors;
    int sectionsAsked = 0;
    // Answers in place of the real question: no single section, but all persons. Each call is
    // counted.
    TGraphGenerationLimitsForm::SelectIndexToBookSection = [&](TGraphOutput*, TGraphOutput*,
                                                               TGraphOutput*& indexto, bool& all) {
        ++sectionsAsked;
        indexto = nullptr;
        all = true;
    };
    // The list holds owning pointers, yet its entries belong to others: the index list to the
    // window, the ancestors output to the local tree. The destructor therefore releases them, or
    // they would be deleted twice.
    struct BookOf final : test::StubOutput {
        TGraphOutputList list;
        TGraphOutputList* BookSections() override { return &list; }
        ~BookOf() override
        {
            for (auto& section : list)
                (void)section.release();
        }
    };
    for (const bool listFirst : {false, true}) {
        SCOPED_TRACE(listFirst);
        BookOf sections;
        FakeOutput& list = open(gtIndiList, &sections);
        // Starts with an entry, so that an empty list further down can only come from the answer
        // "all".
        list.startlist = {nullptr};
        if (listFirst) {
            sections.list.emplace_back(&list);
            sections.list.emplace_back(tree.get());
        } else {
            sections.list.emplace_back(tree.get());
            sections.list.emplace_back(&list);
        }
        sectionsAsked = 0;
        picker.calls.clear();
        picker.multiples = {};
        TGraphGenerationLimitsForm form(window.get());
        form.show();
        form.StartIndividualClick();
        // With the list first, no person section precedes it and the person picker is called once.
        // With the ancestors output before it, the section question comes once and the picker not
        // at all.
        EXPECT_EQ(sectionsAsked, listFirst ? 0 : 1);
        EXPECT_EQ(picker.calls.size(), listFirst ? 1u : 0u);
        // "All persons" leaves an empty start list.
        if (!listFirst) {
            EXPECT_TRUE(list.startlist.empty());
            EXPECT_EQ(form.StartIndividual->html(), QStringLiteral("<a href=\"#\">all persons</a>"));
        }
        // The output still points to sections as its book, so it must go before sections leaves
        // scope.
        window.reset();
    }
}

// Runs the modal question three times: accepting the preset, accepting another event, and
// cancelling. The events set carries the preset in and the choice out.
TEST_F(GenerationLimitsFormTest, TheEventListQuestionOffersFortyEventsWithTheOccupationChosen)
{
    TChartDialogs dialogs;
    RegisterOptionDialogs(dialogs);
    const struct {
        bool accept;
        int pick; // -1: the preset
        bool answer;
    } cases[] = {{true, -1, true}, {true, evBIRT, true}, {false, -1, false}};
    for (const auto& c : cases) {
        int offered = 0;
        int preset = -1;
        // Both flags start opposite to what is expected, as do the counters above, so the checks
        // fail if the queued work never runs.
        bool startShown = false, conditionShown = true;
        whenModal([&](QWidget* dialog) {
            auto* form = qobject_cast<TGraphGenerationLimitsForm*>(dialog);
            ASSERT_TRUE(form);
            offered = form->SelectEvent->count();
            preset = form->SelectEvent->currentData().toInt();
            startShown = form->StartIndividual->isVisibleTo(form);
            conditionShown = form->EditCondition->isVisibleTo(form);
            if (c.pick >= 0) {
                form->SelectEvent->setCurrentIndex(form->SelectEvent->findData(c.pick));
                // setCurrentIndex doesn't emit activated, which Qt reserves for a choice by the
                // user, so the test emits it by hand.
                emit form->SelectEvent->activated(form->SelectEvent->currentIndex());
            }
            QTest::keyClick(form, c.accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        TEventCodeSet events{evOCCU};
        std::optional<std::vector<TIndividual*>> persons;
        EXPECT_EQ(dialogs.newOutputLimits(nullptr, gtEvents, events, persons, nullptr), c.answer);
        EXPECT_EQ(offered, 40);
        EXPECT_EQ(preset, int(evOCCU));
        EXPECT_TRUE(startShown);
        EXPECT_FALSE(conditionShown);
        // After Escape only the false answer is checked, not the content of the set.
        if (c.answer) {
            EXPECT_EQ(events, TEventCodeSet{c.pick >= 0 ? c.pick : int(evOCCU)});
        }
        EXPECT_FALSE(persons);
    }
}

TEST_F(GenerationLimitsFormTest, Screenshots)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        const QString suffix = language == lngENGLISH ? QStringLiteral("en") : QStringLiteral("de");
        for (const TGraphType kind : {gtAncestors, gtDescendantsOutline}) {
            open(kind);
            TGraphGenerationLimitsForm form(window.get());
            form.show();
            // Lets pending layout and paint events run before the dialog is grabbed.
            QCoreApplication::processEvents();
            test::saveScreenshot(form.grab().toImage(),
                                 QStringLiteral("options-%1-%2").arg(int(kind)).arg(suffix));
        }
        TGraphGenerationLimitsForm events(gtEvents, TEventCodeSet{evOCCU}, nullptr);
        events.show();
        QCoreApplication::processEvents();
        test::saveScreenshot(events.grab().toImage(), QStringLiteral("options-eventlist-") + suffix);
    }
}

} // namespace
} // namespace tuvo
