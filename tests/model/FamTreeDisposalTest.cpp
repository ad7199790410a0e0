#include "model/FamTreeDisposal.h"
#include "model/FamilyDocument.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace tuvo {
namespace {

using test::TreeTest;

// The instance counters that records move, and whether any event names a family.
struct LiveRecordCounts {
    std::array<long, 11> counters;
    bool eventFamilyLinks;
    bool operator==(const LiveRecordCounts&) const = default;
};

LiveRecordCounts liveRecordCounts()
{
    return {{debugRECORDcounter, debugRECORDWITHNOTEScounter, debugRECORDWITHMMANDNOTESANDSOURCEScounter,
             debugRecordWithEventscounter, debugADDRESScounter, debugCHILDRENcounter, debugEVENTcounter,
             debugLOCATIONcounter, debugNOTEcounter, debugSOURCECITcounter, debugTASKcounter},
            EventFamilyLinksExist()};
}

void PrintTo(const LiveRecordCounts& counts, std::ostream* out)
{
    for (long value : counts.counters)
        *out << value << ' ';
    *out << (counts.eventFamilyLinks ? "with" : "without") << " event family links";
}

TEST_F(TreeTest, AReplacedTreeFreedOnTheWorkerLeavesTheOpenTreeAsItWas)
{
    TFamTree* open = FAMtree;
    test::buildSmithFamily();
    TreeUntouch();
    const LiveRecordCounts openOnly = liveRecordCounts();
    const int calls = observer.calls;

    FAMtree = new TFamTree();
    FAMtree->FormNotification = &observer;
    test::buildEveryKindOfRecord();
    TreeUntouch();
    TFamTree* replaced = FAMtree;
    FAMtree = open;
    const int replacedCalls = observer.calls;

    replaced->FreeTasksOfReplacedTree();
    DisposeFamTree(replaced);
    FinishFamTreeDisposal();
    EXPECT_EQ(liveRecordCounts(), openOnly);
    // No record of the replaced tree looked at the open one: it is neither marked modified
    // nor short of a record.
    EXPECT_EQ(observer.calls, replacedCalls);
    EXPECT_GT(replacedCalls, calls);
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(FAMtree->INDIviduals->count(), 6);
    EXPECT_EQ(FAMtree->FAMilies->count(), 2);
}

TEST_F(TreeTest, TreesReplacedInQuickSuccessionAreAllFreedBeforeTheLastGoes)
{
    const LiveRecordCounts empty = liveRecordCounts();
    // Each tree replaces the last at once, while the one before may still be freed.
    for (int i = 0; i < 3; ++i) {
        TFamTree* replaced = OpenDocument().exchangeTree(std::make_unique<TFamTree>()).release();
        test::buildEveryKindOfRecord();
        replaced->FreeTasksOfReplacedTree();
        DisposeFamTree(replaced);
    }
    // The program ends while the last one may still be freed.
    FreeFamTree();
    EXPECT_EQ(liveRecordCounts(), empty);
    NewFamTree();
    FAMtree->FormNotification = &observer;
}

} // namespace
} // namespace tuvo
