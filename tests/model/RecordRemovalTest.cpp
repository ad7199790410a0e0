/*
 * Checks the notices sent when records are freed: one for each record freed on its own, sent at
 * once, but none for the records of a tree that is freed whole. A listener stores the addresses it
 * is told of, and the tests compare these with the pointers they freed. The later tests change the
 * set of listeners during a notice and free a record inside a batch.
 */
#include "model/RecordChanges.h"
#include "model/FamTreeDisposal.h"
#include "model/FamilyDocument.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tuvo {
namespace {

using test::TreeTest;

// Writes down every notice it gets.
struct RecordingListener final : TChangeObserver {
    // Listening starts with construction, so the place where a test creates its listener decides
    // which notices it sees.
    RecordingListener() { observeChanges(); }
    std::vector<const void*> removed;
    int treeClosings = 0;
    std::function<void(const void*)> onRemoved;
    void recordRemoved(const void* record) override
    {
        // Written down before the hook runs, so the entry is there whatever the hook then
        // destroys.
        removed.push_back(record);
        if (onRemoved)
            onRemoved(record);
    }
    void treeClosing() override { ++treeClosings; }
    void manyRecordsChanged() override { ++batches; }
    int batches = 0;
};

// Holds records of unrelated classes in one table by way of void pointers. The free function must
// cast back to the class that make created, because deleting through a void pointer runs no
// destructor.
struct LoneRecord {
    const char* kind;
    std::function<void*()> make;
    std::function<void(void*)> free;
};

template <typename T> LoneRecord lone(const char* kind, std::function<T*()> make)
{
    return {kind, std::move(make), [](void* record) { delete static_cast<T*>(record); }};
}

TEST_F(TreeTest, EachKindOfRecordFreedOnItsOwnNotifiesOnce)
{
    const LoneRecord cases[] = {
        lone<TIndividual>("person", [] { return test::addPerson("John", "Smith", male); }),
        lone<TFamily>("family", [] { return new TFamily(); }),
        lone<TEvent>("event", [] { return new TEvent(evBIRT); }),
        lone<TNote>("note", [] { return new TNote(); }),
        lone<TSource>("source", [] { return new TSource(); }),
        // A repository leaves the tree's list before it is freed.
        {"repository", [] { return new TRepository(); },
         [](void* record) {
             auto* repository = static_cast<TRepository*>(record);
             FAMtree->REPOsitories->Remove(repository);
             delete repository;
         }},
        lone<TLocation>("place", [] { return new TLocation(); }),
        lone<TTask>("task", [] { return new TTask(); }),
        lone<TMultimedia>("medium", [] { return new TMultimedia(); }),
    };
    for (const LoneRecord& lone : cases) {
        SCOPED_TRACE(lone.kind);
        RecordingListener listener;
        void* record = lone.make();
        lone.free(record);
        // Comparing with a one-element list catches a second notice as well as a missing one. The
        // record is gone here, so only its address is used.
        EXPECT_EQ(listener.removed, std::vector<const void*>{record});
    }
}

TEST_F(TreeTest, APersonFreedWithItsEventsNotifiesForEach)
{
    TIndividual* john = test::addPerson("John", "Smith", male);
    TEvent* birth = test::addEvent(john, evBIRT, "1850");
    RecordingListener listener;
    delete john;
    // The order counts too: the person is announced before its event.
    EXPECT_EQ(listener.removed, (std::vector<const void*>{john, birth}));
}

TEST_F(TreeTest, TreesFreedWholeSendNothingButTheClosingNotice)
{
    test::buildEveryKindOfRecord();
    RecordingListener listener;

    // A replaced tree, freed on the worker.
    TFamTree* replaced = OpenDocument().exchangeTree(std::make_unique<TFamTree>()).release();
    // The exchange left an empty tree open, so it is filled again for the second half of the test.
    test::buildEveryKindOfRecord();
    DisposeFamTree(replaced);
    // Waits for the worker. Without this the next check could pass merely because the freeing had
    // not happened yet.
    FinishFamTreeDisposal();
    EXPECT_TRUE(listener.removed.empty());

    // The open tree freed by its owner, who announces it.
    AnnounceTreeClosing();
    FreeFamTree();
    EXPECT_TRUE(listener.removed.empty());
    EXPECT_EQ(listener.treeClosings, 1);
}

TEST_F(TreeTest, AListenerMayStopListeningDuringANotice)
{
    auto first = std::make_unique<RecordingListener>();
    RecordingListener second;
    // A plain pointer, since the first listener's hook deletes this one in the middle of a notice.
    // The hook captures it by reference so that it can set it to null here.
    auto* third = new RecordingListener();
    // The first closes the third (a window closing another), the second keeps listening.
    first->onRemoved = [&third](const void*) {
        delete third;
        third = nullptr;
    };
    delete new TNote();
    EXPECT_EQ(first->removed.size(), 1u);
    EXPECT_EQ(second.removed.size(), 1u);
    EXPECT_EQ(third, nullptr);

    // A listener freeing itself.
    second.onRemoved = [&first](const void*) { first.reset(); };
    // Should the first listener's hook run again for this note, it deletes a null pointer, which
    // does nothing.
    delete new TNote();
    EXPECT_EQ(second.removed.size(), 2u);
    EXPECT_FALSE(first);
}

TEST_F(TreeTest, AFreedRecordIsAnnouncedAtOnceEvenInsideABatch)
{
    RecordingListener listener;
    auto* note = new TNote();
    {
        // The batch closes at the inner brace, so the check inside runs while it is still open and
        // the last check after it has closed.
        const TChangeBatch batch;
        delete note;
        // Whoever holds it must let go before it is gone, not when the batch closes.
        EXPECT_EQ(listener.removed, std::vector<const void*>{note});
    }
    // The freeing is not collected into the batch's announcement.
    EXPECT_EQ(listener.batches, 0);
}

} // namespace
} // namespace tuvo
