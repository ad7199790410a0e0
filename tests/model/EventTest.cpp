/*
 * Checks when an event counts as empty, how its rarely used details come and go, and how it is
 * tied to the persons who attend it. Each attendant is held by a record at the event and by a
 * pseudo-event of code evWITN in that person's own event list. Either side can be deleted first,
 * and the tests make sure that the other side then drops its reference. The counter
 * debugEVENTcounter shows that the pseudo-events are freed along with the event.
 */
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tuvo::test {
namespace {

class EventTest : public TreeTest {};

TEST_F(EventTest, AnyOneFactMakesAnEventNonEmpty)
{
    // Empty events are dropped after reading a file: each fact alone must keep its event.
    const std::function<void(TEvent&)> facts[] = {
        [](TEvent& e) { e.FDate.SetGEDstr(u"1850"); },
        [](TEvent& e) { e.SetCause("Fever"); },
        [](TEvent& e) { e.SetAgency("Parish office"); },
        [](TEvent& e) { e.NeedAge().SetGEDstr(u"45y"); },
        [](TEvent& e) { e.NeedAge().SetGEDstr(u"CHILD"); },
        [](TEvent& e) { e.NeedHusbAge().SetGEDstr(u"30"); },
        [](TEvent& e) { e.NeedWifeAge().SetGEDstr(u"< 20y"); },
        [](TEvent& e) { e.occurred = true; },
        [](TEvent& e) { e.SetDescriptor("Passport"); },
        [](TEvent& e) { e.SetLatitude(33.6671); },
    };
    for (std::size_t i = 0; i < std::size(facts); ++i) {
        // A fresh event for each fact, and checked as empty first, so that the fact under test
        // alone makes the difference.
        TEvent e(evBIRT);
        EXPECT_TRUE(e.Empty());
        facts[i](e);
        EXPECT_FALSE(e.Empty()) << i;
    }
    TEvent blankAge(evBIRT);
    // NeedAge creates the age when there is none, so the event now has an age object without
    // content.
    blankAge.NeedAge();
    EXPECT_TRUE(blankAge.Empty()) << "an age with nothing in it is no fact";
}

TEST_F(EventTest, EmptyLooksAtTempleAndAddress)
{
    TEvent e(evBAPL);
    e.SetTemple("SLAKE");
    EXPECT_FALSE(e.Empty());
    // Takes the temple back, so that the next check depends on the address alone.
    e.SetTemple("");
    e.NeedAddress().postal << "";
    EXPECT_TRUE(e.Empty()) << "an address of empty lines counts as none";
    e.NeedAddress().postal << "Main Street 1";
    EXPECT_FALSE(e.Empty());
}

// A pseudo-event holds no facts of its own but links a person to the event attended. If it counted
// as empty, dropping empty events would cut that link.
TEST_F(EventTest, PseudoEventIsNeverEmpty)
{
    TEvent e(evWITN);
    EXPECT_FALSE(e.Empty());
}

// The plain getters return null and create nothing; only the Need calls do. Setting the person's
// age must not bring the husband's age into being either.
TEST_F(EventTest, RareFieldsCostNothingUntilUsed)
{
    TEvent e(evOCCU);
    EXPECT_EQ(e.Age(), nullptr);
    EXPECT_EQ(e.address(), nullptr);
    EXPECT_EQ(e.attendants(), nullptr);
    EXPECT_TRUE(e.Cause().isEmpty());
    e.NeedAge().years = 30;
    ASSERT_NE(e.Age(), nullptr);
    EXPECT_EQ(e.Age()->years, 30);
    EXPECT_EQ(e.HusbAge(), nullptr);
}

TEST_F(EventTest, DetailsThatGoLeaveCitationsAndNumbersAlone)
{
    // The rare fields share one block with the event's citations and reference numbers:
    // when the fields go, what else the event holds must stay, whichever came first.
    const std::function<void(TEvent&)> detailsGo[] = {
        [](TEvent& e) {
            e.NeedAge().SetGEDstr(u"45y");
            // Three nullopt values remove the ages altogether, so Age() is null again and not an
            // empty age.
            e.SetAges(std::nullopt, std::nullopt, std::nullopt);
        },
        [](TEvent& e) {
            e.XREFprepare();
            e.XREFdone();
        },
        // The rarest fields stand in a block of their own inside the details.
        [](TEvent& e) {
            e.NeedHusbAge().SetGEDstr(u"30y");
            e.SetAdoptedBy(adBoth);
            // Both rare values are undone one after the other: the husband's age must outlast this
            // line and go only with the next.
            e.SetAdoptedBy(adNone);
            e.SetAges(std::nullopt, std::nullopt, std::nullopt);
        },
    };
    // The details go twice in each run. With citedFirst, citation and number are both there each
    // time; without it, the first removal meets only the number and the second meets both.
    for (std::size_t i = 0; i < std::size(detailsGo); ++i)
        for (const bool citedFirst : {true, false}) {
            TEvent e(evBIRT);
            auto* cit = new TSourceCit;
            cit->page = "p. 12";
            if (citedFirst)
                e.AddSourceCit(cit);
            e.AddUserReferenceNumber("R7", "Register");
            detailsGo[i](e);
            if (!citedFirst)
                e.AddSourceCit(cit);
            detailsGo[i](e);
            EXPECT_EQ(e.Age(), nullptr) << i;
            EXPECT_EQ(e.HusbAge(), nullptr) << i;
            EXPECT_EQ(e.AdoptedBy(), adNone) << i;
            EXPECT_EQ(e.xrec(), nullptr) << i;
            ASSERT_EQ(e.SourceCitsCount(), 1) << i << citedFirst;
            // The event holds the very object it was given, not a copy.
            EXPECT_EQ(e.SourceCit(0), cit);
            EXPECT_EQ(e.SourceCit(0)->page, "p. 12");
            EXPECT_EQ(e.UserReferenceNumber(0), "R7") << i << citedFirst;
            EXPECT_EQ(e.UserReferenceType(0), "Register");
            // The details come back when wanted, and the citation still goes on its own.
            e.SetCause("Fever");
            // Taking the citation out must leave the cause just set and the reference number in
            // place, though they share a block.
            e.DropSourceCit(cit);
            EXPECT_EQ(e.SourceCitsCount(), 0);
            EXPECT_EQ(e.Cause(), "Fever");
            EXPECT_EQ(e.UserReferenceNumber(0), "R7");
            EXPECT_FALSE(e.Empty());
        }
}

TEST_F(EventTest, DetailsAloneGoWithTheirSharedBlock)
{
    // An event whose details went holds nothing else: it is empty again, and new details,
    // citations and numbers can be given to it as to a new one.
    TEvent e(evDEAT);
    e.XREFprepare();
    e.XREFdone();
    EXPECT_TRUE(e.Empty());
    // Null rather than an empty list: the shared block itself is gone.
    EXPECT_EQ(e.SourceCits(), nullptr);
    EXPECT_EQ(e.ReferenceNumbers(), nullptr);
    e.SetAgency("Parish office");
    e.AddSourceCit(new TSourceCit);
    EXPECT_EQ(e.Agency(), "Parish office");
    EXPECT_EQ(e.SourceCitsCount(), 1);
}

TEST_F(EventTest, SetAgencyMarksTheTreeOnlyWhenChanged)
{
    TreeUntouch();
    TEvent e(evBURI);
    // Repeated after the event is made, so that creating it cannot be mistaken for a touch by
    // SetAgency.
    TreeUntouch();
    e.SetAgency("");
    EXPECT_FALSE(FAMtree->Touched());
    e.SetAgency("Undertaker");
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(e.Agency(), "Undertaker");
}

// Plain references for the tests. The persons belong to the tree, and deleting one of them leaves
// its pointer here unusable.
struct Christening {
    TIndividual *child, *godfather, *godmother;
    TEvent* chr;
    TWitnessRecord *g1, *g2;
};

Christening buildChristening()
{
    Christening c{};
    c.child = addPerson("Anne", "Smith", female);
    c.godfather = addPerson("Karl", "Berg", male);
    c.godmother = addPerson("Eva", "Berg", female);
    c.chr = addEvent(c.child, evCHR, "3 MAY 1852", "Boston");
    c.g1 = c.chr->AddAttendant(c.godfather, c.child, wiGodParent);
    c.g2 = c.chr->AddAttendant(c.godmother, c.child, wiGodParent);
    return c;
}

TEST_F(EventTest, AttendantInvariantHolds)
{
    Christening c = buildChristening();
    ASSERT_EQ(c.chr->AttendantsCount(), 2);
    // Every link is followed in both directions: from record to pseudo-event and back, from
    // pseudo-event to christening, and from attendant to own event list. The index is 0 because
    // the godparents have no other events. The pseudo-event also shows the date of the
    // christening.
    for (TWitnessRecord* r : {c.g1, c.g2}) {
        ASSERT_NE(r->witnessevent, nullptr);
        EXPECT_EQ(r->witnessevent->code, evWITN);
        EXPECT_EQ(r->witnessevent->witnessed(), c.chr);
        EXPECT_EQ(r->witnessedrec, c.child);
        EXPECT_EQ(r->indi->EventList()->IndexOf(r->witnessevent), 0);
        EXPECT_EQ(r->witnessevent->FindWitnessRec(), r);
        EXPECT_EQ(r->witnessevent->date().GetStr(), c.chr->FDate.GetStr());
    }
    // The christening is a real event that witnesses nothing, so it has no such record.
    EXPECT_EQ(c.chr->FindWitnessRec(), nullptr);
}

TEST_F(EventTest, FreeingTheEventRemovesEveryPseudoEvent)
{
    Christening c = buildChristening();
    const long before = debugEVENTcounter;
    // RemoveEvent only takes the event out of the child's list; freeing it is left to the delete.
    c.child->RemoveEvent(c.chr);
    delete c.chr;
    EXPECT_EQ(c.godfather->EventCount(), 0);
    EXPECT_EQ(c.godmother->EventCount(), 0);
    // The christening and the two pseudo-events of the godparents make three.
    EXPECT_EQ(debugEVENTcounter, before - 3);
}

TEST_F(EventTest, FreeingAPseudoEventRemovesOnlyItsRecord)
{
    Christening c = buildChristening();
    TEvent* pseudo = c.g1->witnessevent;
    c.godfather->RemoveEvent(pseudo);
    delete pseudo;
    ASSERT_EQ(c.chr->AttendantsCount(), 1);
    // The godmother's record moves up to index 0.
    EXPECT_EQ(c.chr->attendants()->Items(0)->indi, c.godmother);
}

TEST_F(EventTest, DeletingAttendantOrOwnerKeepsTheOtherSideSound)
{
    Christening c = buildChristening();
    delete c.godmother;
    ASSERT_EQ(c.chr->AttendantsCount(), 1);
    delete c.child; // frees the christening and the godfather's pseudo-event
    EXPECT_EQ(c.godfather->EventCount(), 0);
}

// Here the owner is also the attendant, so real and pseudo-events stand in the same list. Freeing
// one event can take another out of the list that is being emptied, and each must still be freed
// exactly once.
TEST_F(EventTest, PersonWitnessingOwnEventCanBeDeleted)
{
    TIndividual* p = addPerson("Self", "Witness", male);
    TEvent* e = addEvent(p, evRESI, "1900");
    e->AddAttendant(p, p, wiOther, "Informant");
    TEvent* other = addEvent(p, evOCCU, "1901");
    other->AddAttendant(p, p, wiOther, "Informant");
    // Two real events and one pseudo-event for each.
    EXPECT_EQ(p->EventCount(), 4);
    const long before = debugEVENTcounter;
    delete p;
    EXPECT_EQ(debugEVENTcounter, before - 4);
}

TEST_F(EventTest, TreeTeardownWithAttendantsIsClean)
{
    buildChristening();
    FreeFamTree();
    EXPECT_EQ(FAMtree, nullptr);
    // Ends the test with a tree in place, as it began.
    NewFamTree();
}

} // namespace
} // namespace tuvo::test
