#include "tests/model/RecordFixtures.h"

#include "formula/ParserObjects.h"
#include "formula/ParserTree.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/TuvoObject.h"

#include <gtest/gtest.h>

#include <map>

namespace tuvo {
namespace {

using test::addCitation;
using test::addEvent;
using test::addFamily;
using test::addMedium;
using test::addNote;
using test::addPerson;
using test::buildEveryKindTree;
using test::holdersOf;
using test::TreeTest;

const QStringList kEveryNoteHolder{"person",
                                   "person citation",
                                   "person event",
                                   "person event citation",
                                   "person event place citation",
                                   "association citation",
                                   "name",
                                   "name citation",
                                   "name variant",
                                   "name variant citation",
                                   "family",
                                   "family citation",
                                   "family event",
                                   "family event citation",
                                   "source",
                                   "repository",
                                   "place",
                                   "place citation",
                                   "submitter",
                                   "task"};

TEST_F(TreeTest, DroppingANoteReachesEveryHolderAndLeavesItsCountAtZero)
{
    TNote* note = addNote({"shared"});
    buildEveryKindTree(note, addMedium("a.png", "PNG"));
    ASSERT_EQ(holdersOf(*FAMtree, note), kEveryNoteHolder);

    FAMtree->DropNote(note);
    EXPECT_EQ(holdersOf(*FAMtree, note), QStringList());
    EXPECT_EQ(note->usage, 0);
    EXPECT_TRUE(FAMtree->Notes->contains(note)); // the caller frees it
    delete note;
    EXPECT_FALSE(FAMtree->Notes->contains(note));
    // Reads every note still attached anywhere: a freed one would be a use after free.
    EXPECT_EQ(holdersOf(*FAMtree, nullptr), QStringList());
}

TEST_F(TreeTest, DroppingAMediumReachesEveryHolderAndFreesIt)
{
    TMultimedia* medium = addMedium("a.png", "PNG");
    TMultimedia* other = addMedium("b.png", "PNG");
    const test::EveryKindTree t = buildEveryKindTree(addNote({"shared"}), medium);
    t.person->AddMedium(other);
    QStringList mediaHolders = kEveryNoteHolder;
    for (const char* noteOnly : {"name", "name variant", "repository", "task"})
        mediaHolders.removeOne(QString::fromLatin1(noteOnly));
    ASSERT_EQ(holdersOf(*FAMtree, medium), mediaHolders);

    FAMtree->DropMedium(medium);
    EXPECT_EQ(FAMtree->Multimedias->count(), 1);
    EXPECT_EQ(holdersOf(*FAMtree, nullptr), QStringList());
    EXPECT_EQ(t.person->MediaCount(), 1);
    EXPECT_EQ(t.person->Medium(0), other);
    EXPECT_EQ(other->usage, 1);
}

TEST_F(TreeTest, DroppingAnUnusedNoteOrMediumTouchesNoRecord)
{
    buildEveryKindTree(addNote({"a"}), addMedium("a.png", "PNG"));
    TNote* lonely = addNote({"lonely"});
    FAMtree->DropNote(lonely);
    EXPECT_EQ(lonely->usage, 0);
    FAMtree->DropMedium(addMedium("c.png", "PNG"));
    EXPECT_EQ(FAMtree->Multimedias->count(), 1);
    FAMtree->DropNote(nullptr);
    FAMtree->DropMedium(nullptr);
}

TEST_F(TreeTest, DeletingASourceFreesEveryCitationOfItAndKeepsTheOthers)
{
    const test::EveryKindTree t = buildEveryKindTree(addNote({"shared"}), addMedium("a.png", "PNG"));
    auto* kept = new TSource();
    auto* keptAtPlace = new TSourceCit();
    keptAtPlace->SetSource(kept);
    t.birth->AddPlaceSourceCit(keptAtPlace);
    auto* keptAtLink = new TSourceCit();
    keptAtLink->SetSource(kept);
    t.person->AssociationAddSourceCit(0, keptAtLink);
    const QStringList citing{"person citation",      "person event citation", "person event place citation",
                             "association citation", "name citation",         "name variant citation",
                             "family citation",      "family event citation", "place citation"};
    ASSERT_EQ(holdersOf(*FAMtree, t.source), citing);

    const void* gone = t.source;
    FAMtree->DropSource(t.source);
    EXPECT_FALSE(FAMtree->SOURces->contains(static_cast<const TSource*>(gone)));
    // Compares addresses only; every citation left is read, so a freed one would show.
    EXPECT_EQ(holdersOf(*FAMtree, gone), QStringList());
    EXPECT_EQ(holdersOf(*FAMtree, kept),
              (QStringList{"person event place citation", "association citation"}));
    EXPECT_EQ(t.birth->PlaceSourceCitsCount(), 1);
    EXPECT_EQ(t.person->Association(0)->sourceCits.count(), 1);
    FAMtree->DropSource(nullptr);
}

TEST_F(TreeTest, MergingRepositoriesMovesSourcesTasksAndNotesOnce)
{
    auto* keep = new TRepository();
    auto* gone = new TRepository();
    auto* source = new TSource();
    auto* untouched = new TSource();
    source->Repository = gone;
    untouched->Repository = keep;
    auto* task = new TTask();
    FAMtree->TASKs->Add(task);
    task->Repository = gone;
    TNote* shared = addNote({"shared"});
    TNote* own = addNote({"own"});
    keep->AddNote(shared);
    gone->AddNote(shared);
    gone->AddNote(own);
    ASSERT_EQ(shared->usage, 2);

    FAMtree->MergeRepository(keep, gone);
    EXPECT_EQ(FAMtree->REPOsitories->count(), 1);
    EXPECT_EQ(FAMtree->REPOsitories->Items(0), keep);
    EXPECT_EQ(source->Repository, keep);
    EXPECT_EQ(untouched->Repository, keep);
    EXPECT_EQ(task->Repository, keep);
    ASSERT_EQ(keep->NotesCount(), 2);
    EXPECT_EQ(keep->Note(0), shared);
    EXPECT_EQ(keep->Note(1), own);
    EXPECT_EQ(shared->usage, 1);
    EXPECT_EQ(own->usage, 1);
}

TEST_F(TreeTest, MergingARepositoryIntoItselfKeepsIt)
{
    auto* keep = new TRepository();
    auto* source = new TSource();
    source->Repository = keep;
    FAMtree->MergeRepository(keep, keep);
    FAMtree->MergeRepository(keep, nullptr);
    EXPECT_EQ(FAMtree->REPOsitories->count(), 1);
    EXPECT_EQ(source->Repository->name, QString()); // still alive
}

// ---- export marking

// Tom (born 1850, so not living) and Lucy (no dates, so living) are chosen for export;
// John and Mary are not, and their family was marked before.
struct ExportTree {
    std::map<QString, bool*> marks;
    TIndividual *tom, *lucy;
    int placesBefore = 0;

    ExportTree()
    {
        tom = addPerson("Tom", "Smith", male);
        lucy = addPerson("Lucy", "Miller", female);
        TIndividual* john = addPerson("John", "Smith", male);
        TIndividual* mary = addPerson("Mary", "Brown", female);
        auto* boston = new TLocation("Boston");
        new TLocation("Elsewhere");

        TEvent* birth = addEvent(tom, evBIRT, "1850", "Boston");
        TEvent* residence = addEvent(tom, evRESI, "1860", "Nowhere"); // no such place
        residence->restriction = resPrivacy;
        TEvent* occupation = addEvent(tom, evOCCU, "1870");
        occupation->restriction = resLocked;
        TEvent* lucyJob = addEvent(lucy, evOCCU, "1880");
        TEvent* lucyBirth = addEvent(lucy, evBIRT, "1990"); // so she counts as living
        TNote* birthNote = addNote({"born"});
        birth->AddNote(birthNote);
        TMultimedia* photo = addMedium("C:\\Bilder\\Oma.jpg", "JPG");
        birth->AddMedium(photo);
        TNote* secret = addNote({"secret"});
        secret->restriction = resConfidential;
        tom->AddNote(secret);

        auto* repository = new TRepository();
        TNote* repositoryNote = addNote({"archive"});
        repository->AddNote(repositoryNote);
        auto* source = new TSource();
        source->Repository = repository;
        TNote* sourceNote = addNote({"source"});
        source->AddNote(sourceNote);
        TMultimedia* sourceLink = addMedium("https://example.org/register", "URL");
        source->AddMedium(sourceLink);
        addCitation(tom, source, "p. 1");
        TSourceCit* textOnly = addCitation(tom, nullptr);
        textOnly->NeedText() = QStringList{"family bible"};
        TNote* citNote = addNote({"cited"});
        textOnly->AddNote(citNote);
        // Sources cited only by the birth's place and by Tom's association with Lucy.
        auto* gazetteer = new TSource();
        auto* placeCit = new TSourceCit();
        placeCit->SetSource(gazetteer);
        birth->AddPlaceSourceCit(placeCit);
        auto* letters = new TSource();
        tom->AddAssociation(lucy, "Friend");
        auto* linkCit = new TSourceCit();
        linkCit->SetSource(letters);
        tom->AssociationAddSourceCit(0, linkCit);

        TNote* placeNote = addNote({"town"});
        boston->AddNote(placeNote);
        TMultimedia* placePicture = addMedium("boston.png", "PNG");
        boston->AddMedium(placePicture);

        TFamily* family = addFamily(tom, lucy);
        TEvent* marriage = addEvent(family, evMARR, "1875");
        TMultimedia* familyLink = addMedium("https://example.org/wedding", "URL");
        TMultimedia* familyPicture = addMedium("wedding.gif", "GIF");
        marriage->AddMedium(familyLink);
        marriage->AddMedium(familyPicture);
        TFamily* older = addFamily(john, mary);
        older->export_tag = true;
        TEvent* olderMarriage = addEvent(older, evMARR, "1840");

        marks = {{"birth", &birth->export_tag},
                 {"residence", &residence->export_tag},
                 {"occupation", &occupation->export_tag},
                 {"lucy's occupation", &lucyJob->export_tag},
                 {"lucy's birth", &lucyBirth->export_tag},
                 {"birth note", &birthNote->export_tag},
                 {"photo", &photo->export_tag},
                 {"secret note", &secret->export_tag},
                 {"repository", &repository->export_tag},
                 {"repository note", &repositoryNote->export_tag},
                 {"source", &source->export_tag},
                 {"place source", &gazetteer->export_tag},
                 {"association source", &letters->export_tag},
                 {"source note", &sourceNote->export_tag},
                 {"source link", &sourceLink->export_tag},
                 {"citation note", &citNote->export_tag},
                 {"Boston", &boston->export_tag},
                 {"place note", &placeNote->export_tag},
                 {"place picture", &placePicture->export_tag},
                 {"family", &family->export_tag},
                 {"marriage", &marriage->export_tag},
                 {"family link", &familyLink->export_tag},
                 {"family picture", &familyPicture->export_tag},
                 {"older family", &older->export_tag},
                 {"older marriage", &olderMarriage->export_tag}};
        placesBefore = FAMtree->Locations->count();
    }

    QStringList marked() const
    {
        QStringList names;
        for (const auto& [name, mark] : marks)
            if (*mark)
                names << name;
        return names;
    }
};

struct ExportCase {
    const char* label;
    bool withLiving, withSources, withNotes;
    TMediaExportOption media;
    bool withConfidential;
    QStringList notMarked; // of everything the widest export marks
};

TEST_F(TreeTest, ExportMarkingFollowsTheOptions)
{
    const QStringList widest{"Boston",          "association source",
                             "birth",           "birth note",
                             "citation note",   "family",
                             "family link",     "family picture",
                             "lucy's birth",    "lucy's occupation",
                             "marriage",        "occupation",
                             "older family",    "photo",
                             "place note",      "place picture",
                             "place source",    "repository",
                             "repository note", "residence",
                             "secret note",     "source",
                             "source link",     "source note"};
    const ExportCase cases[] = {
        {"everything", true, true, true, meoAll, true, {}},
        {"no confidential data", true, true, true, meoAll, false, {"residence", "secret note"}},
        {"no living persons' details",
         false,
         true,
         true,
         meoAll,
         true,
         {"family link", "family picture", "lucy's birth", "lucy's occupation", "marriage"}},
        {"web links only", true, true, true, meoURLs, true, {"family picture", "photo", "place picture"}},
        {"no media",
         true,
         true,
         true,
         meoNone,
         true,
         {"family link", "family picture", "photo", "place picture", "source link"}},
        {"no sources",
         true,
         false,
         true,
         meoAll,
         true,
         {"association source", "citation note", "place source", "repository", "repository note", "source",
          "source link", "source note"}},
        {"no notes",
         true,
         true,
         false,
         meoAll,
         true,
         {"birth note", "citation note", "place note", "repository note", "secret note", "source note"}},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.label);
        NewFamTree();
        ExportTree tree;
        FAMtree->ClearAllTagsForExport();
        *tree.marks.at("older family") = true; // a mark from before stays
        tree.tom->PrepareForExport();
        tree.lucy->PrepareForExport();
        TreeUntouch();

        FAMtree->PrepareForExport(c.withLiving, c.withSources, c.withNotes, c.media, c.withConfidential);
        QStringList expected = widest;
        for (const QString& name : c.notMarked)
            expected.removeOne(name);
        EXPECT_EQ(tree.marked(), expected);
        EXPECT_EQ(FAMtree->Locations->count(), tree.placesBefore); // "Nowhere" is not created
        EXPECT_FALSE(FAMtree->Touched());
        EXPECT_EQ(FAMtree->INDIviduals->CountExportTags(), 2);

        FAMtree->ClearAllTagsForExport();
        EXPECT_EQ(tree.marked(), QStringList());
        EXPECT_EQ(FAMtree->INDIviduals->CountExportTags(), 0);
    }
}

TEST_F(TreeTest, ExportOfOnePartnerFollowsThatPartner)
{
    TIndividual* single = addPerson("Ann", "Lee", female);
    TFamily* alone = addFamily(nullptr, single);
    alone->export_tag = true;
    TFamily* nobody = addFamily(nullptr, nullptr);
    nobody->export_tag = true;
    TEvent* marriage = addEvent(alone, evMARR, "1900");
    FAMtree->PrepareForExport(true, true, true, meoAll, true);
    EXPECT_FALSE(alone->export_tag); // Ann is not exported
    EXPECT_TRUE(nobody->export_tag);
    single->PrepareForExport();
    FAMtree->PrepareForExport(true, true, true, meoAll, true);
    EXPECT_TRUE(alone->export_tag);
    EXPECT_TRUE(marriage->export_tag);
}

TEST_F(TreeTest, ExportMarkingLeavesAModifiedTreeModified)
{
    addPerson("Ann", "Lee", female)->PrepareForExport();
    ASSERT_TRUE(FAMtree->Touched());
    FAMtree->PrepareForExport(true, true, true, meoAll, true);
    EXPECT_TRUE(FAMtree->Touched());
}

// ---- the TUVO object

QString generationName(const QString& argument)
{
    TParserTree tree("TUVO.GENERATIONNAME(" + argument + ")");
    TEvalHooks hooks;
    hooks.perform = [](TParserTree& node) { TuvoObject.PerformMethod(node); };
    tree.Evaluate(hooks);
    return tree.GetValueStr();
}

TEST_F(TreeTest, GenerationNamesCountAncestorsUpAndDescendantsDown)
{
    const std::pair<const char*, const char*> cases[] = {{"0", "Proband"},
                                                         {"1", "Parents"},
                                                         {"3", "Great-Grand-Parents"},
                                                         {"4", "Generation 4"},
                                                         {"6", "Generation 6"},
                                                         {"-1", "Children"},
                                                         {"-3", "Great-Grand-Children"},
                                                         {"-4", "Generation 4"},
                                                         {"-7", "Generation 7"},
                                                         {"2.6", "Great-Grand-Parents"},
                                                         {"2.5", "Grand-Parents"},
                                                         {"99999999999", "Generation 1000000"}};
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(generationName(argument), QString::fromUtf8(expected)) << argument;
    EXPECT_TRUE(generationName("\"x\"").startsWith("#ERROR"));
    EXPECT_TRUE(generationName("1, 2").startsWith("#ERROR"));
    ASSERT_EQ(TTuvoObject::getProperties()->Count(), 1);
    EXPECT_EQ(TTuvoObject::getProperties()->GetItem(0)->name, QStringLiteral("GENERATIONNAME"));
}

// The links the reader keeps beyond the classic ones must never outlive what they point to.
TEST_F(TreeTest, DeletingOneEndUnlinksAssociationsSealingsAndMediumNotes)
{
    auto* anna = new TIndividual();
    auto* eva = new TIndividual();
    auto* paul = new TIndividual();
    anna->AddAssociation(eva, "Friend");
    anna->AddAssociation(paul, "", TAssociation::asAlias);
    eva->AddAssociation(anna, "Neighbour");
    delete eva;
    ASSERT_EQ(anna->AssociationCount(), 1);
    EXPECT_EQ(anna->Association(0)->indi, paul);
    anna->RemoveAssociation(0);
    delete paul; // must not reach back into anna's list
    EXPECT_EQ(anna->AssociationCount(), 0);

    auto* family = new TFamily();
    auto* sealing = new TEvent(evSLGC);
    sealing->SetFamily(family);
    anna->AddEvent(sealing);
    delete family;
    EXPECT_EQ(sealing->Family(), nullptr);

    TNote* note = addNote({"on the back"});
    TMultimedia* medium = addMedium("a.png", "PNG");
    medium->AddNote(note);
    medium->AddNote(note);
    EXPECT_EQ(note->usage, 1);
    FAMtree->DropNote(note);
    EXPECT_EQ(medium->NotesCount(), 0);
    EXPECT_EQ(note->usage, 0);
}

} // namespace
} // namespace tuvo
