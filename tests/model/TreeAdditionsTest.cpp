/*
 * Builds a tree with facts of its own, records its state, adds records and changes settings as a
 * merge would, then takes everything back and compares. The TTreeAdditions object marks the
 * starting point, so it must exist before the first addition. The fixture checks the links of the
 * remaining records when the test ends.
 */
#include "tests/model/TreeFixtures.h"

#include "model/TreeAdditions.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::addFamily;
using test::addPerson;
using test::buildSmithFamily;
using test::TreeTest;

// What a merged file brings while it is read, record kinds of every list, and what the
// reading changes of the tree itself: taken back, the tree is as before and unmarked.
TEST_F(TreeTest, TakingBackFreesWhatWasAddedAndRestoresTheTreesOwnFacts)
{
    buildSmithFamily();
    // Fetched before the dump, so this place belongs to the state that must come back.
    TLocation* boston = FAMtree->Locations->GetItemByName(QStringLiteral("Boston"));
    AddTreeTask(new TTask());
    FAMtree->LOGfilename = QStringLiteral("own-import.log");
    FAMtree->IDSubmitter = QByteArrayLiteral("U1");
    // Clears the mark left by the setup, so that a mark found at the end can only come from the
    // merge or its undoing.
    TreeUntouch();
    const QStringList before = DumpTree(*FAMtree);
    const long citations = debugSOURCECITcounter;
    const int firstChanges = observer.calls;
    TGedUID uid{};
    uid.fill(7);

    TTreeAdditions additions(*FAMtree);
    FAMtree->BeginLoading();
    TIndividual* peter = addPerson(QStringLiteral("Peter"), QStringLiteral("Miller"), male);
    peter->AddUID(uid);
    TIndividual* eve = addPerson(QStringLiteral("Eve"), QStringLiteral("Miller"), female);
    addFamily(peter, eve);
    auto* note = new TNote();
    note->Text << QStringLiteral("a shared note");
    peter->AddNote(note);
    // Ties a new note to a place that stays. Freeing the note must also remove it from Boston, or
    // the place would keep a dangling pointer.
    boston->AddNote(note);
    auto* source = new TSource();
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    peter->AddSourceCit(cit);
    source->Repository = new TRepository();
    peter->AddMedium(new TMultimedia());
    FAMtree->Locations->GetItemByName(QStringLiteral("Nowhere"));
    auto* task = new TTask();
    task->autocheckrec = peter;
    AddTreeTask(task);
    FAMtree->FileSubmitter = new TSubmitter(QByteArrayLiteral("U9"));
    // Points the tree at a person about to be freed; it must return to null, its value before the
    // merge.
    FAMtree->HomeIndividual = eve;
    FAMtree->IDMergeSubmitter = QByteArrayLiteral("U9");
    FAMtree->LOGfilename = QStringLiteral("merged-import.log");
    FAMtree->EndLoading();

    additions.TakeBack();

    EXPECT_EQ(DumpTree(*FAMtree), before);
    // The six Smiths remain without Peter and Eve, and the one task left is the tree's own.
    EXPECT_EQ(FAMtree->INDIviduals->count(), 6);
    EXPECT_EQ(FAMtree->TASKs->count(), 1);
    EXPECT_EQ(boston->NotesCount(), 0);
    // The UID look-up must forget Peter too, or it would return a freed person.
    EXPECT_EQ(FAMtree->FindByUID(uid), nullptr);
    EXPECT_EQ(FAMtree->HomeIndividual, nullptr);
    EXPECT_EQ(FAMtree->FileSubmitter, nullptr);
    EXPECT_EQ(FAMtree->IDSubmitter, QByteArrayLiteral("U1"));
    EXPECT_TRUE(FAMtree->IDMergeSubmitter.isEmpty());
    EXPECT_EQ(FAMtree->LOGfilename, QStringLiteral("own-import.log"));
    // The counter is global, so it is compared with its earlier value and not with zero.
    EXPECT_EQ(debugSOURCECITcounter, citations);
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(observer.calls, firstChanges);
}

} // namespace
} // namespace tuvo
