/*
 * Checks how persons, families and events deal with their chart nodes: a node is looked up by the
 * output list it stands in, and new nodes are requested from an installed factory. FakeNode
 * objects passed off as TRep pointers replace the layout engine, and a reader function tells which
 * list each one belongs to. Reader and factory are global hooks, so the fixture sets the reader
 * before each test and clears both afterwards.
 */
#include "model/ChartNodes.h"
#include "model/RepFactory.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// Stand-ins for the layout engine's nodes: only the output list they stand in.
struct FakeNode {
    const void* parentlist;
};
TRep* asRep(FakeNode& n)
{
    // The result serves only as a handle that fakeParentList casts back; using it as a real TRep
    // would read memory that is not one.
    return reinterpret_cast<TRep*>(&n);
}
const void* fakeParentList(const TRep* node)
{
    return reinterpret_cast<const FakeNode*>(node)->parentlist;
}

// Makes no nodes, so createRep returns null with or without it; the recorded pointers are what
// proves that a call arrived.
struct RecordingFactory final : RepFactory {
    TIndividual* person = nullptr;
    TEvent* event = nullptr;
    TRecord* owner = nullptr;
    TIndiRep* createIndiRep(TIndividual* p, TRenderContents*, TGraphOutput*, void*, TGraphOutput*) override
    {
        person = p;
        return nullptr;
    }
    TEventRep* createEventRep(TRecord* o, TEvent* e, TRenderContents*, TGraphOutput*, void*,
                              TGraphOutput*) override
    {
        owner = o;
        event = e;
        return nullptr;
    }
};

class ChartNodesTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        setRepParentListReader(&fakeParentList);
    }
    void TearDown() override
    {
        setRepParentListReader(nullptr);
        // The factory is a local of the test body, so its address must not stay installed for the
        // next test.
        setRepFactory(nullptr);
        TreeTest::TearDown();
    }
};

TEST_F(ChartNodesTest, NodesAreFoundByTheirList)
{
    int listL = 0, listM = 0;
    FakeNode a{&listL}, b{&listM}, c{&listL};
    TIndividual* p = addPerson("Anna", "Alt", female);
    for (FakeNode* n : {&a, &b, &c})
        p->RepAdd(asRep(*n));
    // The number counts from 1 and only among nodes of the given list: c is the third node added
    // but the second in listL.
    EXPECT_EQ(p->GetRepInList(2, &listL), asRep(c));
    EXPECT_EQ(p->GetRepInList(1, &listM), asRep(b));
    EXPECT_EQ(p->GetRepInList(2, &listM), nullptr);
    EXPECT_EQ(p->GetRepInList(0, &listL), nullptr);
    for (FakeNode* n : {&a, &b, &c})
        p->RepRemove(asRep(*n));
    EXPECT_EQ(p->Freps, nullptr) << "the list goes with its last node";
    EXPECT_EQ(p->GetRepInList(1, &listL), nullptr);

    TFamily* f = addFamily(p, nullptr);
    f->RepAdd(asRep(a));
    EXPECT_EQ(f->GetRepInList(1, &listL), asRep(a));
    f->RepRemove(asRep(b)); // not there: nothing changes
    EXPECT_EQ(f->GetRepInList(1, &listL), asRep(a));
}

TEST_F(ChartNodesTest, NodesAreMadeByTheInstalledFactory)
{
    TIndividual* p = addPerson("Anna", "Alt", female);
    TEvent* birth = addEvent(p, evBIRT, "1900");
    EXPECT_EQ(p->createRep(nullptr, nullptr, nullptr, nullptr), nullptr) << "no factory yet";
    RecordingFactory factory;
    setRepFactory(&factory);
    p->createRep(nullptr, nullptr, nullptr, nullptr);
    birth->createRep(p, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(factory.person, p);
    EXPECT_EQ(factory.event, birth);
    EXPECT_EQ(factory.owner, p);
}

} // namespace
} // namespace tuvo::test
