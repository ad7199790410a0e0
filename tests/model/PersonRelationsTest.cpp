/*
 * Changes parents, partners and children in the global tree and checks the links from both ends: a
 * person's ChildOfFamilies and Marriages against a family's Husband, Wife and Children. Entry 0 of
 * ChildOfFamilies is the main parent set, which father() and mother() answer from. A family that
 * loses its use is deleted by the change, so the tests afterwards only look for its pointer in
 * FAMilies and never follow it. Changes leave the tree Touched, and TreeUntouch clears that mark
 * just before the step whose effect is to be shown.
 */
#include "model/PersonRelations.h"

#include "tests/model/LinkInvariants.h"

#include <gtest/gtest.h>

#include <functional>

namespace tuvo::test {
namespace {

using PersonRelationsTest = RelationTest;

TEST_F(PersonRelationsTest, NewPartnersTakeTheSlotsTheirSexSuggests)
{
    // One known sex is enough to settle both slots: a woman with a partner of unknown sex becomes
    // Wife, which leaves Husband to the other, and a man of known sex pushes the unknown one into
    // Wife.
    struct Case {
        TGender first, second;
        bool firstIsHusband;
    };
    for (const Case c : {Case{male, female, true}, Case{female, male, false}, Case{female, sexunknown, false},
                         Case{sexunknown, male, false}, Case{sexunknown, female, true}}) {
        TIndividual* a = addPerson("A", "X", c.first);
        TIndividual* b = addPerson("B", "X", c.second);
        TFamily* f = CreateMarriage(a, b);
        EXPECT_EQ(f->Husband, c.firstIsHusband ? a : b);
        EXPECT_EQ(f->Wife, c.firstIsHusband ? b : a);
        // The link must exist on both partners' side too, not just in the family's slots.
        EXPECT_TRUE(a->Marriages().contains(f) && b->Marriages().contains(f));
    }
    TIndividual* woman = addPerson("W", "X", female);
    // A null partner is allowed and leaves the other slot empty; the sex still picks the slot, so
    // a lone woman is not put in as Husband.
    TFamily* alone = CreateMarriage(woman, nullptr);
    EXPECT_EQ(alone->Wife, woman);
    EXPECT_EQ(alone->Husband, nullptr);
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(PersonRelationsTest, FirstFatherWithOnePartnerTakesTheCoupleAsParents)
{
    TIndividual* person = addPerson("Paul", "Smith", male);
    TIndividual* father = addPerson("John", "Smith", male);
    TIndividual* mother = addPerson("Mary", "Brown", female);
    TFamily* couple = addFamily(father, mother);
    // Counted before the first change, to prove at the end that no extra family is left over.
    const int families = FAMtree->FAMilies->count();

    // Father without mother is not the couple's family, so Paul first gets a family with John
    // alone, and his mother stays unset although John has a partner.
    SetParents(person, 0, father, nullptr, csGenetic, csUnknown);
    ASSERT_EQ(person->father(), father);
    EXPECT_EQ(person->mother(), nullptr);
    EXPECT_EQ(person->getfatherrel(0), csGenetic);
    EXPECT_EQ(person->getmotherrel(0), csUnknown);

    // The father's one partner is proposed as the mother, and taken.
    const TCoParentChoice choice = CoParentCandidates(person, 0);
    // The missing side is the mother; the known side is the father just set.
    EXPECT_TRUE(choice.askMother);
    EXPECT_EQ(choice.known, father);
    ASSERT_EQ(choice.candidates, std::vector<TIndividual*>{mother});
    // Takes the choice worked out above and moves Paul from the father-only family into the
    // existing one of John and Mary.
    CompleteParents(person, 0, choice, mother);

    EXPECT_EQ(person->ChildOfFamilies.count(), 1);
    EXPECT_EQ(person->ChildOfFamilies.Items(0), couple);
    EXPECT_EQ(couple->Children.IndexOf(person), 0);
    EXPECT_EQ(person->getfatherrel(0), csGenetic);
    // Was csUnknown before; taking the proposed mother makes it genetic.
    EXPECT_EQ(person->getmotherrel(0), csGenetic);
    EXPECT_EQ(FAMtree->FAMilies->count(), families); // the father-only family went again
}

TEST_F(PersonRelationsTest, ChoosingTheSameFatherAgainReusesTheFamily)
{
    SmithFamily s = buildSmithFamily();
    const int families = FAMtree->FAMilies->count();
    // The same pair leads back to the family Anne is already in, so the call changes the relation
    // to her mother and creates nothing.
    TFamily* again = SetParents(s.anne, 0, s.john, s.mary, csGenetic, csAdoptive);
    EXPECT_EQ(again, s.parents);
    EXPECT_EQ(FAMtree->FAMilies->count(), families);
    EXPECT_EQ(s.anne->ChildOfFamilies.count(), 1);
    // Anne and Tom: she must not be listed a second time.
    EXPECT_EQ(s.parents->Children.count(), 2);
    EXPECT_EQ(s.anne->getmotherrel(0), csAdoptive);
}

TEST_F(PersonRelationsTest, ChoosingTheParentsOfAnotherSetMakesItTheMainOneListedOnce)
{
    SmithFamily s = buildSmithFamily();
    TIndividual* fosterFather = addPerson("Fred", "Foster", male);
    TIndividual* fosterMother = addPerson("Fay", "Foster", female);
    TFamily* fosters = addFamily(fosterFather, fosterMother);
    // Appended behind the Smiths, so Anne now has two sets and John is still her main father,
    // which the ASSERT makes sure of.
    addChild(fosters, s.anne, csFoster, csFoster);
    ASSERT_EQ(s.anne->father(), s.john);

    // Set 0 is given the couple that already forms set 1. Keeping both would list the Fosters
    // twice, so the two sets become one and Anne leaves the Smiths' children.
    SetParents(s.anne, 0, fosterFather, fosterMother, csFoster, csFoster);
    EXPECT_EQ(s.anne->ChildOfFamilies.count(), 1);
    EXPECT_EQ(s.anne->father(), fosterFather);
    EXPECT_EQ(s.parents->Children.IndexOf(s.anne), -1);
}

TEST_F(PersonRelationsTest, TwoParentSetsAndMoveUpMakeTheSecondTheMainParents)
{
    SmithFamily s = buildSmithFamily();
    // The new set is an empty family placed behind the existing one, at index 1.
    TFamily* second = AddParentSet(s.anne);
    ASSERT_EQ(s.anne->ChildOfFamilies.Items(1), second);
    TIndividual* stepfather = addPerson("Sam", "Step", male);
    // Filling set 1 also moves it to the front, which pushes the Smiths to index 1.
    SetParents(s.anne, 1, stepfather, nullptr, csStep, csUnknown);
    ASSERT_EQ(s.anne->father(), stepfather); // a changed set becomes the main one
    TreeUntouch();

    // Index 1 therefore means the Smiths here; moving them to 0 makes John the main father again
    // and puts the stepfather second.
    MoveParentSet(s.anne, 1, 0);
    EXPECT_EQ(s.anne->father(), s.john);
    EXPECT_EQ(s.anne->ChildOfFamilies.Items(1)->Husband, stepfather);
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(PersonRelationsTest, DeletingAParentSetDeletesOnlyAnUnusedFamily)
{
    SmithFamily s = buildSmithFamily();
    // Kept for the contains() check only; the family is gone after the next deletion.
    TFamily* empty = AddParentSet(s.anne);
    const int families = FAMtree->FAMilies->count();
    DeleteParentSet(s.anne, 1);
    EXPECT_FALSE(FAMtree->FAMilies->contains(empty));
    EXPECT_EQ(FAMtree->FAMilies->count(), families - 1);
    // Just the Smiths' set is left, now at index 0. Anne loses the link, but John, Mary and Tom
    // still need the family.
    DeleteParentSet(s.anne, 0); // a couple's family stays
    EXPECT_TRUE(FAMtree->FAMilies->contains(s.parents));
    EXPECT_EQ(s.anne->ChildOfFamilies.count(), 0);
}

TEST_F(PersonRelationsTest, RemovingOneParentKeepsTheOther)
{
    SmithFamily s = buildSmithFamily();
    // Anne is child 0. The adoptive relation is set beforehand to show that it goes with her into
    // the new family.
    s.parents->Children.Setmrel(0, csAdoptive);
    // True stands for the father. John cannot simply be taken out of the family, because Tom is a
    // child of it too; Anne instead gets a family with Mary alone.
    RemoveParent(s.anne, 0, true);
    EXPECT_EQ(s.anne->father(), nullptr);
    EXPECT_EQ(s.anne->mother(), s.mary);
    EXPECT_EQ(s.anne->getmotherrel(0), csAdoptive);
    // Tom remains with both parents.
    EXPECT_EQ(s.parents->Children.count(), 1);
}

TEST_F(PersonRelationsTest, RemovingAPartnerWhoSharesChildrenKeepsTheirFamily)
{
    SmithFamily s = buildSmithFamily();
    // Lucy and Ben still use the family, so Tom's slot is emptied and the family stays, with Ben
    // now a child of Lucy alone.
    RemovePartnership(s.tom, s.tomAndLucy);
    EXPECT_TRUE(FAMtree->FAMilies->contains(s.tomAndLucy));
    EXPECT_EQ(s.tomAndLucy->Husband, nullptr);
    EXPECT_EQ(s.tomAndLucy->Wife, s.lucy);
    EXPECT_EQ(s.tomAndLucy->Children.Items(0), s.ben);
    EXPECT_EQ(s.tom->MarriageCount(), 0);

    // Without children and the other partner, the family goes.
    TFamily* alone = addFamily(s.john, nullptr);
    // John is the family's last member, so taking him out leaves nothing to keep; his family with
    // Mary is another record.
    RemovePartnership(s.john, alone);
    EXPECT_FALSE(FAMtree->FAMilies->contains(alone));
}

TEST_F(PersonRelationsTest, ANewPartnerIsOfferedTheChildrenOfSingleParentFamilies)
{
    const SingleMother m = buildSingleMother();
    TIndividual* mother = m.mary;
    TIndividual* kid1 = m.ann;
    TIndividual* kid2 = m.bob;
    TFamily* single = m.single;
    TIndividual* partner = m.john;
    TIndividual* partnersKid = addPerson("Carl", "Smith", male);
    // A child of the partner alone, so the offer has to cover both sides.
    addChild(addFamily(partner, nullptr), partnersKid);
    addChild(addFamily(partner, mother), addPerson("Shared", "Smith", male)); // not single

    TFamily* couple = CreateMarriage(mother, partner);
    // The first person's children come first, then the partner's. The child they already share is
    // left out, since that family has two parents.
    EXPECT_EQ(SinglesChildren(mother, partner), (std::vector<TIndividual*>{kid1, kid2, partnersKid}));

    // Moving means leaving the old family: Bob ends with one parent set, not two. Ann still keeps
    // the single family in use, until she is moved as well.
    MoveKidsToPartnership(couple, {kid2});
    EXPECT_EQ(kid2->ChildOfFamilies.count(), 1);
    EXPECT_EQ(kid2->ChildOfFamilies.Items(0), couple);
    EXPECT_EQ(couple->Children.frel(couple->Children.IndexOf(kid2)), csGenetic);
    EXPECT_TRUE(FAMtree->FAMilies->contains(single));
    EXPECT_EQ(single->Children.count(), 1);
    EXPECT_EQ(single->Children.Items(0), kid1);

    MoveKidsToPartnership(couple, {kid1});
    EXPECT_FALSE(FAMtree->FAMilies->contains(single)); // no child left
}

TEST_F(PersonRelationsTest, AMovedChildKeepsItsMainParentsFirst)
{
    TIndividual* mother = addPerson("Mary", "Brown", female);
    TIndividual* kid = addPerson("Ann", "Brown", female);
    // Ann's main parents are her mother alone; the foster father added next is the second set.
    addChild(addFamily(nullptr, mother), kid);
    addChild(addFamily(addPerson("Fred", "Foster", male), nullptr), kid, csFoster, csUnknown);
    TFamily* couple = CreateMarriage(mother, addPerson("John", "Smith", male));
    MoveKidsToPartnership(couple, {kid});
    // The couple takes the place of the mother's family at index 0. Appending it instead would
    // have made the foster father the main one.
    EXPECT_EQ(kid->ChildOfFamilies.Items(0), couple);
    EXPECT_EQ(kid->ChildOfFamilies.count(), 2);
}

TEST_F(PersonRelationsTest, DatedAndUndatedChildMoves)
{
    TIndividual* father = addPerson("John", "Smith", male);
    TFamily* f = addFamily(father, nullptr);
    TIndividual* elder = addPerson("Elder", "Smith", male);
    TIndividual* younger = addPerson("Younger", "Smith", male);
    TIndividual* undated1 = addPerson("U1", "Smith", male);
    TIndividual* undated2 = addPerson("U2", "Smith", male);
    addEvent(elder, evBIRT, "1850");
    addEvent(younger, evBIRT, "1855");
    // Gives the order elder 0, younger 1, U1 2, U2 3, which the indices below rely on.
    for (TIndividual* kid : {elder, younger, undated1, undated2})
        addChild(f, kid);

    // Undated children keep the order they are given.
    EXPECT_EQ(MoveChild(f, 3, 2, father, false), 2);
    // The call answers the index the child ended up at, 2, and U1 has made room by moving to 3.
    EXPECT_EQ(f->Children.Items(2), undated2);
    EXPECT_EQ(f->Children.Items(3), undated1);
    // The dated child cannot pass its elder sibling: the date order puts it back.
    MoveChild(f, 1, 0, father, false);
    EXPECT_LT(f->Children.IndexOf(elder), f->Children.IndexOf(younger));
    // A drag stamps the person and the family.
    father->SetModification(0);
    // Zero on both records first, so that a value other than zero can only come from the next
    // move.
    f->SetModification(0);
    // True as the last argument asks for the stamps. The two undated children are swapped again, a
    // move the dates do not undo.
    MoveChild(f, 3, 2, father, true);
    EXPECT_NE(father->Modification(), 0);
    EXPECT_NE(f->Modification(), 0);
}

TEST_F(PersonRelationsTest, EveryReorderAndStatusChangeMarksTheTree)
{
    // Every entry first makes whatever second item it needs, then clears the mark, then does the
    // one change under test. Clearing it any earlier would let the preparation set the mark and
    // hide a change that does not.
    const std::vector<std::pair<const char*, std::function<void(SmithFamily&)>>> moves = {
        {"parent sets",
         [](SmithFamily& s) {
             AddParentSet(s.ben);
             TreeUntouch();
             MoveParentSet(s.ben, 1, 0);
         }},
        {"partnerships",
         [](SmithFamily& s) {
             CreateMarriage(s.tom, nullptr);
             TreeUntouch();
             MovePartnership(s.tom, 1, 0);
         }},
        {"children",
         [](SmithFamily& s) {
             addChild(s.tomAndLucy, addPerson("Ida", "Smith", female));
             TreeUntouch();
             MoveChild(s.tomAndLucy, 1, 0, s.tom, false);
         }},
        {"status",
         [](SmithFamily& s) {
             TreeUntouch();
             SetMarriageStatus(s.tomAndLucy, msDivorced);
         }},
        {"relation",
         [](SmithFamily& s) {
             TreeUntouch();
             SetParentRelation(s.ben, 0, true, csUnsecured);
         }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        // A new tree for each change, so one cannot leave links behind for the next; the family
        // must be built again after it, since its pointers belong to the tree before.
        NewFamTree();
        SmithFamily s = buildSmithFamily();
        move(s);
        EXPECT_TRUE(FAMtree->Touched());
        // An empty list means that both ends of the links agree, which a mark on the tree alone
        // would not show.
        EXPECT_EQ(relationLinkProblems(*FAMtree), QStringList());
    }
}

TEST_F(PersonRelationsTest, PartnershipsMoveOnlyWhereDatesLeaveTheOrderOpen)
{
    SmithFamily s = buildSmithFamily(); // Tom and Lucy married 1875
    TFamily* undated = CreateMarriage(s.tom, addPerson("Eve", "X", female));
    TFamily* dated = CreateMarriage(s.tom, addPerson("Ida", "X", female));
    addEvent(dated, evMARR, "1880");
    // The 1880 marriage got its date after the partnership was made, so the order by date is
    // established here.
    s.tom->SortMarriages();
    // Looked up, because the test does not rely on where sorting puts an undated partnership.
    const int undatedAt = s.tom->Marriages().IndexOf(undated);
    // Some other valid index to move to: 0, or 1 if the undated one already stands at 0.
    const int otherAt = undatedAt == 0 ? 1 : 0;
    MovePartnership(s.tom, undatedAt, otherAt);
    // The dated ones stay in date order whatever the move.
    EXPECT_LT(s.tom->Marriages().IndexOf(s.tomAndLucy), s.tom->Marriages().IndexOf(dated));
    // Moving may reorder the three partnerships but not drop one.
    EXPECT_EQ(s.tom->MarriageCount(), 3);
}

TEST_F(PersonRelationsTest, ADescendantAsParentOrAnAncestorAsChildIsRefused)
{
    SmithFamily s = buildSmithFamily();
    EXPECT_EQ(ParentRefusal(s.tom, s.tom), TLinkRefusal::Self);
    // The person comes first and the proposed parent second. Ben descends from John through Tom,
    // so as John's father he would be his own ancestor.
    EXPECT_EQ(ParentRefusal(s.john, s.ben), TLinkRefusal::Cycle); // grandson as father
    // A mother he already has is no objection.
    EXPECT_EQ(ParentRefusal(s.ben, s.lucy), TLinkRefusal::None);
    // The proposed child is checked against both partners of the family: Lucy is refused as
    // herself although Tom is the one asked for.
    EXPECT_EQ(ChildRefusal(s.tom, s.tomAndLucy, s.lucy), TLinkRefusal::Self);
    EXPECT_EQ(ChildRefusal(s.tom, s.tomAndLucy, s.john), TLinkRefusal::Cycle);
    EXPECT_EQ(ChildRefusal(s.lucy, s.tomAndLucy, s.mary), TLinkRefusal::Cycle); // the partner's ancestor
    EXPECT_EQ(PartnerRefusal(s.tom, s.tom), TLinkRefusal::Self);

    // Cleared so that the last check below proves the refused calls left no trace.
    TreeUntouch();
    // The function that makes the change refuses by itself, so callers need not ask ParentRefusal
    // first; null tells them that no family was set.
    EXPECT_EQ(SetParents(s.john, 0, s.ben, nullptr, csGenetic, csUnknown), nullptr);
    AddChild(s.tomAndLucy, s.john);
    EXPECT_EQ(s.john->ChildOfFamilies.count(), 0);
    EXPECT_EQ(s.tomAndLucy->Children.count(), 1);
    EXPECT_FALSE(FAMtree->Touched());
    // The descendant is not proposed as the other parent either.
    TFamily* grand = addFamily(nullptr, addPerson("Gran", "X", female));
    addChild(grand, s.john);
    // Makes Ben the one partner of John's mother, who would otherwise be proposed as the father.
    // As John's grandson he has to be left out, so nobody remains.
    CreateMarriage(grand->Wife, s.ben);
    EXPECT_TRUE(CoParentCandidates(s.john, 0).candidates.empty());
}

TEST_F(PersonRelationsTest, RemovingAChildDeletesOnlyAnUnusedFamily)
{
    SmithFamily s = buildSmithFamily();
    TFamily* single = addFamily(s.john, nullptr);
    TIndividual* kid = addPerson("Kid", "Smith", male);
    AddChild(single, kid);
    AddChild(single, kid); // once only
    EXPECT_EQ(single->Children.count(), 1);
    // True reports that the family was deleted with its last child, false that it stayed; it does
    // not report whether the child was found.
    EXPECT_TRUE(RemoveChild(single, kid));
    EXPECT_FALSE(FAMtree->FAMilies->contains(single));

    // A single parent's family with its own events stays.
    TFamily* kept = addFamily(s.john, nullptr);
    // An event is information of its own, so the family outlives its last child.
    addEvent(kept, evMARR, "1840");
    AddChild(kept, kid);
    EXPECT_FALSE(RemoveChild(kept, kid));
    EXPECT_TRUE(FAMtree->FAMilies->contains(kept));
    // Ben was the only child here, but two partners are reason enough to keep the family.
    EXPECT_FALSE(RemoveChild(s.tomAndLucy, s.ben)); // a couple's family stays
}

} // namespace
} // namespace tuvo::test
