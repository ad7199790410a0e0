/*
 * Checks reading, counting and writing the data of persons, families and events through dotted
 * text paths, along with name and event searches and the script functions built on them. SetUp
 * builds one small family tree, and the tests reach its people through s. gtest makes a new
 * fixture object for each test, so what one test writes does not reach the next. Many tests run a
 * table of paths and expected values through one function. Tests of the tree's change mark call
 * TreeUntouch first and look at FAMtree->Touched() after the write.
 */
#include "model/IndividualPaths.h"
#include "formula/ParserTree.h"
#include "model/ImportXref.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class IndividualPathsTest : public TreeTest {
protected:
    // The Smith family, Tom with a second name, a second birth event, an occupation, a
    // christening with a godfather, and John's father Adam.
    void SetUp() override
    {
        // An overriding SetUp replaces the base one, so gtest would not run TreeTest's preparation
        // without this call.
        TreeTest::SetUp();
        s = buildSmithFamily();
        auto* alias = new TName();
        alias->FFirstName = "Thomas";
        alias->FLastName = "Smyth";
        // Tom's main name keeps index 0 and this one gets index 1. Paths reach it as MORENAMES[1],
        // which counts further names from 1, and as NAMES[1], which counts from 0.
        s.tom->NameAdd(alias);
        // The underscores mark a part that shortening leaves whole: FIRSTNAMESSHORT gives "T.
        // _William_".
        s.tom->NameGet(0)->FFirstName = "Tom _William_";
        // The birth of 1850 in Boston stays the primary one, so BIRT.YEAR reads 1850 and this
        // event is reached as BIRT[2].
        addEvent(s.tom, evBIRT, "1851", "Salem");
        TEvent* occu = addEvent(s.tom, evOCCU, "1880");
        occu->eventtype = "Miller";
        adam = addPerson("Adam", "Smith", male);
        // Adam's family has no wife. With him Ben's paternal line has three people: Tom, John and
        // Adam.
        addChild(addFamily(adam, nullptr), s.john);
        TEvent* chr = addEvent(s.ben, evCHR, "1877");
        // This also gives Anne an evWITN pseudo event, on which
        // PseudoEventPathsReachTheWitnessedEvent depends.
        chr->AddAttendant(s.anne, s.ben, wiGodParent);
        s.tomAndLucy->MarriageStatus = msMarried;
        // A place record for Tom's birthplace; citations, a document and a picture.
        auto* boston = new TLocation("Boston");
        // The record is never linked to Tom's birth here; BIRT.LOCATION.NAME gets to it through
        // the place name, so the text "Boston" has to match.
        boston->zipcode = "02101";
        auto* cit = new TSourceCit();
        cit->page = "p. 12";
        s.tom->AddSourceCit(cit);
        auto* birthCit = new TSourceCit();
        birthCit->page = "p. 3";
        s.tom->FindPrimary(evBIRT)->AddSourceCit(birthCit);
        auto* letter = new TMultimedia();
        letter->format = "PDF";
        letter->filename = "letter.pdf";
        auto* portrait = new TMultimedia();
        portrait->format = "JPG";
        portrait->filename = "tom.jpg";
        // The letter goes in before the portrait on purpose of the index check: PICTURES[1] must
        // skip the PDF and give tom.jpg, the second medium. The same two objects are also attached
        // to the birth.
        s.tom->AddMedium(letter);
        s.tom->AddMedium(portrait);
        s.tom->FindPrimary(evBIRT)->AddMedium(letter);
        s.tom->FindPrimary(evBIRT)->AddMedium(portrait);
    }
    SmithFamily s{};
    // Adam is kept outside SmithFamily, so the tables cannot pick him as a row's person and reach
    // him by path instead, as in PATERNALLINE[3].
    TIndividual* adam = nullptr;
};

TEST_F(IndividualPathsTest, ReadingTable)
{
    // Each row names a person by member pointer, a path and the text it must give. Lists count
    // from 1 here, and a missing entry, event or field reads as an empty string, not as an error.
    // BIRT without an index means the primary birth. An unknown day reads as two blanks. Keys such
    // as LOCATIONUSE[SALEM] must be in capitals: [Salem] gives 0. LOCATION reads as the place
    // text, while LOCATION.NAME needs a place record.
    struct Case {
        TIndividual* SmithFamily::*who;
        const char* path;
        const char* expected;
    } cases[] = {
        {&SmithFamily::tom, "LASTNAME", "Smith"},
        {&SmithFamily::tom, "FIRSTNAMES", "Tom _William_"},
        {&SmithFamily::tom, "FIRSTNAMESSHORT", "T. _William_"},
        {&SmithFamily::tom, "MORENAMES[1].LASTNAME", "Smyth"},
        {&SmithFamily::anne, "MORENAMES[1].LASTNAME", ""},
        {&SmithFamily::tom, "FATHER.LASTNAME", "Smith"},
        {&SmithFamily::tom, "PARENTS[1].WIFE.LASTNAME", "Brown"},
        {&SmithFamily::tom, "MOTHER.FIRSTNAMES", "Mary"},
        {&SmithFamily::tom, "FATHER[2].LASTNAME", ""},
        {&SmithFamily::ben, "PATERNALLINE[1].NUMBER", "3"},
        {&SmithFamily::ben, "PATERNALLINE[3].FIRSTNAMES", "Adam"},
        {&SmithFamily::ben, "PATERNALLINE", ""},
        {&SmithFamily::tom, "PARTNERSHIPS[1].PARTNER.LASTNAME", "Miller"},
        {&SmithFamily::tom, "MARRIAGES[1].STATUS_CODE", "4"},
        {&SmithFamily::tom, "PARTNERSHIPS[1].HUSB_PARTNER_NO", "1"},
        {&SmithFamily::tom, "PARTNERSHIPS[1].WIFE_PARTNER_NO", "1"},
        {&SmithFamily::tom, "PARTNERSHIPS[1].MARR.YEAR", "1875"},
        {&SmithFamily::tom, "BIRT[2].LOCATION", "Salem"},
        {&SmithFamily::tom, "BIRT.YEAR", "1850"},
        {&SmithFamily::tom, "OCCU.NAME", "@OCCU Miller"},
        {&SmithFamily::tom, "OCCU.TYPE", "Miller"},
        {&SmithFamily::tom, "EVENTS[3].TYPE", "Miller"},
        {&SmithFamily::anne, "BIRT.DAY", "  "},
        {&SmithFamily::tom, "DEAT.DATE", ""},
        {&SmithFamily::ben, "CHR.ATTENDANTS[1].PERSON.FIRSTNAMES", "Anne"},
        {&SmithFamily::ben, "CHR.NUMBER_OF_ATTENDANTS", "1"},
        {&SmithFamily::tom, "SEX", "M"},
        {&SmithFamily::tom, "CHILD_NO", "2"},
        {&SmithFamily::john, "NUMBER_OF_CHILDREN", "2"},
        {&SmithFamily::tom, "NUMBER_OF_PARTNERS", "1"},
        {&SmithFamily::tom, "NUMBER_OF_KNOWN_PARTNERS", "1"},
        {&SmithFamily::tom, "NUMBER_OF_UNKNOWN_PARTNERS", "0"},
        {&SmithFamily::tom, "ESTIMATED_BIRTH_RANGE", "1850-1850"},
        {&SmithFamily::tom, "ESTIMATED_BIRTH_YEAR", "1850"},
        {&SmithFamily::john, "ESTIMATED_BIRTH_RANGE.FROM", "1792"},
        {&SmithFamily::tom, "LOCATIONUSE[SALEM]", "1"},
        {&SmithFamily::tom, "LOCATIONUSE[Salem]", "0"},
        {&SmithFamily::tom, "DECEASED", "1"},
        {&SmithFamily::tom, "BIRT.LOCATION.NAME", "Boston"},
        {&SmithFamily::tom, "BIRT.LOCATION.POSTALCODE", "02101"},
        {&SmithFamily::tom, "BIRT[2].LOCATION.NAME", ""}, // Salem has no place record
        {&SmithFamily::tom, "SOURCES[1].PAGE", "p. 12"},
        {&SmithFamily::tom, "SOURCES[1].INDEX", "1"},
        {&SmithFamily::tom, "SOURCES[2].INDEX", ""},
        {&SmithFamily::tom, "BIRT.SOURCES[1].PAGE", "p. 3"},
        {&SmithFamily::tom, "PICTURES[1].FILENAME", "tom.jpg"}, // the document is no picture
        {&SmithFamily::tom, "PICTURE.FORMAT", "JPG"},
        {&SmithFamily::tom, "BIRT.PICTURES[1].FILENAME", "tom.jpg"},
        {&SmithFamily::tom, "PICTURES[2].FILENAME", ""},
        // Formula steps: the script functions, and the person from whose side a family
        // or an event is seen.
        {&SmithFamily::tom, "\"=NAMEMATCH(\"Mill\")\"", "TRUE"},
        {&SmithFamily::tom, "\"=NAMEMATCH(\"Tom Jones\")\"", "FALSE"},
        {&SmithFamily::tom, "\"=EVENTMATCH(\"OCCU\", \"Miller\")\"", "TRUE"},
        {&SmithFamily::tom, "\"=EVENTMATCH(\"BIRT\", \"\", \"1851\", \"Salem\")\"", "TRUE"},
        {&SmithFamily::tom, "\"=EVENTMATCH(\"BIRT\", \"\", \"\", \"salem\")\"", "FALSE"},
        {&SmithFamily::tom, "\"=EVENTMATCH(\"DEAT\")\"", "FALSE"},
        {&SmithFamily::tom, "\"=NAMEMATCH(\"a\", \"b\")\"", "#ERROR @PARAM"},
        {&SmithFamily::tom, "PARTNERSHIPS[1].\"=PARTNER.FIRSTNAMES\"", "Lucy"},
        {&SmithFamily::lucy, "PARTNERSHIPS[1].\"=PARTNER.FIRSTNAMES\"", "Tom _William_"},
        {&SmithFamily::tom, "OCCU.\"=CALCAGE.YEARS\"", "@CALCAGE"},
        {&SmithFamily::tom, "\"literal\"", "literal"},
        {&SmithFamily::tom, "NOSUCHFIELD", ""},
    };
    for (const Case& c : cases) {
        QString expected = QString::fromUtf8(c.expected);
        // The event's name depends on the language in use, so the table holds a placeholder that
        // is filled in here.
        expected.replace("@OCCU", getLNGEventName(evOCCU));
        // The age comes from the plain path, so this row proves that the formula step agrees with
        // it, not that the number itself is right.
        expected.replace("@CALCAGE", IndividualGetInfo(s.tom, "OCCU.CALCAGE.YEARS"));
        const QString got = IndividualGetInfo(s.*c.who, c.path);
        // For wrong parameters only the "#ERROR " prefix is compared; the rest of the message is
        // left open.
        if (expected == "#ERROR @PARAM")
            EXPECT_TRUE(got.startsWith("#ERROR ")) << c.path << ": " << got.toStdString();
        else
            EXPECT_EQ(got, expected) << c.path;
    }
    // The primary birth, not the second one.
    EXPECT_EQ(IndividualGetInfo(s.tom, "BIRT.DATE"), s.tom->FindPrimary(evBIRT)->FDate.GetStr());
    // Shows that the two births really have different dates; otherwise the check above would pass
    // for the wrong event too.
    EXPECT_NE(IndividualGetInfo(s.tom, "BIRT.DATE"), IndividualGetInfo(s.tom, "BIRT[2].DATE"));
}

TEST_F(IndividualPathsTest, CountingTable)
{
    // A bare list name and [ALL] both count the entries, and an index past the end counts 0.
    // EVENTS gives 3 for Tom: two births and the occupation, while the marriage is held by the
    // family. PICTURES gives 1 of two media, since the PDF does not count.
    struct Case {
        TIndividual* SmithFamily::*who;
        const char* path;
        int expected;
    } cases[] = {
        {&SmithFamily::tom, "MORENAMES", 1},
        {&SmithFamily::anne, "MORENAMES", 0},
        {&SmithFamily::tom, "BIRT", 2},
        {&SmithFamily::tom, "EVENTS", 3},
        {&SmithFamily::tom, "PARTNERSHIPS", 1},
        {&SmithFamily::tom, "PARTNERSHIPS[1].MARR", 1},
        {&SmithFamily::ben, "PATERNALLINE", 3},
        {&SmithFamily::tom, "PARENTS", 1},
        {&SmithFamily::tom, "ALIVE", 1},
        {&SmithFamily::tom, "DEAT", 0},
        {&SmithFamily::tom, "SOURCES", 1},
        {&SmithFamily::tom, "SOURCES[ALL]", 1},
        {&SmithFamily::tom, "SOURCES[2].PAGE", 0},
        {&SmithFamily::tom, "BIRT.SOURCES[ALL]", 1},
        {&SmithFamily::tom, "PICTURES", 1},
        {&SmithFamily::tom, "BIRT.PICTURES", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndividualGetInfoCount(s.*c.who, c.path), c.expected) << c.path;
    // A family counted as married has a marriage even without the event.
    s.parents->MarriageStatus = msDivorced;
    // msDivorced counts as a marriage and as a divorce, because there must have been one to
    // dissolve. msUnmarried brings the marriage back to 0.
    EXPECT_EQ(FamilyGetInfoCount(s.parents, "MARR"), 1);
    EXPECT_EQ(FamilyGetInfoCount(s.parents, "DIV"), 1);
    s.parents->MarriageStatus = msUnmarried;
    EXPECT_EQ(FamilyGetInfoCount(s.parents, "MARR"), 0);
}

TEST_F(IndividualPathsTest, FamilySeenFromAPartner)
{
    // The third argument is the person looking at the family, and PARTNER is the other one. With
    // no viewer there is no telling which partner is meant, so the result is empty.
    EXPECT_EQ(FamilyGetInfoX(s.tomAndLucy, "PARTNER.LASTNAME", s.tom), "Miller");
    EXPECT_EQ(FamilyGetInfoX(s.tomAndLucy, "PARTNER.LASTNAME", nullptr), "");
    EXPECT_EQ(FamilyGetInfoX(s.tomAndLucy, "SOURCES[3].INDEX", nullptr), "3");
    TFamily* alone = addFamily(s.tom, nullptr);
    // For a missing wife her partner number reads as empty and counts 0, where Tom and Lucy's
    // family gives "1".
    EXPECT_EQ(FamilyGetInfoX(alone, "WIFE_PARTNER_NO", nullptr), "");
    EXPECT_EQ(FamilyGetInfoCount(alone, "WIFE_PARTNER_NO"), 0);
}

TEST_F(IndividualPathsTest, Writing)
{
    // Writing to the preferred name does not overwrite it: a new name is put in front and the old
    // one moves to index 1. Anne then has two names, and the ADD below makes a third.
    IndividualSetInfo(s.anne, "NAMES[PREFERRED].LASTNAME", "Jones");
    EXPECT_EQ(s.anne->GetLastName(), "Jones");
    ASSERT_EQ(s.anne->NameCount(), 2);
    EXPECT_EQ(s.anne->NameGet(1)->FLastName, "Smith");
    IndividualSetInfo(s.anne, "NAMES[ADD].FIRSTNAMES", "Annie");
    EXPECT_EQ(s.anne->NameCount(), 3);

    // Writing to an event that does not exist creates it. The LOCATION written next must land in
    // the same event, which the count of 1 proves.
    IndividualSetInfo(s.lucy, "BIRT.DATE", "1855");
    ASSERT_NE(s.lucy->FindPrimary(evBIRT), nullptr);
    IndividualSetInfo(s.lucy, "BIRT.LOCATION", "Dover");
    EXPECT_EQ(s.lucy->EventCount(), 1);
    EXPECT_EQ(IndividualGetInfo(s.lucy, "BIRT.LOCATION"), "Dover");
    IndividualSetInfo(s.lucy, "SEX", "M");
    EXPECT_EQ(s.lucy->Fsex, male);

    TFamily* f = addFamily(nullptr, s.anne);
    // The family has no husband yet, so the first write creates one. The second has to find that
    // person again, or the two names would end up on different people.
    FamilySetInfo(f, "HUSB.LASTNAME", "Baker");
    FamilySetInfo(f, "HUSB.FIRSTNAMES", "Bob");
    ASSERT_NE(f->Husband, nullptr);
    EXPECT_EQ(f->Husband->GetFirstName(), "Bob");
    EXPECT_EQ(f->Husband->GetLastName(), "Baker");
    FamilySetInfo(f, "MARR.DATE", "1870");
    EXPECT_EQ(f->EventCount(), 1);

    IndividualSetInfo(s.lucy, "SOURCES[ADD].PAGE", "p. 9");
    // Paths count citations from 1 and SourceCit from 0, so this rewrites the entry just added
    // instead of making a second.
    IndividualSetInfo(s.lucy, "SOURCES[1].PAGE", "p. 10");
    ASSERT_EQ(s.lucy->SourceCitsCount(), 1);
    EXPECT_EQ(s.lucy->SourceCit(0)->page, "p. 10");
    FamilySetInfo(f, "SOURCES[ADD].PAGE", "f. 1");
    EventSetInfo(f->FindPrimary(evMARR), "SOURCES[ADD].PAGE", "e. 1");
    // The family and its marriage keep separate citation lists, so the same path tail gives
    // different pages.
    EXPECT_EQ(FamilyGetInfoX(f, "SOURCES[1].PAGE", nullptr), "f. 1");
    EXPECT_EQ(FamilyGetInfoX(f, "MARR.SOURCES[1].PAGE", nullptr), "e. 1");
    // Without a file being read the family's id goes into its import record only.
    FamilySetInfo(f, "XREF_ID", "F7");
    ASSERT_NE(f->xrec, nullptr);
    // The second id replaces the first in the same import record.
    FamilySetInfo(f, "XREF_ID", "F8");
    EXPECT_EQ(f->xrec->export_id, "F8");
    f->XREFdone();

    IndividualSetInfo(s.tom, "XREF_ID", "I7");
    // A person's id goes into the temporary record behind tempptr, unlike the family's, which is
    // kept in xrec.
    ASSERT_NE(s.tom->tempptr, nullptr);
    EXPECT_EQ(s.tom->TempExport()->xref_id, "I7");
    s.tom->tempmode = tmExporting;
    s.tom->FinishExport();
}

TEST_F(IndividualPathsTest, DatePartsAreRangeCheckedAndUnreadableDatesRefused)
{
    addEvent(s.lucy, evBIRT, "12 MAR 1855");
    // A reference, not a copy, so that each check below sees what the last write did to the event
    // itself.
    const TDate& date = s.lucy->FindPrimary(evBIRT)->FDate;
    ASSERT_EQ(date.year, 1855);
    // The rows build on each other, so their order matters: expected is the field's value after
    // the write, and a refused row repeats the value left by earlier rows. "xyz 1850" expects 1860
    // because a row above has set that year. 70000 does not fit the 16-bit field and would wrap to
    // 4464 if it were merely cast.
    struct Case {
        const char* path;
        const char* value;
        std::uint16_t TDate::*field;
        int expected;
    };
    const Case cases[] = {
        {"BIRT.YEAR", "70000", &TDate::year, 1855},
        {"BIRT.YEAR", "-1", &TDate::year, 1855},
        {"BIRT.YEAR", "abc", &TDate::year, 1855},
        {"BIRT.YEAR", "1860", &TDate::year, 1860},
        {"BIRT.MONTH", "13", &TDate::month, 3},
        {"BIRT.MONTH", "12", &TDate::month, 12},
        {"BIRT.DAY", "32", &TDate::day, 12},
        {"BIRT.DAY", "31", &TDate::day, 31},
        {"BIRT.DATE", "xyz 1850", &TDate::year, 1860},
        // GEDCOM's own forms are read, not refused.
        {"BIRT.DATE", "ABT 1850", &TDate::year, 1850},
        {"BIRT.DATE", "BET 1840 AND 1845", &TDate::year, 1840},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.value);
        // Clears the mark left by the row before, so Touched() speaks for this write alone.
        TreeUntouch();
        const int before = date.*c.field;
        IndividualSetInfo(s.lucy, c.path, c.value);
        EXPECT_EQ(date.*c.field, c.expected);
        // A write that changes something marks the tree as editors do; a refused one not.
        EXPECT_EQ(FAMtree->Touched(), before != c.expected);
    }
    // These look at what the last row left behind: a range whose first year is in year and second
    // in year2.
    EXPECT_EQ(date.relation, rel_between);
    EXPECT_EQ(date.year2, 1845);
    EXPECT_EQ(date.GetGEDstr(), QStringLiteral("BET 1840 AND 1845"));
}

// A month name says its calendar: typed over a date of another calendar, the date becomes
// one of the name's calendar (the Julian calendar shares the Gregorian names); a text
// that mixes two calendars' names is refused and the date stays.
TEST_F(IndividualPathsTest, DateWritesReadMonthNamesInTheirOwnCalendar)
{
    // The first text is stored as the old date, typed is then written over it, and the rest is the
    // date expected afterwards. Hebrew months count from Tishri as 1, so ADR is 6 and Nisan 8. In
    // the last row the mixed text is refused, and 6 and 5778 are simply the old date.
    struct Case {
        const char* before; // GEDCOM
        const char* typed;
        TDateCalendar calendar;
        int month, year;
    };
    const Case cases[] = {
        {"@#DHEBREW@ 5778", "October 1850", calGregorian, 10, 1850},
        {"@#DFRENCH R@ 3", "October 1850", calGregorian, 10, 1850},
        {"@#DHEBREW@ 5778", "OCT 1850", calGregorian, 10, 1850},
        {"1850", "Tishri 5778", calHebrew, 1, 5778},
        {"1850", "VEND 3", calFrench, 1, 3},
        {"@#DHEBREW@ 5778", "Nisan 5779", calHebrew, 8, 5779},
        {"@#DJULIAN@ 1700", "October 1701", calJulian, 10, 1701},
        {"@#DHEBREW@ ADR 5778", "Tishri 5778 - October 1850", calHebrew, 6, 5778},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " := " + c.typed);
        // A new person for each row keeps the rows independent, unlike the date parts table above.
        TIndividual* person = addPerson(QStringLiteral("Eva"), QStringLiteral("Roth"), female);
        const TEvent* birth = addEvent(person, evBIRT, QString::fromLatin1(c.before));
        IndividualSetInfo(person, "BIRT.DATE", QString::fromLatin1(c.typed));
        // birth was fetched before the write, so these checks also require the path to change the
        // existing event, not to add another.
        EXPECT_EQ(birth->FDate.calendar, c.calendar);
        EXPECT_EQ(birth->FDate.month, c.month);
        EXPECT_EQ(birth->FDate.year, c.year);
    }
}

TEST_F(IndividualPathsTest, NamePathsWriteTheNamedPart)
{
    TreeUntouch();
    // NAMES[1] matches NameGet(1), the further name Thomas Smyth. Blanks at the ends and the
    // slash, which encloses surnames in GEDCOM names, are stripped before the text is stored.
    IndividualSetInfo(s.tom, "NAMES[1].FIRSTNAMES", " Tommy/ ");
    EXPECT_EQ(s.tom->NameGet(1)->FFirstName, "Tommy");
    EXPECT_EQ(s.tom->NameGet(1)->FLastName, "Smyth");
    EXPECT_TRUE(FAMtree->Touched());
    IndividualSetInfo(s.tom, "NAMES[1].LASTNAME", "Smithe");
    EXPECT_EQ(s.tom->NameGet(1)->FLastName, "Smithe");
    // Writing one part must leave the other alone, so the first name set above is still there.
    EXPECT_EQ(s.tom->NameGet(1)->FFirstName, "Tommy");
    TreeUntouch();
    // The same text once more is no change, so the tree must stay unmarked.
    IndividualSetInfo(s.tom, "NAMES[1].LASTNAME", "Smithe");
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(IndividualPathsTest, NoteAndCitationWritesTouchWhatTheyChange)
{
    // Covers notes and citations, both on the person and one level down on an event.
    const char* const paths[] = {"NOTES[ADD].TEXT", "SOURCES[ADD].PAGE", "BIRT.NOTES[ADD].TEXT",
                                 "BIRT.SOURCES[ADD].PAGE"};
    for (const char* path : paths) {
        TreeUntouch();
        IndividualSetInfo(s.anne, path, "p. 12");
        EXPECT_TRUE(FAMtree->Touched()) << path;
        // Writing the same text again into the entry just made changes nothing.
        const QString list = QString::fromLatin1(path).section(QLatin1Char('['), 0, 0);
        // Cutting the path at the first bracket leaves the list, such as BIRT.SOURCES. New entries
        // go to the end and paths count from 1, so the number of entries is also the index of the
        // one just made: with one citation the second path is BIRT.SOURCES[1].PAGE.
        const int made = IndividualGetInfoCount(s.anne, list + QStringLiteral("[ALL]"));
        const QString again = QString::fromLatin1(path).replace("[ADD]", QStringLiteral("[%1]").arg(made));
        TreeUntouch();
        IndividualSetInfo(s.anne, again, "p. 12");
        EXPECT_FALSE(FAMtree->Touched()) << again.toStdString();
    }
}

TEST_F(IndividualPathsTest, PseudoEventPathsReachTheWitnessedEvent)
{
    TEvent* pseudo = s.anne->FindPrimary(evWITN);
    ASSERT_NE(pseudo, nullptr);
    // Anne's pseudo event shows the date of Ben's christening, where she is godparent.
    EXPECT_EQ(EventGetInfoX(pseudo, "DATE", nullptr), s.ben->FindPrimary(evCHR)->FDate.GetStr());
    // The write goes through to the christening, so Ben's own event has the new place.
    EventSetInfo(pseudo, "LOCATION", "Lynn");
    EXPECT_EQ(s.ben->FindPrimary(evCHR)->place.name, "Lynn");
    EventSetInfo(pseudo, "AGENCY", "Church");
    // The agency is not stored in the pseudo event, which stays empty here.
    EXPECT_EQ(pseudo->Agency(), "");
}

TEST_F(IndividualPathsTest, NameMatch)
{
    // Case is ignored and part of a word is enough, as "tom smi" shows, but the words must fit
    // together: "Tom Jones" fails in the reading table. An empty search matches. The search also
    // covers names of relatives, so Lucy is found by her children's surname.
    struct Case {
        TIndividual* SmithFamily::*who;
        const char* search;
        bool match;
    } cases[] = {
        {&SmithFamily::tom, "", true},       {&SmithFamily::tom, "tom smi", true},
        {&SmithFamily::tom, "Mill", true},  // the wife's maiden name
        {&SmithFamily::tom, "Smyth", true}, // a further name
        {&SmithFamily::tom, "Thom*", true},  {&SmithFamily::tom, "Jones", false},
        {&SmithFamily::lucy, "Smith", true}, // the children's last name
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameMatch(s.*c.who, c.search), c.match) << c.search;
}

TEST_F(IndividualPathsTest, EventMatch)
{
    TreeUntouch();
    // Remembers the number of observer calls so far, as building the tree may have caused some;
    // the searches must add none.
    const int calls = observer.calls;
    // The arguments after the person are event code, type, date and place, and an empty one sets
    // no condition. Unlike names, places are compared with case, so "salem" fails.
    EXPECT_TRUE(EventMatch(s.tom, "", "", "", "Salem"));
    EXPECT_FALSE(EventMatch(s.tom, "", "", "", "salem"));
    EXPECT_TRUE(EventMatch(s.tom, "OCCU", "Miller", "", ""));
    EXPECT_FALSE(EventMatch(s.tom, "DEAT", "", "", ""));
    // 1851 is the second birth, so the search is not limited to the primary event.
    EXPECT_TRUE(EventMatch(s.tom, "BIRT", "", "1851", ""));
    EXPECT_FALSE(EventMatch(s.tom, "BIRT", "", "1700", ""));
    EXPECT_FALSE(FAMtree->Touched()) << "a search date never marks the tree";
    EXPECT_EQ(observer.calls, calls);
}

TEST_F(IndividualPathsTest, ScriptFunctionsThroughTheEvaluator)
{
    // Builds a function node with text parameters, runs it for Tom and hands the node back,
    // because the result and the parameter check are both stored in it.
    auto run = [&](const char* name, QStringList params) {
        auto node = TParserTree::CreateFunction(name, 0, QString());
        for (const QString& p : params)
            node->AddParameter(TParserTree::CreateString(p));
        IndividualPerformMethod(s.tom, *node);
        return node;
    };
    auto ok = run("NAMEMATCH", {"Miller"});
    EXPECT_TRUE(ok->func_parametersok);
    EXPECT_EQ(ok->value_type, vtBoolean);
    EXPECT_TRUE(ok->value_boolean);
    auto bad = run("NAMEMATCH", {"a", "b"});
    // With a wrong number of parameters the flag is false and no Boolean result is set, so a
    // caller can tell this from a search that found nothing.
    EXPECT_FALSE(bad->func_parametersok);
    EXPECT_NE(bad->value_type, vtBoolean);
    auto ev = run("EVENTMATCH", {"OCCU", "Miller"});
    EXPECT_TRUE(ev->value_boolean);
    // EVENTMATCH accepts up to four parameters; this passes five.
    auto tooMany = run("EVENTMATCH", {"a", "b", "c", "d", "e"});
    EXPECT_FALSE(tooMany->func_parametersok);
}

TEST_F(IndividualPathsTest, FormulaStep)
{
    // Text in quotes starting with = is evaluated as a formula for the person reached so far.
    // Quotes inside it are not escaped, so the step cannot simply end at the next quote.
    EXPECT_EQ(IndividualGetInfo(s.tom, "\"=LASTNAME & \", \" & SEX\""), "Smith, M");
    EXPECT_EQ(IndividualGetInfo(s.tom, "\"=IF(NAMEMATCH(\"Miller\"), \"yes\", \"no\")\""), "yes");
}

} // namespace
} // namespace tuvo::test

namespace tuvo::test {
namespace {

TEST_F(IndividualPathsTest, SourceUseCountsOwnEventAndFamilyCitations)
{
    auto* census = new TSource();
    census->Abbr = "Census 1880";
    // Takes the common base class, so persons, events and families can all be cited. Each call
    // makes a new citation of the one shared source.
    auto cite = [census](TRecordWithMMandNotesAndSources* r) {
        auto* cit = new TSourceCit();
        cit->SetSource(census);
        r->AddSourceCit(cit);
    };
    cite(s.tom);
    cite(s.tom->FindPrimary(evOCCU));
    cite(s.tomAndLucy);
    cite(s.tomAndLucy->FindPrimary(evMARR));
    cite(s.anne);
    // The four are Tom, his occupation, his family and its marriage; Anne's citation is not his
    // and is left out. The key is the source's abbreviation in capitals, so mixed case gives 0.
    EXPECT_EQ(IndividualGetInfo(s.tom, "SOURCEUSE[CENSUS 1880]"), "4");
    EXPECT_EQ(IndividualGetInfo(s.tom, "SOURCEUSE[Census 1880]"), "0");
    EXPECT_EQ(IndividualGetInfo(s.tom, "SOURCEUSE[NONE]"), "0");
}

TEST_F(IndividualPathsTest, SourceUseCountsCitationsOfPlacesAndAssociationsWithTheirHolder)
{
    auto* letters = new TSource();
    letters->Abbr = "Letters";
    auto citation = [letters] {
        auto* cit = new TSourceCit();
        cit->SetSource(letters);
        return cit;
    };
    s.tom->FindPrimary(evOCCU)->AddPlaceSourceCit(citation());
    s.tom->AddAssociation(s.lucy, "Friend");
    // Index 0 is the association made just above, which must exist before citations can be added
    // to it.
    s.tom->AssociationAddSourceCit(0, citation());
    s.tom->AssociationAddSourceCit(0, citation());
    // Three citations give 2, which fits counting holders: the occupation once through its place,
    // and Tom once although his association has two citations.
    EXPECT_EQ(IndividualGetInfo(s.tom, "SOURCEUSE[LETTERS]"), "2");
}

} // namespace
} // namespace tuvo::test
