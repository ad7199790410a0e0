/*
 * Runs TCompactList beside a std::vector, applies the same scripted changes to both and compares
 * them after each step, then checks lookup, reordering in place, moving and clearing. A second
 * test counts destructor calls to show that TOwningCompactList deletes what it still holds and
 * spares an item removed before. The counter is global and also rises when the first test's vector
 * of items dies, so the second test resets it before counting.
 */
#include "model/CompactList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tuvo {
namespace {

int g_freed = 0;

struct Item {
    int id = 0;
    ~Item() { ++g_freed; }
};

std::vector<Item*> contents(const TCompactList<Item>& list)
{
    return {list.begin(), list.end()};
}

// Every change of the list against a vector doing the same, through the growth steps and
// back to empty.
TEST(CompactListTest, FollowsAVectorThroughEveryChange)
{
    // The vector owns the items and the list only points into it, so it must not be resized while
    // the list is in use.
    std::vector<Item> items(40);
    for (int i = 0; i < 40; ++i)
        items[size_t(i)].id = i;
    TCompactList<Item> list;
    std::vector<Item*> model;
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_EQ(list.back(), nullptr);
    EXPECT_EQ(list.TakeLast(), nullptr);

    enum Op { add, insert, remove, erase, exchange, takeLast };
    struct Step {
        Op op;
        int a;
        int b;
    };
    std::vector<Step> steps;
    for (int i = 0; i < 20; ++i)
        steps.push_back({add, i, 0});
    steps.push_back({insert, 20, 0});   // at the front
    steps.push_back({insert, 21, 7});   // in the middle
    steps.push_back({insert, 22, 99});  // past the end: appended
    steps.push_back({insert, 23, -5});  // before the start: at the front
    steps.push_back({remove, 5, 0});    // an item held
    steps.push_back({remove, 39, 0});   // an item not held
    steps.push_back({erase, 0, 0});     // the first
    steps.push_back({erase, 100, 0});   // out of range: nothing
    steps.push_back({exchange, 1, 4});
    steps.push_back({exchange, 2, 50}); // out of range: nothing
    steps.push_back({takeLast, 0, 0});
    for (int i = 24; i < 38; ++i)
        steps.push_back({add, i, 0});

    for (const Step& s : steps) {
        // The field a is an item number for some operations and a position for others. Clamping
        // keeps this lookup valid for positions such as 100, where the item is not used.
        Item* item = &items[size_t(std::clamp(s.a, 0, 39))];
        switch (s.op) {
        case add:
            list.Add(item);
            model.push_back(item);
            break;
        case insert:
            list.Insert(s.b, item);
            // The vector needs a valid position, so the clamp copies what the list is expected to
            // do: with 22 items held, 99 becomes 22 and -5 becomes 0.
            model.insert(model.begin() + std::clamp(s.b, 0, int(model.size())), item);
            break;
        case remove: {
            const auto at = std::find(model.begin(), model.end(), item);
            EXPECT_EQ(list.Remove(item), at != model.end());
            if (at != model.end())
                model.erase(at);
            break;
        }
        case erase:
            list.Delete(s.a);
            // The upper bound is enough here because the script has no negative position for erase
            // or exchange.
            if (s.a < int(model.size()))
                model.erase(model.begin() + s.a);
            break;
        case exchange:
            list.Exchange(s.a, s.b);
            if (s.b < int(model.size()))
                std::swap(model[size_t(s.a)], model[size_t(s.b)]);
            break;
        case takeLast:
            EXPECT_EQ(list.TakeLast(), model.back());
            model.pop_back();
            break;
        }
        ASSERT_EQ(contents(list), model);
        ASSERT_EQ(list.count(), int(model.size()));
        ASSERT_GE(list.capacity(), list.count());
        // Capacity 0 would fail this check, but the script starts with an add and never empties
        // the list again.
        ASSERT_EQ(list.capacity() % 2, 1) << "an odd room fills the allocator's size class";
    }
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.IndexOf(model[size_t(i)]), i);
    EXPECT_EQ(list.Items(-1), nullptr);
    EXPECT_EQ(list.Items(list.count()), nullptr);
    EXPECT_EQ(list.back(), model.back());

    // The span covers the list's own storage, so reversing it reorders the list itself.
    std::span<Item*> inPlace = list.items();
    std::reverse(inPlace.begin(), inPlace.end());
    std::reverse(model.begin(), model.end());
    EXPECT_EQ(contents(list), model);

    TCompactList<Item> moved = std::move(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(contents(moved), model);
    moved.clear();
    // Clearing also gives up the room, not just the items.
    EXPECT_EQ(moved.capacity(), 0);
}

TEST(CompactListTest, OwningListFreesWhatItHoldsButNotWhatWasTakenOut)
{
    g_freed = 0;
    Item* taken = new Item;
    {
        TOwningCompactList<Item> list;
        for (int i = 0; i < 4; ++i)
            list.Add(new Item);
        list.Add(taken);
        list.Remove(taken);
    }
    // Four items were still held at the end of the scope; the one taken out has not been freed.
    EXPECT_EQ(g_freed, 4);
    delete taken;
    TOwningCompactList<Item> list;
    list.Add(new Item);
    list.DeleteAll();
    // Four from the first list, one for taken, and one from DeleteAll.
    EXPECT_EQ(g_freed, 6);
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace tuvo
