#include "tests/model/TreeFixtures.h"

#include "model/IDMergeList.h"
#include "model/IndividualTexts.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::addPerson;
using test::TreeTest;

TGedUID uidOf(std::uint8_t n)
{
    TGedUID uid{};
    uid.fill(n);
    return uid;
}

// Each later holder of a UID is paired with its first holder in tree order; a UID held by a
// single person, twice by one person, or by a person and a source pairs nothing.
TEST_F(TreeTest, PersonsSharingAUidArePairedWithTheFirstHolder)
{
    TIndividual* a = addPerson(QStringLiteral("Anna"), QStringLiteral("Alt"), female);
    TIndividual* b = addPerson(QStringLiteral("Bert"), QStringLiteral("Bau"), male);
    TIndividual* c = addPerson(QStringLiteral("Anna"), QStringLiteral("Alt"), female);
    TIndividual* d = addPerson(QStringLiteral("Dora"), QStringLiteral("Dach"), female);
    TIndividual* e = addPerson(QStringLiteral("Emil"), QStringLiteral("Eck"), male);
    a->AddUID(uidOf(1));
    b->AddUID(uidOf(2));
    c->AddUID(uidOf(1));
    d->AddUID(uidOf(1));
    d->AddUID(uidOf(2));
    e->AddUID(uidOf(3));
    e->AddUID(uidOf(3));
    auto* source = new TSource();
    source->AddUID(uidOf(3));

    TMergeList list;
    CreateIDMergeList(*FAMtree, list);

    EXPECT_TRUE(HasIDMergeCouple(*FAMtree));
    ASSERT_EQ(list.size(), 3u);
    const std::pair<TIndividual*, TIndividual*> expected[] = {{c, a}, {d, a}, {d, b}};
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].couple.keepindi, expected[i].first) << i;
        EXPECT_EQ(list[i].couple.mergeindi, expected[i].second) << i;
        EXPECT_EQ(list[i].couple.similarity, 100);
        EXPECT_EQ(list[i].couple.method, methodGUID);
        EXPECT_FALSE(list[i].couple.siblings);
    }
    EXPECT_EQ(list[0].text, getnameanddates(c) + QStringLiteral(" - ") + getnameanddates(a));
}

TEST_F(TreeTest, ATreeWithoutSharedUidsGivesNoPairs)
{
    for (std::uint8_t n = 1; n <= 5; ++n)
        addPerson(QStringLiteral("P"), QString::number(n), male)->AddUID(uidOf(n));
    addPerson(QStringLiteral("Without"), QStringLiteral("Uid"), male);
    TMergeList list;
    CreateIDMergeList(*FAMtree, list);
    EXPECT_TRUE(list.empty());
    // A UID twice on one person, or on a person and a source, is no couple either.
    TIndividual* twice = addPerson(QStringLiteral("Twice"), QStringLiteral("Held"), female);
    twice->AddUID(uidOf(9));
    twice->AddUID(uidOf(9));
    (new TSource())->AddUID(uidOf(1));
    EXPECT_FALSE(HasIDMergeCouple(*FAMtree));
}

} // namespace
} // namespace tuvo
