/*
 * Checks the place functions behind the window without opening one: the search pattern, the
 * collected list of names with their persons, completion while typing, and assigning or removing a
 * place. The functions take no tree and work on the current global one, so each test fills a fresh
 * tree first. Listing and completion ignore case, whereas removal compares the exact spelling.
 */
#include "records/places/PlaceNames.h"

#include "model/IndividualTexts.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class PlaceNamesTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        NewFamTree();
    }
    void TearDown() override
    {
        FreeFamTree();
        TuvoTest::TearDown();
    }
    // Gives an empty list both for an unknown place and for one without persons, so a test that
    // needs the difference also checks names() or indexOf().
    static QStringList personNames(TPlaceNames& names, const QString& place)
    {
        QStringList result;
        const int index = names.indexOf(place);
        if (index >= 0)
            for (TIndividual* person : names.persons(index))
                result << getname(person);
        return result;
    }
};

TEST_F(PlaceNamesTest, FilterPattern)
{
    // Outer spaces and stars are dropped, the rest is put in upper case and wrapped in single
    // stars: "**ber*" becomes "BER", then "*BER*". An inner question mark stays as a wildcard.
    // When nothing remains, the pattern is empty, which means no filter.
    const struct {
        const char* typed;
        const char* pattern;
    } cases[] = {
        {"berlin", "*BERLIN*"}, {"  berlin ", "*BERLIN*"}, {"**ber*", "*BER*"}, {"b?rlin", "*B?RLIN*"},
        {"*", ""},              {"  ", ""},                {"", ""},            {"***", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceFilterPattern(QString::fromUtf8(c.typed)), QString::fromUtf8(c.pattern)) << c.typed;
}

TEST_F(PlaceNamesTest, NamesInAnyCaseShareOneEntryWithTheirPersons)
{
    TIndividual* anna = addPerson("Anna", "Zeller", female);
    TIndividual* bert = addPerson("Bert", "Adler", male);
    TIndividual* carl = addPerson("Carl", "Meier", male);
    addEvent(anna, evBIRT, "1900", "Berlin");
    addEvent(anna, evDEAT, "1970", "Berlin");
    // An empty place name must not produce an entry of its own.
    addEvent(anna, evBURI, "1970", "");
    addEvent(bert, evBIRT, "1901", "berlin");
    TFamily* family = addFamily(carl, anna);
    addEvent(family, evMARR, "1925", "BERLIN");
    addEvent(family, evDIV, "1930", "Hamburg");
    // A family with one partner missing: its events must still reach Bert. It is the second family
    // in the tree, hence index 1 below.
    addFamily(nullptr, bert);
    addEvent(FAMtree->FAMilies->Items(1), evMARR, "1926", "Potsdam");
    new TLocation(QStringLiteral("Aachen"));
    // Differs from the event places in case alone, so it joins the entry "Berlin" and adds no
    // second one.
    new TLocation(QStringLiteral("berlin"));

    TPlaceNames names;
    names.build({});
    // The spelling met first names the entry; a place record nobody uses is listed alone.
    EXPECT_EQ(names.names(), (QStringList{"Aachen", "Berlin", "Hamburg", "Potsdam"}));
    // Anna qualifies three times, by birth, death and marriage, and is still listed once.
    EXPECT_EQ(personNames(names, "berlin"),
              (QStringList{"Adler, Bert", "Meier, Carl", "Zeller, Anna"}))
        << "each person once, sorted by name";
    EXPECT_EQ(personNames(names, "Hamburg"), (QStringList{"Meier, Carl", "Zeller, Anna"}));
    EXPECT_EQ(personNames(names, "Potsdam"), (QStringList{"Adler, Bert"}));
    EXPECT_TRUE(personNames(names, "Aachen").isEmpty());
    EXPECT_EQ(names.indexOf("nowhere"), -1);
}

TEST_F(PlaceNamesTest, SearchFilter)
{
    TIndividual* anna = addPerson("Anna", "Zeller", female);
    for (const char* place : {"Berlin", "Bernau", "Oberberg", "Hamburg"})
        addEvent(anna, evRESI, "1900", QString::fromUtf8(place));
    // The pattern may match anywhere in the name, so "ber" also finds Oberberg. The question mark
    // stands for one character: "b?rg" fits "burg" in Hamburg and "berg" in Oberberg.
    const struct {
        const char* search;
        QStringList names;
    } cases[] = {
        {"", {"Berlin", "Bernau", "Hamburg", "Oberberg"}},
        {"*", {"Berlin", "Bernau", "Hamburg", "Oberberg"}},
        {"   ", {"Berlin", "Bernau", "Hamburg", "Oberberg"}},
        {"ber", {"Berlin", "Bernau", "Oberberg"}},
        {"BURG", {"Hamburg"}},
        {"b?rg", {"Hamburg", "Oberberg"}},
        {"nowhere", {}},
    };
    // One object serves all cases, so build() has to replace the earlier result and not add to it.
    TPlaceNames names;
    for (const auto& c : cases) {
        names.build(PlaceFilterPattern(QString::fromUtf8(c.search)));
        EXPECT_EQ(names.names(), c.names) << c.search;
    }
}

TEST_F(PlaceNamesTest, Completion)
{
    TIndividual* anna = addPerson("Anna", "Zeller", female);
    addEvent(anna, evBIRT, "1900", "Berlin");
    addEvent(anna, evDEAT, "1970", "BERLIN");
    TFamily* family = addFamily(anna, nullptr);
    addEvent(family, evMARR, "1925", "bernau");
    auto* place = new TLocation(QStringLiteral("Bergen"));
    place->morenames = std::make_unique<QStringList>(QStringList{"Berg am Laim", "Oslo"});
    // Makes Kirchdorf 00 to 24, padded to two digits. "kirchdorf" matches all 25 and offers
    // nothing, while "kirchdorf 1" narrows them to the ten from 10 to 19.
    for (int i = 0; i < 25; ++i)
        new TLocation(QStringLiteral("Kirchdorf %1").arg(i, 2, 10, QLatin1Char('0')));
    // Nineteen matches are still offered in full, so the limit lies somewhere between this group
    // and the 25 above.
    for (int i = 0; i < 19; ++i)
        new TLocation(QStringLiteral("Neustadt %1").arg(i, 2, 10, QLatin1Char('0')));

    const struct {
        const char* typed;
        int offered;
        const char* first;
    } cases[] = {
        {"be", 0, ""},        // too short
        {"ber", 4, "Berg am Laim"}, // events, families, place records and their further names
        {"BERL", 1, "Berlin"},      // one entry for both spellings
        {"kirchdorf", 0, ""},       // 25 matches: the user types more
        {"kirchdorf 1", 10, "Kirchdorf 10"},
        {"neustadt", 19, "Neustadt 00"},
        {"oslo", 1, "Oslo"},
        {"xyz", 0, ""},
    };
    for (const auto& c : cases) {
        // The entry already in the list must survive, as the lookup appends. The first offer is
        // therefore at index 1, and value(1) gives an empty string when nothing was added.
        QStringList items{"kept"};
        BuildLocationLookup(items, QString::fromUtf8(c.typed));
        ASSERT_EQ(items.size(), 1 + c.offered) << c.typed << ": " << items.join(", ").toStdString();
        EXPECT_EQ(items.value(1), QString::fromUtf8(c.first)) << c.typed;
    }
    QStringList items;
    BuildLocationLookup(items, "ber");
    EXPECT_EQ(items, (QStringList{"Berg am Laim", "Bergen", "Berlin", "bernau"}));
}

TEST_F(PlaceNamesTest, TakingAPlaceAwayClearsTheExactSpellingOnly)
{
    TIndividual* anna = addPerson("Anna", "Zeller", female);
    TIndividual* carl = addPerson("Carl", "Meier", male);
    TEvent* birth = addEvent(anna, evBIRT, "1900", "Berlin");
    TEvent* death = addEvent(anna, evDEAT, "1970", "berlin");
    TFamily* family = addFamily(carl, anna);
    TEvent* marriage = addEvent(family, evMARR, "1925", "Berlin");
    TEvent* carlsBirth = addEvent(carl, evBIRT, "1899", "Berlin");
    TreeUntouch();

    // Counts the birth and the marriage; the death is spelled "berlin" and stays as it is.
    EXPECT_EQ(TakePlaceFromPerson(anna, "Berlin"), 2);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(birth->place.name, "");
    EXPECT_EQ(death->place.name, "berlin");
    EXPECT_EQ(marriage->place.name, "") << "the partnership's events go with the partner";
    EXPECT_EQ(carlsBirth->place.name, "Berlin") << "the other partner's own events stay";

    TreeUntouch();
    EXPECT_EQ(TakePlaceFromPerson(anna, "Hamburg"), 0);
    // With nothing removed, the tree must not be marked as changed.
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(PlaceNamesTest, AssigningSetsTheChosenEventsOnly)
{
    TIndividual* anna = addPerson("Anna", "Zeller", female);
    TEvent* birth = addEvent(anna, evBIRT, "1900", "Bremen");
    TEvent* death = addEvent(anna, evDEAT, "1970", "");
    TEvent* burial = addEvent(anna, evBURI, "1970", "Kiel");
    // Anna's own record stands among the events and is passed over: two events are set, not three.
    // Her burial was not in the list, so it keeps Kiel.
    EXPECT_EQ(AssignPlaceToEvents({birth, anna, death}, "Berlin"), 2);
    EXPECT_EQ(birth->place.name, "Berlin");
    EXPECT_EQ(death->place.name, "Berlin");
    EXPECT_EQ(burial->place.name, "Kiel");
}

} // namespace
} // namespace tuvo::test
