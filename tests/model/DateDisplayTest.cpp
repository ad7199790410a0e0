/*
 * Checks the text a date shows to the user and the reading of typed text back into a date, under
 * several languages and date patterns. Table rows go through expectTyped, which reads the text
 * into a fresh TDate and compares its fields; other tests fill a date from GEDCOM text and compare
 * GetStr. The generated tests near the end show a date, read the shown text and expect the same
 * date. Language and date format are global state, so useFormat has to run before a date is read
 * or shown, and a registered reset undoes it.
 */
#include "model/DateDisplay.h"
#include "model/Date.h"
#include "model/DateConversion.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "tests/model/DateFixtures.h"
#include "tests/support/GedcomDateGrammar.h"
#include "tests/support/TestSupport.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Both settings live outside the test fixture. Without this reset the language and pattern chosen
// by one test would still hold in the next one.
void resetDateSettings()
{
    resetLanguage();
    resetDateFormat();
}
// The constant exists for its initializer, which registers the reset while the program's static
// objects are set up, so no test has to call it.
const bool dateSettingsResetRegistered = test::addGlobalReset(&resetDateSettings);

// The year fields are written after SetDateFormat, so the two-digit year rule below holds whatever
// that call does to the rest of DateFormat.
void useFormat(TLanguages language, const char* pattern)
{
    setLanguage(language);
    SetDateFormat(QString::fromUtf8(pattern));
    DateFormat.YearConvert = true;
    // With this limit two-digit years fall between 1930 and 2029: the German table expects 29 to
    // give 2029, 30 to give 1930 and 00 to give 2000.
    DateFormat.YearConvertMax = 2029;
}

class DateDisplayTest : public test::TuvoTest {};

// Rows with ok false still state fields, because SetStrAndCheck leaves the parts it could use in
// the date even when it reports failure. year2 comes last and has a default, so rows with a single
// value can leave it out.
struct Typed {
    const char* text;
    int day, month, year;
    TDateRelation relation;
    bool ok;
    int year2 = 0;
};

// A fresh date for each row means that no field can be left over from the row before. EXPECT is
// used instead of ASSERT so that one wrong field does not hide the others, and the text goes into
// each message because all rows share these checks.
void expectTyped(const Typed& c)
{
    TDate d;
    const bool ok = d.SetStrAndCheck(QString::fromUtf8(c.text));
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(d.day, c.day) << c.text;
    EXPECT_EQ(d.month, c.month) << c.text;
    EXPECT_EQ(d.year, c.year) << c.text;
    EXPECT_EQ(d.relation, c.relation) << c.text;
    EXPECT_EQ(d.year2, c.year2) << c.text;
}

// A part that cannot be right is dropped and the others stay: 31.4.1850 fails but keeps month 4
// and year 1850, and 12.13.1850 keeps day 12 and year 1850. The 29 February rows follow the
// Gregorian rule for centuries, so 1600 and 2000 have that day while 1700 and 1900 do not.
TEST_F(DateDisplayTest, TypedGermanDates)
{
    useFormat(lngGERMAN, "d.M.yyyy");
    // Six digits can be read in two ways. 120350 is day 12, month 03, year 50, which becomes 1950.
    // 121850 would need a month 18 when read like that, so month 12 and year 1850 are expected
    // instead. In the row "12 3 1850" the 12 stands alone as a two-digit year and gives 2012.
    const Typed cases[] = {
        {"12.3.1850", 12, 3, 1850, rel_none, true},
        {"12031850", 12, 3, 1850, rel_none, true},
        {"120350", 12, 3, 1950, rel_none, true},
        {"121850", 0, 12, 1850, rel_none, true},
        {"vor 1850", 0, 0, 1850, rel_before, true},
        {"zwischen 1850 und 1860", 0, 0, 1850, rel_between, true, 1860},
        {"von 1850 bis 1860", 0, 0, 1850, rel_from_to, true, 1860},
        {"1850 - 1860", 0, 0, 1850, rel_from_to, true, 1860},
        {"1850 -", 0, 0, 1850, rel_from, true},
        {"31.4.1850", 0, 4, 1850, rel_none, false},
        {"29.2.1900", 0, 2, 1900, rel_none, false},
        {"29.2.2000", 29, 2, 2000, rel_none, true},
        {"29.2.1600", 29, 2, 1600, rel_none, true},
        {"29.2.1700", 0, 2, 1700, rel_none, false},
        {"12.13.1850", 12, 0, 1850, rel_none, false},
        {"12.3.", 12, 3, 0, rel_none, false},
        {"44 v.Chr.", 0, 0, 44, rel_none, true},
        {"xyz 1850", 0, 0, 1850, rel_none, false},
        {"12 3 1850", 0, 0, 2012, rel_between, false, 1850}, // the first blank ends the value
        {"um 1850", 0, 0, 1850, rel_about, true},
        {"ca. 1850", 0, 0, 1850, rel_about, true},
        {"~1850", 0, 0, 1850, rel_about, true},
        {"<1850", 0, 0, 1850, rel_before, true},
        {"> 1850", 0, 0, 1850, rel_after, true},
        {"?1850", 0, 0, 1850, rel_estimated, true},
        {"geschätzt 1850", 0, 0, 1850, rel_estimated, true},
        {"errechnet 1850", 0, 0, 1850, rel_calculated, true},
        {"ab 1850", 0, 0, 1850, rel_from, true},
        {"bis 1850", 0, 0, 1850, rel_to, true},
        {"nach 12.März.1850", 12, 3, 1850, rel_after, true},
        {"März.1850", 0, 3, 1850, rel_none, true},
        {"12.Mär.1850", 12, 3, 1850, rel_none, true},
        {"12.MAR.1850", 12, 3, 1850, rel_none, true}, // GEDCOM month words
        {"12.3.29", 12, 3, 2029, rel_none, true},
        {"12.3.30", 12, 3, 1930, rel_none, true},
        {"1.1.00", 1, 1, 2000, rel_none, true},
        {"1.1.0050", 1, 1, 50, rel_none, true}, // four digits: not a two-digit year
        {"1850 1860", 0, 0, 1850, rel_between, false, 1860},
        {"", 0, 0, 0, rel_none, true},
    };
    for (const Typed& c : cases)
        expectTyped(c);
}

// The digits follow the order of the pattern: 031250 is month 03, day 12, year 1950 here, while
// day-first order would need a month 12 and a day 3. 2/30/1850 loses its day and keeps month and
// year.
TEST_F(DateDisplayTest, TypedEnglishDates)
{
    useFormat(lngENGLISH, "M/d/yyyy");
    const Typed cases[] = {
        {"3/12/1850", 12, 3, 1850, rel_none, true},
        {"before 3/12/1850", 12, 3, 1850, rel_before, true},
        {"between 1850 and 1860", 0, 0, 1850, rel_between, true, 1860},
        {"from 1850 to 1860", 0, 0, 1850, rel_from_to, true, 1860},
        {"from 1850", 0, 0, 1850, rel_from, true},
        {"to 1850", 0, 0, 1850, rel_to, true},
        {"about 1850", 0, 0, 1850, rel_about, true},
        {"estimated 1850", 0, 0, 1850, rel_estimated, true},
        {"calculated 1850", 0, 0, 1850, rel_calculated, true},
        {"after March/12/1850", 12, 3, 1850, rel_after, true},
        {"03121850", 12, 3, 1850, rel_none, true},
        {"031250", 12, 3, 1950, rel_none, true},
        {"44 B.C.", 0, 0, 44, rel_none, true},
        {"2/30/1850", 0, 2, 1850, rel_none, false},
        {"vor 1850", 0, 0, 1850, rel_none, false}, // the German word is no English word
    };
    for (const Typed& c : cases)
        expectTyped(c);

    // Full month names hold "to" (October); the joining word counts only as a word.
    useFormat(lngENGLISH, "MMMM d, yyyy");
    expectTyped({"October 12, 1850", 12, 10, 1850, rel_none, true});
    // Each value holds blanks and a comma of its own, so the range must be split at the joining
    // word and not at a blank. The expected year2 of 1850 shows that the second value was read up
    // to its end.
    expectTyped({"from October 12, 1850 to October 13, 1850", 12, 10, 1850, rel_from_to, true, 1850});
}

// The same GEDCOM words are tried under a pattern with blanks and month names and under numeric
// ones with slashes or dots, since the separators of the pattern could get in the way of the
// keywords.
TEST_F(DateDisplayTest, GedcomKeywordsAndYearRangesAreReadInEveryLanguage)
{
    struct Pattern {
        TLanguages language;
        const char* pattern;
        const char* fullDate; // 3 March 1967 as a user of the pattern types it
    };
    const Pattern patterns[] = {
        {lngENGLISH, "d MMM yyyy", "3 Mar 1967"},
        {lngENGLISH, "M/d/yyyy", "3/3/1967"},
        {lngGERMAN, "d.M.yyyy", "3.3.1967"},
    };
    for (const Pattern& p : patterns) {
        useFormat(p.language, p.pattern);
        const QString full = QString::fromUtf8(p.fullDate);
        // The table is built anew for each pattern because the "bef" row contains that pattern's
        // own full date. A hyphen without blanks, as in 1999-2000, is expected to give
        // rel_between, whereas "1850 - 1860" with blanks gives rel_from_to in the German table.
        const struct {
            QString text;
            int day, month, year;
            TDateRelation relation;
            int year2 = 0;
        } cases[] = {
            {QStringLiteral("abt 1961"), 0, 0, 1961, rel_about},
            {QStringLiteral("ABT 1961"), 0, 0, 1961, rel_about},
            {QStringLiteral("Abt. 1961"), 0, 0, 1961, rel_about},
            {QStringLiteral("bef ") + full, 3, 3, 1967, rel_before},
            {QStringLiteral("aft 1900"), 0, 0, 1900, rel_after},
            {QStringLiteral("est 1850"), 0, 0, 1850, rel_estimated},
            {QStringLiteral("cal 1850"), 0, 0, 1850, rel_calculated},
            {QStringLiteral("bet 1850 and 1860"), 0, 0, 1850, rel_between, 1860},
            {QStringLiteral("BET 1850 AND 1860"), 0, 0, 1850, rel_between, 1860},
            {QStringLiteral("from 1850 to 1860"), 0, 0, 1850, rel_from_to, 1860},
            {QStringLiteral("FROM 1850"), 0, 0, 1850, rel_from},
            {QStringLiteral("TO 1860"), 0, 0, 1860, rel_to},
            {QStringLiteral("1999-2000"), 0, 0, 1999, rel_between, 2000},
            {QStringLiteral("INT 1850 (as the family tells)"), 0, 0, 1850, rel_none},
        };
        for (const auto& c : cases) {
            TDate d;
            const std::string what = c.text.toStdString() + " under " + p.pattern;
            EXPECT_TRUE(d.SetStrAndCheck(c.text)) << what;
            EXPECT_EQ(d.relation, c.relation) << what;
            EXPECT_EQ(d.day, c.day) << what;
            EXPECT_EQ(d.month, c.month) << what;
            EXPECT_EQ(d.year, c.year) << what;
            EXPECT_EQ(d.year2, c.year2) << what;
            // What is shown reads back as the same date (the phrase of a date with a value
            // is not shown, so it is not read back either).
            TDate again;
            EXPECT_TRUE(again.SetStrAndCheck(d.GetStr())) << what << ": " << d.GetStr().toStdString();
            // Equality of dates includes the phrase, so the copy must lose it before the
            // comparison. For the INT row d still holds the family's words, while the text read
            // into again was just 1850.
            TDate shown = d;
            shown.setPhrase(QString());
            EXPECT_EQ(again, shown) << what << ": " << d.GetStr().toStdString();
        }
        // The table has no column for a phrase, so the wording of the INT row is checked here: it
        // is stored without its parentheses and does not appear in the shown text.
        TDate interpreted;
        interpreted.SetStrAndCheck(QStringLiteral("INT 1850 (as the family tells)"));
        EXPECT_EQ(interpreted.phrase(), QStringLiteral("as the family tells"));
        EXPECT_EQ(interpreted.GetStr(), QStringLiteral("1850"));
    }
    // The language's own words still come first, and a word neither knows is no qualifier.
    useFormat(lngGERMAN, "d.M.yyyy");
    expectTyped({"zwischen 1850 und 1860", 0, 0, 1850, rel_between, true, 1860});
    expectTyped({"bis 1850", 0, 0, 1850, rel_to, true});
    // The year is taken over even though the word before it is unknown; it is the false result
    // that tells the caller the text was not understood as a whole.
    expectTyped({"circa 1850", 0, 0, 1850, rel_none, false});
    // A qualifier with no date counts as understood and sets just the relation. Such a date shows
    // as the bare qualifier, which DisplayTexts checks with "um".
    expectTyped({"abt", 0, 0, 0, rel_about, true});
}

TEST_F(DateDisplayTest, OtherPatterns)
{
    useFormat(lngGERMAN, "d. MMMM yyyy");
    expectTyped({"März 1850", 0, 3, 1850, rel_none, true});
    expectTyped({"12. März 1850", 12, 3, 1850, rel_none, true});
    // With the day in the middle, 1850/12/3 must come out as 12 March and not as 3 December, both
    // when it is read and when it is shown again.
    useFormat(lngGERMAN, "yyyy/d/M");
    expectTyped({"1850/12/3", 12, 3, 1850, rel_none, true});
    TDate d;
    d.SetStrAndCheck(u"1850/12/3");
    EXPECT_EQ(d.GetStr(), "1850/12/3");
    useFormat(lngGERMAN, "ddMMyyyy");
    expectTyped({"12031850", 12, 3, 1850, rel_none, true});
    useFormat(lngGERMAN, "yyyy-MM-dd");
    expectTyped({"1850-03-12", 12, 3, 1850, rel_none, true});
    // Digits without separators are accepted although the pattern has hyphens, and they are cut in
    // the pattern's order: 1850, 03, 12.
    expectTyped({"18500312", 12, 3, 1850, rel_none, true});
}

// date_to_dmy takes a blank as a separator between numbers. SetStrAndCheck does not: the same "12
// 3 1850" is a failing row in the German table.
TEST_F(DateDisplayTest, DateEditorFieldsReadBlanks)
{
    useFormat(lngGERMAN, "d.M.yyyy");
    TTypedDateValue v;
    EXPECT_TRUE(date_to_dmy(u"12 3 1850", v));
    EXPECT_EQ(v.day, 12);
    EXPECT_EQ(v.month, 3);
    EXPECT_EQ(v.year, 1850);
    // The separators may differ from each other and from the dots of the pattern.
    EXPECT_TRUE(date_to_dmy(u"12-3.1850", v));
    EXPECT_EQ(v.day, 12);
    EXPECT_EQ(v.month, 3);
}

// A date read with its wording ("INT 1596 (about 1596)") shows its value in the user's own
// words and format, not the file's wording beside it; a date that is only a wording shows
// the wording. Either way the wording stays with the date for the file.
TEST_F(DateDisplayTest, AWordingShowsOnlyWhereTheDateHasNothingElse)
{
    struct Case {
        TLanguages language;
        const char* pattern;
        const char16_t* gedcom;
        const char* shown;
    };
    const Case cases[] = {
        {lngGERMAN, "d.M.yyyy", u"INT 1596 (about 1596)", "1596"},
        {lngGERMAN, "d.M.yyyy", u"INT 12 MAR 1850 (laut Kirchenbuch)", "12.3.1850"},
        {lngGERMAN, "d.M.yyyy", u"(im Winter nach der Flut)", "(im Winter nach der Flut)"},
        {lngGERMAN, "d.M.yyyy", u"ABT 1596", "um 1596"},
        {lngENGLISH, "d MMM yyyy", u"INT 1596 (about 1596)", "1596"},
        {lngENGLISH, "d MMM yyyy", u"(the winter after the flood)", "(the winter after the flood)"},
    };
    for (const Case& c : cases) {
        useFormat(c.language, c.pattern);
        TDate d;
        d.SetGEDstr(c.gedcom);
        // Kept from before the shown text is read again, and compared with the input at the end,
        // so the test covers what the file gets as well as what the user sees.
        const QString gedcom = d.GetGEDstr();
        EXPECT_EQ(d.GetStr(), QString::fromUtf8(c.shown)) << gedcom.toStdString();
        // The shown text read back into the date (as an editor does when the text was
        // changed) gives the value shown; left unchanged, the date keeps its wording.
        TDate typed;
        EXPECT_TRUE(typed.SetStrAndCheck(d.GetStr())) << gedcom.toStdString();
        // The shown texts are compared and not the dates. After "INT 1596 (about 1596)" the date
        // typed was read from 1596 alone, so it has no wording and would not equal d.
        EXPECT_EQ(typed.GetStr(), d.GetStr()) << gedcom.toStdString();
        EXPECT_EQ(gedcom, QString::fromUtf16(c.gedcom)); // the wording is kept for the file
    }
}

// One date is refilled throughout, so these checks also need SetGEDstr to replace everything: the
// French calendar set in the first half must be gone when "ABT 3 MAR 1850" is shown later.
TEST_F(DateDisplayTest, DisplayTexts)
{
    useFormat(lngGERMAN, "d.M.yyyy");
    TDate d;
    d.SetGEDstr(u"BEF 12 MAR 1850");
    EXPECT_EQ(d.GetStr(), "vor 12.3.1850");
    d.SetGEDstr(u"BET 1850 AND 1860");
    EXPECT_EQ(d.GetStr(), "zwischen 1850 und 1860");
    d.SetGEDstr(u"FROM 1850 TO 1860");
    EXPECT_EQ(d.GetStr(), "von 1850 bis 1860");
    d.SetGEDstr(u"BET 1750/51 AND 1760");
    EXPECT_EQ(d.GetStr(), "zwischen 1750/51 und 1760");
    d.SetGEDstr(u"44 B.C.");
    EXPECT_EQ(d.GetStr(), "44 v.Chr.");
    // Year 50 is shown as 0050 so that it can be read back: a two-digit 50 would become 1950,
    // while four digits are taken as they are. The missing day disappears together with its dot.
    d.SetGEDstr(u"MAR 50");
    EXPECT_EQ(d.GetStr(), "3.0050");
    d.SetGEDstr(u"INT 1850 (laut Kirchenbuch)");
    EXPECT_EQ(d.GetStr(), "1850");
    // The thirteenth French month is shown by name even though the pattern asks for a month
    // number.
    d.SetGEDstr(u"@#DFRENCH R@ 12 COMP 3");
    EXPECT_EQ(d.GetStr(), "12.Jour_Complementairs.3");
    EXPECT_EQ(TDate().GetStr(), "");
    // No text is read here. Setting the relation alone gives a qualifier without a date, and it
    // must show without a trailing blank.
    TDate qualifierOnly;
    qualifierOnly.relation = rel_about;
    EXPECT_EQ(qualifierOnly.GetStr(), "um");

    useFormat(lngENGLISH, "dd/MM/yyyy");
    d.SetGEDstr(u"ABT 3 MAR 1850");
    EXPECT_EQ(d.GetStr(), "about 03/03/1850");
    // With the year in the middle, missing parts are marked with question marks on both sides.
    // Under yyyy-MM-dd further down a missing day at the end is simply left out, giving 1850-03.
    useFormat(lngENGLISH, "d.yyyy.M");
    d.SetGEDstr(u"1850");
    EXPECT_EQ(d.GetStr(), "?.1850.?");
    useFormat(lngENGLISH, "yyyy-MM-dd");
    d.SetGEDstr(u"MAR 1850");
    EXPECT_EQ(d.GetStr(), "1850-03");
    useFormat(lngENGLISH, "d MMMM yyyy");
    d.SetGEDstr(u"12 MAR 1850");
    EXPECT_EQ(d.GetStr(), "12 March 1850");

    EXPECT_EQ(ToStr12(0, true), "?");
    EXPECT_EQ(ToStr12(1850, true), "50");
    // The second half of a double year is the following year cut to two digits, so 1799 is
    // followed by 1800, written 00.
    EXPECT_EQ(ToStrYear(1799, true), "1799/00");
    // The width is filled with blanks on the left, and zero gives blanks alone, without a digit.
    EXPECT_EQ(IntToStrDigits(0, 3), "   ");
    EXPECT_EQ(IntToStrDigits(12, 4), "  12");
    EXPECT_EQ(ToMonthStr(7, 1, calHebrew), "Adar Sheni");
    // The French calendar ends at month 13, so a month beyond it gives an empty text.
    EXPECT_EQ(ToMonthStr(14, 1, calFrench), "");
}

TEST_F(DateDisplayTest, MonthNamesFollowTheLanguage)
{
    useFormat(lngGERMAN, "d. MMMM yyyy");
    EXPECT_EQ(MonToIntDef(u"Oktober", 0), 10);
    expectTyped({"12. Oktober 1850", 12, 10, 1850, rel_none, true});
    // Only the language changes here. The pattern "d. MMMM yyyy" stays from the call above, which
    // is why the English text below still has a dot after the day.
    setLanguage(lngENGLISH);
    EXPECT_EQ(MonToIntDef(u"Oktober", 0), 10); // the built-in languages' names count always
    EXPECT_EQ(MonToIntDef(u"October", 0), 10);
    EXPECT_EQ(MonToIntDef(u"oct.", 0), 10); // GEDCOM words in any language
    expectTyped({"12. October 1850", 12, 10, 1850, rel_none, true});
    EXPECT_EQ(MonToIntDef(u"Vendemiaire", 0, calFrench), 1);
    // A French month name is known only when the French calendar is asked for; otherwise the
    // caller's default, here 0, comes back. The number 13 below follows the same idea, as the
    // Hebrew calendar has a thirteenth month and the Gregorian does not.
    EXPECT_EQ(MonToIntDef(u"Vendemiaire", 0, calGregorian), 0);
    EXPECT_EQ(MonToIntDef(u"13", 0, calHebrew), 13);
    EXPECT_EQ(MonToIntDef(u"13", 0, calGregorian), 0);
}

// Month names of both languages are read under every pattern, numeric ones included.
TEST_F(DateDisplayTest, MonthNamesOfBothLanguagesUnderEveryPattern)
{
    for (const TLanguages language : {lngGERMAN, lngENGLISH}) {
        for (const char* pattern : {"d.M.yyyy", "M/d/yyyy", "yyyy-MM-dd", "d. MMMM yyyy"}) {
            useFormat(language, pattern);
            // expectTyped names just the typed text in its messages, so the trace adds the pattern
            // and language that were in force.
            SCOPED_TRACE(std::string(pattern) + " lng " + std::to_string(int(language)));
            expectTyped({"October 1850", 0, 10, 1850, rel_none, true});
            expectTyped({"Oktober 1850", 0, 10, 1850, rel_none, true});
            expectTyped({"M\u00e4rz 1850", 0, 3, 1850, rel_none, true});
            expectTyped({"March 1850", 0, 3, 1850, rel_none, true});
        }
    }
    useFormat(lngENGLISH, "M/d/yyyy");
    expectTyped({"before Mai 1850", 0, 5, 1850, rel_before, true});
    useFormat(lngGERMAN, "d.M.yyyy");
    // With a month name the parts may be parted by blanks even under a dotted pattern, although
    // the all-digit "12 3 1850" is not understood there.
    expectTyped({"12 Dezember 1850", 12, 12, 1850, rel_none, true});
    expectTyped({"vor December 1850", 0, 12, 1850, rel_before, true});
}

// A typed text that is not understood leaves the date as it was for callers that store
// what was typed; whatever entry leaves in a date, its GEDCOM text is valid.
TEST_F(DateDisplayTest, UnreadableTypedTextChangesNothing)
{
    useFormat(lngGERMAN, "d.M.yyyy");
    TDate d;
    d.SetGEDstr(u"@#DJULIAN@ 12 MAR 1750");
    const TDate before = d;
    // Starts as true so that the check after the failed read proves that ReadTypedDate sets it to
    // false itself.
    bool changed = true;
    // SetStrAndCheck would also return false for this text, but it would leave the year 1850 in
    // the date. ReadTypedDate must leave the old Julian date whole.
    EXPECT_FALSE(ReadTypedDate(d, u"xyz 1850", &changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(d, before);
    EXPECT_TRUE(ReadTypedDate(d, u"13.3.1750", &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(d.day, 13);
    // Typed text names no calendar here, so the date keeps the one it had.
    EXPECT_EQ(d.calendar, calJulian);

    for (const char* typed : {"zwischen und 1850", "zwischen 1850 und", "12..1850", "vor", "3.", "12.3."}) {
        TDate t;
        // The result is ignored because it does not matter whether these half-finished texts are
        // understood. What counts is that the fields they leave behind are written as valid GEDCOM
        // or as nothing.
        t.SetStrAndCheck(QString::fromUtf8(typed));
        const QString written = t.GetGEDstr();
        EXPECT_TRUE(written.isEmpty() || test::IsGedcomDateValue(written))
            << typed << " -> " << written.toStdString();
    }
    TDate openStart;
    openStart.SetStrAndCheck(u"zwischen und 1850");
    // Only the second value of the range is filled, so the range is open at its start and is
    // written as everything before 1850.
    EXPECT_EQ(openStart.GetGEDstr(), "BEF 1850");
}

TEST_F(DateDisplayTest, SetterReportsChanges)
{
    useFormat(lngGERMAN, "d.M.yyyy");
    TDate d;
    bool changed = false;
    EXPECT_TRUE(d.SetStrAndCheck(u"1850", &changed));
    EXPECT_TRUE(changed);
    // The two answers are separate: the return value says that the text was understood, and
    // changed says whether the date is now different. SetStr below returns the change itself.
    EXPECT_TRUE(d.SetStrAndCheck(u"1850", &changed));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(d.SetStr(u"vor 1850")); // only the qualifier changed
    EXPECT_FALSE(d.SetStr(u"vor 1850"));
}

// ---- Round trips over generated dates ---------------------------------------------

bool slashSeparators()
{
    // A double year is shown with a slash, as in 1750/51. Under a pattern that also separates its
    // parts with slashes that text would be ambiguous, so generatedValue makes no double years
    // then.
    return DateFormat.Seperator1.contains(u'/') || DateFormat.Seperator2.contains(u'/');
}

// Gives the highest day that may be generated for a month. French months have 30 days and the
// thirteenth has 5, or 6 in a leap year. Hebrew months have 29 or 30 days depending on month and
// year, so 29 fits them all. For the other calendars month must be 1 to 12, because it indexes the
// table.
int validDays(int month, int year, bool isbc, TDateCalendar calendar)
{
    if (calendar == calFrench)
        return month == 13 ? (FrenchYearIsLeap(year) ? 6 : 5) : 30;
    if (calendar == calHebrew)
        return 29;
    // There is no year 0 between 1 B.C. and 1, so years before Christ are shifted: 1 B.C. becomes
    // 0 and 5 B.C. becomes -4, and both divide by 4 as leap years must.
    const int astro = isbc ? 1 - year : year;
    const bool leap =
        calendar == calJulian ? astro % 4 == 0 : astro % 4 == 0 && (astro % 100 != 0 || astro % 400 == 0);
    static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap ? 29 : kDays[month];
}

// The calendar of d must be set before this is called, since it decides the highest year, the
// number of months and whether a year before Christ may occur.
test::DateValue generatedValue(QRandomGenerator& rng, const TDate& d, bool mayBeEmpty)
{
    test::DateValue v;
    // The upper bound is exclusive, so the shape is 0 to 3, or 1 to 3 when the value must not be
    // empty.
    const int shape = int(rng.bounded(mayBeEmpty ? 0 : 1, 4)); // empty, y, m-y, d-m-y
    if (shape == 0)
        return v;
    const bool gregorianLike = d.calendar == calGregorian || d.calendar == calJulian;
    const int maxYear = d.calendar == calHebrew ? 9999 : 2999;
    // About one value in eight is given a year below 100, so the four-digit display of small years
    // is tried often.
    v.year = std::uint16_t(rng.bounded(8) == 0 ? 1 + rng.bounded(99) : 1 + rng.bounded(maxYear));
    v.isbc = gregorianLike && rng.bounded(6) == 0;
    v.isdouble = !slashSeparators() && rng.bounded(6) == 0;
    if (shape >= 2)
        v.month = std::uint16_t(1 + rng.bounded(gregorianLike ? 12 : 13));
    // The day is drawn last because its limit depends on the month, the year and the era chosen
    // above.
    if (shape == 3)
        v.day = std::uint16_t(1 + rng.bounded(validDays(v.month, v.year, v.isbc, d.calendar)));
    return v;
}

TDate generatedDate(QRandomGenerator& rng)
{
    TDate d;
    // The bounds here and for the calendar must fit the enumerations; a new relation or calendar
    // would need a higher one to be generated.
    d.relation = TDateRelation(rng.bounded(10));
    d.calendar = TDateCalendar(rng.bounded(4));
    const bool twoValues = d.relation == rel_between || d.relation == rel_from_to;
    // A range needs both of its values, so they may not be empty; a date with a single value may
    // be.
    generatedValue(rng, d, !twoValues).storeIn(d, false);
    if (twoValues)
        generatedValue(rng, d, false).storeIn(d, true);
    if (rng.bounded(10) == 0)
        d.setPhrase(QStringLiteral("laut (altem) Kirchenbuch"));
    return d;
}

TEST_F(DateDisplayTest, GeneratedDatesRoundTripInEveryOrder)
{
    const char* patterns[] = {
        "d.M.yyyy",   "dd.MM.yyyy",   "d. MMMM yyyy", "dd/MM/yyyy", "d MMM yyyy", // DMY
        "d.yyyy.M",   "dd-yyyy-MMM",                                              // DYM
        "M/d/yyyy",   "MMMM d, yyyy", "MM-dd-yyyy",                               // MDY
        "M.yyyy.d",   "MMM-yyyy-dd",                                              // MYD
        "yyyy-MM-dd", "yyyy.M.d",     "yyyy/MM/dd",                               // YMD
        "yyyy/d/M",   "yyyy.dd.MMMM",                                             // YDM
    };
    for (const TLanguages language : {lngGERMAN, lngENGLISH}) {
        for (const char* pattern : patterns) {
            useFormat(language, pattern);
            // Seeding inside the loops starts each pattern and language from the same random
            // sequence, so a failure can be repeated from the pattern and the index in the
            // message.
            QRandomGenerator rng(1850);
            for (int i = 0; i < 600; ++i) {
                const TDate d = generatedDate(rng);
                const QString shown = d.GetStr();
                TDate back = d; // the calendar stays with the date being edited
                const bool ok = back.SetStrAndCheck(shown);
                // A phrase shows, and so reads back, only where nothing else shows.
                TDate expected = d;
                // A shown text that starts with a parenthesis is a phrase on its own. Anything
                // else means that the phrase was not shown and cannot come back.
                if (!shown.startsWith(u'('))
                    expected.setPhrase(QString());
                ASSERT_TRUE(ok && back == expected)
                    << pattern << " lng " << int(language) << " #" << i << ": " << d.GetGEDstr().toStdString()
                    << " shown as \"" << shown.toStdString() << "\" read back as "
                    << back.GetGEDstr().toStdString() << (ok ? "" : " (not understood)");
            }
        }
    }
}

} // namespace
} // namespace tuvo

namespace tuvo {
namespace {

QString randomTypedText(QRandomGenerator& rng)
{
    // Words of both languages, month names of several calendars, separators and numbers too large
    // for a year are mixed with characters no date uses. They are joined without blanks, so 12 and
    // 3 may also run together as 123.
    static const char16_t* const kPieces[] = {
        u"12",        u"3",   u"1850",    u"0",      u"50",     u"99999",      u"1750/51",
        u"-",         u" - ", u".",       u". ",     u",",      u"/",          u" ",
        u"?",         u"(",   u")",       u"v.Chr.", u"B.C.",   u"vor",        u"zwischen",
        u"und",       u"von", u"bis",     u"um",     u"before", u"between",    u"and",
        u"from",      u"to",  u"about",   u"~",      u"<",      u">",          u"=",
        u"M\u00e4rz", u"Mai", u"October", u"Oct",    u"MAR",    u"Adar Sheni", u"Jour_Complementairs",
        u"Tishri",    u"x",   u"%",       u"\u4e2d"};
    QString s;
    const int n = int(rng.bounded(1, 10));
    for (int i = 0; i < n; ++i)
        s += QString::fromUtf16(kPieces[rng.bounded(int(std::size(kPieces)))]);
    return s;
}

TEST_F(DateDisplayTest, AnyTypedTextIsHarmlessAndUnderstoodDatesShowStably)
{
    const char* patterns[] = {"d.M.yyyy",   "d. MMMM yyyy", "MM/dd/yyyy",
                              "yyyy-MM-dd", "d.yyyy.M",     "MMMM d, yyyy"};
    for (const TLanguages language : {lngGERMAN, lngENGLISH}) {
        for (const char* pattern : patterns) {
            useFormat(language, pattern);
            // An unset variable counts as 0, so the normal run uses seed 99 and 400 texts for each
            // pattern and language; setting the rounds to 10 makes that 4000.
            QRandomGenerator rng(qEnvironmentVariableIntValue("DATE_FUZZ_SEED") + 99);
            for (int i = 0; i < 400 * std::max(1, qEnvironmentVariableIntValue("DATE_FUZZ_ROUNDS")); ++i) {
                const QString typed = randomTypedText(rng);
                TDate d;
                d.calendar = TDateCalendar(rng.bounded(4));
                // For a text that is not understood the test asks no more than that reading it
                // returns.
                if (!d.SetStrAndCheck(typed))
                    continue; // the editors show what was understood in the date editor
                // A date that was understood reads back from its display text.
                TDate back = d;
                const bool ok = back.SetStrAndCheck(d.GetStr());
                ASSERT_TRUE(ok && back == d)
                    << pattern << " \"" << typed.toStdString() << "\" shown as \"" << d.GetStr().toStdString()
                    << "\" then \"" << back.GetStr().toStdString() << "\"";
            }
        }
    }
}

} // namespace
} // namespace tuvo
