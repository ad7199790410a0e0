/*
 * Checks the display texts built from persons, families and events: name forms, life dates, HTML
 * variants, shortened given names, tooltips and event descriptions. The tests put records into the
 * fixture's tree and compare the finished strings exactly, blanks and punctuation included. Texts
 * that depend on the language are looked up with the same numbers the expected string needs, so
 * these tests do not rely on one language.
 */
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class IndividualTextsTest : public TreeTest {};

TEST_F(IndividualTextsTest, NameForms)
{
    // Underscores mark one of the given names. These two plain forms leave the marks out.
    TIndividual* p = addPerson("Johann _Friedrich_", "Weber", male);
    EXPECT_EQ(getname(p), "Weber, Johann Friedrich");
    EXPECT_EQ(getnamefirstlast(p), "Johann Friedrich Weber");
    TIndividual nameless;
    // The plain form keeps its separator even without a name, while the other two return an empty
    // text.
    EXPECT_EQ(getname(&nameless), ", ");
    EXPECT_EQ(getfullname(&nameless), "");
    EXPECT_EQ(getnameanddateshtml(&nameless), "");
}

TEST_F(IndividualTextsTest, LifeDatePart)
{
    // A christening stands in for a missing birth with "~", and a first marriage with "oo" when
    // both are missing. A burial stands in for a missing death with "[†]". Without any date the
    // parentheses go as well.
    struct Case {
        const char* birth;
        const char* chr;
        const char* marr;
        const char* deat;
        const char* buri;
        const char* shown;
    } cases[] = {
        {"1850", "", "", "", "", "Weber, Anna (1850-)"},
        {"", "1851", "", "", "", "Weber, Anna (~1851-)"},
        {"", "", "1875", "", "1920", "Weber, Anna (oo 1875-[†]1920)"},
        {"", "", "", "1920", "1921", "Weber, Anna (-1920)"},
        {"", "", "", "", "", "Weber, Anna"},
    };
    for (const Case& c : cases) {
        TIndividual* p = addPerson("Anna", "Weber", female);
        // An empty column adds no event at all, which is a different case from an event without a
        // date.
        if (*c.birth)
            addEvent(p, evBIRT, c.birth);
        if (*c.chr)
            addEvent(p, evCHR, c.chr);
        if (*c.marr) {
            addEvent(addFamily(nullptr, p), evMARR, c.marr);
            addEvent(addFamily(nullptr, p), evMARR, "1900"); // a later marriage is never used
        }
        if (*c.deat)
            addEvent(p, evDEAT, c.deat);
        if (*c.buri)
            addEvent(p, evBURI, c.buri);
        EXPECT_EQ(getnameanddates(p), c.shown);
    }
}

TEST_F(IndividualTextsTest, HtmlAndShortForms)
{
    TIndividual* p = addPerson("Karl _Otto_", "Berg", male);
    addEvent(p, evBIRT, "1850");
    addEvent(p, evBURI, "1920");
    // The first HTML form greys the dates, the second sets the surname in bold and underlines the
    // marked given name.
    EXPECT_TRUE(getnameanddateshtml(p).endsWith(" <font color=\"#808080\">(1850-[†]1920)</font>"));
    EXPECT_EQ(getnameanddateslastfirsthtml(p), "<b>Berg</b>, Karl <u>Otto</u> (1850-[†]1920)");
    // The short form keeps the marked name whole, cuts the other to its initial and shows the
    // burial sign without the cross.
    EXPECT_EQ(getnameanddatesshort(p), "K. Otto Berg (1850-[]1920)");
}

TEST_F(IndividualTextsTest, HtmlFormsEscapeDatePhrases)
{
    TIndividual* p = addPerson("Karl", "Berg", male);
    // A date in parentheses is free text, so markup characters can get into it and must be escaped
    // in the HTML forms.
    addEvent(p, evBIRT, "(<b>1850</b> & \"so\")");
    const QString escaped = QStringLiteral("(&lt;b&gt;1850&lt;/b&gt; &amp; &quot;so&quot;)");
    EXPECT_TRUE(getnameanddateshtml(p).contains(escaped)) << getnameanddateshtml(p).toStdString();
    EXPECT_TRUE(getnameanddateslastfirsthtml(p).contains(escaped));
    // The search includes the year because this form puts its own bold tag around the surname.
    EXPECT_FALSE(getnameanddateslastfirsthtml(p).contains(u"<b>1850"));
    // The plain form keeps the text as it is.
    EXPECT_TRUE(getnameanddates(p).contains(u"(<b>1850</b> & \"so\")"));
}

TEST_F(IndividualTextsTest, DatesAndPlaces)
{
    TIndividual* p = addPerson("Anna", "Weber", female);
    // The blank after the name stays when there are no dates. With a birth alone, the place for
    // the death is left empty after the dash.
    EXPECT_EQ(getnamedatesplaces(p), "Weber, Anna ");
    addEvent(p, evBIRT, "1850", "Bonn");
    EXPECT_EQ(getnamedatesplaces(p), "Weber, Anna  ( 1850 Bonn -  )");
}

TEST_F(IndividualTextsTest, FirstNameShort)
{
    // Without a mark the first given name stays whole and later ones become initials; with a mark
    // the marked one stays instead. A hyphenated name that is shortened keeps an initial for each
    // part, so "Hans-Peter" becomes "H. -P.". An initial made of two UTF-16 units must not be
    // split.
    struct Case {
        const char* given;
        const char* shortForm;
    } cases[] = {
        {"_Anna_", "Anna"},
        {"Johann Friedrich Karl", "Johann F. K."},
        {"Johann _Friedrich_ Karl", "J. _Friedrich_ K."},
        {"Hans-Peter Paul", "Hans-Peter P."},
        {"Anna Hans-Peter", "Anna H. -P."},
        {"Émile Ölaf", "Émile Ö."},
        {"Anna 𝔄lfred", "Anna 𝔄."},
    };
    for (const Case& c : cases) {
        TIndividual* p = addPerson(QString::fromUtf8(c.given), "X", male);
        EXPECT_EQ(getFirstnameshort(p), QString::fromUtf8(c.shortForm)) << c.given;
    }
}

TEST_F(IndividualTextsTest, TooltipCapsRepeatedEventsAndShowsPartnerships)
{
    TIndividual* p = addPerson("Paul", "Frey", male);
    // Seven occupations exceed the limit of five lines per kind of event. Job0 to Job4 appear, and
    // the fifth line ends in dots for those left out.
    for (int i = 0; i < 7; ++i) {
        TEvent* e = addEvent(p, evOCCU, QString::number(1900 + i));
        e->eventtype = QStringLiteral("Job%1").arg(i);
    }
    TFamily* f = addFamily(p, addPerson("Eva", "Lang", female));
    // An unmarried couple is shown with "o-o" and without the date, although the event has one;
    // the married couple gets "oo" and the year.
    f->MarriageStatus = msUnmarried;
    addEvent(f, evMARR, "1901");
    TFamily* g = addFamily(p, addPerson("Ida", "Roth", female));
    g->MarriageStatus = msMarried;
    addEvent(g, evMARR, "1905");
    addFamily(p, nullptr); // no partner, no line
    const QStringList lines = InfoTip(p).split("\r\n");
    EXPECT_EQ(lines.first(), "Paul Frey");
    EXPECT_EQ(lines.filter("Job").size(), 5);
    EXPECT_TRUE(lines.filter("Job").last().endsWith(" ..."));
    EXPECT_FALSE(InfoTip(p).contains("Job5"));
    EXPECT_EQ(lines.at(lines.size() - 2), "o-o Eva Lang");
    EXPECT_EQ(lines.last(), "oo 1905 Ida Roth");
}

TEST_F(IndividualTextsTest, FamilyNames)
{
    SmithFamily s = buildSmithFamily();
    EXPECT_EQ(FamilyNames(s.parents), "Smith, John & Brown, Mary");
    // A missing partner is replaced by a fixed text on either side, so the joining sign never
    // stands alone.
    TFamily* empty = addFamily(nullptr, nullptr);
    EXPECT_EQ(FamilyNames(empty), getLNG(8100) + " & " + getLNG(8100));
    EXPECT_EQ(FamilyNamesAndDatesShort(s.tomAndLucy), "Tom Smith (1850-)  &  Lucy Miller");
}

TEST_F(IndividualTextsTest, EventDescriptions)
{
    TIndividual* child = addPerson("Anne", "Smith", female);
    TIndividual* godmother = addPerson("Eva", "Berg", female);
    TIndividual* godfather = addPerson("Karl", "Berg", sexunknown);
    TEvent* chr = addEvent(child, evCHR, "3 MAY 1852", "Boston");
    TWitnessRecord* r1 = chr->AddAttendant(godmother, child, wiGodParent);
    TWitnessRecord* r2 = chr->AddAttendant(godfather, child, wiGodParent);
    // The wording follows the sex of the attendant: a woman gets text 9202, while a person of
    // unknown sex gets 9201.
    EXPECT_EQ(GetWitnessedDescription(r1->witnessevent), getLNG(9202) + " " + getLNG(8204) + " Anne Smith");
    EXPECT_TRUE(GetWitnessedDescription(r2->witnessevent).startsWith(getLNG(9201) + " "));
    const QString date = chr->FDate.GetStr();
    // An empty date would make the expected strings below begin with a bare colon, so the test
    // stops here in that case.
    ASSERT_FALSE(date.isEmpty());
    EXPECT_EQ(GetDescription(chr), date + ": " + getLNGEventName(evCHR) + " " + getLNG(5049) + " Boston");
    // The pseudo-event of the godmother shows the date of the christening it belongs to.
    EXPECT_EQ(GetDescription(r1->witnessevent), date + ": " + GetWitnessedDescription(r1->witnessevent));
    TEvent* even = addEvent(child, evEVEN, "1860");
    // For a general event the entered type replaces the event's name in the description.
    even->eventtype = "Journey";
    EXPECT_EQ(GetDescription(even), "1860: Journey");
}

} // namespace
} // namespace tuvo::test
