#include "model/EventScan.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::TreeTest;

// Person i carries i % 4 events (persons without events included), numbered in tree order;
// enough persons that the look-ahead runs past the end of the list.
int addNumberedEvents(int persons)
{
    int number = 0;
    for (int i = 0; i < persons; ++i) {
        TIndividual* person = test::addPerson("Ann", "Smith", female);
        for (int e = 0; e < i % 4; ++e)
            test::addEvent(person, evOCCU)->eventtype = QString::number(number++);
    }
    return number;
}

TEST_F(TreeTest, EventScanVisitsEveryEventInTreeOrder)
{
    const int total = addNumberedEvents(101);
    QStringList seen;
    const bool reachedEnd = ForEachEventAhead(
        *FAMtree->INDIviduals, [&](const TEvent& event) { seen << event.eventtype; }, [] { return true; });
    EXPECT_TRUE(reachedEnd);
    ASSERT_EQ(seen.size(), total);
    for (int i = 0; i < total; ++i)
        EXPECT_EQ(seen[i], QString::number(i));
}

TEST_F(TreeTest, EventScanStopsAfterTheRecordThatEndedIt)
{
    addNumberedEvents(101);
    int visited = 0;
    // Persons 0 to 3 carry 0 + 1 + 2 + 3 events; the walk ends once six were seen.
    const bool reachedEnd = ForEachEventAhead(
        *FAMtree->INDIviduals, [&](const TEvent&) { ++visited; }, [&] { return visited < 6; });
    EXPECT_FALSE(reachedEnd);
    EXPECT_EQ(visited, 6);
}

} // namespace
} // namespace tuvo
