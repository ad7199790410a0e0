// The canonical dump: every kind of fact, links named by position, deterministic.
#include "model/TreeDump.h"

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Submitter.h"
#include "tests/support/TestSupport.h"

namespace tuvo {
namespace {

// Gives each test a new, empty tree. The tests look for whole dump lines, so a changed word or
// number in the dump's format fails them.
class TreeDumpTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        test::TuvoTest::SetUp();
        NewFamTree();
    }
    void TearDown() override
    {
        // The tree is freed before the base class clears up, the reverse of the order in SetUp.
        FreeFamTree();
        test::TuvoTest::TearDown();
    }

    // The new object joins the tree's list of individuals by itself, which is why its position
    // depends on the order of the calls. The surname stands between slashes in gedName.
    static TIndividual* person(const char* gedName, const char* sex)
    {
        auto* p = new TIndividual();
        p->setname(QString::fromUtf8(gedName));
        p->setsex(QString::fromLatin1(sex));
        return p;
    }

    // A small tree with one of everything the dump shows.
    void buildSample()
    {
        auto* repo = new TRepository();
        repo->name = QStringLiteral("Archive");
        auto* source = new TSource();
        // The empty second title line is there to be dumped as "(empty line)".
        source->title << QStringLiteral("Parish book") << QString();
        source->Repository = repo;
        // The order of these three calls fixes the names in the dump: INDI#1, INDI#2 and INDI#3.
        auto* husband = person("John /Smith/", "M");
        auto* wife = person("Mary /Brown/", "F");
        auto* child = person("Ann /Smith/", "F");
        auto* family = new TFamily();
        family->Husband = husband;
        family->Wife = wife;
        // Links are set by hand in both directions, from the family to its members and from each
        // member back to the family.
        husband->Marriages().Add(family);
        wife->Marriages().Add(family);
        // The two kinds of parentage differ, so that the dump would show it if father and mother
        // were exchanged.
        family->Children.Add(child, csGenetic, csAdoptive);
        child->ChildOfFamilies.Add(family);
        auto* birth = new TEvent(evBIRT);
        birth->FDate.SetGEDstr(u"1 JAN 1900");
        birth->place.name = QStringLiteral("Town");
        birth->isprimary = true;
        auto* cit = new TSourceCit();
        cit->SetSource(source);
        cit->page = QStringLiteral("p. 5");
        birth->AddSourceCit(cit);
        child->AddEvent(birth);
        // The first note made, so it has index 0 in the tree's list; the two loose ones get 1 and
        // 2.
        auto* shared = new TNote();
        shared->Text << QStringLiteral("line one") << QStringLiteral("line\ttwo");
        // The tab inside the text and the break between the two lines both need escaping in the
        // dump.
        child->AddNote(shared);
        wife->AddNote(shared);
        // Made before "a loose", so the order of creation is not the sorted order.
        auto* loose = new TNote();
        loose->Text << QStringLiteral("z loose");
        auto* loose2 = new TNote();
        loose2->Text << QStringLiteral("a loose");
        FAMtree->HomeIndividual = child;
        FAMtree->GEDSource.internal = QStringLiteral("PROG-1.0");
    }
};

TEST_F(TreeDumpTest, LinksAreNamedByListPosition)
{
    buildSample();
    const QStringList dump = DumpTree(*FAMtree);
    // Positions in the dump count from 1, so the third individual is INDI#3.
    EXPECT_TRUE(dump.contains(QStringLiteral("tree HOME: INDI#3")));
    EXPECT_TRUE(dump.contains(QStringLiteral("FAM#1 HUSB: INDI#1")));
    EXPECT_TRUE(dump.contains(QStringLiteral("FAM#1 WIFE: INDI#2")));
    // frel is the tie to the father and mrel the one to the mother; they show the codes of
    // csGenetic and csAdoptive, 1 and 2.
    EXPECT_TRUE(dump.contains(QStringLiteral("FAM#1 CHIL: INDI#3 frel 1 mrel 2")));
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#3 FAMC: FAM#1")));
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#3.EVEN#1 CODE: BIRT")));
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#3.EVEN#1 DATE: 1 JAN 1900")));
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#3.EVEN#1 PRIMARY")));
    // SOUR appears twice with different meanings: before the blank it is the first citation of the
    // event, after the colon the first source of the tree.
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#3.EVEN#1.SOUR#1 SOURCE: SOUR#1")));
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#3.EVEN#1.SOUR#1 PAGE: p. 5")));
    EXPECT_TRUE(dump.contains(QStringLiteral("SOUR#1 REPO: REPO#1")));
    EXPECT_TRUE(dump.contains(QStringLiteral("SOUR#1 TITL: (empty line)")));
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#1.NAME#1 SURN: Smith")));
}

TEST_F(TreeDumpTest, NotesShowWhereAttachedAndLooseOnesSortedAtTheEnd)
{
    buildSample();
    const QStringList dump = DumpTree(*FAMtree);
    // A shared note appears at each holder; tabs and line breaks are escaped.
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#2.NOTE#1 TEXT: line one\\nline\\ttwo")));
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#3.NOTE#1 TEXT: line one\\nline\\ttwo")));
    const qsizetype a = dump.indexOf(QStringLiteral("NOTE TEXT: a loose"));
    const qsizetype z = dump.indexOf(QStringLiteral("NOTE TEXT: z loose"));
    // indexOf gives -1 for a missing line. With a at 0 or above, z greater than a also proves that
    // the second line was found.
    ASSERT_GE(a, 0);
    EXPECT_GT(z, a);
    // One line for each of the two holders and no third one, so an attached note is not listed
    // again among the loose ones.
    EXPECT_EQ(dump.filter(QStringLiteral("line one")).size(), 2);
}

TEST_F(TreeDumpTest, IsDeterministicAndIndependentOfLooseNoteOrder)
{
    buildSample();
    const QStringList first = DumpTree(*FAMtree);
    EXPECT_EQ(first, DumpTree(*FAMtree));
    // The same tree with its loose notes made in the other order dumps the same.
    NewFamTree();
    buildSample();
    // Exchanges the loose notes only. Index 0, the shared note, stays in place.
    FAMtree->Notes->Exchange(1, 2);
    EXPECT_EQ(first, DumpTree(*FAMtree));
}

TEST_F(TreeDumpTest, FileFactsStandApart)
{
    buildSample();
    const QStringList dump = DumpTree(*FAMtree);
    QStringList fileLines;
    for (const QString& line : dump)
        if (IsFileFactLine(line))
            fileLines << line;
    // Without this check the loop below would also pass if the producer were missing from the
    // dump.
    EXPECT_TRUE(fileLines.contains(QStringLiteral("file PRODUCER: PROG-1.0")));
    // The producer's name may not appear in any other line, so that dumps of the same tree from
    // different programs can be compared without the file lines.
    for (const QString& line : dump) {
        if (!IsFileFactLine(line)) {
            EXPECT_FALSE(line.contains(QLatin1String("PROG-1.0"))) << line.toStdString();
        }
    }
}

TEST_F(TreeDumpTest, WitnessPseudoEventNamesTheAttendedEvent)
{
    buildSample();
    // Items counts from 0, so index 2 is the person the dump calls INDI#3.
    TIndividual* child = FAMtree->INDIviduals->Items(2);
    TIndividual* father = FAMtree->INDIviduals->Items(0);
    // One call has two effects: the birth gets an attendant, and the father gets an event of his
    // own that points back to it.
    child->GetEvent(0)->AddAttendant(father, child, wiGodParent);
    const QStringList dump = DumpTree(*FAMtree);
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#3.EVEN#1 ASSO: INDI#1 role 2")));
    // The father had no event before, so the new one is his first. It names the child and the kind
    // of event.
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#1.EVEN#1 WITNESSED: INDI#3 BIRT")));
}

} // namespace
} // namespace tuvo
