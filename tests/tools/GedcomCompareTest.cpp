// tuvo-cli gedcom compare, and the id map and unknown-tag setting of gedcom write.
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace {

using tuvo::test::runCli;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QByteArray kHead = "0 HEAD\n1 SOUR OTHER\n1 CHAR UTF-8\n";

// A small family; the cases below change it in one place each.
const QByteArray kFamily =
    kHead
    + "0 @I7@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 BIRT\n2 DATE ABT 560 BC\n2 PLAC Berlin\n"
      "1 FAMS @F3@\n"
      "0 @I9@ INDI\n1 NAME Bo /Lee/\n1 SEX M\n1 FAMS @F3@\n"
      "0 @F3@ FAM\n1 HUSB @I9@\n1 WIFE @I7@\n1 MARR\n2 DATE 1 MAY 1900\n"
      "0 TRLR\n";

QByteArray replaced(QByteArray text, const QByteArray& before, const QByteArray& after)
{
    EXPECT_TRUE(text.contains(before)) << before.toStdString();
    return text.replace(before, after);
}

struct CompareCase {
    const char* name;
    QByteArray original;
    QByteArray written;
    QByteArray idMap; // empty: no --id-map
    int exitCode;
    std::vector<const char*> inOutput;
};

class GedcomCompare : public tuvo::test::TuvoTest {
protected:
    tuvo::test::ProgramRun compare(const CompareCase& c)
    {
        const QString folder = tuvo::test::freshFolder(QStringLiteral("compare"));
        writeFile(folder + QStringLiteral("/original.ged"), c.original);
        writeFile(folder + QStringLiteral("/written.ged"), c.written);
        QStringList arguments{QStringLiteral("gedcom"), QStringLiteral("compare"),
                              folder + QStringLiteral("/original.ged"),
                              folder + QStringLiteral("/written.ged")};
        if (!c.idMap.isEmpty()) {
            writeFile(folder + QStringLiteral("/ids.map"), c.idMap);
            arguments << QStringLiteral("--id-map") << folder + QStringLiteral("/ids.map");
        }
        return runCli(arguments);
    }
};

TEST_F(GedcomCompare, FindsWhatTheWrittenFileLost)
{
    const CompareCase cases[] = {
        {"same file", kFamily, kFamily, {}, 0, {"differences outside the allowed kinds: 0\n"}},
        {"sibling order does not count",
         kFamily,
         replaced(kFamily, "1 NAME Ann /Lee/\n1 SEX F\n", "1 SEX F\n1 NAME Ann /Lee/\n"),
         {},
         0,
         {}},
        {"dropped line",
         kFamily,
         replaced(kFamily, "2 DATE ABT 560 BC\n", ""),
         {},
         3,
         {"INDI @I7@\n  - 1 BIRT/2 DATE ABT 560 BC\n", "lost: 1\n", "lost INDI 1 BIRT/2 DATE: 1\n"}},
        {"changed value",
         kFamily,
         replaced(kFamily, "2 PLAC Berlin", "2 PLAC Bern"),
         {},
         3,
         {"  - 1 BIRT/2 PLAC Berlin\n  + 1 BIRT/2 PLAC Bern\n", "added or changed: 1\n"}},
        {"a fact twice is not the fact once",
         replaced(kFamily, "1 SEX M\n", "1 SEX M\n1 OCCU Smith\n1 OCCU Smith\n"),
         replaced(kFamily, "1 SEX M\n", "1 SEX M\n1 OCCU Smith\n"),
         {},
         3,
         {"  - 1 OCCU Smith\n"}},
        {"dropped record",
         kFamily,
         replaced(kFamily, "0 @I9@ INDI\n1 NAME Bo /Lee/\n1 SEX M\n1 FAMS @F3@\n", ""),
         {},
         3,
         {"INDI @I9@: not in the written file\n  - 0 INDI @I9@\n  - 1 NAME Bo /Lee/\n",
          "FAM @F3@\n  - 1 HUSB @I9@\n"}},
        {"a dropped stray line before the header",
         "1 STRAY before the header\n" + kFamily,
         kFamily,
         {},
         3,
         {"(lines before the first record): not in the written file\n  - 1 STRAY before the header\n",
          "lost (lines before the first record) 1 STRAY: 1\n"}},
        {"continuation lines cut elsewhere",
         replaced(kFamily, "1 SEX M\n", "1 SEX M\n1 NOTE Born in a\n2 CONC  small town\n2 CONT by the sea\n"),
         replaced(kFamily, "1 SEX M\n",
                  "1 SEX M\n1 NOTE Born in a sm\n2 CONC all town\n2 CONT by the\n2 CONC  sea\n"),
         {},
         0,
         {}},
        {"a note kept as record equals the note inline",
         replaced(kFamily, "1 SEX M\n", "1 SEX M\n1 NOTE Tall\n"),
         replaced(replaced(kFamily, "1 SEX M\n", "1 SEX M\n1 NOTE @N1@\n"), "0 TRLR",
                  "0 @N1@ NOTE Tall\n0 TRLR"),
         {},
         0,
         {}},
        {"a medium kept as record equals the medium inline",
         replaced(kFamily, "1 SEX M\n", "1 SEX M\n1 OBJE\n2 FORM jpeg\n2 FILE bo.jpg\n2 TITL Bo at ten\n"),
         replaced(replaced(kFamily, "1 SEX M\n", "1 SEX M\n1 OBJE @O1@\n"), "0 TRLR",
                  "0 @O1@ OBJE\n1 FILE bo.jpg\n2 FORM JPEG\n2 TITL Bo at ten\n0 TRLR"),
         {},
         0,
         {"  - 1 OBJE/2 TITL Bo at ten   [canonical form]\n"}},
        // Dates as the writer spells them, and texts it keeps as the phrase of a date.
        {"date spellings",
         replaced(kFamily, "2 DATE ABT 560 BC\n",
                  "2 DATE ABT 560 BC\n1 DEAT\n2 DATE @#DGREGORIAN@ 02 OCT 1822\n1 BURI\n2 DATE 5 VEND 0010\n"
                  "1 CENS\n2 DATE 1815/1816\n1 RESI\n2 DATE 29 December 1812\n1 EVEN\n2 DATE 10 JAN\n"),
         replaced(kFamily, "2 DATE ABT 560 BC\n",
                  "2 DATE ABT 560 BC\n1 DEAT\n2 DATE 2 OCT 1822\n1 BURI\n2 DATE @#DFRENCH R@ 5 VEND 10\n"
                  "1 CENS\n2 DATE 1815/16\n1 RESI\n2 DATE INT 29 DEC 1812 (29 December 1812)\n1 EVEN\n"
                  "2 DATE (10 JAN)\n"),
         {},
         0,
         {"  + 1 RESI/2 DATE INT 29 DEC 1812 (29 December 1812)   [canonical form]\n"}},
        {"a changed date is no spelling",
         replaced(kFamily, "2 DATE ABT 560 BC\n",
                  "2 DATE ABT 560 BC\n1 CENS\n2 DATE 1056/1060\n1 RESI\n2 DATE 10 JAN\n"),
         replaced(kFamily, "2 DATE ABT 560 BC\n",
                  "2 DATE ABT 560 BC\n1 CENS\n2 DATE 1056/57\n1 RESI\n2 DATE INT 1850 (10 FEB)\n"),
         {},
         3,
         {"  - 1 CENS/2 DATE 1056/1060\n", "  - 1 RESI/2 DATE 10 JAN\n"}},
        // Spellings other programs write, each beside a real change that is still one.
        {"a name without slashes has no surname",
         replaced(kFamily, "1 NAME Bo /Lee/", "1 NAME Bo"),
         replaced(kFamily, "1 NAME Bo /Lee/", "1 NAME Bo //"),
         {},
         0,
         {}},
        {"a name without slashes is not one with a surname",
         replaced(kFamily, "1 NAME Bo /Lee/", "1 NAME Bo"),
         kFamily,
         {},
         3,
         {"  - 1 NAME Bo\n"}},
        {"BC is B.C.", kFamily, replaced(kFamily, "ABT 560 BC", "ABT 560 B.C."), {}, 0, {}},
        {"another year before Christ is another date", kFamily, replaced(kFamily, "ABT 560 BC", "ABT 561 B.C."), {}, 3,
         {"  - 1 BIRT/2 DATE ABT 560 BC\n"}},
        {"an update stamp read as the change date",
         replaced(kFamily, "1 NAME Bo /Lee/\n", "1 NAME Bo /Lee/\n1 _UPD 12 DEC 2011 10:21:39 GMT -0500\n"),
         replaced(kFamily, "1 NAME Bo /Lee/\n", "1 NAME Bo /Lee/\n1 CHAN\n2 DATE 12 DEC 2011\n"),
         {},
         0,
         {"  - 1 _UPD 12 DEC 2011 10:21:39 GMT -0500   [CHAN]\n"}},
        {"an update stamp that went nowhere",
         replaced(kFamily, "1 NAME Bo /Lee/\n", "1 NAME Bo /Lee/\n1 _UPD 12 DEC 2011 10:21:39 GMT -0500\n"),
         kFamily,
         {},
         3,
         {"  - 1 _UPD 12 DEC 2011 10:21:39 GMT -0500\n"}},
        {"a call name marked in the name text is the call name line",
         replaced(kFamily, "1 NAME Bo /Lee/", "1 NAME Bo (_Bob_) /Lee/"),
         replaced(kFamily, "1 NAME Bo /Lee/", "1 NAME Bo (Bob) /Lee/\n2 _RUFNAME Bob"),
         {},
         0,
         {}},
        {"a call name that went is lost",
         replaced(kFamily, "1 NAME Bo /Lee/", "1 NAME Bo (_Bob_) /Lee/"),
         replaced(kFamily, "1 NAME Bo /Lee/", "1 NAME Bo (Bob) /Lee/"),
         {},
         3,
         {"  - 1 NAME Bo (_Bob_) /Lee/\n"}},
        {"empty lines without lines below may go",
         replaced(kFamily, "1 NAME Bo /Lee/\n", "1 NAME Bo /Lee/\n2 NICK\n1 RESI\n2 AGNC\n"),
         replaced(kFamily, "1 NAME Bo /Lee/\n", "1 NAME Bo /Lee/\n1 RESI Y\n"),
         {},
         0,
         {"  - 1 NAME/2 NICK   [empty line]\n", "  - 1 RESI/2 AGNC   [empty line]\n"}},
        {"an empty line with lines below, and an event line, are no empty lines",
         replaced(kFamily, "1 NAME Bo /Lee/\n", "1 NAME Bo /Lee/\n1 RESI\n2 ADDR\n3 CITY Rome\n1 DEAT\n"),
         kFamily,
         {},
         3,
         {"  - 1 RESI/2 ADDR\n", "  - 1 DEAT\n"}},
    };
    for (const CompareCase& c : cases) {
        const auto r = compare(c);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.out.toStdString() << r.err.toStdString();
        for (const char* expected : c.inOutput)
            EXPECT_TRUE(r.out.contains(expected)) << c.name << ": " << expected << "\n"
                                                  << r.out.toStdString();
    }
}

TEST_F(GedcomCompare, MatchesRenumberedRecordsThroughTheIdMap)
{
    QByteArray written = kFamily;
    written.replace("@I7@", "@I1@").replace("@I9@", "@I2@").replace("@F3@", "@F1@");
    const QByteArray map = "@I7@\t@I1@\n@I9@\t@I2@\n@F3@\t@F1@\n";
    const auto mapped = compare({"map", kFamily, written, map, 0, {}});
    EXPECT_EQ(mapped.exitCode, 0) << mapped.out.toStdString() << mapped.err.toStdString();
    EXPECT_TRUE(mapped.out.contains("records compared: 5\n")) << mapped.out.toStdString();

    // Without the map the renumbered records are other records.
    const auto unmapped = compare({"no map", kFamily, written, {}, 3, {}});
    EXPECT_EQ(unmapped.exitCode, 3);
    EXPECT_TRUE(unmapped.out.contains("INDI @I7@: not in the written file\n")) << unmapped.out.toStdString();

    // A pointer renumbered to another record than the map says is a change.
    QByteArray swapped = written;
    swapped.replace("1 HUSB @I2@\n1 WIFE @I1@", "1 HUSB @I1@\n1 WIFE @I2@");
    const auto wrong = compare({"swapped", kFamily, swapped, map, 3, {}});
    EXPECT_EQ(wrong.exitCode, 3);
    EXPECT_TRUE(wrong.out.contains("FAM @F3@ (written as FAM @F1@)\n  - 1 HUSB @I9@\n  - 1 WIFE @I7@\n"
                                   "  + 1 HUSB @I7@\n  + 1 WIFE @I9@\n"))
        << wrong.out.toStdString();
}

TEST_F(GedcomCompare, SortsWhatWritingMayChangeIntoTheAllowedKinds)
{
    const QByteArray original =
        kHead
        + "1 DATE 1 JAN 2000\n"
          "0 @I1@ INDI\n1 NAME Ann  /Lee/\n1 SEX f\n1 BIRT\n2 DATE abt  1850\n1 DEAT\n1 RIN 17\n"
          "1 _UID 0123456789ABCDEF\n1 _FOO bar\n2 _BAZ qux\n1 FAMC @F99@\n2 PEDI birth\n"
          "1 RESI\n2 PLAC Rome\n3 MAP\n4 LATI N41.9\n4 LONG E12.5\n"
          "1 CHAN\n2 DATE 1 JAN 2000\n"
          "0 @X1@ _CUSTOM\n1 _ZAP zip\n"
          "0 TRLR\n";
    const QByteArray written =
        "0 HEAD\n1 SOUR TUVO\n1 CHAR UTF-8\n"
        "0 @I1@ INDI\n1 NAME Ann /Lee/\n2 GIVN Ann\n2 SURN Lee\n1 SEX F\n1 BIRT\n2 DATE ABT 1850\n1 DEAT Y\n"
        "1 NOTE @N1@\n"
        "1 RESI\n2 PLAC Rome\n3 MAP\n4 LATI N41.900000\n4 LONG E12.500000\n"
        "1 CHAN\n2 DATE 14 DEC 2026\n"
        "0 @N1@ NOTE _FOO bar\n1 CONT _BAZ qux\n"
        "0 @N2@ NOTE _CUSTOM @X1@\n1 CONT _ZAP zip\n"
        "0 TRLR\n";
    const auto r = compare({"allowed", original, written, {}, 0, {}});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    for (const char* line : {
             "  - 1 DATE 1 JAN 2000   [header]\n",
             "  - 1 NAME Ann  /Lee/   [canonical form]\n",
             "  + 1 NAME/2 SURN Lee   [canonical form]\n",
             "  - 1 SEX f   [canonical form]\n",
             "  + 1 BIRT/2 DATE ABT 1850   [canonical form]\n",
             "  + 1 DEAT Y   [canonical form]\n",
             "  + 1 RESI/2 PLAC/3 MAP/4 LATI N41.900000   [canonical form]\n",
             "  - 1 RIN 17   [RIN]\n",
             "  - 1 _UID 0123456789ABCDEF   [UID]\n",
             "  - 1 _FOO bar   [unknown tag kept as note]\n",
             "  - 1 _FOO/2 _BAZ qux   [unknown tag kept as note]\n",
             "  + 1 NOTE _FOO bar\\n_BAZ qux   [unknown tag kept as note]\n",
             "  - 1 FAMC @F99@ (no such record)   [dangling pointer dropped]\n",
             "  - 1 FAMC/2 PEDI birth   [dangling pointer dropped]\n",
             "  + 1 CHAN/2 DATE 14 DEC 2026   [CHAN]\n",
             "_CUSTOM @X1@: not in the written file\n  - 0 _CUSTOM @X1@   [unknown tag kept as note]\n",
             "  - 1 _ZAP zip   [unknown tag kept as note]\n",
             "differences outside the allowed kinds: 0\n",
         })
        EXPECT_TRUE(r.out.contains(line)) << line << "\n" << r.out.toStdString();

    // The same losses without the note are losses.
    QByteArray withoutNote = written;
    withoutNote.replace("1 NOTE @N1@\n", "").replace("0 @N1@ NOTE _FOO bar\n1 CONT _BAZ qux\n", "");
    const auto lost = compare({"no note", original, withoutNote, {}, 3, {}});
    EXPECT_EQ(lost.exitCode, 3);
    EXPECT_TRUE(lost.out.contains("  - 1 _FOO bar\n")) << lost.out.toStdString();
}

TEST_F(GedcomCompare, UsageAndUnreadableInput)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("compareusage"));
    const QString file = folder + QStringLiteral("/a.ged");
    writeFile(file, kFamily);
    const QString badMap = folder + QStringLiteral("/bad.map");
    writeFile(badMap, "@I1@ @I2@ @I3@\n");
    const struct {
        QStringList arguments;
        int exitCode;
        const char* inErrors;
    } cases[] = {
        {{file}, 1, "needs ORIGINAL and WRITTEN"},
        {{file, file, QStringLiteral("--id-map")}, 1, "--id-map needs FILE"},
        {{file, file, QStringLiteral("--frob")}, 1, "unknown option --frob"},
        {{file, folder + QStringLiteral("/none.ged")}, 2, "cannot read"},
        {{file, file, QStringLiteral("--id-map"), folder + QStringLiteral("/none.map")}, 2, "cannot read"},
        {{file, file, QStringLiteral("--id-map"), badMap}, 2, "line 1: not an old and a new id"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(QStringList{QStringLiteral("gedcom"), QStringLiteral("compare")} + c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.inErrors)) << r.err.toStdString();
    }
}

// Reads and writes a file with gedcom write and compares the result with the file.
tuvo::test::ProgramRun writeAndCompare(const QString& original, const QString& folder,
                                       const QStringList& writeOptions = {})
{
    const QString written = folder + QStringLiteral("/written.ged");
    const QString map = folder + QStringLiteral("/ids.map");
    const auto write = runCli(QStringList{QStringLiteral("gedcom"), QStringLiteral("write"), original,
                                          written, QStringLiteral("--id-map"), map}
                              + writeOptions);
    EXPECT_EQ(write.exitCode, 0) << original.toStdString() << "\n" << write.err.toStdString();
    return runCli({QStringLiteral("gedcom"), QStringLiteral("compare"), original, written,
                   QStringLiteral("--id-map"), map});
}

TEST_F(GedcomCompare, WriteGivesTheIdMapAndKeepsUnknownTagsAsAsked)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("writemap"));
    const QString original = folder + QStringLiteral("/family.ged");
    writeFile(original,
              replaced(replaced(kFamily, "ABT 560 BC", "ABT 1850"), "1 SEX M\n", "1 SEX M\n1 _SHOE 44\n"));

    const auto kept = writeAndCompare(original, folder);
    QFile mapFile(folder + QStringLiteral("/ids.map"));
    ASSERT_TRUE(mapFile.open(QIODevice::ReadOnly));
    const QByteArray map = mapFile.readAll();
    for (const char* line : {"@I7@\t@I1@\n", "@I9@\t@I2@\n", "@F3@\t@F1@\n"})
        EXPECT_TRUE(map.contains(line)) << line << "\n" << map.toStdString();
    EXPECT_EQ(kept.exitCode, 0) << kept.out.toStdString();
    EXPECT_TRUE(kept.out.contains("  - 1 _SHOE 44   [unknown tag kept as note]\n")) << kept.out.toStdString();

    const auto dropped =
        writeAndCompare(original, folder, {QStringLiteral("--unknown-tags"), QStringLiteral("drop")});
    EXPECT_EQ(dropped.exitCode, 3) << dropped.out.toStdString();
    EXPECT_TRUE(dropped.out.contains("INDI @I9@ (written as INDI @I2@)\n  - 1 _SHOE 44\n"))
        << dropped.out.toStdString();

    const auto wrongSetting =
        runCli({QStringLiteral("gedcom"), QStringLiteral("write"), original,
                folder + QStringLiteral("/x.ged"), QStringLiteral("--unknown-tags"), QStringLiteral("keep")});
    EXPECT_EQ(wrongSetting.exitCode, 1);
    EXPECT_TRUE(wrongSetting.err.contains("--unknown-tags takes notes or drop"))
        << wrongSetting.err.toStdString();
}

// Sources, media records, notes and records of unknown tags: written and compared, nothing
// differs outside the allowed kinds, and the written file says it in the standard form.
TEST_F(GedcomCompare, RecordsAndCitationsSurviveWriting)
{
    const struct {
        const char* name;
        QByteArray records;
        std::vector<const char*> written;
    } cases[] = {
        {"a source's recorded events listed on one line",
         "0 @S1@ SOUR\n1 TITL Register\n1 DATA\n2 EVEN BIRT, CHR\n3 DATE FROM 1820 TO 1825\n3 PLAC Madison\n"
         "2 EVEN DEAT\n3 PLAC Madison\n2 EVEN MARR\n3 PLAC Madison\n2 AGNC Parish\n2 NOTE Copied in 1900\n"
         "3 CONT by the sexton\n",
         {"2 EVEN BIRT, CHR\n3 DATE FROM 1820 TO 1825\n3 PLAC Madison\n2 EVEN DEAT\n3 PLAC Madison\n",
          "2 EVEN MARR\n3 PLAC Madison\n", "2 NOTE Copied in 1900\n3 CONT by the sexton\n"}},
        {"call numbers keep the medium as named",
         "0 @R1@ REPO\n1 NAME Library\n0 @S1@ SOUR\n1 TITL Book\n1 REPO @R1@\n2 CALN 920.23\n"
         "3 MEDI Microfilm\n2 CALN 12\n3 MEDI Book\n2 NOTE In the reading room\n"
         "0 @R2@ REPO\n1 NAME Archive\n0 @S2@ SOUR\n1 TITL Roll\n1 REPO @R1@\n1 REPO @R2@\n2 NOTE On loan\n",
         {"3 MEDI Microfilm\n", "3 MEDI Book\n", "2 NOTE In the reading room\n", "2 NOTE On loan\n"}},
        {"a media record of GEDCOM 5.5 with its reference numbers",
         "0 @M1@ OBJE\n1 TITL Flower\n1 FORM PICT\n1 BLOB\n2 CONT .HM.......k.1..F\n2 CONT .......A..k.a6\n"
         "1 REFN 17\n2 TYPE Archive\n1 RIN 4\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 OBJE @M1@\n"
         "1 OBJE\n2 FORM jpeg\n2 TITL Ann at ten\n2 FILE ann.jpeg\n",
         {"1 REFN 17\n2 TYPE Archive\n", "2 FORM PICT\n2 TITL Flower\n"}},
        {"a media record without format",
         "0 @M1@ OBJE\n1 FILE a.jpg\n1 FILE b\n0 @I1@ INDI\n1 OBJE @M1@\n",
         {"1 FILE b\n"}},
        {"the header's source data becomes a source every record cites",
         "0 HEAD\n1 SOUR OTHER\n2 DATA Parish register\n3 DATE 1 JAN 1998\n1 CHAR UTF-8\n"
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMS @F1@\n0 @F1@ FAM\n1 WIFE @I1@\n",
         {"1 TITL Parish register\n"}},
        {"a submitter without name and with a comment",
         "0 HEAD\n1 SOUR OTHER\n1 SUBM @U1@\n1 CHAR UTF-8\n0 @U1@ SUBM\n1 COMM Thanks\n2 CONT for reading\n",
         {"1 NAME unknown\n"}},
        {"notes keep the citations of their text",
         "0 @S1@ SOUR\n1 TITL Register\n0 @N1@ NOTE Seen in the register\n1 SOUR @S1@\n2 PAGE 12\n2 QUAY 3\n"
         "2 EVEN Visitation\n3 ROLE Witness\n1 REFN 8\n2 TYPE Box\n"
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 NOTE @N1@\n1 NOTE Baptised at home\n2 SOUR @S1@\n3 PAGE 4\n"
         "1 BIRT\n2 NOTE @N1@\n1 NOTE @N2@\n2 SOUR @S1@\n3 PAGE 7\n0 @N2@ NOTE Told by her son\n",
         {"1 SOUR @S1@\n2 PAGE 12\n2 QUAY 3\n2 EVEN Visitation\n3 ROLE (Witness)\n",
          "1 SOUR @S1@\n2 PAGE 4\n", "1 REFN 8\n2 TYPE Box\n"}},
        {"a place record only where the file had one",
         "0 @P1@ _LOC\n1 NAME Oberdorf\n1 MAP\n2 LATI N50.5\n2 LONG E8.25\n"
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 PLAC Springfield\n3 MAP\n4 LATI N33.6671\n4 LONG W1.6\n"
         "1 DEAT\n2 PLAC Oberdorf\n3 MAP\n4 LATI N50.5\n4 LONG E8.25\n3 _LOC @P1@\n",
         {"2 PLAC Springfield\n3 MAP\n4 LATI N33.6671\n4 LONG W1.6\n1 DEAT\n", "1 NAME Oberdorf\n"}},
        {"a source described in a citation becomes a source record",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SOUR Letter of her aunt, kept by \n2 CONC the family\n"
         "2 CONT in Kent\n2 TEXT Ann was born at home\n2 NOTE Seen in 1990\n2 QUAY 1\n"
         "1 BIRT\n2 SOUR Parish register\n3 PAGE 12\n",
         {"1 TITL Letter of her aunt, kept by the family\n2 CONT in Kent\n",
          "2 DATA\n3 TEXT Ann was born at home\n", "1 TITL Parish register\n"}},
        {"the citations of an association stay with the link",
         "0 @S1@ SOUR\n1 TITL Register\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 ASSO @I2@\n2 RELA Friend\n"
         "2 SOUR @S1@\n3 PAGE 42\n3 DATA\n4 DATE 31 DEC 1900\n4 TEXT Named as her friend\n1 ASSO @I3@\n"
         "2 RELA Neighbour\n0 @I2@ INDI\n1 NAME Eva /Kurz/\n0 @I3@ INDI\n1 NAME Max /Hahn/\n",
         {"1 ASSO @I2@\n2 RELA Friend\n2 SOUR @S1@\n3 PAGE 42\n", "1 ASSO @I3@\n2 RELA Neighbour\n0 "}},
        {"the citations of an event's place stay with that event's place",
         "0 @S1@ SOUR\n1 TITL Gazetteer\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 PLAC Springfield\n"
         "3 SOUR @S1@\n4 PAGE 7\n2 SOUR @S1@\n3 PAGE 9\n1 DEAT\n2 PLAC Springfield\n1 BURI\n2 PLAC\n"
         "3 SOUR @S1@\n",
         {"2 PLAC Springfield\n3 SOUR @S1@\n4 PAGE 7\n2 SOUR @S1@\n3 PAGE 9\n",
          "1 DEAT\n2 PLAC Springfield\n1 ", "1 BURI\n2 PLAC\n3 SOUR @S1@\n"}},
        {"records of unknown tags",
         "0 _EVENT_DEFN Census\n1 TYPE I\n1 _SEN1 [HeShe] appeared\n0 _MYOWNTAG A tag of my own\n"
         "0 _PLAC_DEFN\n1 PLAC Stockholm, Sweden\n2 ABBR Stockholm, Sweden\n"
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 PLAC Stockholm, Sweden\n",
         {}},
    };
    for (const auto& c : cases) {
        const QString folder = tuvo::test::freshFolder(QStringLiteral("records"));
        const QString original = folder + QStringLiteral("/family.ged");
        writeFile(original, (c.records.startsWith("0 HEAD") ? QByteArray() : kHead) + c.records + "0 TRLR\n");
        const auto r = writeAndCompare(original, folder);
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.out.toStdString() << r.err.toStdString();
        QFile file(folder + QStringLiteral("/written.ged"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll().replace("\r\n", "\n");
        for (const char* lines : c.written)
            EXPECT_TRUE(written.contains(lines)) << c.name << ": " << lines << "\n" << written.toStdString();
    }
}

// The facts of persons and families that the readers keep, kept as notes or write in their
// standard form: written and compared, nothing differs outside the allowed kinds.
TEST_F(GedcomCompare, PersonAndFamilyFactsSurviveWriting)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("personfacts"));
    const QString original = folder + QStringLiteral("/family.ged");
    writeFile(
        original,
        kHead
            + "0 @U1@ SUBM\n1 NAME Ann\n"
              "0 @I1@ INDI\n1 NAME Joe /Lee/\n1 NAME Joseph /Lee/\n1 SEX M\n1 FAMC @F1@\n"
              "2 NOTE Raised by the aunt\n1 FAMC @F2@\n2 PEDI Adopted\n1 FAMS @F3@\n2 NOTE First marriage\n"
              "1 BIRT\n2 FAMC @F1@\n1 ADOP\n2 FAMC @F2@\n3 ADOP BOTH\n"
              "1 BAPM\n2 AGE 3 months\n1 DEAT\n2 AGE 76\n1 CENS Home - England\n"
              "1 BAPL\n2 DATE 1900\n2 STAT Cleared\n1 ANCI @U1@\n1 DESI @U1@\n"
              "1 ASSO @I2@\n2 RELA Friend\n2 NOTE Named in the register\n"
              "0 @I2@ INDI\n1 NAME Eva /Lee/\n1 SEX F\n1 FAMS @F3@\n1 ALIA Evie\n"
              "1 DEAT\n2 PLAC Haworth\n3 NOTE The parsonage\n"
              "0 @I3@ INDI\n1 NAME   //\n1 FAMC @F3@\n0 @I4@ INDI\n1 NAME Max /Lee/\n1 FAMC @F3@\n"
              "0 @F1@ FAM\n1 CHIL @I1@\n0 @F2@ FAM\n1 CHIL @I1@\n1 WIFE @I5@\n0 @I5@ INDI\n1 NAME Ida "
              "/Kern/\n"
              "0 @F3@ FAM\n1 HUSB @I1@\n2 _PREF Y\n1 WIFE @I2@\n1 NCHI 2\n"
              "1 MARR\n2 DATE 1920\n2 WIFE\n3 AGE >42y 6m\n1 DIV N\n"
              "1 CHIL @I3@\n2 _FREL Natural\n2 _MREL Natural\n1 CHIL @I4@\n2 _FREL Adopted\n"
              "0 TRLR\n");
    const auto r = writeAndCompare(original, folder);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    for (const char* line : {
             "  - 1 FAMC/2 NOTE Raised by the aunt   [unknown tag kept as note]\n",
             "  - 1 ASSO/2 NOTE Named in the register   [unknown tag kept as note]\n",
             "  - 1 BAPL/2 STAT Cleared   [unknown tag kept as note]\n",
             "  - 1 ANCI @U1@   [unknown tag kept as note]\n",
             "  - 1 HUSB/2 _PREF Y   [unknown tag kept as note]\n",
             "  - 1 DEAT/2 AGE 76   [canonical form]\n",
             "  - 1 MARR/2 WIFE/3 AGE >42y 6m   [canonical form]\n",
             "  - 1 ALIA Evie   [canonical form]\n",
             "  + 1 NAME/2 TYPE aka   [canonical form]\n",
             "  - 1 DEAT/2 PLAC/3 NOTE The parsonage   [unknown tag kept as note]\n",
             "  - 1 NAME   //   [canonical form]\n",
             "  - 1 CHIL/2 _MREL Natural   [canonical form]\n",
             "  - 1 CHIL/2 _FREL Adopted   [canonical form]\n",
             "  + 1 FAMC/2 _FREL ADOPTED   [canonical form]\n",
             "  - 1 FAMC/2 PEDI Adopted   [canonical form]\n",
             "  - 1 DIV N   [unknown tag kept as note]\n",
             "  + 1 NAME/2 TYPE aka   [canonical form]\n",
             "  + 1 FAMS @F2@   [canonical form]\n",
         })
        EXPECT_TRUE(r.out.contains(line)) << line << "\n" << r.out.toStdString();
}

// A link's note is kept only where the record keeps the same text, an age only where its
// parts are the same, an alias only as a name of the same text, and a child's relation
// only where the child's link says the same.
TEST_F(GedcomCompare, MovedFactsAreLostWhereTheirTextDiffers)
{
    const QByteArray original =
        replaced(replaced(kFamily, "1 FAMS @F3@\n",
                          "1 FAMS @F3@\n2 NOTE Second wife\n1 DEAT\n2 AGE 76\n1 ALIA Annie\n"),
                 "1 MARR\n", "1 CHIL @I9@\n2 _FREL Natural\n1 MARR\n");
    const QByteArray written =
        replaced(replaced(kFamily, "1 FAMS @F3@\n",
                          "1 FAMS @F3@\n1 NOTE Second life\n1 DEAT\n2 AGE 76m\n1 NAME Anna //\n2 TYPE aka\n"),
                 "1 NAME Bo /Lee/\n", "1 NAME Bo /Lee/\n1 FAMC @F3@\n2 PEDI adopted\n1 FAMS @F4@\n");
    const auto r = compare({"changed", original, written, {}, 3, {}});
    EXPECT_EQ(r.exitCode, 3);
    for (const char* line :
         {"  - 1 FAMS/2 NOTE Second wife\n", "  - 1 DEAT/2 AGE 76\n", "  + 1 DEAT/2 AGE 76m\n",
          "  - 1 ALIA Annie\n", "  - 1 CHIL/2 _FREL Natural\n", "  + 1 FAMS @F4@ (no such record)\n"})
        EXPECT_TRUE(r.out.contains(line)) << line << "\n" << r.out.toStdString();
}

// Every sample file written again loses nothing outside the allowed kinds; the damaged
// file's stray line before the header is kept as a note like any line the reader has no
// place for.
TEST_F(GedcomCompare, SampleFilesSurviveWriting)
{
    const QDir samples(tuvo::test::dataPath(QStringLiteral("gedcom")));
    const QStringList files =
        samples.entryList({QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const QString folder = tuvo::test::freshFolder(QStringLiteral("samples"));
        const auto r = writeAndCompare(samples.filePath(name), folder);
        EXPECT_EQ(r.exitCode, 0) << name.toStdString() << "\n" << r.out.toStdString() << r.err.toStdString();
    }
}

} // namespace
