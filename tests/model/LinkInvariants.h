#pragma once

// The links that the person editor's relation commands must keep, checked over the whole
// open tree: both sides of every link (the model's own check), no person or family listed
// twice in one list, no family left with neither partner nor child, nobody their own
// ancestor.
#include "model/PersonRelations.h"
#include "tests/model/TreeFixtures.h"

namespace tuvo::test {

inline QStringList relationLinkProblems(const TFamTree& tree)
{
    QStringList problems = treeLinkProblems(tree);
    const auto twice = [](const auto& list) {
        QSet<const void*> seen;
        for (const auto* item : list) {
            if (seen.contains(item))
                return true;
            seen.insert(item);
        }
        return false;
    };
    for (const TFamily* f : *tree.FAMilies) {
        if (!f->Husband && !f->Wife && f->Children.count() == 0)
            problems << "a family has neither partner nor child";
        if (f->Husband && f->Husband == f->Wife)
            problems << "a family has one person as both partners";
        QSet<const TIndividual*> kids;
        for (const TChildRecord& c : f->Children.records()) {
            if (kids.contains(c.indi))
                problems << "a child is listed twice in a family";
            kids.insert(c.indi);
        }
    }
    for (const TIndividual* p : *tree.INDIviduals) {
        if (twice(p->ChildOfFamilies))
            problems << "a parent family is listed twice";
        if (twice(p->FMarriages))
            problems << "a partnership is listed twice";
        if (IsAncestorOf(p, p))
            problems << "a person is their own ancestor";
    }
    return problems;
}

// Mary Brown alone with her children Ann and Bob, and John Smith, not yet her partner.
struct SingleMother {
    TIndividual *mary, *ann, *bob, *john;
    TFamily* single;
};
inline SingleMother buildSingleMother()
{
    SingleMother m{};
    m.mary = addPerson("Mary", "Brown", female);
    m.ann = addPerson("Ann", "Brown", female);
    m.bob = addPerson("Bob", "Brown", male);
    m.single = addFamily(nullptr, m.mary);
    addChild(m.single, m.ann);
    addChild(m.single, m.bob);
    m.john = addPerson("John", "Smith", male);
    return m;
}

// A tree test that checks the relation links after each test.
class RelationTest : public TreeTest {
protected:
    void TearDown() override
    {
        if (FAMtree) {
            EXPECT_EQ(relationLinkProblems(*FAMtree), QStringList());
        }
        TreeTest::TearDown();
    }
};

} // namespace tuvo::test
