// Real GEDCOM files from several producers: record counts, problem counts, golden dumps,
// and a mutation loop that reads damaged copies of small files.
#include "tests/gedcom/GedcomReadFixture.h"

#include "model/Source.h"
#include "model/Submitter.h"
#include "model/TreeDump.h"
#include "settings/Language.h"
#include "tools/fuzz/DamagedInputs.h"
#include <QFile>
#include <QRandomGenerator>

namespace tuvo::test::gedread {
namespace {

class RecordReaderFilesTest : public RecordsReadTest {
protected:
    // A new tree; the file source of the last reading went with the old one.
    void freshTree()
    {
        NewFamTree();
        options.filesrc = nullptr;
    }

    static QByteArray fileBytes(const QString& name)
    {
        QFile file(dataPath(QStringLiteral("gedcom/") + name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    QStringList treeDumpWithoutFileFacts() const
    {
        QStringList lines;
        for (const QString& line : DumpTree(*FAMtree))
            if (!IsFileFactLine(line))
                lines << line;
        return lines;
    }
};

struct FileCase {
    const char* name;
    int individuals;
    int families;
    bool clean; // no log entries (the others have unknown tags, SUBN records ...)
};

TEST_F(RecordReaderFilesTest, EveryFileReadsItsPersonsAndFamilies)
{
    const FileCase cases[] = {
        {"rec-bach.ged", 33, 14, true},        {"rec-bronte.ged", 14, 4, true},
        {"rec-555SAMPLE16LE.GED", 3, 2, true}, {"rec-allged.ged", 8, 4, false},
        {"rec-TGC55CLF.ged", 15, 7, false},    {"rec-REMARR.GED", 3, 3, true},
        {"rec-SSMARR.GED", 2, 1, true},       {"555SAMPLE16BE.GED", 3, 2, true},
        {"rec-MINIMAL555.GED", 0, 0, true},   {"rec-harry-potter.ged", 114, 42, true},
        {"rec-input.ged", 15, 7, true},
        // "DIV N" (not divorced) says more than the married status: kept as a note.
        {"rec-royal92.ged", 3010, 1422, false},
        // Carriage returns alone end the lines.
        {"rec-TGC551.ged", 15, 7, false},
        // Producers' own tags the program has no place for, and a SUBN record.
        {"rec-basic.ged", 5, 2, false},       {"rec-sample-5.51.ged", 3, 2, false},
    };
    for (const FileCase& c : cases) {
        freshTree();
        const TGedcomReadResult result =
            readFile(dataPath(QStringLiteral("gedcom/") + QLatin1String(c.name)));
        ASSERT_TRUE(result.ok()) << c.name;
        EXPECT_EQ(FAMtree->INDIviduals->count(), c.individuals) << c.name;
        EXPECT_EQ(FAMtree->FAMilies->count(), c.families) << c.name;
        if (c.clean) {
            EXPECT_EQ(result.problems, 0) << c.name << "\n" << logText().toStdString();
        }
        EXPECT_FALSE(logText().contains(QLatin1String("Exception"))) << c.name << "\n"
                                                                     << logText().toStdString();
    }
}

TEST_F(RecordReaderFilesTest, GoldenDumps)
{
    for (const char* name : {"rec-SSMARR.GED", "rec-REMARR.GED", "rec-bronte.ged"}) {
        freshTree();
        ASSERT_TRUE(readFile(dataPath(QStringLiteral("gedcom/") + QLatin1String(name))).ok()) << name;
        if (qEnvironmentVariableIsSet("TUVO_UPDATE_GOLDEN")) {
            QFile out(dataPath(QStringLiteral("gedcom/") + QLatin1String(name) + QLatin1String(".dump")));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write((treeDumpWithoutFileFacts().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        }
        const QString golden = QString::fromUtf8(fileBytes(QLatin1String(name) + QLatin1String(".dump")));
        QStringList expected = golden.split(QLatin1Char('\n'));
        if (!expected.isEmpty() && expected.last().isEmpty())
            expected.removeLast();
        const QStringList actual = treeDumpWithoutFileFacts();
        EXPECT_EQ(actual.join(QLatin1Char('\n')).toStdString(),
                  expected.join(QLatin1Char('\n')).toStdString())
            << name;
    }
}

TEST_F(RecordReaderFilesTest, TheSameFileDumpsTheSameTwice)
{
    ASSERT_TRUE(readFile(dataPath(QStringLiteral("gedcom/rec-TGC55CLF.ged"))).ok());
    const QStringList first = treeDumpWithoutFileFacts();
    freshTree();
    ASSERT_TRUE(readFile(dataPath(QStringLiteral("gedcom/rec-TGC55CLF.ged"))).ok());
    EXPECT_EQ(first, treeDumpWithoutFileFacts());
}

// Merging a second file: its persons are resolved on their own, its submitter becomes the
// author of the merge source while the tree keeps its own submitter, and its home person
// replaces the tree's.
TEST_F(RecordReaderFilesTest, MergeKeepsTheSubmitterAndNamesTheMergedOneInTheSource)
{
    ASSERT_TRUE(readText("0 HEAD\n1 SUBM @U1@\n0 @U1@ SUBM\n1 NAME Anna\n0 @I1@ INDI\n1 NAME Erst /Eins/\n"
                         "0 TRLR\n")
                    .ok());
    ASSERT_NE(FAMtree->FileSubmitter, nullptr);
    TSubmitter* own = FAMtree->FileSubmitter;
    auto* mergeSource = new TSource();
    mergeSource->title << QStringLiteral("second.ged");
    options.filesrc = mergeSource;
    ASSERT_TRUE(readText("0 HEAD\n1 SUBM @U1@\n1 _HOME @I1@\n0 @U1@ SUBM\n1 NAME Bob\n1 ADDR Main Street 1\n"
                         "1 PHON 555\n0 @I1@ INDI\n1 NAME Zweit /Zwei/\n0 TRLR\n")
                    .ok());
    EXPECT_EQ(FAMtree->FileSubmitter, own);
    EXPECT_EQ(mergeSource->Author,
              (QStringList{QStringLiteral("Bob"), QStringLiteral("Main Street 1"), QStringLiteral("555")}));
    ASSERT_EQ(FAMtree->INDIviduals->count(), 2);
    EXPECT_EQ(FAMtree->HomeIndividual, FAMtree->INDIviduals->Items(1));
    const QStringList dump = DumpTree(*FAMtree);
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#2.SOUR#1 SOURCE: SOUR#1")));
    EXPECT_FALSE(dump.contains(QStringLiteral("INDI#1.SOUR#1 SOURCE: SOUR#1")));
}

// Damaged copies of small files (bytes changed, lines dropped or doubled, levels shifted)
// must read without a crash or a sanitizer report; what they give is not checked.
TEST_F(RecordReaderFilesTest, DamagedFilesReadWithoutCrash)
{
    const QList<QByteArray> seeds = {fileBytes(QStringLiteral("rec-allged.ged")),
                                     fileBytes(QStringLiteral("rec-bronte.ged")),
                                     fileBytes(QStringLiteral("rec-REMARR.GED"))};
    QRandomGenerator random(20261214u);
    const QList<QByteArray> files = fuzz::damagedGedcomFiles(seeds, 120, random);
    for (int round = 0; round < files.size(); ++round) {
        freshTree();
        const TGedcomReadResult result = readText(files[round]);
        EXPECT_NE(result.status, TGedcomReadStatus::Failed)
            << "round " << round << ": " << result.error.toStdString();
        DumpTree(*FAMtree);
    }
}

} // namespace
} // namespace tuvo::test::gedread
