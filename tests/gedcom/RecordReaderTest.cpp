// The record readers and the passes after reading, on small GEDCOM texts: each case reads
// one text and looks for lines of the tree's canonical dump and of the import log.
#include "tests/gedcom/GedcomReadFixture.h"

#include "model/EventCodes.h"
#include "model/TreeDump.h"

namespace tuvo::test::gedread {
namespace {

// One row of the table below: a GEDCOM text in two parts and what its reading must leave in the
// dump and the log. Rows are filled by position, so a new field belongs at the end or every row
// has to change. The last three lists share one type, and swapping two of them still compiles but
// turns the check around. The strings are literals that live for the whole run, so copies of a row
// may share the pointers. A list left as {} checks nothing; with all three empty a row would only
// prove that the text can be read.
struct ReaderCase {
    // Free text that says which rule the row pins down. It becomes part of the test's name through
    // CaseTestName, so it may hold blanks, colons and hyphens that GoogleTest would not take in a
    // parameter name as they stand.
    const char* name;
    // A header given here replaces the plain one completely, nothing is merged: it has to bring
    // its own "0 HEAD" and "1 CHAR UTF-8" lines and end with a line break. Most rows that set it
    // do so to name a producer in SOUR, because several reading rules depend on that. The same
    // kind of _CHUR line gives a source of its own under the plain header, but the event's agency
    // under "1 SOUR PRO-GEN".
    const char* head; // nullptr: a plain UTF-8 header
    // Whole lines, each closed by \n, the last one too: the trailer is appended directly, so a
    // body ending in "1 SEX M" would give the line "1 SEX M0 TRLR". Records may point to records
    // further down, as many rows do with @S1@ or @N1@, which also exercises the resolving of
    // references after reading. The header and trailer records do not belong here.
    const char* body; // the records between header and trailer
    // Pieces of text that must occur somewhere in the dump, in no particular order. Numbers such
    // as SOUR#2 are the dump's own and not the ids of the file: in the row with the file source,
    // the header's census is SOUR#1 and the record @S9@ is SOUR#2. The dump writes a line break
    // inside a value as backslash and n, and doubles a backslash, so C++ literals need "\\n" for
    // the first and "\\\\" for the second.
    std::vector<const char*> dumpHas;
    // Pieces that must not occur anywhere in the dump. The shorter the piece, the more it forbids:
    // "INDI#1.EVEN#2 RESN" rules out every value of that field, "PLAC#" rules out places
    // altogether. A misspelt piece passes unnoticed, so it is best paired with a dumpHas entry of
    // the same form. The path counts as well: "INDI#1.SOUR#1" does not match
    // "INDI#1.NAME#1.SOUR#1", and this is how the rows tell a citation of the person from a
    // citation of the name.
    std::vector<const char*> dumpLacks;
    // Pieces that must occur in the import log. An empty list does not demand a silent log, it
    // only leaves the log unchecked; a row whose point is a message therefore has to name it here.
    // Several rows check both sides of one rule: for a second RIN the dump keeps 5, lacks 6, and
    // the log says that only one is allowed.
    std::vector<const char*> logHas;
};

// Used by the rows whose head is nullptr. It has no SOUR line, so these rows show what happens
// when the file names no producer; a rule tied to a producer needs a header of its own. The CHAR
// line declares the encoding in which the literals reach the reader, which matters for rows with
// letters beyond ASCII, such as the Cyrillic repository names.
const char* kPlainHead = "0 HEAD\n1 CHAR UTF-8\n";

// clang-format off
const ReaderCase kReaderCases[] = {
    // ---- Event reader
    {"custom event tag", nullptr, "0 @I1@ INDI\n1 _MILI Army\n",
     {"INDI#1.EVEN#1 CODE: EVEN", "INDI#1.EVEN#1 TYPE: _MILI"}, {}, {}},
    {"BIRT Y keeps no type", nullptr, "0 @I1@ INDI\n1 BIRT Y\n2 DATE 1850\n",
     {"INDI#1.EVEN#1 CODE: BIRT", "INDI#1.EVEN#1 DATE: 1850"}, {"INDI#1.EVEN#1 TYPE: Y"}, {}},
    {"coordinates in degrees and minutes", nullptr,
     "0 @I1@ INDI\n1 BIRT\n2 PLAC Town\n2 _LAD 53\n2 _LAM 30\n2 _LOD 10\n",
     {"PLAC#1 NAME: Town", "PLAC#1 LONG: 53.5", "PLAC#1 LATI: 10"}, {}, {}},
    {"church book without SOUR", nullptr,
     "0 @I1@ INDI\n1 CHR\n2 _CHUR St. Marien\n2 _REGNR 12/1850\n",
     {"INDI#1.EVEN#1.SOUR#1 SOURCE: SOUR#1", "INDI#1.EVEN#1.SOUR#1 PAGE: 12/1850", "SOUR#1 TITL: St. Marien"}, {}, {}},
    {"two church lines give two sources", nullptr,
     "0 @I1@ INDI\n1 CHR\n2 _CHUR A\n2 _REGNR 7\n2 _CHUR B\n",
     {"SOUR#1 TITL: A", "INDI#1.EVEN#1.SOUR#1 PAGE: 7", "SOUR#2 TITL: B"}, {}, {}},
    {"church text is the agency for PRO-GEN", "0 HEAD\n1 SOUR PRO-GEN\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 CHR\n2 DATE 1850\n2 _CHUR St. Marien\n",
     {"INDI#1.EVEN#1 AGNC: St. Marien"}, {"SOUR#1"}, {}},
    {"STAT below DATE qualifies the date", nullptr,
     "0 @I1@ INDI\n1 BIRT\n2 DATE 1850\n3 STAT v\n1 DEAT\n2 DATE 1900\n3 STAT !\n",
     {"INDI#1.EVEN#1 DATE: BEF 1850", "INDI#1.EVEN#2 DATE: 1900"}, {}, {}},
    {"FROM and TO lines give one period", nullptr,
     "0 @I1@ INDI\n1 RESI\n2 FROM 1850\n2 TO 1860\n",
     {"INDI#1.EVEN#1 DATE: FROM 1850 TO 1860"}, {}, {}},
    {"a person's event in a family becomes generic", nullptr,
     "0 @F1@ FAM\n1 BIRT\n2 DATE 1850\n",
     {"FAM#1.EVEN#1 CODE: EVEN", "FAM#1.EVEN#1 TYPE: Birth"}, {}, {}},
    {"RELI inside an event; a second different one is logged", nullptr,
     "0 @I1@ INDI\n1 BAPM\n2 RELI catholic\n1 CHR\n2 RELI lutheran\n",
     {"CODE: RELI", "TYPE: catholic", "CODE: BAPM", "CODE: CHR"}, {"TYPE: lutheran", "INDI#1.EVEN#4"},
     {"a second religion is not kept"}},
    {"RESN privacy in any case", nullptr,
     "0 @I1@ INDI\n1 BIRT\n2 DATE 1850\n2 RESN privacy\n1 DEAT\n2 DATE 1900\n2 RESN secret\n",
     {"INDI#1.EVEN#1 RESN: 3"}, {"INDI#1.EVEN#2 RESN"}, {"unknown tag in EVENT:  RESN secret"}},
    {"a CONT below an event ends it for AHNENWIN", "0 HEAD\n1 SOUR AHNENWIN\n2 VERS 4.0\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 OCCU Baker\n2 CONT and miller\n",
     {"INDI#1.EVEN#1 TYPE: Baker"}, {"INDI#1.EVEN#1 TYPE: Baker and miller"}, {}},
    {"a CONT below an event continues its value on a new line", nullptr,
     "0 @I1@ INDI\n1 OCCU Baker\n2 CONT and miller\n",
     {"INDI#1.EVEN#1 TYPE: Baker\\nand miller"}, {}, {}},
    {"witnesses and their roles", nullptr,
     "0 @I1@ INDI\n1 CHR\n2 DATE 1850\n2 ASSO @I2@\n3 RELA Taufpatin\n2 ASSO @I1@\n0 @I2@ INDI\n",
     {"INDI#1.EVEN#1 ASSO: INDI#2 role 2", "INDI#2.EVEN#1 WITNESSED: INDI#1 CHR"}, {"ASSO: INDI#1"}, {}},

    // ---- Individual reader
    {"second RIN keeps the first", nullptr, "0 @I1@ INDI\n1 RIN 5\n1 RIN 6\n",
     {"INDI#1 RIN: 5"}, {"INDI#1 RIN: 6"}, {"only one RIN per individual allowed."}},
    {"FAMC with PEDI and a further FAMC", nullptr,
     "0 @I1@ INDI\n1 FAMC @F1@\n2 PEDI adopted\n1 FAMC @F2@\n0 @F1@ FAM\n0 @F2@ FAM\n",
     {"INDI#1 FAMC: FAM#1", "INDI#1 FAMC: FAM#2", "FAM#1 CHIL: INDI#1 frel 2 mrel 2"}, {}, {}},
    {"_FREL below FAMC", nullptr,
     "0 @I1@ INDI\n1 FAMC @F1@\n2 _FREL step\n0 @F1@ FAM\n1 CHIL @I1@\n",
     {"FAM#1 CHIL: INDI#1 frel 4 mrel 0"}, {}, {}},
    {"a cause before the death lands on it", nullptr,
     "0 @I1@ INDI\n1 CAUS Fever\n1 DEAT\n2 DATE 1900\n0 @I2@ INDI\n1 CAUS Age\n",
     {"INDI#1.EVEN#1 CAUS: Fever", "INDI#2.EVEN#1 CODE: DEAT", "INDI#2.EVEN#1 CAUS: Age"}, {},
     {"implicit declaration of DEAT"}},
    {"_GODF without christening", nullptr,
     "0 @I1@ INDI\n1 _GODF @I2@\n0 @I2@ INDI\n",
     {"INDI#1.EVEN#1 CODE: CHR", "INDI#1.EVEN#1 ASSO: INDI#2 role 2"}, {}, {"implicit declaration of CHR"}},
    {"PHOTO line", nullptr, "0 @I1@ INDI\n1 PHOTO 3 c:\\pics\\anna.jpg\n",
     {"INDI#1.OBJE#1 FILE: c:\\\\pics\\\\anna", "INDI#1.OBJE#1 FORM: JPG"}, {}, {}},
    {"_PHOTO moves its medium to the front", nullptr,
     "0 @I1@ INDI\n1 OBJE @M1@\n1 OBJE @M2@\n1 _PHOTO @M2@\n0 @M1@ OBJE\n1 FILE a.jpg\n0 @M2@ OBJE\n1 FILE b.jpg\n",
     {"INDI#1.OBJE#1 FILE: b.jpg", "INDI#1.OBJE#2 FILE: a.jpg"}, {}, {}},
    {"FACT is an event that stays a fact", nullptr, "0 @I1@ INDI\n1 FACT Tall\n2 TYPE Height\n2 DATE 1900\n",
     {"INDI#1.EVEN#1 CODE: EVEN", "INDI#1.EVEN#1 FACT", "INDI#1.EVEN#1 TYPE: Height",
      "INDI#1.EVEN#1 DESCRIPTOR: Tall", "INDI#1.EVEN#1 DATE: 1900"}, {}, {}},
    {"unknown custom tag is logged and skipped", nullptr, "0 @I1@ INDI\n1 _ZZZ x\n2 DATE 1900\n",
     {"INDI#1"}, {"INDI#1.EVEN#1"}, {"INDI Tag unknown: _ZZZ x"}},
    {"BAPM becomes CHR for GenDaWin", "0 HEAD\n1 SOUR GenDaWin(c)\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 BAPM\n2 DATE 1850\n", {"INDI#1.EVEN#1 CODE: CHR"}, {}, {}},
    {"EARL Y shares one note", nullptr, "0 @I1@ INDI\n1 EARL Y\n0 @I2@ INDI\n1 EARL Y\n",
     {"INDI#1.NOTE#1 TEXT: Earliest Ancestor", "INDI#2.NOTE#1 TEXT: Earliest Ancestor", "tree NOTES: 1"}, {}, {}},
    {"AGE text in German", nullptr, "0 @I1@ INDI\n1 DEAT\n2 DATE 1900\n1 AGE 45 Jahre + 3 Mo\n",
     {"INDI#1.EVEN#1 CODE: DEAT", "INDI#1.EVEN#1 AGE: 45y 3m"}, {}, {}},
    {"_TODO gives a task linked to the person", nullptr, "0 @I1@ INDI\n1 NAME Anna /Berg/\n1 _TODO\n2 TITL Find baptism\n",
     {"TASK#1 TITL: Find baptism", "INDI#1 UID: "}, {}, {}},

    // ---- Name lines
    {"GIVN and SURN that repeat the NAME", nullptr,
     "0 @I1@ INDI\n1 NAME John /Smith/\n2 GIVN John\n2 SURN Smith\n",
     {"INDI#1.NAME#1 GIVN: John"}, {"INDI#1.NAME#2"}, {}},
    {"a second NAME is an alias", nullptr, "0 @I1@ INDI\n1 NAME John /Smith/\n1 NAME Jack /Smith/\n2 TYPE birth\n",
     {"INDI#1.NAME#2 GIVN: Jack", "INDI#1.NAME#2 CODE: 1"}, {}, {}},
    {"in this program's file a second NAME is a general name", "0 HEAD\n1 SOUR TUVO\n2 VERS 1.0\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 NAME John /Smith/\n1 NAME Jack /Smith/\n2 GIVN Jack\n1 NAME Jo /Smith/\n2 TYPE birth\n"
     "1 NAME J. /Smith/\n2 TYPE aka\n",
     {"INDI#1.NAME#2 CODE: 4", "INDI#1.NAME#3 CODE: 1", "INDI#1.NAME#4 CODE: 1"}, {}, {}},
    {"TYPE married changes the code", nullptr, "0 @I1@ INDI\n1 NAME Anna /Berg/\n1 NAME Anna /Kurz/\n2 TYPE married\n",
     {"INDI#1.NAME#2 CODE: 2"}, {}, {}},
    {"NPFX cut from the given names", nullptr, "0 @I1@ INDI\n1 NAME Dr. Hans /Meyer/\n2 NPFX Dr.\n",
     {"INDI#1.NAME#1 GIVN: Hans", "INDI#1.NAME#1 NPFX: Dr."}, {}, {}},
    {"SURN joins a different surname", nullptr, "0 @I1@ INDI\n1 NAME Anna /Schulze/\n2 SURN Meyer\n",
     {"INDI#1.NAME#1 SURN: Schulze Meyer"}, {}, {}},
    {"SURB makes the former surname a married name", nullptr, "0 @I1@ INDI\n1 NAME Anna /Meyer/\n1 SURB Schulze\n",
     {"INDI#1.NAME#1 SURN: Schulze", "INDI#1.NAME#2 SURN: Meyer", "INDI#1.NAME#2 CODE: 2"}, {}, {}},
    {"CONC under NAME", nullptr, "0 @I1@ INDI\n1 NAME Anna Ma\n2 CONC ria /Berg/\n",
     {"INDI#1.NAME#1 GIVN: Anna Maria", "INDI#1.NAME#1 SURN: Berg"}, {}, {}},
    {"a married name written as a note", nullptr, "0 @I1@ INDI\n1 NAME Anna /Berg/\n1 NOTE \t1  NAME marr. Anna /Kurz/\n",
     {"INDI#1.NAME#2 SURN: Kurz", "INDI#1.NAME#2 CODE: 2"}, {"INDI#1.NOTE#1"}, {}},
    {"Geburtsname note of Ahnen-Chronik", "0 HEAD\n1 SOUR Ahnen-Chronik\n2 VERS 4\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 NAME Anna /Meyer/\n1 NOTE Geburtsname: Schulze\n",
     {"INDI#1.NAME#1 SURN: Schulze", "INDI#1.NAME#2 SURN: Meyer"}, {"INDI#1.NOTE#1"}, {}},
    {"ROMN at level 1", nullptr, "0 @I1@ INDI\n1 NAME Anna /Berg/\n1 ROMN Anna\n",
     {"INDI#1.NAME#1"}, {}, {"ROMN Tag out of context:"}},
    {"ROMN with its type", nullptr, "0 @I1@ INDI\n1 NAME Taro /Yamada/\n2 ROMN Taro /Yamada/\n3 TYPE romaji\n",
     {"INDI#1.NAME#1.ROMN#1 SURN: Yamada", "INDI#1.NAME#1.ROMN#1 CODE: 6"}, {}, {}},

    // ---- Family reader
    {"child relations by digit and word", nullptr,
     "0 @F1@ FAM\n1 CHIL @I1@\n2 _FREL 3\n2 _MREL natural\n1 CHIL @I2@\n2 _FREL Stiefkind\n2 _MREL 12\n0 @I1@ INDI\n0 @I2@ INDI\n",
     {"FAM#1 CHIL: INDI#1 frel 3 mrel 1", "FAM#1 CHIL: INDI#2 frel 4 mrel 0"}, {}, {}},
    {"partnership status words compare with case", nullptr,
     "0 @F1@ FAM\n1 _STAT 2\n0 @F2@ FAM\n1 _STAT married\n", {"FAM#1 STATUS: 2"}, {"FAM#2 STATUS"}, {}},
    {"MARR Y without lines keeps an event that happened", nullptr,
     "0 @F1@ FAM\n1 MARR Y\n0 @F2@ FAM\n1 MARR Y\n2 DATE 1850\n",
     {"FAM#1 STATUS: 1", "FAM#1.EVEN#1 OCCURRED", "FAM#2.EVEN#1 CODE: MARR"}, {"FAM#1.EVEN#1 TYPE", "FAM#2.EVEN#1 TYPE"}, {}},
    {"NOT MARRIED", nullptr, "0 @F1@ FAM\n1 MARR\n2 DATE NOT MARRIED\n", {"FAM#1 STATUS: 2"}, {"FAM#1.EVEN#1"}, {}},
    {"DIV Y with a date", nullptr, "0 @F1@ FAM\n1 DIV Y\n2 DATE 1870\n",
     {"FAM#1 STATUS: 3", "FAM#1.EVEN#1 CODE: DIV"}, {}, {}},
    {"_MWITN beside only a religious marriage", nullptr,
     "0 @F1@ FAM\n1 _RMARR\n2 DATE 1850\n1 _MWITN @I1@\n0 @I1@ INDI\n",
     {"FAM#1.EVEN#2 CODE: MARR", "ASSO: INDI#1 role 3"}, {}, {"implicit declaration of MARR"}},
    {"CSTA names a child status", nullptr,
     "0 @C1@ CSTA\n1 NAME Pflegekind\n0 @F1@ FAM\n1 CHIL @I1@\n2 CSTA @C1@\n0 @I1@ INDI\n",
     {"FAM#1 CHIL: INDI#1 frel 3 mrel 3"}, {}, {}},
    {"HUSB woman and WIFE man are swapped; FAMS takes the free slot", nullptr,
     "0 @I1@ INDI\n1 SEX F\n0 @I2@ INDI\n1 SEX M\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n",
     {"FAM#1 HUSB: INDI#2", "FAM#1 WIFE: INDI#1"}, {}, {}},
    {"file source cited by every person and family", "0 HEAD\n1 SOUR X\n2 DATA Census 1900\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n0 @F1@ FAM\n1 SOUR @S9@\n0 @S9@ SOUR\n1 TITL Other\n",
     {"INDI#1.SOUR#1 SOURCE: SOUR#1", "FAM#1.SOUR#1 SOURCE: SOUR#1", "FAM#1.SOUR#2 SOURCE: SOUR#2"}, {}, {}},

    // ---- Source and repository readers
    {"title lines", nullptr, "0 @S1@ SOUR\n1 TITL Parish\n2 CONC  book\n2 CONT of Oberdorf\n",
     {"SOUR#1 TITL: Parish book", "SOUR#1 TITL: of Oberdorf", "SOUR#1 ABBR: Parish book"}, {}, {}},
    {"PAGE and DATE lines become titles", nullptr, "0 @S1@ SOUR\n1 PAGE 12\n1 DATE 1850\n",
     {"SOUR#1 TITL: Page: 12", "SOUR#1 TITL: Date: 1850", "SOUR#1 ABBR: Page: 12"}, {}, {}},
    {"REPO by name is shared", nullptr, "0 @S1@ SOUR\n1 REPO Archive\n0 @S2@ SOUR\n1 REPO Archive\n",
     {"SOUR#1 REPO: REPO#1", "SOUR#2 REPO: REPO#1", "tree REPOSITORIES: 1"}, {}, {}},
    {"LOCA without REPO names a repository; with a pointer it is text", nullptr,
     "0 @S1@ SOUR\n1 LOCA Town hall\n0 @S2@ SOUR\n1 REPO @R1@\n1 LOCA Cellar\n0 @R1@ REPO\n1 NAME Archive\n",
     {"SOUR#1 REPO: REPO#1", "REPO#1 NAME: Town hall", "SOUR#2 TEXT: Location of Source :Cellar", "SOUR#2 REPO: REPO#2"}, {}, {}},
    {"DATA EVEN list is split into its kinds", nullptr,
     "0 @S1@ SOUR\n1 DATA\n2 EVEN BIRT, DEAT\n3 DATE FROM 1800 TO 1850\n3 PLAC Oberdorf\n",
     {"SOUR#1 DATA.EVEN: BIRT date FROM 1800 TO 1850 place Oberdorf",
      "SOUR#1 DATA.EVEN: DEAT date FROM 1800 TO 1850 place Oberdorf"}, {}, {}},
    {"QUAY in a source", nullptr, "0 @S1@ SOUR\n1 QUAY 3\n", {"SOUR#1 PUBL: "}, {"SOUR#1 PUBL: QUAY"}, {}},
    {"unknown source tag", nullptr, "0 @S1@ SOUR\n1 TITL T\n1 FOO bar\n", {"SOUR#1 TITL: T"}, {}, {"SOUR Tag unknown: FOO bar"}},
    {"repository name trimmed; blank e-mail adds nothing", nullptr, "0 @R1@ REPO\n1 NAME Archive  \n1 EMAIL   \n",
     {"REPO#1 NAME: Archive"}, {"REPO#1 EMAIL"}, {}},

    // ---- Passes after reading: repositories
    {"same name and address fold together", nullptr,
     "0 @R1@ REPO\n1 NAME X\n1 ADDR Street 1\n0 @R2@ REPO\n1 NAME X\n1 ADDR Street 1\n"
     "0 @S1@ SOUR\n1 REPO @R2@\n",
     {"tree REPOSITORIES: 1", "SOUR#1 REPO: REPO#1"}, {}, {}},
    {"same name, other addresses get numbers", nullptr,
     "0 @R1@ REPO\n1 NAME X\n1 ADDR A\n0 @R2@ REPO\n1 NAME X\n1 ADDR B\n0 @R3@ REPO\n1 NAME X\n1 ADDR C\n"
     "0 @R4@ REPO\n1 NAME X (2)\n",
     {"REPO#1 NAME: X", "REPO#2 NAME: X (3)", "REPO#3 NAME: X (4)", "REPO#4 NAME: X (2)"}, {}, {}},
    {"same name without address: both stay", nullptr, "0 @R1@ REPO\n1 NAME X\n0 @R2@ REPO\n1 NAME X\n",
     {"REPO#1 NAME: X", "REPO#2 NAME: X (2)"}, {}, {}},
    {"names in another script stay apart", nullptr,
     "0 @R1@ REPO\n1 NAME Архив\n1 ADDR A\n0 @R2@ REPO\n1 NAME Архиф\n1 ADDR A\n",
     {"REPO#1 NAME: Архив", "REPO#2 NAME: Архиф"}, {}, {}},
    {"FTW repository named by its note", nullptr, "0 @S1@ SOUR\n1 REPO\n2 NOTE Town archive\n",
     {"REPO#1 NAME: Town archive"}, {"REPO#1.NOTE#1"}, {}},

    // ---- Passes after reading: notes, submitter, home person
    {"a note keeps the citations of its text", nullptr,
     "0 @N1@ NOTE Shared\n1 SOUR @S1@\n2 PAGE 4\n0 @I1@ INDI\n1 NOTE @N1@\n0 @I2@ INDI\n1 BIRT\n2 NOTE @N1@\n"
     "0 @S1@ SOUR\n1 TITL Book\n",
     {"INDI#1.NOTE#1.SOUR#1 SOURCE: SOUR#1", "INDI#1.NOTE#1.SOUR#1 PAGE: 4"},
     {"INDI#1.SOUR#1", "INDI#2.EVEN#1.SOUR#1"}, {}},
    {"an unused note keeps its citation", nullptr, "0 @N1@ NOTE Alone\n1 SOUR @S1@\n0 @S1@ SOUR\n",
     {"NOTE.SOUR#1 SOURCE: SOUR#1"}, {}, {}},
    {"a citation below a pointer to a note goes to that note", nullptr,
     "0 @I1@ INDI\n1 NOTE @N1@\n2 SOUR @S1@\n3 PAGE 9\n0 @N1@ NOTE Shared\n0 @S1@ SOUR\n1 TITL Book\n",
     {"INDI#1.NOTE#1.SOUR#1 PAGE: 9"}, {"INDI#1.SOUR#1"}, {}},
    {"a citation below a pointer to a missing note is logged", nullptr,
     "0 @I1@ INDI\n1 NOTE @N9@\n2 SOUR @S1@\n0 @S1@ SOUR\n1 TITL Book\n",
     {}, {"INDI#1.SOUR#1"}, {"Could not resolve SOURce to NOTE from line #"}},
    {"home person missing", "0 HEAD\n1 CHAR UTF-8\n1 _HOME @I9@\n", "0 @I1@ INDI\n", {"INDI#1"}, {"tree HOME"}, {}},
    {"home person", "0 HEAD\n1 CHAR UTF-8\n1 _HOME @I2@\n", "0 @I1@ INDI\n0 @I2@ INDI\n", {"tree HOME: INDI#2"}, {}, {}},
    {"the only submitter is the file's", nullptr, "0 @U1@ SUBM\n1 NAME unknown\n1 WWW www.exa\n2 CONC mple.org\n1 RIN 1\n1 RIN 2\n",
     {"tree SUBM: SUBM#1", "SUBM#1 WWW: www.example.org", "SUBM#1 RIN: 1"}, {"SUBM#1 NAME"},
     {"more than one RIN in submitter (SUBM): "}},
    {"dangling references and duplicate ids", nullptr,
     "0 @I1@ INDI\n1 FAMC @F9@\n1 FAMS @F1@\n1 NOTE @N9@\n0 @I1@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I7@\n",
     {"tree INDIVIDUALS: 2"}, {}, {}},
    {"a person who is his own ancestor", nullptr,
     "0 @I1@ INDI\n1 FAMC @F1@\n1 FAMS @F1@\n1 SEX M\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I1@\n",
     {"FAM#1 HUSB: INDI#1", "FAM#1 CHIL: INDI#1 frel 0 mrel 0"}, {}, {}},
    {"every partnership of a person becomes a link, the dangling one logged", nullptr,
     "0 @I1@ INDI\n1 SEX M\n1 FAMS @F2@\n1 FAMS @F9@\n1 FAMS @F1@\n1 FAMS @F3@\n0 @F1@ FAM\n0 @F2@ FAM\n0 @F3@ FAM\n",
     {"FAM#1 HUSB: INDI#1", "FAM#2 HUSB: INDI#1", "FAM#3 HUSB: INDI#1"}, {"FAM#4"}, {"partnership @F9@"}},
    {"a citation keeps its notes and media in the order given", nullptr,
     "0 @I1@ INDI\n1 BIRT\n2 SOUR @S1@\n3 OBJE @M2@\n3 NOTE @N2@\n3 OBJE @M1@\n3 NOTE @N1@\n2 SOUR @S1@\n3 PAGE 5\n"
     "0 @S1@ SOUR\n1 TITL Book\n0 @N1@ NOTE One\n0 @N2@ NOTE Two\n0 @M1@ OBJE\n1 FILE a.jpg\n0 @M2@ OBJE\n1 FILE b.jpg\n",
     {"INDI#1.EVEN#1.SOUR#1.NOTE#1 TEXT: Two", "INDI#1.EVEN#1.SOUR#1.NOTE#2 TEXT: One",
      "INDI#1.EVEN#1.SOUR#1.OBJE#1 FILE: b.jpg", "INDI#1.EVEN#1.SOUR#1.OBJE#2 FILE: a.jpg",
      "INDI#1.EVEN#1.SOUR#2 PAGE: 5"},
     {"INDI#1.EVEN#1.SOUR#2.NOTE", "INDI#1.EVEN#1.SOUR#2.OBJE"}, {}},

    // ---- Tasks, places, custom tags
    {"task priority and progress words", nullptr,
     "0 @T1@ _TODO\n1 PRTY 5\n1 STAT in_progress\n0 @T2@ _TODO\n1 PRIO regular\n1 COMPLETE Yes\n0 @T3@ _TODO\n1 PRIO soon\n",
     {"TASK#1 PRIO: 1", "TASK#1 PROGRESS: 50", "TASK#2 PRIO: 1", "TASK#2 PROGRESS: 100"}, {},
     {"Task priority unknown:"}},
    {"a task due date that is no day is logged", nullptr, "0 @T1@ _TODO\n1 TITL Visit archive\n1 DUE_DATE sometime\n",
     {"TASK#1 TITL: Visit archive"}, {"TASK#1 DATE"}, {"Task due date not understood: DUE_DATE sometime"}},
    {"place MAP with hemisphere letters", nullptr,
     "0 @P1@ _LOC\n1 NAME Oberdorf\n1 MAP 50.5N 8.25E\n0 @P2@ _LOC\n1 NAME Unterdorf\n1 TYPE DEGREE\n",
     {"PLAC#1 LATI: 50.5", "PLAC#1 LONG: 8.25"}, {}, {"Tag not supported in extended locations: TYPE DEGREE"}},
    {"level-0 _PLAC", nullptr, "0 _PLAC Oberdorf\n1 LATI N50.5\n", {"PLAC#1 NAME: Oberdorf", "PLAC#1 LATI: 50.5"}, {}, {}},
    {"SCHEMA tags become events", "0 HEAD\n1 CHAR UTF-8\n1 SCHEMA\n2 INDI\n3 _MILT\n4 LABL Military\n2 FAM\n3 _UID\n3 _SEPR\n",
     "0 @I1@ INDI\n1 _MILT\n2 DATE 1914\n0 @F1@ FAM\n1 _SEPR\n2 DATE 1920\n",
     {"INDI#1.EVEN#1 TYPE: _MILT", "FAM#1.EVEN#1 TYPE: _SEPR"}, {}, {}},
    {"GEN-Master note phrases", "0 HEAD\n1 SOUR GEN-Master\n2 VERS 3.0\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 NAME Anna /Meyer/\n1 NOTE Kind. Geburtsname: Schulze Todesursache: Fieber\n",
     {"INDI#1.NOTE#1 TEXT: Kind.", "INDI#1.NAME#1 SURN: Schulze", "INDI#1.NAME#2 SURN: Meyer",
      "INDI#1.EVEN#1 CAUS: Fieber"}, {}, {}},
    {"GEN-Master communion date not understood is logged", "0 HEAD\n1 SOUR GEN-Master\n2 VERS 3.0\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 NAME Anna /Meyer/\n1 NOTE Kind. Kommunion: Ostern  in  Oberdorf\n",
     {"INDI#1.EVEN#1 PLAC: Oberdorf"}, {}, {"Date not fully understood, kept as read so far: KOMM-- Ostern"}},
    {"GEN-Master note of phrases only is removed", "0 HEAD\n1 SOUR GEN-Master\n2 VERS 3.0\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 NAME Anna /Meyer/\n1 NOTE  Todesursache: Fieber\n",
     {"INDI#1.EVEN#1 CAUS: Fieber"}, {"INDI#1.NOTE#1"}, {}},
    // ---- One case per producer rule of the record readers
    {"Pro-S-Ahn: notes under PLAC extend the place name", "0 HEAD\n1 SOUR Pro-S-Ahn\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 BIRT\n2 PLAC Oberdorf\n3 NOTE Kreis Unterland\n",
     {"INDI#1.EVEN#1 PLAC: Oberdorf, Kreis Unterland"}, {"INDI#1.EVEN#1.NOTE#1"}, {}},
    {"GESW2010: notes under PLAC go to the place once", "0 HEAD\n1 SOUR GESW2010\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 BIRT\n2 PLAC Oberdorf\n3 NOTE Old town\n1 DEAT\n2 PLAC Oberdorf\n3 NOTE Old town\n"
     "1 BURI\n2 PLAC Oberdorf\n3 NOTE Church yard\n",
     {"PLAC#1.NOTE#1 TEXT: Old town", "PLAC#1.NOTE#2 TEXT: Church yard"}, {"PLAC#1.NOTE#3"}, {}},
    {"GESW: QUAY letters qualify the date", "0 HEAD\n1 SOUR GESW\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 BIRT\n2 DATE 1850\n2 QUAY u\n", {"INDI#1.EVEN#1 DATE: ABT 1850"}, {}, {}},
    {"FTW: PLAC in an attribute is its type", "0 HEAD\n1 SOUR FTW\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 OCCU\n2 PLAC Baker\n3 CONC  and miller\n",
     {"INDI#1.EVEN#1 TYPE: Baker and miller"}, {"PLAC#"}, {}},
    {"PRO-GEN: ORDI is a marriage, elsewhere logged", "0 HEAD\n1 SOUR PRO-GEN\n1 CHAR UTF-8\n",
     "0 @F1@ FAM\n1 ORDI\n2 DATE 1850\n", {"FAM#1.EVEN#1 CODE: MARR"}, {}, {}},
    {"ORDI of other producers", nullptr, "0 @F1@ FAM\n1 ORDI\n2 DATE 1850\n", {"FAM#1"}, {"FAM#1.EVEN#1"},
     {"FAM Tag unknown: ORDI"}},
    {"EasyTree: SOUR under NAME cites the person", "0 HEAD\n1 SOUR EasyTree\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 NAME Anna /Berg/\n2 SOUR @S1@\n0 @S1@ SOUR\n1 TITL Book\n",
     {"INDI#1.SOUR#1 SOURCE: SOUR#1"}, {"INDI#1.NAME#1.SOUR#1"}, {}},
    {"other producers: SOUR under NAME cites the name", nullptr,
     "0 @I1@ INDI\n1 NAME Anna /Berg/\n2 SOUR @S1@\n0 @S1@ SOUR\n1 TITL Book\n",
     {"INDI#1.NAME#1.SOUR#1 SOURCE: SOUR#1"}, {"INDI#1.SOUR#1"}, {}},
    {"EasyTree: a custom tag with a note pointer is an event", "0 HEAD\n1 SOUR EasyTree\n1 CHAR UTF-8\n",
     "0 @I1@ INDI\n1 _HOBBY @N1@\n0 @N1@ NOTE Chess\n",
     {"INDI#1.EVEN#1 TYPE: _HOBBY", "INDI#1.EVEN#1.NOTE#1 TEXT: Chess"}, {}, {}},
    {"_DIVERSES block", nullptr,
     "0 @I1@ INDI\n1 _DIVERSES\n2 TITL Hobby\n3 NOTE Chess\n2 TITL Club\n3 NOTE Choir\n",
     {"INDI#1.EVEN#1 TYPE: Hobby", "INDI#1.EVEN#1.NOTE#1 TEXT: Chess", "INDI#1.EVEN#2.NOTE#1 TEXT: Choir"}, {}, {}},
};
// clang-format on

class RecordReaderTest : public RecordsReadTest, public ::testing::WithParamInterface<ReaderCase> {};

// Runs once for each row, with a new fixture object each time. The order is fixed by what the
// steps need: the text is put together and read, and only then are the dump and the log taken,
// since both are results of that reading. A failed reading ends the row at once, while failed
// comparisons are collected, so one run shows every deviation of a row. Other rows run on in
// either case.
TEST_P(RecordReaderTest, ReadsAsExpected)
{
    // GoogleTest keeps the parameter for the whole test, so a reference is enough and the row's
    // lists are not copied.
    const ReaderCase& c = GetParam();
    // The first operand has to be a QByteArray, because two plain char pointers cannot be added.
    // For the row with the second RIN the result is "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 RIN 5\n1
    // RIN 6\n0 TRLR\n". No separators are put in between, which is why head and body must each end
    // with a line break.
    const QByteArray text = QByteArray(c.head ? c.head : kPlainHead) + c.body + "0 TRLR\n";
    // ASSERT rather than EXPECT: after a failed reading the tree says nothing about the rule under
    // test, and the comparisons below would only add noise. A reading that logs problems still has
    // to be ok here, as in the rows with unknown tags or dangling references.
    ASSERT_TRUE(readText(text).ok());
    // Taken after readText has returned, so the passes after reading have had their effect as
    // well: folded repositories, resolved notes and the home person are already visible in it.
    const QStringList dump = DumpTree(*FAMtree);
    // Joined because QStringList::contains compares whole entries, while the rows give only parts
    // of lines, such as "CODE: RELI" or "SOUR#1 PUBL: ". The line break between entries keeps a
    // piece from matching across the end of one line and the start of the next. The same string is
    // printed when a check fails.
    const QString joined = dump.join(QLatin1Char('\n'));
    // The comparison respects case and accepts a match at any place in a line. For "2 DATE 1850"
    // with "3 STAT v" below it, the piece "INDI#1.EVEN#1 DATE: BEF 1850" has to be found; a date
    // left as plain 1850 would fail, since BEF stands between the label and the year. A piece also
    // matches a longer value: "SOUR#1 TITL: A" would accept the title "Archive", so a value that
    // must be exact needs a dumpLacks entry beside it. The literals are UTF-8 and are converted as
    // such.
    for (const char* line : c.dumpHas)
        EXPECT_TRUE(joined.contains(QString::fromUtf8(line))) << "missing: " << line << "\n"
                                                              << joined.toStdString();
    // Searches the same joined text with the same matching of parts, so a piece here also hits
    // longer lines that contain it: "INDI#1 RIN: 6" would fail on a RIN of 60 too. On failure the
    // whole dump is printed, which shows the line that should not be there in its context.
    for (const char* line : c.dumpLacks)
        EXPECT_FALSE(joined.contains(QString::fromUtf8(line))) << "present: " << line << "\n"
                                                               << joined.toStdString();
    // The log is checked apart from the dump because it holds what did not get into the tree: a
    // tag that was skipped, a value that was refused, a reference that leads nowhere.
    const QString log = logText();
    // Neither the order nor the number of entries is checked, so a message logged twice passes as
    // well. Entries may stop before a part that varies: "Could not resolve SOURce to NOTE from
    // line #" ends ahead of the number, and the row stays valid when lines are added to its text.
    for (const char* entry : c.logHas)
        EXPECT_TRUE(log.contains(QString::fromUtf8(entry))) << "not logged: " << entry << "\n"
                                                            << log.toStdString();
}

// ValuesIn takes its values from the table, so a new row becomes a test without any further
// registration. The tests are called Cases/RecordReaderTest.ReadsAsExpected/ followed by the name
// made below, and a single row can be picked with --gtest_filter by that name.
INSTANTIATE_TEST_SUITE_P(Cases, RecordReaderTest, ::testing::ValuesIn(kReaderCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) {
                             // GoogleTest demands that these names are not empty, differ from each
                             // other and consist of ASCII letters, digits and underscores, while
                             // the rows are named in free text; whatever CaseTestName returns has
                             // to meet that. The index is the row's position counted from 0, so
                             // "custom event tag" has 0 and "BIRT Y keeps no type" has 1, and a
                             // row inserted in the middle shifts the index of all rows after it.
                             return CaseTestName(info.param.name, info.index);
                         });

} // namespace
} // namespace tuvo::test::gedread
