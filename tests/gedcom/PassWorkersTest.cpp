// The passes after reading sort events, children and partnerships and settle marriage
// statuses on several threads. What a reading gives (the records, their order, the import
// log) must be what one thread gives, whatever the number of pass workers.
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/ImportXref.h"
#include "model/Individual.h"
#include "model/TreeDump.h"
#include "platform/UidSource.h"
#include "tests/gedcom/GedcomReadFixture.h"


#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tuvo::test::gedread {
namespace {

class GedcomPassWorkersTest : public RecordsReadTest {
protected:
    void TearDown() override
    {
        SetPassWorkers(-1);
        RecordsReadTest::TearDown();
    }

    struct Read {
        QStringList dump;
        QString log;
        int problems = 0;
    };

    Read read(const QString& path, int workers)
    {
        SetPassWorkers(workers);
        FreeFamTree();
        NewFamTree();
        setUidSource(std::make_unique<SequenceUidSource>(1));
        options.filesrc = nullptr; // the source of the last reading went with its tree
        const TGedcomReadResult result = readFile(path);
        EXPECT_TRUE(result.ok()) << path.toStdString();
        return {DumpTree(*FAMtree), logText(), result.problems};
    }

    void expectSameWithAnyWorkers(const QString& path)
    {
        const Read alone = read(path, 0);
        for (const int workers : {1, 4}) {
            SCOPED_TRACE(path.toStdString() + " with " + std::to_string(workers) + " pass workers");
            const Read side = read(path, workers);
            EXPECT_EQ(alone.dump, side.dump);
            EXPECT_EQ(alone.log, side.log);
            EXPECT_EQ(alone.problems, side.problems);
        }
    }
};

constexpr int kFamilies = 24;

// Per family: a couple, three children written against their birth order, events written
// against their order, a marriage status to be found from the events, a second partnership
// of the husband that dates before the first, a third person who names the family as his
// own although both partners are given, and a child nobody wrote. Then families that seal
// children of earlier families below their CHIL lines, which changes those children's
// events in the middle of the family pass.
QByteArray familiesOutOfOrder()
{
    QByteArray text = "0 HEAD\n1 CHAR UTF-8\n";
    for (int i = 1; i <= kFamilies; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray year = QByteArray::number(1800 + i);
        text += "0 @H" + n + "@ INDI\n1 NAME Hans /Berg" + n
                + "/\n1 SEX M\n1 DEAT\n2 DATE 1900\n"
                  "1 BIRT\n2 DATE "
                + year + "\n1 BIRT\n2 DATE ABT 1790\n1 FAMS @F" + n + "@\n1 FAMS @G" + n + "@\n";
        text += "0 @W" + n + "@ INDI\n1 NAME Anna /Ost/\n1 SEX F\n1 FAMS @F" + n + "@\n";
        text += "0 @V" + n + "@ INDI\n1 NAME Vera /Ost/\n1 SEX F\n";
        text += "0 @X" + n + "@ INDI\n1 NAME Xaver /Nord/\n1 SEX M\n1 FAMS @F" + n + "@\n";
        for (const char* child : {"1850", "1840", "ABT 1830"}) {
            const QByteArray c = "C" + n + "_" + QByteArray(child).right(2);
            text += "0 @" + c + "@ INDI\n1 NAME Kind /Berg" + n + "/\n1 CHR\n2 DATE " + child + "\n1 FAMC @F"
                    + n + "@\n";
        }
        text += "0 @F" + n + "@ FAM\n1 HUSB @H" + n + "@\n1 WIFE @W" + n + "@\n";
        for (const char* child : {"50", "40", "30"})
            text += "1 CHIL @C" + n + "_" + child + "@\n";
        text += "1 CHIL @NOBODY" + n + "@\n";
        switch (i % 3) {
        case 0:
            text += "1 DIV\n2 DATE 1890\n1 MARR\n2 DATE 1825\n";
            break;
        case 1:
            text += "1 ENGA\n2 DATE 1826\n1 MARR\n2 DATE 1825\n";
            break;
        default:
            text += "1 ENGA\n2 DATE 1824\n";
            break;
        }
        text += "0 @G" + n + "@ FAM\n1 WIFE @V" + n + "@\n1 MARR\n2 DATE "
                + QByteArray(i % 2 == 0 ? "1830" : "1780") + "\n";
    }
    for (int i = 1; i <= kFamilies; i += 5) {
        const QByteArray n = QByteArray::number(i);
        text += "0 @S" + n + "@ FAM\n1 CHIL @C" + n + "_50@\n2 SLGC\n3 DATE 1700\n3 TEMP SLAKE\n";
    }
    text += "0 TRLR\n";
    return text;
}

TEST_F(GedcomPassWorkersTest, FamiliesOutOfOrderReadTheSameWithAnyNumberOfWorkers)
{
    const QString path = writeFile(familiesOutOfOrder());
    expectSameWithAnyWorkers(path);

    // What the workers did, read with several of them.
    read(path, 4);
    for (int i = 1; i <= kFamilies; ++i) {
        SCOPED_TRACE(i);
        const TFamily* f = FAMtree->FAMilies->Items(2 * (i - 1));
        ASSERT_EQ(f->Children.count(), 3);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(f->Children.Items(c)->FindPrimary(evCHR)->FDate.year, 1830 + 10 * c);
        EXPECT_EQ(f->MarriageStatus, i % 3 == 0 ? msDivorced : i % 3 == 1 ? msMarried : msUnknown);
        EXPECT_EQ(f->GetEvent(0)->code, i % 3 == 2 ? evENGA : evMARR);
        TIndividual* husband = f->Husband;
        ASSERT_EQ(husband->MarriageCount(), 2);
        // The second partnership comes first where it is married earlier; a first one without
        // a date stays first.
        const bool secondFirst = i % 3 != 2 && i % 2 == 1;
        EXPECT_EQ(husband->Marriages().Items(0) == f, !secondFirst);
        EXPECT_EQ(husband->GetEvent(0)->FDate.year, 1790);
    }
    EXPECT_TRUE(logText().contains(QStringLiteral("both partners are given")));
}

TEST_F(GedcomPassWorkersTest, EveryTestFileReadsTheSameWithAnyNumberOfWorkers)
{
    const QStringList files = GedcomTestFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files)
        expectSameWithAnyWorkers(path);
}

} // namespace
} // namespace tuvo::test::gedread
