// Facts that other programs write and that must survive one open and save unchanged: each
// case reads a small GEDCOM text, writes the tree, reads the written file into a new tree
// and compares the two trees' canonical dumps. The dump lines named by a case must be in
// both, the written lines in the file.
#include "tests/gedcom/GedcomReadFixture.h"
#include "tests/gedcom/GedcomWriteFixture.h"

#include "gedcom/GedcomWriter.h"
#include "gedcom/WriteRoundTrip.h"
#include "model/Individual.h"
#include "model/Note.h"
#include "model/TreeDump.h"

namespace tuvo::test::gedread {
namespace {

// Holds one round trip as plain data, so a new case needs only a new row in kCases and no new
// code. The parameterized test below wraps body in a header and trailer and works on the global
// FAMtree, which it fills, dumps, writes out, replaces and fills again. The three string lists are
// matched in three different ways, so an expectation has to go into the list whose rule fits it.
// The TEST_F cases at the end share the fixture but check only the reading side, through the dump,
// the tree and the log.
struct FidelityCase {
    const char* name;
    const char* body; // the records between header and trailer
    // Matched as case-sensitive substrings of single dump lines, so the start of a path may be
    // left out: ".OBJE#1.NOTE#1 TEXT: ..." fits whoever owns the medium. One entry can't span two
    // dump lines. A line break inside a value appears in the dump as a backslash and an n, hence
    // the doubled backslash in entries such as "TYPE: Tall\\nBlue eyes".
    std::vector<const char*> dumpHas;
    // Matched as complete lines, level number included: "1 TITL" is not satisfied by "1 TITL Sir".
    // Neither the order of the lines nor the record they stand under is checked, and a repeated
    // line counts once. An empty list leaves the written file to the comparison of the dumps.
    std::vector<const char*> writtenHas;
    // Substrings that may occur nowhere in the first dump; the default lets a row leave the list
    // out. The full path matters: "INDI#1.SOUR#1" is forbidden for the association's citation
    // while "INDI#1.ASSO#1.SOUR#1" is required, and the second does not contain the first.
    std::vector<const char*> dumpLacks = {};
};

// clang-format off
const FidelityCase kCases[] = {
    // ---- Addresses
    {"structured address lines stay apart from the free lines",
     "0 @R1@ REPO\n1 NAME Archive\n1 ADDR 1 Main St\n2 CONT Springfield\n2 ADR1 1 Main St\n2 CITY Springfield\n"
     "2 STAE Springfield\n2 POST 62701\n2 CTRY USA\n",
     {"REPO#1 ADDR: 1 Main St", "REPO#1 ADDR: Springfield", "REPO#1 ADR1: 1 Main St", "REPO#1 CITY: Springfield",
      "REPO#1 STAE: Springfield", "REPO#1 POST: 62701", "REPO#1 CTRY: USA"},
     {"1 ADDR 1 Main St", "2 CONT Springfield", "2 ADR1 1 Main St", "2 CITY Springfield", "2 STAE Springfield",
      "2 POST 62701", "2 CTRY USA"}},
    {"an address of structured lines only", "0 @I1@ INDI\n1 RESI\n2 ADDR\n3 CITY Boston\n3 POST 02108\n",
     {"INDI#1.EVEN#1 CITY: Boston", "INDI#1.EVEN#1 POST: 02108"}, {"2 ADDR", "3 CITY Boston", "3 POST 02108"}},
    {"a submitter's structured address", "0 @U1@ SUBM\n1 NAME Ann\n1 ADDR Hauptstr. 1\n2 CITY Mainz\n",
     {"SUBM#1 ADDR: Hauptstr. 1", "SUBM#1 CITY: Mainz"}, {"1 ADDR Hauptstr. 1", "2 CITY Mainz"}},
    {"e-mail under an event", "0 @I1@ INDI\n1 RESI\n2 EMAI ann@example.org\n",
     {"INDI#1.EVEN#1 EMAIL: ann@example.org"}, {"2 EMAIL ann@example.org"}},

    // ---- Privacy
    {"privacy of a person, a family and a name",
     "0 @I1@ INDI\n1 NAME Ann /Berg/\n2 RESN locked\n1 RESN privacy\n0 @F1@ FAM\n1 HUSB @I1@\n1 RESN confidential\n",
     {"INDI#1 RESN: 3", "FAM#1 RESN: 1", "INDI#1.NAME#1 RESN: 2"},
     {"1 RESN privacy", "1 RESN confidential", "2 RESN locked"}},

    // ---- Media
    {"a note of a media record and a second file",
     "0 @O1@ OBJE\n1 FILE a.jpg\n2 FORM jpg\n2 TITL Front\n1 FILE b.png\n2 FORM png\n2 TITL Back\n"
     "1 NOTE @N1@\n1 NOTE Taken in 1920\n0 @N1@ NOTE Shared words\n0 @I1@ INDI\n1 OBJE @O1@\n",
     {"OBJE#1 FILE: a.jpg", "OBJE#1 FORM: JPG", "OBJE#1 TITL: Front", "OBJE#1 FILE+: b.png form PNG title Back",
      "NOTE#1 TEXT: Taken in 1920", "NOTE#2 TEXT: Shared words"},
     {"1 FILE b.png", "2 FORM PNG", "2 TITL Back"}},
    {"a note inside an inline medium", "0 @I1@ INDI\n1 OBJE\n2 FILE c.jpg\n2 NOTE On the back: 1921\n",
     {"OBJE#1 FILE: c.jpg", ".OBJE#1.NOTE#1 TEXT: On the back: 1921"}, {}},

    // ---- Associations
    {"an association keeps its relation",
     "0 @I1@ INDI\n1 NAME Ann /Berg/\n1 ASSO @I2@\n2 RELA Friend\n0 @I2@ INDI\n1 NAME Eva /Kurz/\n",
     {"INDI#1 ASSO: INDI#2 rela Friend"}, {"1 ASSO @I2@", "2 RELA Friend"}, {"unknown relation"}},
    {"an association's citation backs the link",
     "0 @S1@ SOUR\n1 TITL Register\n0 @I1@ INDI\n1 NAME Ann /Berg/\n1 ASSO @I2@\n2 RELA Friend\n2 SOUR @S1@\n"
     "3 PAGE 42\n0 @I2@ INDI\n1 NAME Eva /Kurz/\n",
     {"INDI#1.ASSO#1.SOUR#1 SOURCE: SOUR#1", "INDI#1.ASSO#1.SOUR#1 PAGE: 42"}, {"2 SOUR @S1@", "3 PAGE 42"},
     {"INDI#1.SOUR#1"}},
    {"a citation of an event's place backs the place",
     "0 @S1@ SOUR\n1 TITL Gazetteer\n0 @I1@ INDI\n1 BIRT\n2 PLAC Springfield\n3 SOUR @S1@\n4 PAGE 7\n",
     {"INDI#1.EVEN#1.PLAC.SOUR#1 SOURCE: SOUR#1", "INDI#1.EVEN#1.PLAC.SOUR#1 PAGE: 7"},
     {"2 PLAC Springfield", "3 SOUR @S1@", "4 PAGE 7"}, {"INDI#1.EVEN#1.SOUR#1"}},
    {"an alias pointer", "0 @I1@ INDI\n1 NAME Ann /Berg/\n1 ALIA @I2@\n0 @I2@ INDI\n1 NAME Anna /Berg/\n",
     {"INDI#1 ALIA: INDI#2"}, {"1 ALIA @I2@"}},

    // ---- Citations
    {"citations that differ in a note stay two",
     "0 @S1@ SOUR\n1 TITL Register\n0 @I1@ INDI\n1 SOUR @S1@\n2 PAGE 5\n1 SOUR @S1@\n2 PAGE 5\n2 NOTE Seen 1990\n",
     {"INDI#1.SOUR#1 PAGE: 5", "INDI#1.SOUR#2 PAGE: 5", "INDI#1.SOUR#2.NOTE#1 TEXT: Seen 1990"}, {}},
    {"quality 0 is a quality", "0 @S1@ SOUR\n1 TITL Register\n0 @I1@ INDI\n1 SOUR @S1@\n2 QUAY 0\n",
     {"INDI#1.SOUR#1 QUAY: 0"}, {"2 QUAY 0"}},

    // ---- Sealings
    {"a sealing with its family", "0 @I1@ INDI\n1 FAMC @F1@\n1 SLGC\n2 DATE 1900\n2 FAMC @F1@\n0 @F1@ FAM\n1 CHIL @I1@\n",
     {"INDI#1.EVEN#1 CODE: SLGC", "INDI#1.EVEN#1 FAMC: FAM#1"}, {"1 SLGC", "2 FAMC @F1@"}},
    {"a sealing under a CHIL line is the child's", "0 @I1@ INDI\n1 FAMC @F1@\n0 @F1@ FAM\n1 CHIL @I1@\n2 SLGC\n3 DATE 1900\n3 TEMP SLAKE\n",
     {"INDI#1.EVEN#1 CODE: SLGC", "INDI#1.EVEN#1 TEMP: SLAKE", "INDI#1.EVEN#1 FAMC: FAM#1"}, {"2 FAMC @F1@"},
     {"FAM#1.EVEN#1"}},

    // ---- Events of persons and families
    {"the parent family a birth and an adoption name",
     "0 @I1@ INDI\n1 FAMC @F1@\n1 FAMC @F2@\n1 BIRT\n2 FAMC @F1@\n1 ADOP\n2 FAMC @F2@\n"
     "0 @F1@ FAM\n1 CHIL @I1@\n0 @F2@ FAM\n1 CHIL @I1@\n",
     {"INDI#1.EVEN#1 CODE: BIRT", "INDI#1.EVEN#1 FAMC: FAM#1", "INDI#1.EVEN#2 CODE: ADOP",
      "INDI#1.EVEN#2 FAMC: FAM#2"},
     {"2 FAMC @F1@", "2 FAMC @F2@"}},
    {"an adoption by one parent", "0 @I1@ INDI\n1 FAMC @F1@\n1 ADOP\n2 FAMC @F1@\n3 ADOP HUSB\n0 @F1@ FAM\n1 CHIL @I1@\n",
     {"INDI#1.EVEN#1 FAMC: FAM#1", "INDI#1.EVEN#1 ADOPTED BY: 1", "FAM#1 CHIL: INDI#1 frel 2 mrel 0"},
     {"2 FAMC @F1@", "3 ADOP HUSB"}},
    {"an event's own value without a type", "0 @I1@ INDI\n1 CENS Home - England\n2 DATE 1881\n",
     {"INDI#1.EVEN#1 CODE: CENS", "INDI#1.EVEN#1 TYPE: Home - England"}, {"1 CENS Home - England"}},
    {"a family's number of children", "0 @F1@ FAM\n1 NCHI 42\n",
     {"FAM#1.EVEN#1 CODE: NCHI", "FAM#1.EVEN#1 TYPE: 42"}, {"1 NCHI 42"}, {"Number of Children"}},
    {"an age with its unit in words", "0 @I1@ INDI\n1 BAPM\n2 AGE 3 months\n",
     {"INDI#1.EVEN#1 AGE: 3m"}, {"2 AGE 3m"}},

    // ---- Sources, names, sex
    {"a source's second repository keeps its call number",
     "0 @R1@ REPO\n1 NAME One\n0 @R2@ REPO\n1 NAME Two\n0 @S1@ SOUR\n1 TITL Book\n1 REPO @R1@\n2 CALN A-1\n"
     "1 REPO @R2@\n2 CALN B-2\n3 MEDI Book\n",
     {"SOUR#1 REPO: REPO#1", "SOUR#1 CALN: A-1 medium 0", "SOUR#1 REPO: REPO#2", "SOUR#1 CALN: B-2 medium 2"},
     {"1 REPO @R2@", "2 CALN B-2", "3 MEDI Book"}},
    {"a source's reference numbers", "0 @S1@ SOUR\n1 TITL Book\n1 REFN 4711\n2 TYPE shelf\n",
     {"SOUR#1 REFN: 4711 TYPE shelf"}, {"1 REFN 4711", "2 TYPE shelf"}, {"SOUR#1 PUBL"}},
    {"empty title and text lines of a source", "0 @S1@ SOUR\n1 TITL\n1 TEXT\n",
     {"SOUR#1 TITL: (empty line)", "SOUR#1 TEXT: (empty line)"}, {"1 TITL", "1 TEXT"}},
    {"a name type without a code of its own",
     "0 @I1@ INDI\n1 NAME Ann /Berg/\n1 NAME Ann /Kurz/\n2 TYPE maiden\n",
     {"INDI#1.NAME#2 TYPE: maiden"}, {"2 TYPE maiden"}},
    {"a nickname stays with its name", "0 @I1@ INDI\n1 NAME Joseph /Lee/\n2 GIVN Joseph\n2 NICK Joe\n",
     {"INDI#1.NAME#1 NICK: Joe"}, {"1 NAME Joseph /Lee/", "2 NICK Joe"}, {"INDI#1.NAME#2"}},
    {"a name line without the pieces its lines give",
     "0 @I1@ INDI\n1 NAME Joseph Tag /Torture/\n2 NPFX Prof.\n2 GIVN Joseph\n2 SPFX Le\n2 SURN Torture\n"
     "2 NSFX Jr.\n",
     {"INDI#1.NAME#1 GIVN: Joseph", "INDI#1.NAME#1 NPFX: Prof.", "INDI#1.NAME#1 SPFX: Le", "INDI#1.NAME#1 NSFX: Jr."},
     {"1 NAME Joseph Tag /Torture/", "2 NPFX Prof.", "2 GIVN Joseph", "2 SPFX Le", "2 SURN Torture", "2 NSFX Jr."}},
    {"a stated unknown sex", "0 @I1@ INDI\n1 NAME Ann /Berg/\n1 SEX U\n", {"INDI#1 SEX: U"}, {"1 SEX U"}},

    // ---- Each line kept as the file says it
    {"a SURN line belongs to the name it stands under",
     "0 @I1@ INDI\n1 NAME John /KENNEDY/\n2 SURN KENNEDY\n1 NAME Jack /Kennedy/\n2 TYPE aka\n2 SURN Kennedy\n",
     {"INDI#1.NAME#1 SURN: KENNEDY", "INDI#1.NAME#2 SURN: Kennedy"},
     {"1 NAME John /KENNEDY/", "2 SURN KENNEDY", "1 NAME Jack /Kennedy/", "2 SURN Kennedy"}, {"SURN LINE"}},
    {"a GIVN line belongs to the name it stands under",
     "0 @I1@ INDI\n1 NAME Jack /Kennedy/\n1 NAME /Kennedy/ Jack\n2 GIVN Jack\n",
     {"INDI#1.NAME#2 GIVN: Jack"}, {"1 NAME /Kennedy/ Jack"}, {"NSFX"}},
    {"a further name without given names takes them from its GIVN line",
     "0 @I1@ INDI\n1 NAME Mary /Smith/\n1 NAME /Jones/\n2 TYPE married\n2 GIVN Mary\n",
     {"INDI#1.NAME#2 GIVN: Mary", "INDI#1.NAME#2 SURN: Jones"}, {"1 NAME Mary /Jones/", "2 GIVN Mary"}},
    {"the notes below a link to a medium record",
     "0 @O1@ OBJE\n1 FILE a.jpg\n0 @O2@ OBJE\n1 FILE documents/b.jpg\n0 @I1@ INDI\n1 BIRT\n2 DATE 1917\n"
     "2 OBJE @O1@\n3 NOTE The nursery\n1 OBJE @O1@\n1 OBJE @O2@\n2 NOTE The family album\n2 _PRIM Y\n",
     {"INDI#1.EVEN#1.NOTE#1 TEXT: The nursery", "INDI#1.NOTE#1 TEXT: The family album",
      "INDI#1.OBJE#1 FILE: documents/b.jpg", "INDI#1 PHOTO LINE: 2"},
     {"1 OBJE @O2@", "1 _PHOTO @O2@", "1 OBJE @O1@", "2 OBJE @O1@"}},
    {"a primary medium the file lacks makes no other medium the picture",
     "0 @O2@ OBJE\n1 FILE b.jpg\n0 @I1@ INDI\n1 NAME Ann /Berg/\n1 OBJE @O1@\n2 _PRIM Y\n1 OBJE @O2@\n",
     {"INDI#1.OBJE#1 FILE: b.jpg"}, {"1 OBJE @O1@"}, {"PHOTO LINE"}},
    {"a picture line naming a medium the file lacks makes no other medium the picture",
     "0 @O2@ OBJE\n1 FILE b.jpg\n0 @I1@ INDI\n1 NAME Ann /Berg/\n1 _PHOTO @O1@\n1 OBJE @O2@\n",
     {"INDI#1.OBJE#1 FILE: b.jpg"}, {"1 OBJE @O1@"}, {"PHOTO LINE"}},
    {"an age of zero", "0 @I1@ INDI\n1 BIRT\n2 AGE 0y\n1 DEAT\n2 DATE 1 JAN 1900\n2 AGE 0y\n1 BURI\n2 AGE 0d\n",
     {"INDI#1.EVEN#1 AGE: 0y", "INDI#1.EVEN#2 AGE: 0y", "INDI#1.EVEN#3 AGE: 0d"},
     {"1 BIRT", "2 AGE 0y", "2 AGE 0d"}},
    {"a child's sealing written with the child and with the family is one sealing",
     "0 @I1@ INDI\n1 NAME Ann /Berg/\n1 SLGC\n2 DATE (before the war)\n2 TEMP SLAKE\n2 FAMC @F1@\n"
     "1 FAMC @F1@\n0 @F1@ FAM\n1 CHIL @I1@\n2 SLGC\n3 DATE (before the war)\n3 TEMP SLAKE\n",
     {"INDI#1.EVEN#1 CODE: SLGC"}, {"1 SLGC", "2 FAMC @F1@"}, {"INDI#1.EVEN#2"}},
    {"a sealing read with the family keeps its place among undated events",
     "0 @I1@ INDI\n1 NAME Joseph /Kennedy/\n1 DEAT\n2 DATE 12 AUG 1944\n1 BIRT\n2 DATE 25 JUL 1915\n"
     "1 ENDL\n2 DATE (in the temple)\n1 FAMC @F1@\n0 @F1@ FAM\n1 CHIL @I1@\n2 SLGC\n3 DATE (after the war)\n",
     {"INDI#1.EVEN#3 CODE: SLGC", "INDI#1.EVEN#4 CODE: DEAT"}, {"1 SLGC", "2 DATE (after the war)"}},
    {"a line break in an attribute's value",
     "0 @I1@ INDI\n1 DSCR Tall\n2 CONT Blue eyes\n1 OCCU Politician\n2 CONT and author\n1 TITL Sir\n"
     "2 CONT Knight\n2 TYPE Honour\n1 EVEN Navy\n2 TYPE Military\n2 CONT Pacific\n",
     {"TYPE: Tall\\nBlue eyes", "TYPE: Politician\\nand author", "TYPE: Sir\\nKnight", "DESCRIPTOR: Navy\\nPacific"},
     {"1 DSCR Tall", "2 CONT Blue eyes", "1 OCCU Politician", "2 CONT and author", "1 TITL Sir", "2 CONT Knight",
      "1 EVEN Navy", "2 CONT Pacific", "2 TYPE Military"}},
    {"a CONC continues the event line's value where it went",
     "0 @I1@ INDI\n1 EVEN Navy\n2 TYPE Military\n2 CONC  and Marines\n",
     {"DESCRIPTOR: Navy and Marines", "TYPE: Military"}, {"1 EVEN Navy and Marines", "2 TYPE Military"}},
    {"an attribute without value", "0 @I1@ INDI\n1 TITL\n1 NCHI\n1 DSCR\n1 DEAT\n",
     {"INDI#1.EVEN#4 CODE: DEAT"}, {"1 TITL", "1 NCHI", "1 DSCR", "1 DEAT Y"}},
    {"the file's copyright and language",
     "1 COPR Copyright 2020 by Ann\n2 CONT All rights reserved.\n1 LANG German\n0 @I1@ INDI\n1 NAME Ann /Berg/\n",
     {"tree COPR: Copyright 2020 by Ann\\nAll rights reserved.", "tree LANG: German"},
     {"1 COPR Copyright 2020 by Ann", "2 CONT All rights reserved.", "1 LANG German"}},
    {"a value that begins with an escaped at-sign",
     "0 @I1@ INDI\n1 NOTE @@home is where the heart is\n2 CONT @@mother\n1 OCCU @@work\n",
     {"TEXT: @home is where the heart is\\n@mother", "TYPE: @work"},
     {"1 OCCU @@work", "0 @N1@ NOTE @@home is where the heart is", "1 CONT @@mother"}, {"@@"}},
    {"a note's line whose at-sign follows blanks",
     "0 @N1@ NOTE\n1 CONC  @@ sign\n1 CONT  @mother\n0 @I1@ INDI\n1 NOTE @N1@\n",
     {"TEXT:  @@ sign\\n @mother"}, {"0 @N1@ NOTE  @@@ sign", "1 CONT  @@mother"}},
    {"a source's quality 3 is direct and primary evidence", "0 @S1@ SOUR\n1 TITL Register\n1 QUAY 3\n",
     {"secured information from primary source"}, {"1 PUBL secured information from primary source"}},
};
// clang-format on

class RecordFidelityTest : public GedcomReadTest, public ::testing::WithParamInterface<FidelityCase> {
protected:
    // Runs before the TEST_F cases as well as the table's cases. GetParam must therefore not be
    // called here, because a TEST_F has no parameter.
    void SetUp() override
    {
        // The base goes first so that the settings made below have the last word.
        GedcomReadTest::SetUp();
        gedwrite::UseProgramReaders();
        // With this default, lines the reader cannot place do not turn into extra notes in the
        // dumps. The tests that want such notes switch to etnToNotes before they read.
        options.ExceptionsToNotesSetting = etnNoNotes;
    }

private:
    // Nothing refers to it by name; what counts is its lifetime. GoogleTest builds a new fixture
    // object for each test, so this member exists from before SetUp until after TearDown and
    // covers the writing in between.
    gedwrite::FixedWriterVersion m_version;
};

// Returns one "missing: ..." entry for each wanted text that no line contains, and an empty string
// when nothing is missing. It goes through the whole list instead of stopping at the first miss,
// so one failing run shows all the gaps. An empty wanted list gives an empty result and so passes.
QString missingFrom(const QStringList& lines, const std::vector<const char*>& wanted)
{
    // Stays a null string on success. Qt treats null and empty strings as equal, so the caller can
    // compare with QString().
    QString missing;
    for (const char* line : wanted) {
        bool found = false;
        for (const QString& have : lines)
            found = found || have.contains(QString::fromUtf8(line));
        // Each entry starts with a line feed, which puts the misses on separate lines in the
        // failure message.
        if (!found)
            missing += QStringLiteral("\nmissing: ") + QString::fromUtf8(line);
    }
    return missing;
}

// Works with three snapshots of the tree: first, taken after reading, is held against the row's
// lists; asWritten, taken after writing, is the reference; second, taken after reading the written
// file, must equal that reference. The lists show that the named facts were understood, and the
// final comparison covers the rest of the tree.
TEST_P(RecordFidelityTest, ComesBackAfterWritingAndReading)
{
    const FidelityCase& c = GetParam();
    // The first literal is made a QByteArray because two plain character pointers can't be added.
    // For the body "0 @F1@ FAM\n1 NCHI 42\n" the result is a five-line file: HEAD, CHAR, FAM, NCHI
    // and TRLR.
    const QByteArray text = QByteArray("0 HEAD\n1 CHAR UTF-8\n") + c.body + "0 TRLR\n";
    // An ASSERT ends the case here when reading fails; dumping and writing a half-read tree would
    // only add misleading failures.
    ASSERT_TRUE(readText(text).ok());
    // Taken before the writer runs, because writing changes the tree. This dump shows what the
    // reader alone made of the text.
    const QStringList first = DumpTree(*FAMtree);
    // Comparing with an empty string, rather than testing a bool, makes GoogleTest print the
    // missing entries themselves; the full dump follows as context.
    EXPECT_EQ(missingFrom(first, c.dumpHas), QString()) << first.join(u'\n').toStdString();
    // Joining with line feeds keeps neighbouring dump lines apart, so an entry can't match by
    // accident across the end of one line and the start of the next.
    for (const char* line : c.dumpLacks)
        EXPECT_FALSE(first.join(u'\n').contains(QString::fromUtf8(line))) << line;

    // Only the file name is set; the other options keep the defaults of TGedcomWriteOptions, so
    // these cases test a default save.
    TGedcomWriteOptions write;
    write.filename = m_folder + QStringLiteral("/written.ged");
    WRITEgedcomFile(write);
    // Writing gives every person a UID: the tree as written is what comes back.
    const QStringList asWritten = DumpTree(*FAMtree);
    QFile file(write.filename);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The input uses bare line feeds, but the written file is expected to use CR LF. If the writer
    // ended its lines differently, the text would not be split here and the whole-line checks
    // below would fail.
    const QStringList written = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    // EXPECT rather than ASSERT, so that the remaining lines and the second read are still checked
    // after a miss.
    for (const char* line : c.writtenHas)
        EXPECT_TRUE(written.contains(QString::fromUtf8(line))) << "not written: " << line << "\n"
                                                               << written.join(u'\n').toStdString();

    // The second read needs an empty tree; otherwise the records of the first read could hide what
    // the file lost. The earlier dumps are string lists of their own and outlive the old tree, but
    // a pointer into that tree must not be used after this step.
    ClearLock();
    FreeFamTree();
    NewFamTree();
    ASSERT_TRUE(readFile(write.filename).ok());
    // FAMtree is dereferenced again here because NewFamTree has replaced the tree it stood for.
    const QStringList second = DumpTree(*FAMtree);
    // Both sides pass through RoundTripComparable with the same character set, so whatever it
    // adjusts is adjusted alike. The comparison covers the whole text: an extra line or a changed
    // order fails too, which the row's lists would not notice. Joined into one string, a
    // difference is printed line by line.
    EXPECT_EQ(RoundTripComparable(second, UTF8).join(u'\n').toStdString(),
              RoundTripComparable(asWritten, UTF8).join(u'\n').toStdString());
}

// Runs the parameterized test once for each row of kCases, so adding a row is enough to add a
// test.
INSTANTIATE_TEST_SUITE_P(Cases, RecordFidelityTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FidelityCase>& info) {
                             // GoogleTest accepts only unique names made of letters, digits and
                             // underscores, while the row names contain blanks, apostrophes and
                             // hyphens. The name is therefore converted, with the row's index
                             // passed along.
                             return CaseTestName(info.param.name, info.index);
                         });

// A record whose id an earlier record has: references go to the first, the later record is
// kept under a fresh id, and the log names both ids.
TEST_F(RecordFidelityTest, ADuplicateIdKeepsBothRecordsApart)
{
    // Ann comes first and is INDI#1 in the dump, Eva is INDI#2. The family's HUSB line names the
    // id that both records carry, which is the ambiguity under test.
    ASSERT_TRUE(
        readText("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Berg/\n0 @I1@ INDI\n1 NAME Eva /Kurz/\n"
                 "0 @F1@ FAM\n1 HUSB @I1@\n0 TRLR\n")
            .ok());
    const QString dump = DumpTree(*FAMtree).join(u'\n');
    EXPECT_TRUE(dump.contains(QStringLiteral("FAM#1 HUSB: INDI#1"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#2.NAME#1 SURN: Kurz"))) << dump.toStdString();
    // The positive check on HUSB would still pass if Eva were linked to the family as well, so the
    // absence of a spouse link on her side is checked separately.
    EXPECT_FALSE(dump.contains(QStringLiteral("INDI#2 FAMS")));
    EXPECT_TRUE(logText().contains(QStringLiteral("record id @I1@ is used by an earlier record")))
        << logText().toStdString();
    // The fresh id is the old one with "#2" added inside the at-signs: @I1@ becomes @I1#2@.
    EXPECT_TRUE(logText().contains(QStringLiteral("@I1#2@"))) << logText().toStdString();
}

// Later duplicates of one id are numbered on from the last one given, past an id that a
// record of the file already has; every record is kept.
TEST_F(RecordFidelityTest, DuplicatesOfOneIdAreNumberedOn)
{
    // Ida already owns @I1#3@ and Ann is the first with @I1@. Ben then gets @I1#2@, Cai skips the
    // taken number 3 and gets @I1#4@, and Dan gets @I1#5@. Dan stands after the family, so
    // numbering has to go on across a record of another kind.
    ASSERT_TRUE(readText("0 HEAD\n1 CHAR UTF-8\n0 @I1#3@ INDI\n1 NAME Ida /Vor/\n"
                         "0 @I1@ INDI\n1 NAME Ann /A/\n0 @I1@ INDI\n1 NAME Ben /B/\n"
                         "0 @I1@ INDI\n1 NAME Cai /C/\n0 @F1@ FAM\n1 HUSB @I1@\n"
                         "0 @I1@ INDI\n1 NAME Dan /D/\n0 TRLR\n")
                    .ok());
    EXPECT_EQ(FAMtree->INDIviduals->count(), 5);
    const QString log = logText();
    for (const char* id : {"@I1#2@", "@I1#4@", "@I1#5@"})
        EXPECT_TRUE(log.contains(QLatin1String(id))) << id << "\n" << log.toStdString();
    // Three messages for five persons: Ben, Cai and Dan. Ida's id differs from @I1@, so neither
    // she nor Ann counts as a duplicate.
    EXPECT_EQ(log.count(QStringLiteral("is used by an earlier record")), 3) << log.toStdString();
    const QString dump = DumpTree(*FAMtree).join(u'\n');
    // Dump numbers follow the order of the records, not their ids: Ida is INDI#1, which makes Ann
    // INDI#2 and the husband expected below.
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#2.NAME#1 SURN: A"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("FAM#1 HUSB: INDI#2"))) << dump.toStdString();
}

// Every reference that names no record is logged with its id.
TEST_F(RecordFidelityTest, UnresolvedReferencesAreLoggedWithTheirIds)
{
    // Places a dangling reference in eight spots: a source's repository, note and medium, the
    // notes of a repository, a medium, a citation and a submitter, and an association under a
    // birth. The citation itself points to the existing @S1@, so only the note below it is
    // unresolved. Reading must still succeed, since a missing target is a matter for the log.
    ASSERT_TRUE(
        readText("0 HEAD\n1 CHAR UTF-8\n0 @S1@ SOUR\n1 TITL Book\n1 REPO @R9@\n1 NOTE @N8@\n1 OBJE @O7@\n"
                 "0 @R1@ REPO\n1 NAME Archive\n1 NOTE @N6@\n0 @O1@ OBJE\n1 FILE a.jpg\n1 NOTE @N5@\n"
                 "0 @I1@ INDI\n1 SOUR @S1@\n2 NOTE @N4@\n1 BIRT\n2 ASSO @I9@\n0 @U1@ SUBM\n1 NAME Ann\n"
                 "1 NOTE @N3@\n0 TRLR\n")
            .ok());
    const QString log = logText();
    // The ids all differ, so one message can't stand in for another and a failure names the spot
    // that went unlogged.
    for (const char* id : {"@R9@", "@N8@", "@O7@", "@N6@", "@N5@", "@N4@", "@I9@", "@N3@"})
        EXPECT_TRUE(log.contains(QLatin1String(id))) << id << "\n" << log.toStdString();
}

// Lines the program has no place for become notes of their record when the user wants it.
TEST_F(RecordFidelityTest, UnknownLinesBecomeNotesWhenWanted)
{
    // Has to come before readText, because the notes are already in the dump taken straight after
    // reading. SetUp puts the setting back for the next test.
    options.ExceptionsToNotesSetting = etnToNotes;
    ASSERT_TRUE(readText("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Berg/\n1 FSID ABCD-123\n"
                         "0 @F1@ FAM\n1 _XYZ family line\n0 @S1@ SOUR\n1 TITL Book\n1 _SRC source line\n"
                         "0 @R1@ REPO\n1 NAME Archive\n1 _RPO repository line\n0 TRLR\n")
                    .ok());
    const QString dump = DumpTree(*FAMtree).join(u'\n');
    // The note holds the line without its level number: "1 FSID ABCD-123" becomes "FSID ABCD-123".
    // There is one such line each for a person, a family, a source and a repository.
    for (const char* text : {"FSID ABCD-123", "_XYZ family line", "_SRC source line", "_RPO repository line"})
        EXPECT_TRUE(dump.contains(QLatin1String(text))) << text << "\n" << dump.toStdString();
    // The loop only shows that the texts occur somewhere; this ties one of them to the person it
    // stood under.
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#1.NOTE#1 TEXT: FSID ABCD-123"))) << dump.toStdString();
}

// A line below a link to a medium record that the link has no place for is logged, and
// kept as a note of the linking record when the user wants such lines kept.
TEST_F(RecordFidelityTest, LinesBelowAMediumLinkAreLoggedAndKept)
{
    options.ExceptionsToNotesSetting = etnToNotes;
    // Three unplaced lines stand below the person's link and one below the birth's. _PRIM is a tag
    // the reader knows, as the table's "_PRIM Y" case shows; here it is the value "maybe" that has
    // no meaning for the link.
    ASSERT_TRUE(readText("0 HEAD\n1 CHAR UTF-8\n0 @O1@ OBJE\n1 FILE a.jpg\n0 @I1@ INDI\n1 OBJE @O1@\n"
                         "2 TITL Portrait\n2 _CUTOUT Y\n2 _POSITION 10 20 110 220\n1 BIRT\n2 OBJE @O1@\n"
                         "3 _PRIM maybe\n0 TRLR\n")
                    .ok());
    const QString dump = DumpTree(*FAMtree).join(u'\n');
    // The paths check the owner as well as the text: the person's notes are numbered 1 to 3 in
    // file order, while the line below the birth's link becomes note 1 of that event.
    for (const char* text :
         {"INDI#1.NOTE#1 TEXT: TITL Portrait", "INDI#1.NOTE#2 TEXT: _CUTOUT Y",
          "INDI#1.NOTE#3 TEXT: _POSITION 10 20 110 220", "INDI#1.EVEN#1.NOTE#1 TEXT: _PRIM maybe"})
        EXPECT_TRUE(dump.contains(QLatin1String(text))) << text << "\n" << dump.toStdString();
    // Three lines from the person's link plus one from the event's make four, so each line is
    // logged once.
    EXPECT_EQ(logText().count(QStringLiteral("OBJE-Tag unknown:")), 4) << logText().toStdString();
    // The unplaced lines must not cost the person the link itself.
    EXPECT_TRUE(dump.contains(QStringLiteral("INDI#1.OBJE#1 FILE: a.jpg"))) << dump.toStdString();
}

// A header that names its character set after the copyright: the copyright is read in
// the character set the header names.
TEST_F(RecordFidelityTest, TheCopyrightIsReadInTheHeadersCharacterSet)
{
    ASSERT_TRUE(
        readText(
            "0 HEAD\n1 COPR \xC3 1997 by H. Eichmann\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ann /Berg/\n0 TRLR\n")
            .ok());
    EXPECT_EQ(FAMtree->FileCopyright, QStringList{QString::fromUtf8("\u00A9 1997 by H. Eichmann")});
}

} // namespace
} // namespace tuvo::test::gedread
