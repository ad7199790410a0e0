// Facts of other programs' files survive one open and save: each case reads a small file,
// writes it, and reads what was written; the second tree must be the first, and the
// written file must say what the original said.
#include "gedcom/GedcomWriter.h"
#include "gedcom/WriteRoundTrip.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/LifeSpan.h"
#include "model/Name.h"
#include "model/TreeDump.h"
#include "tests/gedcom/GedcomReadFixture.h"
#include "tests/gedcom/GedcomWriteFixture.h"

#include <gtest/gtest.h>

namespace tuvo::test::gedread {
namespace {

constexpr const char* kHead = "0 HEAD\n1 SOUR OTHER\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";

class FactFidelityTest : public RecordsReadTest {
protected:
    static QByteArray writeTree() { return gedwrite::WriteToBytes().replace("\r\n", "\n"); }

    // Reads the records, writes them, reads the result again and checks that the tree came
    // back as it was; the tree read first stays open.
    QByteArray readWriteRead(const char* records)
    {
        const QByteArray original = QByteArray(kHead) + records + "0 TRLR\n";
        readFresh(original);
        const QByteArray written = writeTree();
        const QStringList first = RoundTripComparable(DumpTree(*FAMtree), UTF8);
        readFresh(written);
        const QStringList second = RoundTripComparable(DumpTree(*FAMtree), UTF8);
        EXPECT_EQ(first.join(u'\n').toStdString(), second.join(u'\n').toStdString()) << written.toStdString();
        // Written once more, the file does not change either: nothing grows with each save.
        EXPECT_EQ(writeTree().toStdString(), written.toStdString());
        readFresh(original);
        return written;
    }

    void readFresh(const QByteArray& text)
    {
        FreeFamTree();
        NewFamTree();
        EXPECT_TRUE(readText(text).ok());
    }

    static void expectLines(const QByteArray& written, std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            EXPECT_TRUE(written.contains(QByteArray("\n") + line + "\n")) << "missing: " << line << "\n"
                                                                          << written.toStdString();
    }
    static void expectNoLines(const QByteArray& written, std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            EXPECT_FALSE(written.contains(QByteArray("\n") + line)) << "present: " << line << "\n"
                                                                    << written.toStdString();
    }

    static TIndividual* person(int i) { return FAMtree->INDIviduals->Items(i); }

private:
    gedwrite::FixedWriterVersion m_version;
};

TEST_F(FactFidelityTest, CoordinatesKeepTheirDigitsAndStayWithTheirEvents)
{
    const QByteArray written =
        readWriteRead("0 @I1@ INDI\n1 NAME Ann /Lee/\n"
                      "1 BIRT\n2 PLAC Springfield\n3 MAP\n4 LATI N33.6671\n4 LONG W1.6\n"
                      "1 DEAT\n2 PLAC Springfield\n3 MAP\n4 LATI N40.5\n4 LONG W1.6\n"
                      "1 BURI\n2 PLAC Springfield\n");
    expectLines(written, {"4 LATI N33.6671", "4 LONG W1.6", "4 LATI N40.5"});
    // The burial names the place alone and shows the place's own position.
    const TIndividual* ann = person(0);
    const TEvent* birth = ann->FindPrimary(evBIRT);
    const TEvent* death = ann->FindPrimary(evDEAT);
    ASSERT_TRUE(birth && death);
    EXPECT_EQ(birth->latitude(), -1000.0);
    EXPECT_EQ(death->latitude(), 40.5);
    EXPECT_EQ(death->longitude(), -1000.0);
    EXPECT_EQ(written.count("4 LATI N33.6671"), 2) << written.toStdString();
}

TEST_F(FactFidelityTest, EventsThatOnlySayTheyHappenedAreKept)
{
    const QByteArray written =
        readWriteRead("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 DEAT Y\n1 BURI\n"
                      "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 DEAT\n2 CAUS Fever\n"
                      "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 ENGA Y\n1 MARR\n1 DIV\n");
    expectLines(written, {"1 DEAT Y", "1 BURI Y", "1 ENGA Y", "1 MARR Y", "1 DIV Y", "1 DEAT\n2 CAUS Fever"});
    EXPECT_EQ(written.count("1 MARR"), 1);
    EXPECT_EQ(written.count("1 DIV"), 1);
    EXPECT_FALSE(living(person(0), 2026));
    EXPECT_FALSE(living(person(1), 2026));
}

TEST_F(FactFidelityTest, AnEventIsNotDroppedForADateTheReaderCannotRead)
{
    readWriteRead("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BAPL\n2 DATE COMPLETED\n1 BURI\n2 DATE ???\n");
    const TIndividual* ann = person(0);
    EXPECT_NE(ann->FindPrimary(evBAPL), nullptr);
    EXPECT_NE(ann->FindPrimary(evBURI), nullptr);
}

TEST_F(FactFidelityTest, AnEventsValueAndItsTypeAreKeptApart)
{
    const QByteArray written = readWriteRead("0 @I1@ INDI\n1 NAME Ann /Lee/\n"
                                             "1 IDNO 12-34\n2 TYPE Passport\n"
                                             "1 EVEN Blue\n2 TYPE Eye colour\n"
                                             "1 _MILI Army\n");
    expectLines(written, {"1 IDNO 12-34\n2 TYPE Passport", "1 EVEN Blue\n2 TYPE Eye colour",
                          "1 EVEN Army\n2 TYPE _MILI"});
}

TEST_F(FactFidelityTest, GivenNamesWithCommasAndSurnamesInOtherCaseAreTheSameName)
{
    const QByteArray written =
        readWriteRead("0 @I1@ INDI\n1 NAME Ann Marie /Lee/\n2 GIVN Ann, Marie\n2 SURN LEE\n"
                      "0 @I2@ INDI\n1 NAME Jan /de Vries/\n2 SURN  de Vries\n");
    EXPECT_EQ(person(0)->NameCount(), 1);
    EXPECT_EQ(person(0)->GetLastName(), QStringLiteral("Lee"));
    EXPECT_EQ(person(1)->NameCount(), 1);
    EXPECT_EQ(person(1)->GetLastName(), QStringLiteral("de Vries"));
    expectLines(written, {"1 NAME Ann Marie /Lee/", "1 NAME Jan /de Vries/"});
    expectNoLines(written, {"2 TYPE variant"});
}

TEST_F(FactFidelityTest, ANameWithMoreSlashesTrustsItsGivnAndSurnLines)
{
    const QByteArray written =
        readWriteRead("0 @I1@ INDI\n1 NAME Carl (Duke/King) //\n2 GIVN Carl (Duke/King)\n"
                      "0 @I2@ INDI\n1 NAME Eva /Berg/ (Graf/Gräfin)\n2 GIVN Eva\n2 SURN Berg\n");
    EXPECT_EQ(person(0)->GetFirstName(), QStringLiteral("Carl (Duke/King)"));
    EXPECT_EQ(person(0)->GetLastName(), QString());
    EXPECT_EQ(person(1)->GetFirstName(), QStringLiteral("Eva"));
    EXPECT_EQ(person(1)->GetLastName(), QStringLiteral("Berg"));
    expectLines(written, {"1 NAME Carl (Duke/King) //\n2 GIVN Carl (Duke/King)",
                          "1 NAME Eva /Berg/ (Graf/Gräfin)\n2 GIVN Eva\n2 SURN Berg"});
}

TEST_F(FactFidelityTest, UnderscoresAreCallNameMarksOnlyAroundWholeWords)
{
    const QByteArray written = readWriteRead("0 @I1@ INDI\n1 NAME Dora /___/\n"
                                             "0 @I2@ INDI\n1 NAME ___ /Lee/\n"
                                             "0 @I3@ INDI\n1 NAME Anna 1721_22 /Berg/\n"
                                             "0 @I4@ INDI\n1 NAME Johann _Friedrich_ Karl /Meyer/\n"
                                             "0 @I5@ INDI\n1 NAME Ann /Mac_Lee/\n2 SURN Mac_Lee\n");
    // A surname with an underscore no longer gains itself once more with every save.
    EXPECT_EQ(person(4)->GetLastName(), QStringLiteral("Mac_Lee"));
    expectLines(written, {"1 NAME Dora /___/", "1 NAME ___ /Lee/", "1 NAME Anna 1721_22 /Berg/",
                          "1 NAME Johann Friedrich Karl /Meyer/\n2 GIVN Johann Friedrich Karl\n2 SURN "
                          "Meyer\n2 _RUFNAME Friedrich"});
}

TEST_F(FactFidelityTest, PedigreeIsWrittenOnlyWhereTheFileGaveIt)
{
    const QByteArray written = readWriteRead("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F1@\n"
                                             "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 FAMC @F1@\n2 PEDI adopted\n"
                                             "0 @I3@ INDI\n1 NAME Cy /Lee/\n1 FAMC @F1@\n2 PEDI birth\n"
                                             "0 @F1@ FAM\n1 CHIL @I1@\n1 CHIL @I2@\n1 CHIL @I3@\n");
    EXPECT_EQ(written.count("PEDI"), 2) << written.toStdString();
    expectLines(written, {"1 FAMC @F1@\n2 PEDI adopted", "1 FAMC @F1@\n2 PEDI birth"});
}

// A birth or adoption that names the family the person's FAMC line tells a relation of:
// the FAMC line's word holds, whether the event stands before it (as in the file read) or
// after it (as written).
TEST_F(FactFidelityTest, TheFamcLinesRelationHoldsOverWhatAnEventOfThatFamilyImplies)
{
    readWriteRead("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 1861\n2 FAMC @F1@\n"
                  "1 FAMC @F1@\n2 PEDI adopted\n"
                  "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 FAMC @F1@\n2 PEDI foster\n1 CHR\n2 FAMC @F1@\n"
                  "0 @I3@ INDI\n1 NAME Cy /Lee/\n1 FAMC @F1@\n2 PEDI birth\n1 ADOP\n2 FAMC @F1@\n"
                  "0 @I4@ INDI\n1 NAME Di /Lee/\n1 BIRT\n2 FAMC @F1@\n"
                  "0 @F1@ FAM\n1 CHIL @I1@\n1 CHIL @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n");
    const TChildren& children = FAMtree->FAMilies->Items(0)->Children;
    const struct {
        int person;
        TChildRelation relation;
    } cases[] = {{0, csAdoptive}, {1, csFoster}, {2, csGenetic}, {3, csGenetic}};
    for (const auto& c : cases) {
        const int at = children.IndexOf(person(c.person));
        ASSERT_GE(at, 0) << c.person;
        EXPECT_EQ(children.frel(at), c.relation) << c.person;
        EXPECT_EQ(children.mrel(at), c.relation) << c.person;
    }
}

// A child whose FAMC line names a family that does not list it joins the family by date,
// as it does when the saved file, which lists it, is read.
TEST_F(FactFidelityTest, AChildOnlyItsOwnFamcLineNamesTakesItsPlaceByDate)
{
    readWriteRead("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 1880\n1 FAMC @F1@\n"
                  "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 BIRT\n2 DATE 1870\n1 FAMC @F1@\n"
                  "0 @I3@ INDI\n1 NAME Cy /Lee/\n1 BIRT\n2 DATE 1890\n1 FAMC @F1@\n"
                  "0 @F1@ FAM\n1 CHIL @I1@\n1 CHIL @I3@\n");
    const TChildren& children = FAMtree->FAMilies->Items(0)->Children;
    ASSERT_EQ(children.count(), 3);
    EXPECT_EQ(children.Items(0), person(1));
    EXPECT_EQ(children.Items(1), person(0));
    EXPECT_EQ(children.Items(2), person(2));
}

// A man whose FAMS line names a family that gives another partner of no known sex as its
// husband takes the husband's place, as he does when the saved file, which names both, is read.
TEST_F(FactFidelityTest, APartnerOnlyHisOwnFamsLineNamesTakesTheSlotOfHisSex)
{
    readWriteRead("0 @I1@ INDI\n1 NAME Kim /Lee/\n"
                  "0 @I2@ INDI\n1 NAME Veit /Bach/\n1 SEX M\n1 FAMS @F1@\n"
                  "0 @F1@ FAM\n1 HUSB @I1@\n");
    const TFamily* family = FAMtree->FAMilies->Items(0);
    EXPECT_EQ(family->Husband, person(1));
    EXPECT_EQ(family->Wife, person(0));
}

// A temple code is text of the file's character set like any other value: an ANSI file's
// accented letter is still that letter after a save in UTF-8.
TEST_F(FactFidelityTest, ATempleCodeKeepsItsLettersInAnyCharacterSet)
{
    readFresh("0 HEAD\n1 SOUR OTHER\n1 CHAR ANSI\n"
              "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BAPL\n2 TEMP M\xc9XIC\n0 TRLR\n");
    const TEvent* ordinance = person(0)->FindPrimary(evBAPL);
    ASSERT_NE(ordinance, nullptr);
    EXPECT_EQ(QString::fromUtf8(ordinance->temple()), QStringLiteral("M\u00c9XIC"));
    const QByteArray written = writeTree();
    expectLines(written, {"2 TEMP M\xc3\x89XIC"});
    readFresh(written);
    EXPECT_EQ(QString::fromUtf8(person(0)->FindPrimary(evBAPL)->temple()), QStringLiteral("M\u00c9XIC"));
}

// The call numbers and notes of a source's holdings stay when the file lacks the repository
// records the links name.
TEST_F(FactFidelityTest, AHoldingOfAMissingRepositoryKeepsItsNotesAndCallNumbers)
{
    const QByteArray written = readWriteRead("0 @S1@ SOUR\n1 TITL Church book\n"
                                             "1 REPO @R8@\n2 NOTE Shelf by the window\n"
                                             "1 REPO @R9@\n2 CALN 12/4\n2 NOTE Second copy\n");
    expectLines(written, {"2 NOTE Shelf by the window", "2 CALN 12/4", "2 NOTE Second copy"});
}

// A family's line of a person's kind (a title) is kept as an event of the family's own kind
// that names it; a value of two lines stays two lines.
TEST_F(FactFidelityTest, AnEventOfAnotherKindKeepsEveryLineOfItsValue)
{
    const QByteArray written = readWriteRead("0 @F1@ FAM\n1 TITL Lord of the manor\n2 CONT and of the mill\n"
                                             "1 TITL Knight\n");
    expectLines(written, {"2 CONT and of the mill"});
    // Every line begins with its level (the first after the byte order mark).
    for (QByteArray line : written.split('\n')) {
        if (line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        EXPECT_TRUE(line.isEmpty() || (line[0] >= '0' && line[0] <= '9')) << line.toStdString();
    }
}

TEST_F(FactFidelityTest, BlanksAtContinuationCutsAreKept)
{
    readWriteRead("0 @I1@ INDI\n1 NAME Ann /Lee/\n"
                  "1 OCCU Keeper of LittleAb \n2 CONC Whinging\n"
                  "1 RESI\n2 ADDR 4 Privet Drive, LittleAb\n3 CONC  Whinging\n");
    const TIndividual* ann = person(0);
    const TEvent* occupation = ann->FindPrimary(evOCCU);
    const TEvent* residence = ann->FindPrimary(evRESI);
    ASSERT_TRUE(occupation && residence && residence->address());
    EXPECT_EQ(occupation->eventtype, QStringLiteral("Keeper of LittleAb Whinging"));
    EXPECT_EQ(residence->address()->postal.value(0), QStringLiteral("4 Privet Drive, LittleAb Whinging"));
}

TEST_F(FactFidelityTest, LongValuesAreNeverCutNextToABlank)
{
    const QString words = QStringLiteral("a bb ccc dddd ").repeated(40).trimmed();
    const QByteArray written = readWriteRead(
        QByteArray("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 OCCU " + words.toUtf8() + "\n").constData());
    EXPECT_EQ(person(0)->FindPrimary(evOCCU)->eventtype, words);
    for (const QByteArray& line : written.split('\n')) {
        if (line.startsWith("2 CONC ")) {
            EXPECT_NE(line.at(7), ' ') << line.toStdString();
            EXPECT_FALSE(line.endsWith(' ')) << line.toStdString();
        }
    }
}

TEST_F(FactFidelityTest, ResearchTasksKeepTheTagTheyWereReadFrom)
{
    const QByteArray written =
        readWriteRead("0 @T1@ _TODO\n1 TITL Visit the archive\n0 _TASK\n1 TITL Ask the aunt\n");
    expectLines(written, {"0 _TODO\n1 TITL Visit the archive", "0 _TASK\n1 TITL Ask the aunt"});
}

} // namespace
} // namespace tuvo::test::gedread
