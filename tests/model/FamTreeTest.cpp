/*
 * Exercises the bookkeeping of a family tree while records come and go: which lists and ID tables
 * a new record enters, what is unlinked when a record is deleted, and when the tree counts as
 * changed. The tests work on the global FAMtree; records enter it from their own constructors,
 * which is why several results of new are dropped on the spot. The fixture's observer counts
 * change notifications, and TreeUntouch ends a period of changes as saving does, so that the next
 * change is reported again.
 */
#include "tests/model/TreeFixtures.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::TreeTest;


TEST_F(TreeTest, NewTreeHasEmptyListsAndFileDefaults)
{
    EXPECT_EQ(FAMtree->INDIviduals->count() + FAMtree->FAMilies->count() + FAMtree->Notes->count()
                  + FAMtree->SOURces->count() + FAMtree->REPOsitories->count() + FAMtree->Multimedias->count()
                  + FAMtree->TASKs->count() + FAMtree->Locations->count() + FAMtree->SUBMitters->count(),
              0);
    // The doubled backslash is an escape, so the expected name is a single backslash followed by
    // "unnamed".
    EXPECT_EQ(FAMtree->GEDfilename, QStringLiteral("\\unnamed"));
    EXPECT_EQ(FAMtree->GEDSource.code, 8);
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(TreeTest, FirstChangeOfEachPeriodIsReportedOnce)
{
    // Making the person and setting its ID give one call between them, because only the step from
    // untouched to touched is reported. After TreeUntouch, "8" brings the second call and "9"
    // none, hence 2 in all.
    auto* p = new TIndividual();
    p->SetAutomatedRecordID("7");
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(observer.calls, 1);

    TreeUntouch(); // saved
    EXPECT_FALSE(FAMtree->Touched());
    p->SetAutomatedRecordID("8");
    p->SetAutomatedRecordID("9");
    EXPECT_EQ(observer.calls, 2);
}

TEST_F(TreeTest, LoadingNeitherStampsNorMarks)
{
    // Loading must begin before the clock moves on by 5 seconds. A creation stamp equal to
    // kTestNow then shows that the time was taken once, here, and not read again for each record.
    FAMtree->BeginLoading();
    auto& clock = installClock(std::make_unique<FixedClock>(test::kTestNow.addSecs(5)));
    auto* p = new TIndividual();
    auto* n = new TNote();
    p->AddNote(n);
    new TMultimedia("@M1@");
    // Deleting a record while loading must stay as quiet as making one.
    delete new TFamily();
    EXPECT_EQ(p->Modification(), 0.0);
    // Records read take the moment the reading began.
    EXPECT_EQ(TDateTimeToDateTime(p->Creation()), test::kTestNow);
    FAMtree->EndLoading();
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(observer.calls, 0);
    // Once loading has ended, a new record takes the current clock time again and sends the first
    // notification.
    EXPECT_EQ(TDateTimeToDateTime((new TNote())->Creation()), clock.now());
    EXPECT_EQ(observer.calls, 1);
}

TEST_F(TreeTest, RecordsMadeOutsideLoadingCarryEqualStampsOfTheClock)
{
    auto* p = new TIndividual();
    EXPECT_EQ(p->Creation(), p->Modification());
    EXPECT_EQ(TDateTimeToDateTime(p->Creation()), test::kTestNow);
    // Moving the clock on by an hour separates the two stamps: the setter must renew Modification
    // and leave Creation at the old time.
    auto& clock = installClock(std::make_unique<FixedClock>(test::kTestNow.addSecs(3600)));
    p->SetRecordFileNumber("R1");
    EXPECT_EQ(TDateTimeToDateTime(p->Modification()), clock.now());
    EXPECT_EQ(TDateTimeToDateTime(p->Creation()), test::kTestNow);
}

TEST_F(TreeTest, RecordsJoinTheirListsAndIdTables)
{
    // The table is prepared before the note exists, so finding @N1@ below shows that the
    // constructor enters the ID by itself.
    FAMtree->Notes->HashPrepare();
    auto* n = new TNote("@N1@");
    auto* s = new TSubmitter("@S1@");
    auto* src = new TSource();
    auto* repo = new TRepository();
    auto* loc = new TLocation();
    auto* m = new TMultimedia();
    EXPECT_EQ(FAMtree->Notes->IDhashTable->GetPointer(std::string_view("@N1@")), n);
    EXPECT_EQ(s->xref_id, QByteArray("@S1@"));
    EXPECT_TRUE(FAMtree->SUBMitters->contains(s));
    EXPECT_TRUE(FAMtree->SOURces->contains(src));
    EXPECT_TRUE(FAMtree->REPOsitories->contains(repo));
    EXPECT_TRUE(FAMtree->Locations->contains(loc));
    EXPECT_TRUE(FAMtree->Multimedias->contains(m));
    delete n;
    delete loc;
    delete m;
    EXPECT_EQ(FAMtree->Notes->count() + FAMtree->Locations->count() + FAMtree->Multimedias->count(), 0);
    // A repository leaves its list through whoever deletes it.
    FAMtree->REPOsitories->Remove(repo);
    delete repo;
}

TEST_F(TreeTest, DeletingAPersonUnlinksEveryFamily)
{
    auto s = test::buildSmithFamily();
    auto* task = new TTask();
    // This reference binds the task to Tom. Deleting him takes the task along, so of the two tasks
    // only the unrelated one remains.
    task->autocheckrec = s.tom;
    FAMtree->TASKs->Add(task);
    FAMtree->SetHomeIndividual(s.tom);
    auto* other = new TTask();
    FAMtree->TASKs->Add(other);
    // The link is set in both directions, because John's list must lose Tom even though John
    // himself is not deleted.
    s.john->DistinctFrom().Add(s.tom);
    s.tom->DistinctFrom().Add(s.john);

    delete s.tom;
    // Tom and Anne were the two children, so one is left.
    EXPECT_EQ(s.parents->Children.count(), 1);
    EXPECT_EQ(s.tomAndLucy->Husband, nullptr);
    EXPECT_EQ(s.tomAndLucy->Wife, s.lucy);
    EXPECT_EQ(FAMtree->HomeIndividual, nullptr);
    EXPECT_EQ(FAMtree->TASKs->count(), 1);
    EXPECT_EQ(FAMtree->TASKs->Items(0), other);
    EXPECT_EQ(s.john->DistinctFrom().count(), 0);

    // The last partner: the family stays while it has a child, so the child keeps it.
    delete s.lucy;
    EXPECT_TRUE(FAMtree->FAMilies->contains(s.tomAndLucy));
    EXPECT_EQ(s.tomAndLucy->Wife, nullptr);
    EXPECT_EQ(s.ben->ChildOfFamilies.count(), 1);
}

TEST_F(TreeTest, DeletingAFamilyReleasesChildrenAndPartners)
{
    auto s = test::buildSmithFamily();
    delete s.parents;
    EXPECT_EQ(s.anne->ChildOfFamilies.count(), 0);
    EXPECT_EQ(s.john->MarriageCount(), 0);
    EXPECT_EQ(s.mary->MarriageCount(), 0);
}

TEST_F(TreeTest, TeardownFreesEveryRecordQuietly)
{
    const long records = debugRECORDcounter;
    const long events = debugEVENTcounter;
    test::buildEveryKindOfRecord();
    // Without this the tree would still be touched from the building, and a change wrongly
    // reported during teardown would go unseen, as later changes of a period are not notified.
    TreeUntouch();
    const int callsBefore = observer.calls;

    FreeFamTree();
    EXPECT_EQ(FAMtree, nullptr);
    EXPECT_EQ(debugRECORDcounter, records);
    EXPECT_EQ(debugEVENTcounter, events);
    EXPECT_EQ(observer.calls, callsBefore);
}

TEST_F(TreeTest, CountsThePersonsMarkedForExport)
{
    auto s = test::buildSmithFamily();
    EXPECT_EQ(FAMtree->INDIviduals->CountExportTags(), 0);
    s.john->tempmode = tmExporting;
    s.ben->tempmode = tmExporting;
    // A person in another mode must not be counted, so three marks give a count of 2.
    s.mary->tempmode = tmProcessing;
    EXPECT_EQ(FAMtree->INDIviduals->CountExportTags(), 2);
    s.john->tempmode = tmNone;
    s.ben->tempmode = tmNone;
    s.mary->tempmode = tmNone;
}

TEST_F(TreeTest, UidsAreFoundThroughTheTree)
{
    auto* p = new TIndividual();
    auto* q = new TIndividual();
    p->CreateUID();
    // The UID is copied, since it is still needed after its person has been deleted.
    const TGedUID uid = p->UID(0);
    EXPECT_EQ(FAMtree->FindByUID(uid), p);
    q->AddUID(uid); // a merged file may bring the same UID again
    delete p;
    // The lookup must pass on to the remaining holder of the UID, and not come back empty or with
    // the deleted person.
    EXPECT_EQ(FAMtree->FindByUID(uid), q);
    delete q;
    EXPECT_EQ(FAMtree->FindByUID(uid), nullptr);
}

TEST_F(TreeTest, PersonsAreFoundByUidInListOrder)
{
    auto s = test::buildSmithFamily();
    s.john->CreateUID();
    const TGedUID uid = s.john->UID(0);
    s.anne->AddUID(uid); // a merged file may bring the same UID again
    // John was added to the tree before Anne.
    EXPECT_EQ(FAMtree->INDIviduals->GetGedUID(uid), s.john);
    EXPECT_EQ(FAMtree->INDIviduals->GetHexUID(UIDToHex(uid)), s.john);
    EXPECT_EQ(FAMtree->INDIviduals->GetHexUID("not a uid"), nullptr);

    // A list of its own is searched in its own order.
    TIndividuals mine;
    // The third call repeats Anne and is ignored, so the count is 2 and she stays in first place.
    // The shared UID therefore finds her here, but John in the tree's list.
    mine.AddUnique(s.anne);
    mine.AddUnique(s.john);
    mine.AddUnique(s.anne);
    EXPECT_EQ(mine.count(), 2);
    EXPECT_EQ(mine.GetGedUID(uid), s.anne);
    EXPECT_EQ(mine.GetGedUID(TGedUID{}), nullptr);
}

} // namespace
} // namespace tuvo
