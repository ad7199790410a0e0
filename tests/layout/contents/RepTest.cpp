/*
 * Checks boxes on a page against a small family: what they answer and count for a path text, where
 * they lie and who frees them. SetUp makes the boxes through the fixture's helpers and links them
 * by hand, so the expected answers trace back to fields set there or to the records in fam. The
 * path tests feed tables of box, path and result to GetInfo and GetInfoCount. The ownership tests
 * compare the debug counters before and after, because an overflow box or an entry in a record's
 * list must vanish together with its box.
 */
#include "tests/layout/contents/ContentsFixtures.h"

#include "layout/contents/RenderList.h"
#include "layout/contents/Rep.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// The pointers are borrowed: the page list owns the boxes, so none of them may be used once a test
// has cleared the page.
class RepTest : public ContentsTest {
protected:
    // Otto's pedigree: Otto, his parents Karl and Lisa, and Hans twice (as Karl's and as
    // Lisa's father), the second box pointing at the first.
    void SetUp() override
    {
        ContentsTest::SetUp();
        otto = box(fam.otto);
        karl = box(fam.karl);
        lisa = box(fam.lisa);
        hans = box(fam.hans);
        // Has to be made after hans: the record numbers its boxes within a list, and a later test
        // expects hans as number 1 and this one as number 2.
        hansAgain = box(fam.hans);
        parents = famBox(fam.karlLisa, karl, lisa);
        hansAnnaBox = famBox(fam.hansAnna);
        hansBertaBox = famBox(fam.hansBerta);
        // Four digits, so that the thousands separator shows in the answer.
        otto->kekule_nr = 1024;
        otto->kekule_add = QStringLiteral("*");
        otto->generation = 3;
        otto->bloodline = true;
        // The middle part has two digits on purpose: the Henry forms differ only there, giving B,
        // C or (12).
        otto->saragossa_nr = QStringLiteral("1.12.3");
        otto->father = karl;
        otto->mother = lisa;
        otto->fam = parents;
        // Otto owns the list object but not the boxes in it; Karl and Lisa stay the page's.
        otto->allparents = std::make_unique<TRepList>(TRepList{karl, lisa});
        otto->otherfams = std::make_unique<TRepList>(TRepList{hansAnnaBox});
        karl->kekule_nr = 2;
        karl->father = hans;
        karl->generation = 1;
        lisa->kekule_nr = 3;
        lisa->father = hansAgain;
        lisa->saragossa_nr = QStringLiteral("10.36.0");
        hans->kekule_nr = 4;
        hans->indi_nr = QStringLiteral("17");
        // This box gets no kekule_nr or indi_nr of its own, so its answers 4 and 17 can only come
        // through point_to.
        hansAgain->point_to = hans;
        hansAnnaBox->famno = 7;
    }
    TIndiRep *otto, *karl, *lisa, *hans, *hansAgain;
    TFamRep *parents, *hansAnnaBox, *hansBertaBox;
};

TEST_F(RepTest, PathAnswers)
{
    TLocationRep hamburg(QStringLiteral("Hamburg"), nullptr, nullptr, nullptr, nullptr);
    TLocationRep berlin(QStringLiteral("Berlin"), nullptr, nullptr, nullptr, nullptr);
    hamburg.locno = 4;
    // The number 5 is set, so the empty KEKULE answer is due to the generation of 61 and not to a
    // missing number.
    TIndiRep generation61(fam.karl, nullptr, nullptr, nullptr, nullptr);
    generation61.kekule_nr = 5;
    generation61.generation = 61;
    const TRep* ottoBox = otto;
    // Indexes count from 1: PARENTS[2] is Lisa, while 0, -1 and anything past the end answer with
    // an empty text. Kekule numbers are right-aligned, so 1,024 and 4 end in the same column, and
    // kekule_add follows behind. A generation fills four places, all blank when none is set. For
    // Lisa's 10.36.0 the parts 36 and 0 have no single character and become ?; only the modified
    // form can write (36). A dot inside quotes does not split the path.
    struct Case {
        const TRep* rep;
        const char* path;
        const char* expected;
    } cases[] = {
        {ottoBox, "KEKULE", "                    1,024*"},
        {&generation61, "KEKULE", ""},
        {hansAgain, "KEKULE", "                        4"},
        {hansAgain, "INDI_NO", "17"},
        {otto, "SARAGOSSA", "1.12.3"},
        {otto, "DABOVILLE", "C1.12.3"},
        {otto, "HENRY_CLASSIC", "1B3"},
        {otto, "HENRY_MODERN", "1C3"},
        {otto, "HENRY_MODIFIED", "1(12)3"},
        {lisa, "HENRY_CLASSIC", "X??"},
        {lisa, "HENRY_MODERN", "A??"},
        {lisa, "HENRY_MODIFIED", "(10)(36)?"},
        {lisa, "DABOVILLE", "C10.36.0"},
        {hans, "DABOVILLE", ""},
        {otto, "GENERATION", "   3"},
        {hans, "GENERATION", "    "},
        {otto, "GENERATION_DIRECT", "   3"},
        {lisa, "GENERATION_DIRECT", "    "},
        {otto, "FATHER.KEKULE", "                        2"},
        {lisa, "FATHER.FIRSTNAMES", "Hans"},
        {hans, "FATHER.FIRSTNAMES", ""},
        {otto, "PARTNERSHIP.FAM_NO", "0"},
        {otto, "PARENTS[2].FIRSTNAMES", "Lisa"},
        {otto, "PARENTS[0].FIRSTNAMES", ""},
        {otto, "PARENTS[3].FIRSTNAMES", ""},
        {otto, "OTHERFAMS[1].FAM_NO", "7"},
        {otto, "OTHERFAMS[9].FAM_NO", ""},
        {otto, "OTHERFAMS[0].FAM_NO", ""},
        {hans, "PARTNERSHIPS[2].PARTNER.FIRSTNAMES", "Berta"},
        {karl, "PARTNERSHIPS[2].PARTNER.FIRSTNAMES", ""},
        {karl, "PARTNERSHIPS[1].PARTNER.FIRSTNAMES", "Lisa"},
        {hans, "PARTNERSHIPS[0].PARTNER.FIRSTNAMES", ""},
        {hans, "PARTNERSHIPS[-1].PARTNER.FIRSTNAMES", ""},
        {hans, "PARTNERSHIPS[1].INDI.FIRSTNAMES", "Hans"},
        {hans, "MARRIAGES[1].INDI.FIRSTNAMES", ""},
        {hans, "PARTNERSHIPS[1].FAM_NO", "7"}, // through the partnership's box
        {karl, "PARTNERSHIPS[1].MARR.YEAR", "1924"},
        {hans, "SELFREFS[1].INDI_NO", "17"},
        {hansAgain, "SELFREFS[1].INDI_NO", "17"},
        {hans, "SELFREFS[0].INDI_NO", ""},
        {hans, "SELFREFS[2].INDI_NO", ""},
        {hans, "DECEASED", "1"},
        {otto, "FATHERS_CHILD_NO", "1"},
        {lisa, "FATHERS_CHILD_NO", "3"},
        {otto, "PAGE_NO", ""},
        {otto, "\"lit.eral\"", "lit.eral"},
        {otto, "<NEWLINE>", "<NEWLINE>"},
        {otto, "BIRT.LOCATION", "Hamburg"},
        {hansBertaBox, "MARR[1].\"oo\"", "oo"},
        {hansBertaBox, "MARR.\"oo\"", ""},
        {hansBertaBox, "MARR[2].\"oo\"", ""},
        {hansBertaBox, "DIV.\"o|o\"", "o|o"},
        {hansBertaBox, "DIV[2].\"o|o\"", "o|o"},
        {hansAnnaBox, "DIV.\"o|o\"", ""},
        {hansAnnaBox, "MARR[1].\"oo\"", "oo"},
        {hansAnnaBox, "MARR.LOCATION", "Berlin"},
        {hansAnnaBox, "MARR[0].LOCATION", ""},
        {hansAnnaBox, "SOURCES[3].INDEX", "3"},
        {hansAnnaBox, "HUSB.FIRSTNAMES", "Hans"},
        {parents, "HUSB.KEKULE", "                        2"},
        {parents, "\"=HUSB.FIRSTNAMES & \"+\" & WIFE.FIRSTNAMES\"", "Karl+Lisa"},
        {hansAnnaBox, "HUSBPARENTS[1].FIRSTNAMES", ""},
        {&hamburg, "NAME", "Hamburg"},
        {&hamburg, "LOCATION_NO", "4"},
        {&hamburg, "ZIP", ""},
        {&berlin, "NAME", "Berlin"},
    };
    // The path goes into the failure message because all rows share this one check.
    for (const Case& c : cases)
        EXPECT_EQ(c.rep->GetInfo(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
    // Both boxes were built from a name alone, yet only berlin holds a location record. Hamburg
    // answers NAME and LOCATION_NO from its own fields and has nothing to give for ZIP.
    EXPECT_EQ(hamburg.location, nullptr);
    EXPECT_EQ(berlin.location, fam.berlin);
}

TEST_F(RepTest, PathCounts)
{
    TLocationRep hamburg(QStringLiteral("Hamburg"), nullptr, nullptr, nullptr, nullptr);
    // [ALL] counts the whole list, 2 for the partnerships of Hans, and a single index counts what
    // the rest of the path finds there. An index outside the list gives 0, as does a list that
    // SetUp leaves unset, such as Lisa's otherfams. Plain fields and <NEWLINE> count as 1.
    struct Case {
        const TRep* rep;
        const char* path;
        int expected;
    } cases[] = {
        {otto, "KEKULE", 1},
        {otto, "<NEWLINE>", 1},
        {hans, "PARTNERSHIPS[ALL]", 2},
        {hans, "PARTNERSHIPS[2].PARTNER.BIRT", 0},
        {karl, "PARTNERSHIPS[3].MARR", 0},
        {karl, "PARTNERSHIPS[1].MARR", 1},
        {hans, "PARTNERSHIPS[0].MARR", 0},
        {otto, "PARENTS[ALL]", 2},
        {otto, "PARENTS[0].NAME", 0},
        {otto, "OTHERFAMS[ALL]", 1},
        {otto, "OTHERFAMS[9].MARR", 0},
        {otto, "OTHERFAMS[1].MARR", 1},
        {lisa, "OTHERFAMS[ALL]", 0},
        {hans, "SELFREFS[ALL]", 1},
        {otto, "FATHER.PARTNERSHIPS[ALL]", 1},
        {hansBertaBox, "MARR", 1},
        {hansBertaBox, "DIV", 1},
        {hansAnnaBox, "HUSBPARENTS[ALL]", 0},
        {&hamburg, "NAME", 1},
        {&hamburg, "BIRT", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rep->GetInfoCount(QString::fromUtf8(c.path)), c.expected) << c.path;
}

TEST_F(RepTest, KekuleSeparatorFollowsTheLanguage)
{
    // Only the separator changes, from 1,024 to 1.024; the padding and the added * stay as they
    // were.
    setLanguage(lngGERMAN);
    EXPECT_EQ(otto->GetInfo(QStringLiteral("KEKULE")), QStringLiteral("                    1.024*"));
}

TEST_F(RepTest, PageNumbersComeFromTheOutput)
{
    // The page shown is the reader's 10 plus the box's own page 2, hence 12.
    setOutputPageReader([](const TGraphOutput*) { return TOutputPageInfo{10, true}; });
    // The reader ignores its argument, so this address serves only as a non-null output and must
    // never be dereferenced.
    auto* output = reinterpret_cast<TGraphOutput*>(this);
    TIndiRep inBook(fam.otto, nullptr, output, nullptr, nullptr);
    inBook.page = 2;
    EXPECT_EQ(inBook.GetInfo(QStringLiteral("PAGENO")), QStringLiteral("12"));
    EXPECT_EQ(inBook.GetInfo(QStringLiteral("PAGE_NO")), QStringLiteral("12"));
    // Shows the bare page number without a reader, and also keeps the hook from reaching into
    // later tests.
    setOutputPageReader(nullptr);
    EXPECT_EQ(inBook.GetInfo(QStringLiteral("PAGE_NO")), QStringLiteral("2"));
}

TEST_F(RepTest, ParentRelationsOfTheBoxes)
{
    // The box was made in SetUp, before this change, so the new answer shows that it asks the
    // record at each call.
    fam.karl->setfatherrel(0, csAdoptive);
    EXPECT_EQ(karl->fatherrel(), csAdoptive);
    EXPECT_EQ(karl->motherrel(), csUnknown); // no mother box
    EXPECT_EQ(otto->fatherrel(), csGenetic);
}

TEST_F(RepTest, GeometryOfANewRepAndThrowingItsList)
{
    TIndiRep rep(fam.otto, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(rep.page, -1);
    for (double v : {rep.posx, rep.posy, rep.dx, rep.dy})
        EXPECT_EQ(v, -1.0);
    EXPECT_EQ(rep.displaylist, nullptr);
    EXPECT_EQ(rep.overflow, nullptr);
    rep.page = 3;
    rep.posx = rep.posy = 10;
    rep.dx = rep.dy = 5;
    rep.displaylist = std::make_unique<TRenderList>();
    // Drops the position and size along with the list, back to the -1 of a box not yet placed, but
    // keeps the page number.
    rep.ThrowDisplayList();
    EXPECT_EQ(rep.page, 3);
    EXPECT_EQ(rep.displaylist, nullptr);
    for (double v : {rep.posx, rep.posy, rep.dx, rep.dy})
        EXPECT_EQ(v, -1.0);
}

TEST_F(RepTest, HitAndRectangleTests)
{
    // Otto now covers 10 to 40 across and 20 to 60 down. The right edge still counts as inside (x
    // = 40), the bottom edge does not (y = 60, while 59.999 does).
    otto->page = 1;
    otto->posx = 10;
    otto->posy = 20;
    otto->dx = 30;
    otto->dy = 40;
    struct Case {
        int page;
        double x, y;
        bool inside;
    } points[] = {
        {1, 10, 20, true},    {1, 40, 20, true},     {1, 40, 59.999, true}, {1, 25, 60, false},
        {1, 9.99, 30, false}, {1, 40.01, 30, false}, {2, 20, 30, false},
    };
    for (const Case& p : points)
        EXPECT_EQ(otto->PtInRep(p.page, p.x, p.y), p.inside) << p.x << "," << p.y;
    // The arguments are page, left, top, width and height: a width of 29.9 ends at 39.9, just
    // short of the box's right edge at 40.
    EXPECT_TRUE(otto->FullyInRect(1, 10, 20, 30, 40));
    EXPECT_FALSE(otto->FullyInRect(1, 10, 20, 29.9, 40));
    EXPECT_FALSE(otto->FullyInRect(2, 0, 0, 100, 100));
    EXPECT_TRUE(otto->PartiallyInRect(1, 40, 60, 5, 5)); // touching the corner
    EXPECT_FALSE(otto->PartiallyInRect(1, 40.1, 60, 5, 5));
    EXPECT_TRUE(otto->PartiallyInRect(1, 0, 0, 100, 100));
}

TEST_F(RepTest, OverflowChainsAreFreedWithTheirRep)
{
    // The fixture's boxes are already counted, so the test compares with these starting values and
    // not with zero.
    const long reps = debugREPcounter;
    const long entries = debugRenderListEntrycount;
    auto runs = std::make_unique<TRenderList>();
    auto* run = runs->Add(std::make_unique<TRenderListEntry>());
    run->xmm = 5;
    run->ymm = 7;
    // The constructor hooks the new box into otto->overflow; ownership passes to the page in the
    // next line, and first remains a plain pointer.
    auto* first = new TOverflowRep(otto, std::move(runs));
    page.Insert(page.IndexOf(otto) + 1, std::unique_ptr<TRep>(first));
    EXPECT_EQ(first->baserep, otto);
    EXPECT_EQ(otto->overflow, first);
    // The run placed at 5,7 has been moved to the origin of the overflow box.
    EXPECT_EQ(first->displaylist->GetItem(0)->xmm, 0);
    EXPECT_EQ(first->displaylist->GetItem(0)->ymm, 0);
    // Built on first, yet its baserep is Otto: the chain leads back to the box that has the
    // record. As no list owns this one, only the chain can free it.
    auto* second = new TOverflowRep(first, std::make_unique<TRenderList>()); // in no list
    EXPECT_EQ(second->baserep, otto);
    EXPECT_EQ(second->GetInfo(QStringLiteral("FIRSTNAMES")), QString());
    EXPECT_EQ(debugREPcounter, reps + 2);
    // One call frees the whole chain: first leaves the page's list, second is deleted directly.
    // After it, first is just an address to search for.
    otto->ThrowDisplayList();
    EXPECT_EQ(otto->overflow, nullptr);
    EXPECT_EQ(page.IndexOf(first), -1);
    EXPECT_EQ(debugREPcounter, reps);
    EXPECT_EQ(debugRenderListEntrycount, entries);
}

TEST_F(RepTest, FreeingAnOverflowRepUnlinksIt)
{
    auto* first = new TOverflowRep(otto, std::make_unique<TRenderList>());
    page.Insert(page.IndexOf(otto) + 1, std::unique_ptr<TRep>(first));
    // Extract hands the ownership back and reset deletes the box. Its destructor has to clear
    // otto->overflow, or Otto would later free the same box again.
    page.Extract(first).reset();
    EXPECT_EQ(otto->overflow, nullptr);
}

TEST_F(RepTest, BoxesRegisterWithTheirRecordsAndTheFactory)
{
    EXPECT_EQ(fam.hans->GetRepInList(1, &page), hans);
    EXPECT_EQ(fam.hans->GetRepInList(2, &page), hansAgain);
    EXPECT_EQ(fam.hansAnna->GetRepInList(1, &page), hansAnnaBox);
    // Declared before the boxes that keep its address in parentlist, so it outlives them. It stays
    // empty, since createRep leaves the insertion to the caller.
    TRepOwnerList other;
    std::unique_ptr<TIndiRep> made(fam.paul->createRep(nullptr, nullptr, &other, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentlist, &other);
    EXPECT_EQ(fam.paul->GetRepInList(1, &other), made.get());
    // Paul has no other box, so his record's list must be back to null.
    made.reset();
    EXPECT_EQ(fam.paul->Freps, nullptr);
    TEvent* birth = fam.otto->GetEvent(0);
    // The person passed along is what lets the event's box answer INDI paths.
    std::unique_ptr<TEventRep> row(birth->createRep(fam.otto, nullptr, nullptr, &other, nullptr));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetInfo(QStringLiteral("INDI.FIRSTNAMES")), QStringLiteral("Otto"));
    EXPECT_EQ(row->GetInfo(QStringLiteral("LOCATION")), QStringLiteral("Hamburg"));
}

TEST_F(RepTest, LiveCountersReturnToZero)
{
    // The counter is global, so zero here also means that no box of an earlier test is still
    // alive. The fixture's box pointers are dead from here on.
    page.Clear();
    EXPECT_EQ(debugREPcounter, 0);
    EXPECT_EQ(fam.hans->Freps, nullptr);
}

} // namespace
} // namespace tuvo::test
