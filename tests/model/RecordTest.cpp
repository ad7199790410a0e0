/*
 * Tests what records keep and how they let go of it: reference numbers, UIDs, notes, media,
 * citations and events, and at the end when an address counts as empty. Two kinds of ownership run
 * through the tests. Notes and media are shared between records and count their users, while a
 * citation belongs to one record and is freed when dropped. Most tests build records in the
 * fixture's tree, change them, and check counts, order and pointer identity.
 */
#include "tests/model/TreeFixtures.h"

#include "platform/Clock.h"
#include "platform/UidSource.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::TreeTest;

TEST_F(TreeTest, ReferenceNumbersOfEachClass)
{
    auto* p = new TIndividual();
    p->SetAutomatedRecordID("1");
    p->SetAutomatedRecordID("2");
    // The second number replaced the first instead of joining it, and setting an empty one below
    // does not change the number of entries either.
    EXPECT_EQ(p->ReferenceNumberClassCount(rnRIN), 1);
    EXPECT_EQ(p->AutomatedRecordID(), "2");
    p->SetAutomatedRecordID("");
    EXPECT_EQ(p->ReferenceNumberClassCount(rnRIN), 1);

    p->SetReferenceNumber(rnREFN, "A1");
    p->SetLastUserReferenceNumberType("Box");
    p->AddUserReferenceNumber("a1", "box");   // same key without regard to case
    p->AddUserReferenceNumber("A1", "Shelf"); // other type: kept
    p->SetAncestralFileNumber("AFN9");
    // Three user numbers go in and two remain: "a1" of type "box" equals "A1" of type "Box", and
    // the earlier one stays with its own spelling. The ancestral file number is of another class
    // and is left alone.
    p->RemoveDuplicateUserReferenceNumbers();
    ASSERT_EQ(p->GetUserReferenceCount(), 2);
    EXPECT_EQ(p->UserReferenceNumber(0), "A1");
    EXPECT_EQ(p->UserReferenceType(0), "Box");
    EXPECT_EQ(p->UserReferenceType(1), "Shelf");
    // An index past the end gives an empty string.
    EXPECT_EQ(p->UserReferenceNumber(2), QString());
    EXPECT_EQ(p->AncestralFileNumber(), "AFN9");
    EXPECT_FALSE(p->Empty());
}

TEST_F(TreeTest, TypeLineWithoutReferenceNumberIsIgnored)
{
    auto* p = new TIndividual();
    // A type belongs to the reference number entered last. Neither call here finds one to attach
    // to, and neither may create an entry.
    p->SetLastUserReferenceNumberType("Box"); // no list: nothing
    p->SetAutomatedRecordID("1");
    p->SetLastUserReferenceNumberType("Box"); // the last one is no REFN
    EXPECT_EQ(p->GetUserReferenceCount(), 0);
}

TEST(UidText, FormAndDecoding)
{
    struct Case {
        const char* text;
        TGedUID bytes;
    };
    const TGedUID counting = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Braces and dashes are skipped and lower-case digits accepted. Short text fills the bytes
    // from the front and leaves the rest zero: twenty digits give ten bytes, the last pair "10"
    // being 0x10.
    const Case cases[] = {
        {"00000000000000000000000000000000", TGedUID{}},
        {"0102030405060708090A0B0C0D0E0F10", counting},
        {"{01020304-0506-0708-090a-0b0c0d0e0f10}", counting},
        {"0102030405060708090A0B0C0D0E0F1088FF", counting}, // check bytes ignored
        {"01020304050607080910", TGedUID{1, 2, 3, 4, 5, 6, 7, 8, 9, 0x10}},
        {"010", TGedUID{1}}, // an odd last digit is dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToUID(QByteArray(c.text)), c.bytes) << c.text;
    // 36 digits: 32 for the sixteen bytes and 4 for the two check bytes, which are sums and so are
    // zero here.
    EXPECT_EQ(UIDToHex(TGedUID{}), QByteArray(36, '0'));
    // A = 1+2+...+16 = 136 = 0x88; B = sum of the partial sums = 816 mod 256 = 0x30.
    EXPECT_EQ(UIDToHex(counting), QByteArray("0102030405060708090A0B0C0D0E0F108830"));
}

TEST_F(TreeTest, UidsOfARecord)
{
    auto* p = new TIndividual();
    // Clears the changed mark, so that the check below sees only what asking for a UID does.
    TreeUntouch();
    // The first request creates the UID and later ones return the same, so merely asking twice
    // must not add a second.
    const QByteArray first = p->NeedUIDHex();
    EXPECT_EQ(p->NeedUIDHex(), first);
    EXPECT_EQ(p->UIDCount(), 1);
    EXPECT_EQ(first, UIDToHex(p->UID(0)));
    EXPECT_FALSE(FAMtree->Touched()); // UIDs are no change of the data
    p->AddUIDHex("0102030405060708090A0B0C0D0E0F10");
    p->AddUIDHex("01020304-0506-0708-090A-0B0C0D0E0F10");
    p->AddUIDHex("");
    // One created above and one added. The dashed form decodes to the same sixteen bytes and is
    // dropped as a duplicate, and empty text adds nothing.
    EXPECT_EQ(p->UIDCount(), 2);
    EXPECT_TRUE(p->HasUID(HexToUID("0102030405060708090A0B0C0D0E0F10")));
    EXPECT_EQ(p->UIDHex(2), QByteArray());
    EXPECT_EQ(p->UID(5), TGedUID{});
}

TEST_F(TreeTest, NotesAttachOnceAndCountTheirUse)
{
    auto* p = new TIndividual();
    auto* f = new TFamily();
    auto* note = new TNote();
    note->Text = QStringList{"Hello"};
    TreeUntouch();
    p->AddNote(note);
    EXPECT_EQ(note->usage, 1);
    EXPECT_TRUE(FAMtree->Touched());
    const TDateTime stamp = p->Modification();
    // Moves the clock on a day. Under the old clock a needless new stamp would equal the former
    // one and go unnoticed.
    installClock(std::make_unique<FixedClock>(test::kTestNow.addDays(1)));
    p->AddNote(note); // already attached: nothing at all
    p->AddNote(nullptr);
    EXPECT_EQ(p->NotesCount(), 1);
    EXPECT_EQ(note->usage, 1);
    EXPECT_EQ(p->Modification(), stamp);
    f->AddNote(note);
    EXPECT_EQ(note->usage, 2);

    // Has the same text but was never attached: HasIdenticalNote compares the lines, with regard
    // to case, while HasNote looks for this very object.
    TNote twin;
    twin.Text = QStringList{"Hello"};
    EXPECT_TRUE(p->HasIdenticalNote(&twin));
    EXPECT_FALSE(p->HasNote(&twin));
    twin.Text = QStringList{"hello"};
    EXPECT_FALSE(p->HasIdenticalNote(&twin));

    p->DropNote(note);
    EXPECT_EQ(note->usage, 1);
    EXPECT_EQ(p->NotesCount(), 0);
    // Dropping a note counts as a change of the record, so it is stamped with the later clock.
    EXPECT_GT(p->Modification(), stamp);
    delete f; // a record that dies gives its notes back
    EXPECT_EQ(note->usage, 0);
    EXPECT_TRUE(FAMtree->Notes->contains(note)); // notes outlive their users
}

TEST_F(TreeTest, MediaAttachAndPicturesAreCountedByFormat)
{
    auto* e = new TSource();
    auto* jpg = new TMultimedia();
    jpg->format = "JPG";
    auto* lower = new TMultimedia();
    lower->format = "jpg";
    auto* url = new TMultimedia();
    url->format = "URL";
    // The medium jpg is passed twice but attached once, hence three media and a usage of 1.
    for (TMultimedia* m : {url, jpg, lower, jpg})
        e->AddMedium(m);
    EXPECT_EQ(e->MediaCount(), 3);
    EXPECT_EQ(jpg->usage, 1);
    // Only the format written "JPG" counts as a picture here, neither "jpg" nor "URL". Picture()
    // numbers the pictures alone: picture 0 is the medium at position 1, behind the URL.
    EXPECT_EQ(e->PictureCount(), 1);
    EXPECT_EQ(e->Picture(0), jpg);
    EXPECT_EQ(e->Picture(1), nullptr);
    // Swaps the two positions, so jpg moves ahead of the URL.
    e->ExchangeMedia(0, 1);
    EXPECT_EQ(e->Medium(0), jpg);
    EXPECT_EQ(e->Medium(7), nullptr);
    // Never attached, yet found by HasIdenticalMedium because its content equals that of the URL
    // medium.
    TMultimedia twin;
    twin.format = "URL";
    EXPECT_TRUE(e->HasIdenticalMedium(&twin));
    e->DropMedium(jpg);
    EXPECT_EQ(jpg->usage, 0);
    EXPECT_EQ(e->MediaCount(), 2);
}

TEST_F(TreeTest, CitationsAreOwnedAndDroppedWithTheirRecord)
{
    auto* p = new TIndividual();
    auto* source = new TSource();
    auto* other = new TSource();
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    p->AddSourceCit(cit);
    p->AddSourceCit(cit); // one owner entry only
    EXPECT_EQ(p->SourceCitsCount(), 1);
    EXPECT_TRUE(p->HasSource(source));
    EXPECT_FALSE(p->HasSource(other));
    // One match among the given sources is enough.
    EXPECT_TRUE(p->HasAnySource({other, source}));
    // Lives on the stack, so a drop that freed it without first finding it in the record's list
    // would be caught here.
    TSourceCit stranger;
    p->DropSourceCit(&stranger); // not attached: nothing
    p->DropSourceCit(cit);       // frees it (the sanitizer watches)
    EXPECT_EQ(p->SourceCitsCount(), 0);
    EXPECT_TRUE(p->Empty());
}

TEST_F(TreeTest, TakenCitationsKeepTheirOrderAndEqualOnesMerge)
{
    auto* taker = new TIndividual();
    auto* giver = new TIndividual();
    auto* source = new TSource();
    // Returns the new citation so that the test can later check that the same objects moved over,
    // not copies with equal content.
    const auto cite = [&](TIndividual* p, const char* page) {
        auto* cit = new TSourceCit();
        cit->SetSource(source);
        cit->page = QString::fromLatin1(page);
        p->AddSourceCit(cit);
        return cit;
    };
    TSourceCit* own = cite(taker, "p. 1");
    TSourceCit* second = cite(giver, "p. 2");
    cite(giver, "p. 1"); // equal to the taker's own: merged away (the sanitizer watches the free)
    TSourceCit* third = cite(giver, "p. 3");
    // The taker holds p. 1 and the giver p. 2, p. 1 and p. 3. The result is p. 1, p. 2, p. 3: the
    // taker's own comes first, then the giver's in their order without the equal one.
    taker->TakeSourceCits(*giver);
    ASSERT_EQ(taker->SourceCitsCount(), 3);
    EXPECT_EQ(taker->SourceCit(0), own);
    EXPECT_EQ(taker->SourceCit(1), second);
    EXPECT_EQ(taker->SourceCit(2), third);
    EXPECT_EQ(giver->SourceCitsCount(), 0);
    // A giver left without citations has no list at all, which is not the same as an empty list.
    EXPECT_EQ(giver->SourceCits(), nullptr);
    // Dropping every citation leaves no list behind.
    for (TSourceCit* cit : {third, own, second})
        taker->DropSourceCit(cit);
    EXPECT_EQ(taker->SourceCits(), nullptr);
    EXPECT_TRUE(taker->Empty());
}

TEST_F(TreeTest, PrimaryEvents)
{
    auto* p = new TIndividual();
    TEvent* b1 = test::addEvent(p, evBIRT, "1850");
    TEvent* d = test::addEvent(p, evDEAT, "1900");
    TEvent* b2 = test::addEvent(p, evBIRT, "1851");
    // With no event marked, the first of its kind in the list is the primary one.
    EXPECT_EQ(p->FindPrimary(evBIRT), b1);
    b2->isprimary = true;
    b1->isprimary = true;
    // Both births are marked now, and the earlier one in the list wins although it was marked
    // last.
    EXPECT_EQ(p->FindPrimary(evBIRT), b1);
    d->isprimary = true;
    // Leaves at most one mark for each kind: the first marked birth keeps its mark, the second
    // loses it.
    p->Primarycheck();
    EXPECT_TRUE(b1->isprimary);
    EXPECT_FALSE(b2->isprimary);
    EXPECT_FALSE(d->isprimary); // a single event needs no mark
    EXPECT_EQ(p->FindPrimary(evDEAT), d);
    // FindNth counts from 1 and takes 0 as 1. Past the last event of the kind it gives null, as
    // GetEvent does for a position outside the list.
    EXPECT_EQ(p->FindNth(evBIRT, 0), b1);
    EXPECT_EQ(p->FindNth(evBIRT, 1), b1);
    EXPECT_EQ(p->FindNth(evBIRT, 2), b2);
    EXPECT_EQ(p->FindNth(evBIRT, 3), nullptr);
    EXPECT_EQ(p->GetEvent(3), nullptr);
    EXPECT_EQ(p->GetEvent(-1), nullptr);
    EXPECT_EQ(p->FindPrimary(evBURI), nullptr);
    EXPECT_EQ(p->GetPrimaryDateStr(evBURI), QString());
}

TEST_F(TreeTest, PrimarySettersCreateAndRemoveEvents)
{
    auto* p = new TIndividual();
    // Creates the birth, since there is none yet, and trims the place name.
    p->SetPrimaryLocation(evBIRT, "  Boston ");
    ASSERT_EQ(p->EventCount(), 1);
    EXPECT_EQ(p->GetPrimaryLocation(evBIRT), "Boston");
    p->SetPrimaryEventType(evOCCU, "Smith");
    EXPECT_EQ(p->GetPrimaryEventType(evOCCU), "Smith");
    // A place-only birth loses its place and, now empty, the event itself.
    p->SetPrimaryLocation(evBIRT, "  ");
    EXPECT_EQ(p->FindPrimary(evBIRT), nullptr);
    p->SetPrimaryLocation(evDEAT, ""); // nothing there: nothing happens
    EXPECT_EQ(p->EventCount(), 1);
    p->SetPrimaryDateStr(evDEAT, "1900");
    // Stops the test when there is no date, because the next line reads through the pointer.
    ASSERT_NE(p->GetPrimaryDate(evDEAT), nullptr);
    EXPECT_EQ(p->GetPrimaryDate(evDEAT)->year, 1900);
    TEvent* death = p->FindPrimary(evDEAT);
    death->place.name = "Boston";
    p->SetPrimaryDateStr(evDEAT, ""); // the place keeps the event
    // The same event as before, not one removed and created anew.
    EXPECT_EQ(p->FindPrimary(evDEAT), death);
    EXPECT_EQ(p->GetPrimaryDateStr(evDEAT), QString());
    p->SetPrimaryLocation(evDEAT, "");
    EXPECT_EQ(p->FindPrimary(evDEAT), nullptr);
    // Only the occupation is left.
    EXPECT_EQ(p->EventCount(), 1);

    p->AddTypedEvent(evEVEN, "Emigration plan");
    p->AddTypedEvent(evEVEN, "Emigration plan");
    // The occupation and one typed event: adding the same type and text again adds nothing.
    EXPECT_EQ(p->EventCount(), 2);
    TreeUntouch();
    p->RemoveTypedEvent(evEVEN, "Emigration plan");
    EXPECT_EQ(p->EventCount(), 1);
}

// Copies the event pointers out, so that an order can be kept and compared after the list is
// sorted again.
std::vector<TEvent*> eventOrder(const TIndividual* p)
{
    std::vector<TEvent*> order;
    for (TEvent* e : *p->EventList())
        order.push_back(e);
    return order;
}

TEST_F(TreeTest, EventsSortByDateThenPriority)
{
    auto* p = new TIndividual();
    TEvent* buri = test::addEvent(p, evBURI, "3 MAR 1900");
    TEvent* deat = test::addEvent(p, evDEAT, "3 MAR 1900");
    TEvent* u1 = test::addEvent(p, evEVEN);
    TEvent* birt = test::addEvent(p, evBIRT, "1850");
    TEvent* u2 = test::addEvent(p, evEVEN);
    // Before sorting, u1 follows the death and u2 follows the birth, and each moves along with its
    // event. Death and burial share a date, so their priority puts the death first.
    p->SortEventsByDate();
    // An undated event stays behind the dated event it followed.
    EXPECT_EQ(eventOrder(p), (std::vector<TEvent*>{birt, u2, deat, u1, buri}));
    EXPECT_EQ(EventSort(birt, birt), 0);
    EXPECT_EQ(EventSort(deat, buri), -1);
    EXPECT_EQ(EventSort(u1, u2), -1); // undated: priority, code, entry number
}

TEST_F(TreeTest, SortingSortedEventsChangesNothing)
{
    // By date a census of 1850 comes first; by priority a baptism comes before schooling
    // and schooling before a census, whatever the dates: compared pair by pair these three
    // make a circle, and each sort gave another order.
    auto* p = new TIndividual();
    TEvent* bapm = test::addEvent(p, evBAPM, "1900");
    // Undated, so it keeps its place behind the baptism of 1900 and ends up last.
    TEvent* educ = test::addEvent(p, evEDUC);
    TEvent* cens = test::addEvent(p, evCENS, "1850");
    TEvent* hebrew = test::addEvent(p, evRESI, "@#DHEBREW@ 5611"); // SEP 1850 to SEP 1851
    // Must sort before all the others, which fails if the year is compared without its era.
    TEvent* bc = test::addEvent(p, evOCCU, "44 B.C.");
    p->SortEventsByDate();
    const std::vector<TEvent*> sorted = eventOrder(p);
    EXPECT_EQ(sorted, (std::vector<TEvent*>{bc, cens, hebrew, bapm, educ}));
    // The sorted list is now the input, so a sort that depends on the starting order would show up
    // as a difference.
    p->SortEventsByDate();
    EXPECT_EQ(eventOrder(p), sorted);
}

TEST(Address, EmptyDropsEmptyLines)
{
    TAddress a;
    a.postal = QStringList{"", ""};
    a.eMail = QStringList{""};
    // Asking whether the address is empty also removes its empty lines, which the next check
    // relies on.
    EXPECT_TRUE(a.Empty());
    EXPECT_TRUE(a.postal.isEmpty());
    // A line holding a single space is not an empty line, so it stays and the address is not
    // empty.
    a.phones = QStringList{" "};
    EXPECT_FALSE(a.Empty());
}

} // namespace
} // namespace tuvo
