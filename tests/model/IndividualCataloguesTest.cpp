/*
 * Checks which field names the catalogues for events, families and persons offer for given event
 * codes and options. Each test asks a getProperties function for a catalogue, then compares the
 * top-level names in order through namesOf or probes dotted paths through has. Exact lists pin the
 * order and the place of unnamed groups, while the probes show how deep the nesting goes and where
 * it stops. The tests share no state, since each builds its own catalogues.
 */
#include "formula/ParserObjects.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class IndividualCataloguesTest : public TuvoTest {};

// Lists the top level only, in catalogue order. An entry without a name shows as "(group)", so a
// comparison also pins where the groups stand.
QStringList namesOf(const TParserObjects& c)
{
    QStringList names;
    for (int i = 0; i < c.Count(); ++i)
        names << (c.GetItem(i)->name.isEmpty() ? QStringLiteral("(group)") : c.GetItem(i)->name);
    return names;
}

// A path need not mention an unnamed group: BIRT sits inside one in the person catalogue and is
// still found by its bare name.
bool has(const TParserObjects& c, const char* path)
{
    return c.Find(QString::fromLatin1(path)) != nullptr;
}

TEST_F(IndividualCataloguesTest, EventCatalogueFollowsTheCodes)
{
    const auto birth = TEvent::getProperties({evBIRT}, false, {}, {}, false);
    EXPECT_EQ(namesOf(*birth),
              QStringList({"DATE", "LOCATION", "CAUSE", "AGENCY", "ADDRESS", "PRIMARY", "(group)",
                           "ATTENDANTS", "LOCATION", "SOURCES", "NOTES", "PICTURE", "PICTURES"}));
    // Items count from 0, so index 5 is PRIMARY, the sixth name in the list above.
    EXPECT_EQ(birth->GetItem(5)->propertytype, vtBoolean);
    EXPECT_TRUE(has(*birth, "YEAR"));
    // Without attendant persons two plain entries stand for them.
    EXPECT_EQ(namesOf(*birth->Find("ATTENDANTS")),
              QStringList({"ROLE", "PERSON.LASTNAME", "PERSON.FIRSTNAMES"}));

    const auto baptism = TEvent::getProperties({evBAPL}, false, {}, {}, false);
    EXPECT_FALSE(has(*baptism, "CAUSE"));

    const auto occupation = TEvent::getProperties({evOCCU}, false, {}, {}, false);
    ASSERT_TRUE(has(*occupation, "TYPE"));
    // The text id is 9100 plus the event code, so TYPE is labelled differently for different
    // codes.
    EXPECT_EQ(occupation->Find("TYPE")->lngid, 9100u + evOCCU);
    EXPECT_TRUE(has(*occupation, "AGE.YEARS"));
    EXPECT_TRUE(has(*occupation, "CALCAGE.DAYS"));
    EXPECT_FALSE(has(*occupation, "HUSB_AGE"));
    EXPECT_FALSE(has(*occupation, "NAME"));

    const auto residence = TEvent::getProperties({evRESI}, false, {}, {}, false);
    EXPECT_TRUE(has(*residence, "PHONE"));
    EXPECT_FALSE(has(*residence, "AGE")) << "a residence alone counts as no person code";

    const auto several = TEvent::getProperties({evMARR, evDIV}, false, {}, {}, false);
    // With more than one code the entries swap: NAME tells the events apart and TYPE is dropped,
    // the reverse of the single occupation above.
    EXPECT_TRUE(has(*several, "NAME"));
    EXPECT_FALSE(has(*several, "TYPE"));
    EXPECT_TRUE(has(*several, "WIFE_AGE.MONTHS"));

    const auto withOwner = TEvent::getProperties({evBIRT}, true, {evBIRT}, {}, true);
    // With both flags on, the event also offers its person under INDI, and an attendant becomes a
    // nested PERSON with further fields instead of the two flat name entries seen above.
    EXPECT_TRUE(has(*withOwner, "INDI.LASTNAME"));
    EXPECT_TRUE(has(*withOwner, "ATTENDANTS.PERSON.INDI_NO"));
}

TEST_F(IndividualCataloguesTest, FamilyCatalogue)
{
    const auto plain = TFamily::getProperties({}, {evBIRT}, {}, {}, {}, false);
    EXPECT_EQ(namesOf(*plain),
              QStringList({"STATUS", "HUSB", "WIFE", "(group)", "SOURCES", "NOTES", "PICTURE", "PICTURES"}));
    EXPECT_TRUE(has(*plain, "HUSB.FATHER.LASTNAME")) << "partners come with their parents";
    EXPECT_FALSE(has(*plain, "HUSB.FATHER.FATHER")) << "but not grandparents";
    EXPECT_FALSE(has(*plain, "HUSB.PARTNERSHIPS")) << "nor their partnerships";
    EXPECT_TRUE(has(*plain, "MARR.DATE"));
    EXPECT_TRUE(has(*plain, "EVENTS.NAME"));
    EXPECT_TRUE(has(*plain, "SLGS.DATE"));
    // evBIRT was passed in, yet BIRT is not offered on the family's own level, whereas MARR and
    // SLGS are there although no set names them.
    EXPECT_FALSE(has(*plain, "BIRT"));
    EXPECT_FALSE(has(*plain, "PARTNER"));

    const auto numbered =
        TFamily::getProperties({ofFamNo, ofPartnerNo, ofPartner, ofKekule}, {evBIRT}, {}, {}, {}, false);
    // Only the first six names are compared: the numbers go between STATUS and the partners, and
    // PARTNER follows WIFE.
    EXPECT_EQ(namesOf(*numbered).mid(0, 6),
              QStringList({"STATUS", "FAM_NO", "PARTNER_NO", "HUSB", "WIFE", "PARTNER"}));
    EXPECT_TRUE(has(*numbered, "HUSB.KEKULE"));
    EXPECT_FALSE(has(*numbered, "PARTNER.FATHER"));
}

TEST_F(IndividualCataloguesTest, PersonCatalogue)
{
    const auto c = TIndividual::getProperties({ofKekule, ofIndiNo, ofParents}, {evBIRT, evDEAT}, {evOCCU}, {},
                                              {}, true, false);
    EXPECT_EQ(namesOf(*c).mid(0, 5), QStringList({"NAMEMATCH", "EVENTMATCH", "SEX", "KEKULE", "INDI_NO"}));
    const TParserObjects* eventMatch = c->Find("EVENTMATCH");
    ASSERT_NE(eventMatch, nullptr);
    EXPECT_TRUE(eventMatch->isfunction);
    EXPECT_EQ(eventMatch->Count(), 4);
    EXPECT_EQ(eventMatch->RequiredParameters(), 1);
    EXPECT_TRUE(has(*c, "FIRSTNAMESSHORT"));
    EXPECT_TRUE(has(*c, "NAMESOURCES.PAGE"));
    EXPECT_TRUE(has(*c, "MORENAMES.LASTNAME"));
    EXPECT_TRUE(has(*c, "PARTNERSHIPS.PARTNER.LASTNAME"));
    EXPECT_FALSE(has(*c, "PARTNERSHIPS.HUSB.KEKULE")) << "numbers stay with the person they were given to";
    EXPECT_TRUE(has(*c, "PARENTS.HUSB.LASTNAME"));
    EXPECT_FALSE(has(*c, "PARENTS.PARTNER"));
    EXPECT_TRUE(has(*c, "FATHER.PARTNERSHIPS"));
    // The father brings his own partnerships, but a second FATHER is not chained directly onto the
    // first.
    EXPECT_FALSE(has(*c, "FATHER.FATHER"));
    EXPECT_TRUE(has(*c, "BIRT.DATE"));
    EXPECT_EQ(c->Find("BIRT")->propertytype, vtNull) << "a single event";
    EXPECT_EQ(c->Find("OCCU")->propertytype, vtArray) << "a repeated event";
    // RESI is in neither event set; once sets are given, codes outside them are left out.
    EXPECT_FALSE(has(*c, "RESI"));
    EXPECT_TRUE(has(*c, "EVENTS.NAME")) << "several codes: the event name";
    EXPECT_FALSE(has(*c, "BIRT.ATTENDANTS.PERSON")) << "attendants were not asked for";

    // Without person event sets every person event and attribute is offered, once and
    // as a list.
    const auto all = TIndividual::getProperties({}, {}, {}, {}, {}, false, false);
    EXPECT_TRUE(has(*all, "TITL.TYPE"));
    EXPECT_FALSE(has(*all, "MARR"));
    EXPECT_FALSE(has(*all, "PARTNERSHIPS"));
    // Find returns a single entry and cannot show duplicates, so the loop counts. It looks one
    // level inside the unnamed groups, where BIRT must turn up exactly twice; a BIRT nested deeper
    // does not count.
    int births = 0;
    for (int i = 0; i < all->Count(); ++i)
        if (all->GetItem(i)->name.isEmpty())
            for (int k = 0; k < all->GetItem(i)->Count(); ++k)
                births += all->GetItem(i)->GetItem(k)->name == QLatin1String("BIRT") ? 1 : 0;
    EXPECT_EQ(births, 2);
}

TEST_F(IndividualCataloguesTest, TheLargestNestingIsBuiltAndFreed)
{
    // Every event with attendant persons, partnerships and parents.
    const auto c = TIndividual::getProperties({ofParents, ofKekule}, {}, {}, {}, {}, true, true);
    // The attendant of a birth is a full person with events again, so the path runs through two
    // event levels.
    EXPECT_TRUE(has(*c, "BIRT.ATTENDANTS.PERSON.BURI.DATE"));
    EXPECT_TRUE(has(*c, "FATHER.PARTNERSHIPS.WIFE.FATHER.LASTNAME"));
}

} // namespace
} // namespace tuvo::test
