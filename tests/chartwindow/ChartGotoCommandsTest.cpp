/*
 * Checks which record a go-to command opens for the box under the popup menu. The host hands out
 * one box and collects the records it is told to show, so a command either adds exactly one record
 * or leaves the list empty. A table pairs commands with boxes of matching and other kinds, and a
 * second test covers a place box that knows only its place's name.
 */
#include "chartwindow/ChartGotoCommands.h"
#include "layout/contents/RecordReps.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Source.h"
#include "model/Task.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tuvo {
namespace {

// A window that records the records it was asked to show.
class RecordingGotoHost final : public ChartGotoHost {
public:
    TRep* popupRep() const override { return rep; }
    void showRecord(TRecord* record) override { shown.push_back(record); }

    TRep* rep = nullptr;
    std::vector<TRecord*> shown;
};

// Each go-to command opens the record of a box of its kind and nothing over any other box.
TEST(ChartGotoCommandsTest, EachCommandOpensTheRecordOfItsKindOfBox)
{
    // The records are declared before the boxes that point to them, so they are destroyed after
    // them.
    TIndividual person;
    TFamily family;
    TSource source;
    TTask task;
    TLocation place(QStringLiteral("Ulm"));
    TIndiRep personBox(&person, nullptr, nullptr, nullptr, nullptr);
    TFamRep familyBox(&family, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The event box is given the family as its owner, which is why the person command is expected
    // to open the family for it.
    TEventRep eventBox(&family, nullptr, nullptr, nullptr, nullptr, nullptr);
    TSourceRep sourceBox(&source, nullptr, nullptr, nullptr, nullptr);
    TTaskRep taskBox(&task, nullptr, nullptr, nullptr, nullptr);
    TLocationRep placeBox(QStringLiteral("Ulm"), nullptr, nullptr, nullptr, nullptr);
    // The constructor takes only the name, so the record is attached by hand. This test has no
    // tree in which the place could be looked up.
    placeBox.location = &place;

    using Run = std::function<void(TChartGotoCommands&)>;
    // The table keeps references to these functions, so they are named objects that live as long
    // as the table does.
    const Run person_ = [](TChartGotoCommands& c) { c.GotoPersonExecute(); };
    const Run place_ = [](TChartGotoCommands& c) { c.GotoLocationExecute(); };
    const Run source_ = [](TChartGotoCommands& c) { c.GotoSourceExecute(); };
    const Run task_ = [](TChartGotoCommands& c) { c.GotoTaskExecute(); };
    struct Case {
        const char* what;
        const Run& run;
        TRep* box;
        TRecord* shown; // nullptr: nothing opens
    } const cases[] = {
        {"person over a person", person_, &personBox, &person},
        {"person over a family", person_, &familyBox, &family},
        {"person over an event: whose event it is", person_, &eventBox, &family},
        {"person over a source", person_, &sourceBox, nullptr},
        {"person over nothing", person_, nullptr, nullptr},
        {"place over a place", place_, &placeBox, &place},
        {"place over a person", place_, &personBox, nullptr},
        {"source over a source", source_, &sourceBox, &source},
        {"source over a task", source_, &taskBox, nullptr},
        {"task over a task", task_, &taskBox, &task},
        {"task over a place", task_, &placeBox, nullptr},
    };
    for (const Case& c : cases) {
        RecordingGotoHost window;
        TChartGotoCommands commands(window);
        // The box is set after the commands were created, so they have to ask the host for it when
        // they run.
        window.rep = c.box;
        c.run(commands);
        if (c.shown)
            EXPECT_EQ(window.shown, std::vector<TRecord*>{c.shown}) << c.what;
        else
            EXPECT_TRUE(window.shown.empty()) << c.what;
    }
}

// A place box made before its place was in the tree finds it there by name.
class ChartGotoPlaceTest : public test::TreeTest {};

TEST_F(ChartGotoPlaceTest, APlaceBoxWithoutItsRecordFindsThePlaceByName)
{
    TLocationRep placeBox(QStringLiteral("Ulm"), nullptr, nullptr, nullptr, nullptr);
    // Makes sure that the lookup by name is what gets tested: with a record already attached,
    // PlaceOf would have no need to search.
    ASSERT_EQ(placeBox.location, nullptr);
    // The expected place is looked up in the tree by the same name. The comparison is by pointer,
    // so an equal place that is not the tree's own would fail.
    TLocation* ulm = FAMtree->Locations->GetItemByName(QStringLiteral("Ulm"));
    EXPECT_EQ(PlaceOf(placeBox), ulm);
}

} // namespace
} // namespace tuvo
