/*
 * Checks that a TScratchTree takes the place of the global FAMtree while it lives and that its
 * destruction puts the earlier tree back. The fixture opens a user's tree with one person, clears
 * its touched mark and attaches a counting observer. Each test builds a family while a scratch
 * tree is in place, then looks at FAMtree again after the scope has ended, normally, by an
 * exception, or with no tree open at the start.
 */
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/ScratchTree.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tuvo {
namespace {

class ScratchTreeTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        NewFamTree();
        test::addPerson(QStringLiteral("Anna"), QStringLiteral("Weber"), female);
        // Adding Anna counts as setup: the mark is cleared and the observer attached afterwards,
        // so a later touch or call can only come from the test body.
        TreeUntouch();
        user = FAMtree;
        user->FormNotification = &observer;
    }
    void TearDown() override
    {
        FreeFamTree();
        TuvoTest::TearDown();
    }

    // Builds a family of three in whatever tree is open.
    static void buildFamily()
    {
        TIndividual* father = test::addPerson(QStringLiteral("Father"), QStringLiteral("Surname"), male);
        TIndividual* child = test::addPerson(QStringLiteral("Child"), QStringLiteral("Surname"), female);
        auto* family = new TFamily();
        family->Husband = father;
        father->Marriages().Add(family);
        family->Children.Add(child, csGenetic, csGenetic);
        child->ChildOfFamilies.Add(family);
        // Touches whatever tree is open, so a family built in the wrong tree would also show in
        // Touched() and in the observer's count.
        TreeTouch();
    }

    test::CountingObserver observer;
    TFamTree* user = nullptr;
};

TEST_F(ScratchTreeTest, RecordsMadeMeanwhileStayOutOfTheUsersTree)
{
    {
        TScratchTree scratch;
        EXPECT_EQ(FAMtree, &scratch.tree());
        buildFamily();
        EXPECT_EQ(scratch.tree().INDIviduals->count(), 2);
        EXPECT_EQ(scratch.tree().FAMilies->count(), 1);
    }
    EXPECT_EQ(FAMtree, user);
    EXPECT_EQ(user->INDIviduals->count(), 1);
    EXPECT_EQ(user->FAMilies->count(), 0);
    EXPECT_FALSE(user->Touched());
    EXPECT_EQ(observer.calls, 0);
}

TEST_F(ScratchTreeTest, AnExceptionPutsTheUsersTreeBack)
{
    EXPECT_THROW(
        {
            TScratchTree scratch;
            buildFamily();
            throw std::runtime_error("drawing failed");
        },
        std::runtime_error);
    EXPECT_EQ(FAMtree, user);
    EXPECT_EQ(user->INDIviduals->count(), 1);
    EXPECT_FALSE(user->Touched());
    EXPECT_EQ(observer.calls, 0);
}

TEST_F(ScratchTreeTest, WorksWithoutAnOpenTree)
{
    user->FormNotification = nullptr;
    // From here on user points to a freed tree and must not be read.
    FreeFamTree();
    {
        TScratchTree scratch;
        buildFamily();
    }
    EXPECT_EQ(FAMtree, nullptr);
    NewFamTree(); // for TearDown
}

} // namespace
} // namespace tuvo
