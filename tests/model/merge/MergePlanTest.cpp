/*
 * Checks how two records of one person are planned and merged in the global family tree FAMtree.
 * PrepareMerge either refuses a pair or fills a list of tasks, a caller may uncheck some of them,
 * and ProcessMerge carries out the rest and returns report lines for what was not taken over. Loss
 * is measured by dumping the merged person's lines before the merge and looking for them on the
 * kept person or in the report afterwards. Larger tests then save and reload the tree twice to see
 * that the result survives a file.
 */
#include "model/merge/MergePlan.h"

#include "gedcom/GedcomReader.h"
#include "gedcom/GedcomWriter.h"
#include "gedcom/ReaderDispatch.h"
#include "model/IDMergeList.h"
#include "model/StringTools.h"
#include "model/TreeDump.h"
#include "settings/Language.h"
#include "tests/model/merge/MergeLossless.h"
#include "tests/model/TreeFixtures.h"
#include "tools/generator/GedcomGenerator.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::addChild;
using test::addEvent;
using test::addFamily;
using test::addPerson;

// Keeps order and repeats, so comparing the result with an expected list also checks the sequence
// of the rows.
std::vector<TTaskType> kinds(const TMergeTasks& tasks)
{
    std::vector<TTaskType> result;
    for (const TTaskInfo& task : tasks)
        result.push_back(task.typ);
    return result;
}

// Makes a new citation on every call while the source may be the same; the rich pair cites one
// register on four different pages this way.
TSourceCit* citation(TSource* source, const QString& page)
{
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    cit->page = page;
    return cit;
}

// Returns a new note with one line of text. The pointer can be attached to more than one person,
// which the rich pair uses for its shared note.
TNote* note(const QString& text)
{
    auto* n = new TNote();
    n->Text = QStringList{text};
    return n;
}

// Gives each test its own empty tree and offers the steps the tests share: merging with a loss
// check, saving, reading and comparing. Test code works on the global FAMtree, so there must be
// exactly one tree at any moment.
class MergePlanTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // Report lines are compared as English text, so the language has to be fixed before a
        // merge.
        setLanguage(lngENGLISH);
        InstallGedcomReading();
        NewFamTree();
    }
    void TearDown() override
    {
        // Frees whichever tree is current. A test that reads a file has replaced the tree from
        // SetUp by then and must already have freed that one.
        FreeFamTree();
        TuvoTest::TearDown();
    }

    // Plans with every task checked and merges; the lines of the merged person that the
    // kept one lacks afterwards and no report line names.
    QStringList mergeAndLose(TIndividual* keep, TIndividual* merge, QStringList* reportOut = nullptr)
    {
        TMergeTasks tasks;
        EXPECT_TRUE(PrepareMerge(tasks, keep, merge));
        // Has to be taken before ProcessMerge, which removes the merged person. Passing merge as
        // the third argument labels that person as the kept one, so its lines can be matched with
        // those of keep afterwards.
        const QSet<QString> before = test::StableDump(*FAMtree, keep, merge).linesOf(merge);
        const QStringList report = ProcessMerge(tasks, keep, merge, hooks());
        if (reportOut)
            *reportOut = report;
        // The merged person is no longer in the tree, so nullptr takes its place. linesOf also
        // covers the partnerships of keep, among them those just moved over.
        const QSet<QString> after = test::StableDump(*FAMtree, keep, nullptr).linesOf(keep);
        return test::LostLines(before, after, report);
    }

    // Writes the current tree to a temporary file and returns its name; the caller removes the
    // file.
    static QString save()
    {
        const QString file = CreateTempFile();
        TGedcomWriteOptions options;
        options.filename = file;
        WRITEgedcomFile(options);
        return file;
    }
    // Makes a new tree without freeing the current one, so call FreeFamTree first. A failed ASSERT
    // leaves only this function, and the caller goes on with the tree as it is.
    static void read(const QString& file)
    {
        NewFamTree();
        TGedcomReadOptions options;
        options.filename = file;
        options.ExceptionsToNotesSetting = etnNoNotes;
        ASSERT_TRUE(READgedcomFile(options).ok());
    }
    // Leaves out facts about the file and change stamps, so that two trees are compared by the
    // content of their records alone.
    static QStringList recordLines()
    {
        QStringList lines = DumpTree(*FAMtree);
        lines.removeIf([](const QString& line) { return IsFileFactLine(line) || line.contains(QLatin1String(" CHAN: ")); });
        return lines;
    }
    // Saving and reading again gives the same tree.
    static void expectSameAfterReading()
    {
        // Compares the first reading with the second, not the tree in memory with a reading. The
        // tree is freed on the way, so pointers to persons, families or events held by the test
        // are dangling afterwards; call this as the last step.
        const QString first = save();
        FreeFamTree();
        read(first);
        QFile::remove(first);
        const QStringList before = recordLines();
        const QString second = save();
        FreeFamTree();
        read(second);
        QFile::remove(second);
        EXPECT_EQ(recordLines().join(u'\n').toStdString(), before.join(u'\n').toStdString());
    }

    // What the merges told of the merged persons: each before (the person, its replacement),
    // and how many times after.
    TMergeRemovalHooks hooks()
    {
        // The callbacks write into the fixture through this. The merged person's address is kept
        // only for comparison and must not be followed once the merge is done.
        return {[this](TIndividual* merged, TIndividual* kept) { deletions.emplace_back(merged, kept); },
                [this] { ++afterDeletes; }};
    }
    // Pairs of merged and kept person in the order in which the merges told of them.
    std::vector<std::pair<TIndividual*, TIndividual*>> deletions;
    int afterDeletes = 0;
};

// The plans of small pairs: which tasks, in which order.
TEST_F(MergePlanTest, PlansOfSmallPairs)
{
    // Each pair comes from a function, so its persons are made only when its turn comes. The cases
    // share one tree, which does no harm since they are planned but not merged.
    struct Case {
        const char* name;
        std::function<std::pair<TIndividual*, TIndividual*>()> build;
        std::vector<TTaskType> expected;
    };
    const std::vector<Case> cases = {
        {"identical names: nothing",
         [] {
             return std::pair{addPerson("Karl", "Berger", male), addPerson("Karl", "Berger", male)};
         },
         {}},
        {"one further name on the merged side",
         [] {
             // The main names are equal and give no row; only the alias, which the kept person
             // lacks, needs one.
             TIndividual* merge = addPerson("Karl", "Berger", male);
             merge->NameAdd(namAlias, u"Carl /Bergér/");
             return std::pair{addPerson("Karl", "Berger", male), merge};
         },
         {ttAddName}},
        {"a birth place only on the merged side",
         [] {
             // Equal type and date make the two births one event, and the empty place can simply
             // be filled in.
             TIndividual* keep = addPerson("Karl", "Berger", male);
             addEvent(keep, evBIRT, "1 AUG 1800");
             TIndividual* merge = addPerson("Karl", "Berger", male);
             addEvent(merge, evBIRT, "1 AUG 1800", "Bern");
             return std::pair{keep, merge};
         },
         {ttSetEventPlace}},
        {"different birth places: a second birth",
         [] {
             // Here both places are filled and differ. Neither may overwrite the other, so the
             // merged birth is added as an event of its own.
             TIndividual* keep = addPerson("Karl", "Berger", male);
             addEvent(keep, evBIRT, "1 AUG 1800", "Thun");
             TIndividual* merge = addPerson("Karl", "Berger", male);
             addEvent(merge, evBIRT, "1 AUG 1800", "Bern");
             return std::pair{keep, merge};
         },
         {ttAddEvent}},
        {"a new partner: partnership rows, then children",
         [] {
             // The partnership row comes first because the rows after it describe parts of that
             // partnership.
             TIndividual* keep = addPerson("Karl", "Berger", male);
             TIndividual* merge = addPerson("Karl", "Berger", male);
             TFamily* f = addFamily(merge, addPerson("Anna", "Meier", female));
             addEvent(f, evMARR, "1825");
             f->AddNote(note("wedding"));
             addChild(f, addPerson("Paul", "Berger", male));
             return std::pair{keep, merge};
         },
         {ttAddMarriage, ttAddNewMarriageEvent, ttAddNewMarriageNote, ttAddChild}},
        {"the same partner: only what the kept partnership lacks",
         [] {
             // Both records have Anna as partner, so the two families are treated as one. Paul is
             // a child in both and gives no row; the single ttAddChild is for Eva.
             TIndividual* keep = addPerson("Karl", "Berger", male);
             TIndividual* merge = addPerson("Karl", "Berger", male);
             TIndividual* anna = addPerson("Anna", "Meier", female);
             TIndividual* paul = addPerson("Paul", "Berger", male);
             TFamily* kept = addFamily(keep, anna);
             addChild(kept, paul);
             TFamily* merged = addFamily(merge, anna);
             merged->MarriageStatus = msMarried;
             addEvent(merged, evMARR, "1825");
             addChild(merged, paul);
             addChild(merged, addPerson("Eva", "Berger", female));
             return std::pair{keep, merge};
         },
         {ttSetMarriageStatus, ttAddMarriageEvent, ttAddChild}},
        {"unknown sex takes the merged one; numbers and UIDs join",
         [] {
             // An unknown sex on the kept side is a gap to fill, not a conflict. Had both sides a
             // known but different sex, the kept one would stay and the report would say so.
             TIndividual* keep = addPerson("Karl", "Berger", sexunknown);
             TIndividual* merge = addPerson("Karl", "Berger", male);
             merge->CreateUID();
             merge->AddUserReferenceNumber("17", "own");
             return std::pair{keep, merge};
         },
         {ttAddIdentity, ttSetSex, ttAddReferenceNumbers}},
        {"the kept person already a child of the merged parent family",
         [] {
             // Two children of one family are not refused as relatives, and since the kept person
             // already belongs to these parents there is nothing to add.
             TIndividual* keep = addPerson("Karl", "Berger", male);
             TIndividual* merge = addPerson("Karl", "Berger", male);
             TFamily* parents = addFamily(addPerson("Hans", "Berger", male), nullptr);
             addChild(parents, keep);
             addChild(parents, merge);
             return std::pair{keep, merge};
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [keep, merge] = c.build();
        TMergeTasks tasks;
        // Preset to another value, so that the check for None proves that PrepareMerge sets it on
        // success.
        MergeRefusal refusal = MergeRefusal::NoPair;
        EXPECT_TRUE(PrepareMerge(tasks, keep, merge, &refusal));
        EXPECT_EQ(refusal, MergeRefusal::None);
        EXPECT_EQ(kinds(tasks), c.expected);
        for (const TTaskInfo& task : tasks)
            EXPECT_TRUE(task.execute);
    }
}

// The row of a further name shows the given names as a name is shown: without the call-name
// marks, with every other underscore, which is part of the name.
TEST_F(MergePlanTest, TheRowOfAFurtherNameShowsItAsNamesAreShown)
{
    TIndividual* keep = addPerson("Lionel", "Plantagenet", male);
    TIndividual* merge = addPerson("Lionel", "Plantagenet", male);
    merge->NameAdd(namAlias, u"Lionel of_Antwerp /Plantagenet/");
    // The underscores around Lionel mark the call name and disappear, whereas the one inside
    // of_Antwerp stays.
    merge->NameAdd(namAlias, u"_Lionel_ Edward /Plantagenet/");
    TMergeTasks tasks;
    ASSERT_TRUE(PrepareMerge(tasks, keep, merge, nullptr));
    QStringList rows;
    // Takes the part of the row after its first ": ", so the label in front does not matter here.
    for (const TTaskInfo& task : tasks)
        if (task.typ == ttAddName)
            rows << task.text.section(QStringLiteral(": "), 1).trimmed();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Lionel of_Antwerp"), QStringLiteral("Lionel Edward")}))
        << rows.join(u'|').toStdString();
}

TEST_F(MergePlanTest, RefusesPartnersRelativesAndTheSamePerson)
{
    TIndividual* karl = addPerson("Karl", "Berger", male);
    TIndividual* anna = addPerson("Anna", "Meier", female);
    addFamily(karl, anna);
    // Twelve generations above Karl.
    TIndividual* below = karl;
    // Each round puts a new father above the last person, so after 12 rounds below is twelve links
    // over Karl. The search for relatives must reach that far in both directions.
    for (int g = 0; g < 12; ++g) {
        TIndividual* parent = addPerson("Ahn", QString::number(g), male);
        addChild(addFamily(parent, nullptr), below);
        below = parent;
    }
    struct Case {
        const char* name;
        TIndividual* keep;
        TIndividual* merge;
        MergeRefusal expected;
    };
    const std::vector<Case> cases = {
        {"no pair", karl, nullptr, MergeRefusal::NoPair},
        {"the same person", karl, karl, MergeRefusal::SamePerson},
        {"partners", karl, anna, MergeRefusal::Partners},
        {"partners the other way", anna, karl, MergeRefusal::Partners},
        {"an ancestor twelve links up", karl, below, MergeRefusal::Relatives},
        {"a descendant", below, karl, MergeRefusal::Relatives},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with one task in the list and a refusal of None, so the test sees that a refused
        // call empties the list and sets the reason.
        TMergeTasks tasks(1);
        MergeRefusal refusal = MergeRefusal::None;
        EXPECT_FALSE(PrepareMerge(tasks, c.keep, c.merge, &refusal));
        EXPECT_EQ(refusal, c.expected);
        EXPECT_TRUE(tasks.empty());
        // Every refusal in the table has a text to show except NoPair, whose text is empty.
        EXPECT_EQ(MergeRefusalText(refusal).isEmpty(), c.expected == MergeRefusal::NoPair);
    }
}

// Two records of one person with much to tell on both sides.
TEST_F(MergePlanTest, RichPairMergesWithoutLoss)
{
    auto* source = new TSource();
    source->title = QStringList{"Parish register"};
    // Attached to both persons. After the merge the kept one must hold it once, not twice, which
    // the usage count of 1 checks at the end.
    auto* shared = note("seen in the register");
    auto* medium = new TMultimedia();
    medium->filename = "portrait.jpg";

    TIndividual* keep = addPerson("Karl", "Berger", male);
    keep->AddNote(shared);
    // Has the same date as the merged birth but no place, so the merged details are expected to
    // complete this event instead of adding a second one. Its own godparent must survive beside
    // the new one.
    TEvent* keptBirth = addEvent(keep, evBIRT, "1 AUG 1800");
    keptBirth->AddAttendant(addPerson("Otto", "Pate", male), keep, wiGodParent);

    TIndividual* merge = addPerson("Karl", "Berger", male);
    merge->NameGet(0)->SetNamePrefix("Dr.");
    merge->NameGet(0)->AddSourceCit(citation(source, "p. 3"));
    // A further name with pieces of its own: nickname, citation and a romanized form. They have to
    // move along with the name.
    TName* alias = merge->NameAdd(namAlias, u"Carolus /Bergerus/");
    alias->SetNickname("Lolo");
    alias->AddSourceCit(citation(source, "p. 4"));
    alias->GetRomanized().emplace_back(new TName());
    alias->GetRomanized().back()->FFirstName = "Karolus";
    alias->GetRomanized().back()->FCode = romanOther;
    merge->AddNote(shared);
    merge->AddNote(note("a second note"));
    merge->AddMedium(medium);
    merge->AddSourceCit(citation(source, "p. 9"));
    merge->CreateUID();
    merge->AddUserReferenceNumber("R-17", "own");
    TEvent* birth = addEvent(merge, evBIRT, "1 AUG 1800", "Bern");
    birth->NeedAge().years = 0;
    birth->SetTemple("BERNE");
    birth->NeedAddress().phones.append("+41 31 000");
    birth->NeedAddress().eMail.append("karl@example.org");
    birth->AddAttendant(addPerson("Maria", "Patin", female), merge, wiGodParent);
    birth->AddSourceCit(citation(source, "p. 5"));
    TEvent* occupation = addEvent(merge, evOCCU);
    occupation->eventtype = "Miller";
    occupation->SetAgency("Guild");
    TIndividual* anna = addPerson("Anna", "Meier", female);
    TFamily* marriage = addFamily(merge, anna);
    TEvent* wedding = addEvent(marriage, evMARR, "5 MAY 1825", "Thun");
    wedding->AddAttendant(addPerson("Fritz", "Zeuge", male), marriage, wiMarriageWitness);
    wedding->NeedHusbAge().years = 25;
    marriage->AddNote(note("banns read"));
    TIndividual* paul = addPerson("Paul", "Berger", male);
    addChild(marriage, paul);
    // A partnership without a partner cannot be matched by partner, yet its event and child must
    // come over. Eva is adopted by the merged person and her relation to the other side is
    // unknown; the relation must still be csAdoptive once keep is her father.
    TFamily* alone = addFamily(merge, nullptr);
    addEvent(alone, evENGA, "1820", "Basel");
    TIndividual* eva = addPerson("Eva", "Berger", female);
    addChild(alone, eva, csAdoptive, csUnknown);
    // The merged person attends a neighbour's wedding.
    TIndividual* neighbour = addPerson("Jakob", "Nachbar", male);
    TFamily* neighbours = addFamily(neighbour, nullptr);
    // Here the merged person is only a guest at someone else's event. The reference must be turned
    // to the kept person, or it would point to a person no longer in the tree.
    addEvent(neighbours, evMARR, "1830")->AddAttendant(merge, neighbours, wiMarriageWitness);

    QStringList report;
    // LostLines forgives a line whose value the report names. Only an empty report together with
    // an empty list shows that everything was really taken over.
    const QStringList lost = mergeAndLose(keep, merge, &report);
    EXPECT_TRUE(lost.isEmpty()) << lost.join(u'\n').toStdString();
    EXPECT_TRUE(report.isEmpty()) << report.join(u'\n').toStdString();

    // The pieces arrived where they belong.
    EXPECT_EQ(keep->NameGet(0)->GetNamePrefix(), "Dr.");
    EXPECT_EQ(keep->NameCount(), 2);
    EXPECT_EQ(keep->EventCount(), 3); // the birth completed, the occupation, the attendance
    EXPECT_EQ(keptBirth->place.name, "Bern");
    EXPECT_EQ(keptBirth->AttendantsCount(), 2);
    // The children were moved, not copied: Paul's father is now keep, and Eva still belongs to
    // exactly one family.
    EXPECT_EQ(paul->father(), keep);
    ASSERT_EQ(eva->ChildOfFamilies.count(), 1);
    EXPECT_EQ(eva->ChildOfFamilies.Items(0)->Husband, keep);
    EXPECT_EQ(eva->getfatherrel(0), csAdoptive);
    EXPECT_EQ(shared->usage, 1);
    EXPECT_EQ(FAMtree->INDIviduals->IndexOf(merge), -1);
    ASSERT_EQ(deletions.size(), 1u);
    // Compares addresses only; the person behind merge is gone from the tree.
    EXPECT_EQ(deletions[0].first, merge);
    EXPECT_EQ(deletions[0].second, keep);
    EXPECT_EQ(afterDeletes, 1);
    EXPECT_FALSE(HasIDMergeCouple(*FAMtree));
    expectSameAfterReading();
}

// What cannot join the kept person is named in the report, value by value.
TEST_F(MergePlanTest, WhatCannotJoinIsReported)
{
    TIndividual* keep = addPerson("Karl", "Berger", male);
    keep->SetAutomatedRecordID("11");
    // Both births have the same date and are joined as one event, which has room for a single age.
    // The kept 1y stays and the merged 2y goes to the report.
    addEvent(keep, evBIRT, "1 AUG 1800")->NeedAge().years = 1;
    TIndividual* merge = addPerson("Karl", "Berger", female);
    merge->SetAutomatedRecordID("22");
    addEvent(merge, evBIRT, "1 AUG 1800")->NeedAge().years = 2;

    QStringList report;
    const QStringList lost = mergeAndLose(keep, merge, &report);
    EXPECT_TRUE(lost.isEmpty()) << lost.join(u'\n').toStdString();
    // The list is compared whole, so the order counts too: record number, then event, then sex.
    // Each line names the value that was dropped, which is also why LostLines finds nothing
    // missing.
    EXPECT_EQ(report, (QStringList{"RIN: 22 not taken, the kept record has 11.",
                                   "Birth: 2y not taken, the kept record has 1y.",
                                   "Sex differs: the kept person stays M, the merged person was F."}));
    EXPECT_EQ(keep->AutomatedRecordID(), "11");
}

// "add partner" unchecked: the partner and the children keep their partnership.
TEST_F(MergePlanTest, UncheckedPartnerKeepsThePartnershipAndReportsIt)
{
    TIndividual* keep = addPerson("Karl", "Berger", male);
    TIndividual* merge = addPerson("Karl", "Berger", male);
    TIndividual* anna = addPerson("Anna", "Meier", female);
    TFamily* family = addFamily(merge, anna);
    addEvent(family, evMARR, "1825");
    TIndividual* paul = addPerson("Paul", "Berger", male);
    addChild(family, paul);

    TMergeTasks tasks;
    ASSERT_TRUE(PrepareMerge(tasks, keep, merge));
    ASSERT_EQ(kinds(tasks), (std::vector<TTaskType>{ttAddMarriage, ttAddNewMarriageEvent, ttAddChild}));
    tasks[0].execute = false;
    // Follows an unchecked partner row, here at index 0, and unchecks the rows that make no sense
    // without it. The wedding row goes off; the row of the child stays checked.
    UncheckNewPartnershipRows(tasks, 0);
    EXPECT_FALSE(tasks[1].execute);
    EXPECT_TRUE(tasks[2].execute);
    const QStringList report = ProcessMerge(tasks, keep, merge, hooks());

    // Without the partner row the family stays in the tree and only loses the merged person:
    // Husband becomes empty, while Anna, the wedding and Paul remain. Although Paul's row was
    // checked, he gets no second family and keep gets no partnership.
    ASSERT_EQ(FAMtree->FAMilies->IndexOf(family), 0);
    EXPECT_EQ(family->Husband, nullptr);
    EXPECT_EQ(family->Wife, anna);
    EXPECT_EQ(family->EventCount(), 1);
    EXPECT_EQ(paul->ChildOfFamilies.count(), 1);
    EXPECT_EQ(paul->ChildOfFamilies.Items(0), family);
    EXPECT_EQ(keep->MarriageCount(), 0);
    EXPECT_EQ(report.size(), 3) << report.join(u'\n').toStdString(); // two rows, one partnership
    expectSameAfterReading();
}

TEST_F(MergePlanTest, PlanningAgainKeepsTheCheckStatesOfRowsStillPlanned)
{
    TIndividual* keep = addPerson("Karl", "Berger", male);
    TIndividual* merge = addPerson("Karl", "Berger", male);
    addEvent(merge, evBIRT, "1800");
    addEvent(merge, evDEAT, "1870");
    TMergeTasks tasks;
    ASSERT_TRUE(PrepareMerge(tasks, keep, merge));
    ASSERT_EQ(tasks.size(), 2u);
    // Unchecks the death. After a burial is added and the pair is planned again, the new list
    // starts fully checked, and KeepCheckStates must carry this one state over: birth checked,
    // death unchecked, and the burial, unknown to the old list, left checked.
    tasks[1].execute = false;
    addEvent(merge, evBURI, "1870");
    TMergeTasks again;
    ASSERT_TRUE(PrepareMerge(again, keep, merge));
    KeepCheckStates(tasks, again);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_TRUE(again[0].execute);
    EXPECT_FALSE(again[1].execute);
    EXPECT_TRUE(again[2].execute);
}

// Pairs of persons from generated trees, merged one after the other.
TEST_F(MergePlanTest, GeneratedPairsMergeWithoutLoss)
{
    // Fixed seeds drive both the generated tree and the choice of pairs, so a failure can be
    // repeated; SCOPED_TRACE shows which seed it was.
    for (const std::uint64_t seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        tools::GeneratorOptions options;
        options.persons = 300;
        options.seed = seed;
        ASSERT_TRUE(tools::generateGedcomInto(options, buffer));
        const QString file = CreateTempFile();
        {
            // The inner scope closes the file, so that the data is written out before read opens
            // it.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(buffer.data());
        }
        // Frees the tree from SetUp or from the previous seed, since read makes a new one without
        // doing so.
        FreeFamTree();
        read(file);
        QFile::remove(file);
        tools::SplitMix64 random(seed);
        int merged = 0;
        // Many random pairs are unsuitable, hence up to 200 tries for 6 merges. The number of
        // persons is fetched again each time because every merge removes one, and an old count
        // could give an index past the end.
        for (int attempt = 0; attempt < 200 && merged < 6; ++attempt) {
            const int count = FAMtree->INDIviduals->count();
            TIndividual* keep = FAMtree->INDIviduals->Items(int(random.below(std::uint32_t(count))));
            TIndividual* merge = FAMtree->INDIviduals->Items(int(random.below(std::uint32_t(count))));
            // Serves only to ask whether the pair is allowed; mergeAndLose makes its own plan.
            // Drawing the same person twice needs no check here, as PrepareMerge refuses it. Pairs
            // of different sex are passed over.
            TMergeTasks probe;
            if (keep->Fsex != merge->Fsex || !PrepareMerge(probe, keep, merge))
                continue;
            ++merged;
            const QStringList lost = mergeAndLose(keep, merge);
            EXPECT_TRUE(lost.isEmpty()) << lost.join(u'\n').toStdString();
        }
        // Without this the test would pass even if no suitable pair had been found.
        EXPECT_EQ(merged, 6);
        expectSameAfterReading();
    }
}

} // namespace
} // namespace tuvo
