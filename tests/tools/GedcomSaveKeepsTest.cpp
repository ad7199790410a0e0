// Small files of the kinds other programs write, and hostile ones: one open and save keeps
// what they say (gedcom compare finds nothing outside the allowed kinds), a second save
// writes what the first wrote (gedcom roundtrip), and what the reader repairs or drops is
// in its log.
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

namespace tuvo::test::savekeeps {
namespace {

const QByteArray kHead = "0 HEAD\n1 SOUR OTHER\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().replace("\r\n", "\n") : QByteArray();
}

// The import log a gedcom command names on standard error; empty when it names none.
QByteArray importLog(const QByteArray& errors)
{
    static const QRegularExpression logged(QStringLiteral("problem\\(s\\) logged in (\\S+)"));
    const QRegularExpressionMatch m = logged.match(QString::fromUtf8(errors));
    return m.hasMatch() ? readBytes(m.captured(1)) : QByteArray();
}

struct Saved {
    QByteArray written;   // the file written, line breaks as \n
    QByteArray writeErrs; // what gedcom write said
    QByteArray log;       // the reader's log of the original
    ProgramRun compare;   // gedcom compare of the original with the written file
    ProgramRun roundtrip; // gedcom roundtrip of the original
    QByteArray again;     // the written file written once more
};

// The records of a written file: what follows its header, which names the time of writing.
QByteArray records(const QByteArray& written)
{
    return written.mid(written.indexOf("\n0 @"));
}

// Writes the original, saves it with gedcom write, compares the two and runs the round trip.
Saved save(const QByteArray& original)
{
    const QString folder = freshFolder(QStringLiteral("savekeeps"));
    const QString in = folder + QStringLiteral("/original.ged");
    const QString out = folder + QStringLiteral("/written.ged");
    const QString map = folder + QStringLiteral("/ids.map");
    writeBytes(in, original);
    Saved s;
    const ProgramRun write = runCli({QStringLiteral("gedcom"), QStringLiteral("write"), in, out,
                                     QStringLiteral("--id-map"), map});
    EXPECT_EQ(write.exitCode, 0) << write.err.toStdString();
    s.writeErrs = write.err;
    s.log = importLog(write.err);
    s.written = readBytes(out);
    s.compare = runCli({QStringLiteral("gedcom"), QStringLiteral("compare"), in, out, QStringLiteral("--id-map"), map});
    s.roundtrip = runCli({QStringLiteral("gedcom"), QStringLiteral("roundtrip"), in});
    const QString again = folder + QStringLiteral("/again.ged");
    EXPECT_EQ(runCli({QStringLiteral("gedcom"), QStringLiteral("write"), out, again}).exitCode, 0);
    s.again = readBytes(again);
    return s;
}

struct Case {
    const char* name;
    QByteArray records; // between header and trailer
    std::vector<const char*> written = {};  // texts of the written file
    std::vector<const char*> compared = {}; // lines of gedcom compare's report
    std::vector<const char*> logged = {};   // texts of the reader's log
    bool compareClean = true; // gedcom compare finds nothing outside the allowed kinds
};

void check(const Case& c, const QByteArray& original)
{
    SCOPED_TRACE(c.name);
    const Saved s = save(original);
    if (c.compareClean) {
        EXPECT_EQ(s.compare.exitCode, 0) << s.compare.out.toStdString() << s.compare.err.toStdString();
    }
    EXPECT_EQ(s.roundtrip.exitCode, 0) << s.roundtrip.out.toStdString() << s.roundtrip.err.toStdString();
    EXPECT_EQ(records(s.again).toStdString(), records(s.written).toStdString());
    for (const char* text : c.written)
        EXPECT_TRUE(s.written.contains(text)) << "not written: " << text << "\n" << s.written.toStdString();
    for (const char* line : c.compared)
        EXPECT_TRUE(s.compare.out.contains(line)) << "not compared: " << line << "\n" << s.compare.out.toStdString();
    for (const char* text : c.logged)
        EXPECT_TRUE(s.log.contains(text) || s.writeErrs.contains(text))
            << "not logged: " << text << "\n" << s.log.toStdString() << s.writeErrs.toStdString();
}

void checkAll(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        check(c, kHead + c.records + "0 TRLR\n");
}

class GedcomSaveKeeps : public TuvoTest {};

TEST_F(GedcomSaveKeeps, AnEventWhosePointersNameNothingStays)
{
    checkAll({
        {"a note that is not there",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 NOTE @N9@\n",
         {"1 BIRT Y\n"},
         {"  - 1 BIRT/2 NOTE @N9@ (no such record)   [dangling pointer dropped]\n"},
         {"@N9@"}},
        {"a medium and a witness that are not there, and a family event",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMS @F1@\n1 DEAT\n2 OBJE @M9@\n1 BURI\n2 _ASSO @I9@\n"
         "0 @F1@ FAM\n1 WIFE @I1@\n1 MARR\n2 NOTE @N8@\n",
         {"1 DEAT Y\n", "1 BURI Y\n", "1 MARR Y\n"},
         {},
         {"@M9@", "@I9@", "@N8@"}},
    });
}

TEST_F(GedcomSaveKeeps, CallNamesInsideDelimitersSurviveTwoSaves)
{
    checkAll({
        {"parentheses", "0 @I1@ INDI\n1 NAME Jean (_Paul_) /Sartre/\n", {"2 _RUFNAME Paul\n"}},
        {"brackets", "0 @I1@ INDI\n1 NAME Jean [_Paul_] /Sartre/\n", {"2 _RUFNAME Paul\n"}},
        {"a comma", "0 @I1@ INDI\n1 NAME Jean,_Paul_ /Sartre/\n", {"2 _RUFNAME Paul\n"}},
        {"the first of two words", "0 @I1@ INDI\n1 NAME Hans (_Peter_ Paul) /Meyer/\n", {"2 _RUFNAME Peter\n"}},
    });
}

TEST_F(GedcomSaveKeeps, EventsOfTheFilesOwnKindKeepTheirValues)
{
    checkAll({
        {"a flag", "0 @I1@ INDI\n1 EVEN Y\n2 TYPE Flag\n", {"1 EVEN Y\n2 TYPE Flag\n"}},
        {"a fact", "0 @I1@ INDI\n1 FACT Blue eyes\n2 TYPE Eye colour\n", {"1 FACT Blue eyes\n2 TYPE Eye colour\n"}},
        {"a fact that is Y", "0 @I1@ INDI\n1 FACT Y\n2 TYPE Vegetarian\n", {"1 FACT Y\n2 TYPE Vegetarian\n"}},
    });
}

TEST_F(GedcomSaveKeeps, DateTextsTheReaderCannotBeSureOfAreKept)
{
    checkAll({
        {"a dash between unlike dates", "0 @I1@ INDI\n1 DEAT\n2 DATE 30 Apr 782 - 783\n",
         {"2 DATE INT 30 APR 782 (30 Apr 782 - 783)\n"}},
        {"a question mark apart", "0 @I1@ INDI\n1 BURI\n2 DATE 1908 ?\n", {"2 DATE INT 1908 (1908 ?)\n"}},
        {"a question mark inside", "0 @I1@ INDI\n1 BURI\n2 DATE 18?5\n", {"2 DATE (18?5)\n"}},
        {"a question mark behind", "0 @I1@ INDI\n1 BIRT\n2 DATE 1850?\n", {"2 DATE INT 1850 (1850?)\n"}},
        {"a dash between alike dates", "0 @I1@ INDI\n1 RESI\n2 DATE 1850 - 1860\n",
         {"2 DATE INT 1850 (1850 - 1860)\n"}},
    });
}

TEST_F(GedcomSaveKeeps, NotesAndDescriptionsKeepTheirLines)
{
    checkAll({
        {"empty lines around a note's text",
         "0 @I1@ INDI\n1 NOTE\n2 CONT First\n2 CONT\n0 @N1@ NOTE\n1 CONT\n1 CONT Second\n0 @I2@ INDI\n1 NOTE @N1@\n",
         {"NOTE\n1 CONT First\n1 CONT\n0 ", "NOTE\n1 CONT\n1 CONT Second\n"}},
        {"an empty description", "0 @I1@ INDI\n1 DSCR <DESC></DESC>\n", {"1 DSCR <DESC></DESC>\n"}},
    });
}

TEST_F(GedcomSaveKeeps, SourcesAndNamesKeepHowTheyWereWritten)
{
    checkAll({
        {"recorded events listed out of order",
         "0 @S1@ SOUR\n1 TITL Register\n1 DATA\n2 EVEN DEAT, MARR, BIRT\n3 DATE FROM 1820 TO 1825\n",
         {"2 EVEN DEAT, MARR, BIRT\n3 DATE FROM 1820 TO 1825\n"}},
        {"name pieces in their own spelling",
         "0 @I1@ INDI\n1 NAME Ann Marie /Lee/\n2 GIVN Ann, Marie\n2 SURN LEE\n",
         {"1 NAME Ann Marie /Lee/\n", "2 GIVN Ann, Marie\n", "2 SURN LEE\n"}},
    });
}

TEST_F(GedcomSaveKeeps, ThePictureOfAPersonIsWrittenAsItWasNamed)
{
    checkAll({
        {"named by its own line only",
         "0 @M1@ OBJE\n1 FILE a.jpg\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 _PHOTO @M1@\n",
         {"1 _PHOTO @O1@\n"}},
        {"named beside its link, after another medium",
         "0 @M1@ OBJE\n1 FILE a.jpg\n0 @M2@ OBJE\n1 FILE b.jpg\n0 @I1@ INDI\n1 OBJE @M1@\n1 OBJE @M2@\n"
         "1 _PHOTO @M2@\n",
         {"1 OBJE @O2@\n1 _PHOTO @O2@\n1 OBJE @O1@\n"}},
    });
}

TEST_F(GedcomSaveKeeps, ASecondSaveWritesWhatTheFirstWrote)
{
    checkAll({
        {"a date followed by a temple", "0 @I1@ INDI\n1 BAPL\n2 DATE 29 JUN 1934 SLAKE\n",
         {"2 DATE INT 29 JUN 1934 (29 JUN 1934 SLAKE)\n"}},
        {"an empty address of a repository", "0 @R1@ REPO\n1 NAME Archive\n1 ADDR\n", {"1 ADDR\n"}},
        {"bare events of the file's own kind", "0 @I1@ INDI\n1 EVEN\n1 EVEN Y\n", {"1 EVEN\n1 EVEN Y\n"}},
    });
}

TEST_F(GedcomSaveKeeps, OrdinancesKeepTheirOrder)
{
    const char* const family = "0 @F1@ FAM\n1 CHIL @I1@\n";
    checkAll({
        {"phrase dates and the child's sealing",
         QByteArray("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F1@\n1 ENDL\n2 DATE COMPLETED\n1 BAPL\n2 DATE CHILD\n"
                    "1 SLGC\n2 DATE BIC\n2 FAMC @F1@\n") + family,
         {"1 ENDL\n2 DATE (COMPLETED)\n1 BAPL\n2 DATE (CHILD)\n1 SLGC\n2 DATE (BIC)\n"}},
        {"a dated ordinance among phrase dates",
         QByteArray("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F1@\n1 BAPL\n2 DATE COMPLETED\n1 ENDL\n2 DATE 1900\n") + family
             + "2 SLGC\n3 DATE COMPLETED\n",
         {},
         {},
         {},
         false}, // the sealing below the family's CHIL line is written on the child
    });
}

TEST_F(GedcomSaveKeeps, LinesWithoutContentMayGo)
{
    checkAll({{"empty lines",
               "0 @I1@ INDI\n1 NAME Ann /Lee/\n2 NICK\n2 TYPE\n1 RESI\n2 TYPE\n2 AGNC\n1 OBJE\n2 FILE a.jpg\n2 NOTE\n",
               // An attribute without value is written as it was read: "Y" is for events.
               {"1 RESI\n"},
               {"  - 1 NAME/2 NICK   [empty line]\n", "  - 1 RESI/2 AGNC   [empty line]\n",
                "  - 1 OBJE/2 NOTE   [empty line]\n"}}});
}

TEST_F(GedcomSaveKeeps, CharactersThatAreNoTextAreLoggedNotWritten)
{
    const Case nul{"a NUL inside a name", {}, {"1 NAME Ann /Lee/\n"}, {}, {"NUL character dropped"}};
    check(nul, kHead + "0 @I1@ INDI\n1 NAME An" + QByteArray(1, '\0') + "n /Lee/\n0 TRLR\n");
    const Saved s = save(kHead + "0 @I1@ INDI\n1 NAME An" + QByteArray(1, '\0') + "n /Lee/\n0 TRLR\n");
    EXPECT_FALSE(s.written.contains('\0'));

    // UTF-16 with a high surrogate that no low one follows.
    QByteArray utf16("\xff\xfe", 2);
    for (const char16_t unit : u"0 HEAD\n1 SOUR OTHER\n1 CHAR UNICODE\n0 @I1@ INDI\n1 NOTE A\xD800" "B\n0 TRLR\n") {
        if (unit == 0)
            break;
        utf16.append(char(unit & 0xff)).append(char(unit >> 8));
    }
    const Case lone{"a lone surrogate", {}, {"NOTE A\xEF\xBF\xBD" "B\n"}, {}, {"replaced by U+FFFD"}};
    check(lone, utf16);
}

TEST_F(GedcomSaveKeeps, ACallNumberWhoseRepositoryIsNotThereStaysWithAnEmptyRepository)
{
    checkAll({
        {"a repository link that names nothing",
         "0 @S1@ SOUR\n1 TITL Church book\n1 REPO @R9@\n2 CALN Film 1001\n",
         {"1 REPO @R1@\n2 CALN Film 1001\n", "0 @R1@ REPO\n"},
         {},
         {"@R9@"},
         false},
        {"a call number without a repository link",
         "0 @S1@ SOUR\n1 TITL Church book\n1 REPO\n2 CALN Film 1002\n",
         {"2 CALN Film 1002\n", "0 @R1@ REPO\n"},
         {},
         {},
         false},
    });
}

TEST_F(GedcomSaveKeeps, SubmittersThatAreNotThereAreLogged)
{
    const Saved s = save("0 HEAD\n1 SOUR OTHER\n1 SUBM @U9@\n1 CHAR UTF-8\n"
                         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SUBM @U8@\n0 TRLR\n");
    EXPECT_TRUE(s.log.contains("@U9@")) << s.log.toStdString();
    EXPECT_TRUE(s.log.contains("@U8@")) << s.log.toStdString();
    EXPECT_TRUE(s.writeErrs.contains("no submitter")) << s.writeErrs.toStdString();
    EXPECT_TRUE(s.written.contains("0 @SUBM@ SUBM\n1 NAME unknown\n")) << s.written.toStdString();
}

// A file with what other programs write and this one reads in its own way (names of several
// kinds, lines below media links, ages of zero, child sealings in two places, line breaks in
// values, a header copyright): a save keeps what it says, and a second save writes the same.
TEST_F(GedcomSaveKeeps, TheUnaskedFixtureKeepsWhatItSays)
{
    QFile file(dataPath(QStringLiteral("gedcom/unasked.ged")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Case fixture{"the unasked fixture",
                       {},
                       {"1 COPR Copyright 2020 by the Kennedy family\n2 CONT All rights reserved.\n",
                        "1 LANG German\n", "1 NAME John /KENNEDY/\n2 GIVN John\n2 SURN KENNEDY\n",
                        "2 SURN Meyer / Maier\n", "1 OBJE @O1@\n1 _PHOTO @O1@\n", "2 AGE 0y\n", "2 AGE 0d\n",
                        "1 DSCR Tall\n2 CONT Blue eyes\n", "1 TITL\n1 NCHI\n",
                        "NOTE @@home is where the heart is\n",
                        "1 PUBL secured information from primary source\n"},
                       {},
                       {"OBJE-Tag unknown: _CUTOUT Y"}};
    const QByteArray original = file.readAll();
    check(fixture, original);
    // Each child's sealing once, with the child.
    const Saved s = save(original);
    EXPECT_EQ(s.written.count("\n1 SLGC\n"), 2) << s.written.toStdString();
}

} // namespace
} // namespace tuvo::test::savekeeps
