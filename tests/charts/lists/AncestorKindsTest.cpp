/*
 * Checks the lists that follow a person's ancestors or descendants: who appears, in what order,
 * under which number and with which links between entries. Much of it runs on the Berg family, in
 * which cousins marry, so that the same person is reached by two lines. Families built on the spot
 * add a ring of fathers, lines that double with each generation and more descendants than a list
 * may hold. Settings are changed before a list is built, as they decide what goes into it.
 */
#include "tests/charts/lists/ReportTestSupport.h"

#include "charts/output/OutputExport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace tuvo::test {
namespace {

class AncestorKindsTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        b = buildBergFamily();
    }
    // A list of the person's relatives over every generation there is.
    std::unique_ptr<TAncList> relatives(TGraphType kind, TIndividual* person)
    {
        auto list = makeList<TAncList>(kind, std::vector<TIndividual*>{person});
        // The limit of 99 lies above the longest line of different persons built here, which has
        // 71. A list that could not be made is passed on as null for the caller to assert on.
        if (list)
            list->rendersettings->GenerationLimitAncestors = list->rendersettings->GenerationLimitDescendants =
                99;
        return list;
    }
    BergFamily b;
};

TEST_F(AncestorKindsTest, EachListFollowsItsLines)
{
    // A row holds the start person, a change to the layout made before building, the kind of
    // number to show and the resulting lines. Its name goes into the failure text, as several rows
    // share a kind.
    struct Case {
        const char* name;
        TGraphType kind;
        TIndividual* start;
        std::function<void(TRenderSettings&)> setup;
        Shown shown;
        QStringList expected;
    };
    const auto none = [](TRenderSettings&) {};
    // The start person has no generation (an empty value), which this key leaves out of
    // every other entry.
    const auto byGeneration = [](TRenderSettings& s) {
        // The third argument asks for subheaders: this key brings lines such as S:1, while the key
        // below only orders the persons within a generation. The start person, having no value,
        // comes under the bare S: at the top.
        s.SortList.AddSort(QStringLiteral("GENERATION"), suppressnulls, true);
        s.SortList.AddSort(QStringLiteral("KEKULE"), sortnullslast, false);
    };
    // In the expected lines S: marks a subheader, F: a partnership and a dash a partner or child
    // line. An ancestor's number doubles for the father, plus one for the mother: Eva is 3, her
    // mother Lene 7 and Lene's mother Ida 15. Ida is also the mother of Hans, 4, and so 9 as well;
    // the full list names her once, as 9, while the mothers' line reaches her only as 15.
    // Descendants carry a path: Karl 1.1.1 is the first child of Hans 1.1.
    const std::vector<Case> cases = {
        {"ancestors: Otto and Ida by two lines, once with the smaller number",
         gtAncestorsList,
         b.paul,
         none,
         Shown::Kekule,
         lines({"Paul 1", "Karl 2", "Eva 3", "Hans 4", "Anna 5", "Fritz 6", "Lene 7", "Otto 8", "Ida 9"})},
        {"Ahnentafel: each couple with the children of their partnership",
         gtAhnentafel,
         b.paul,
         none,
         Shown::Kekule,
         lines({"Paul 1", "Karl 2", "Eva 3", "F:Karl&Eva", "- Paul", "Hans 4", "Anna 5", "F:Hans&Anna", "- Karl",
                "Fritz 6", "Lene 7", "F:Fritz&Lene", "- Eva", "Otto 8", "Ida 9", "F:Otto&Ida", "- Lene",
                "- Hans"})},
        {"Ahnentafel with the start person's siblings",
         gtAhnentafel,
         b.hans,
         [](TRenderSettings& s) { s.IncludeGeneration0Siblings = true; },
         Shown::Kekule,
         lines({"Lene 1a", "Hans 1b", "Otto 2", "Ida 3", "F:Otto&Ida", "- Lene", "- Hans"})},
        {"ancestors with family lines but no child lines",
         gtAncestorsList,
         b.karl,
         [](TRenderSettings& s) { s.CreateFamilyFrames = true; },
         Shown::Kekule,
         lines({"Karl 1", "Hans 2", "Anna 3", "F:Hans&Anna", "Otto 4", "Ida 5", "F:Otto&Ida"})},
        {"the start person stays when the condition rejects it",
         gtAhnentafel,
         b.paul,
         [](TRenderSettings& s) { s.Condition = QStringLiteral("LASTNAME <> \"Berg\""); },
         Shown::Kekule,
         lines({"Paul 1", "Eva 3", "Anna 5", "Fritz 6", "Ida 9"})},
        {"an empty suppressed key leaves out all but the start person",
         gtAncestorsList,
         b.paul,
         [](TRenderSettings& s) { s.SortList.AddSort(QStringLiteral("DEAT.DATE"), suppressnulls, false); },
         Shown::Kekule,
         lines({"Paul 1"})},
        {"sorted by name under subheaders",
         gtAncestorsList,
         b.karl,
         [](TRenderSettings& s) { s.SortList.AddSort(QStringLiteral("LASTNAME"), sortnullslast, true); },
         Shown::Kekule,
         lines({"S:Berg", "Karl 1", "Hans 2", "Otto 4", "S:Kuhn", "Ida 5", "S:Roth", "Anna 3"})},
        {"by generation as the built-in layouts sort: the start person first",
         gtAncestorsList,
         b.paul,
         byGeneration,
         Shown::Kekule,
         lines({"S:", "Paul 1", "S:1", "Karl 2", "Eva 3", "S:2", "Hans 4", "Anna 5", "Fritz 6", "Lene 7", "S:3",
                "Otto 8", "Ida 9"})},
        {"fathers' line by generation", gtFathersLineList, b.paul, byGeneration, Shown::Kekule,
         lines({"S:", "Paul 1", "S:1", "Karl 2", "S:2", "Hans 4", "S:3", "Otto 8"})},
        {"mothers' line by generation", gtMothersLineList, b.paul, byGeneration, Shown::Kekule,
         lines({"S:", "Paul 1", "S:1", "Eva 3", "S:2", "Lene 7", "S:3", "Ida 15"})},
        {"top of line by generation: no empty subheader after the ends",
         gtTopOfLineList,
         b.paul,
         byGeneration,
         Shown::Kekule,
         lines({"S:2", "Anna 5", "Fritz 6", "S:3", "Otto 8", "Ida 9"})},
        {"descendants by generation, descending: the nearest generation first",
         gtDescendantsList,
         b.otto,
         [](TRenderSettings& s) {
             // The nearest descendants are generation -1, so descending order puts them before -2
             // and -3. The start person's generation is empty, and asking for nulls first keeps
             // him on top.
             s.SortList.AddSort(QStringLiteral("GENERATION"), sortnullsfirst, true)->ascending = false;
             s.SortList.AddSort(QStringLiteral("HENRY_MODERN"), sortnullslast, false);
         },
         Shown::Saragossa,
         lines({"S:", "Otto 1", "S:-1", "Hans 1.1", "Lene 1.2", "S:-2", "Karl 1.1.1", "Max 1.1.2", "Eva 1.2.1",
                "S:-3", "Paul 1.1.1.1", "Paul 1.2.1.1"})},
        {"fathers' line", gtFathersLineList, b.paul, none, Shown::Kekule,
         lines({"Paul 1", "Karl 2", "Hans 4", "Otto 8"})},
        {"mothers' line", gtMothersLineList, b.paul, none, Shown::Kekule,
         lines({"Paul 1", "Eva 3", "Lene 7", "Ida 15"})},
        {"descendants: Paul once on each path",
         gtDescendantsList,
         b.otto,
         none,
         Shown::Saragossa,
         lines({"Otto 1", "Hans 1.1", "Karl 1.1.1", "Paul 1.1.1.1", "Max 1.1.2", "Lene 1.2", "Eva 1.2.1",
                "Paul 1.2.1.1"})},
        {"descendants within two generations",
         gtDescendantsList,
         b.otto,
         [](TRenderSettings& s) { s.GenerationLimitDescendants = 1; },
         Shown::Saragossa,
         lines({"Otto 1", "Hans 1.1", "Lene 1.2"})},
        {"Register: a child without partnerships only as a child line",
         gtRegister,
         b.otto,
         none,
         Shown::Saragossa,
         lines({"Otto 1", "F:Otto&Ida", "- Ida", "- Hans", "- Lene", "Hans 1.1", "F:Hans&Anna", "- Anna", "- Karl",
                "F:Hans&Berta", "- Berta", "- Max", "Karl 1.1.1", "F:Karl&Eva", "- Eva", "- Paul", "Lene 1.2",
                "F:Fritz&Lene", "- Fritz", "- Eva", "Eva 1.2.1", "F:Karl&Eva", "- Karl", "- Paul"})},
        {"top of line: the ancestors without parents",
         gtTopOfLineList,
         b.paul,
         none,
         Shown::Kekule,
         lines({"Anna 5", "Fritz 6", "Otto 8", "Ida 9"})},
        {"top of line: of a run of subheaders the last stays",
         gtTopOfLineList,
         b.paul,
         [](TRenderSettings& s) { s.SortList.AddSort(QStringLiteral("FIRSTNAMES"), sortnullslast, true); },
         Shown::Nothing,
         lines({"S:Anna", "Anna", "S:Fritz", "Fritz", "S:Ida", "Ida", "S:Otto", "Otto", "S:Paul"})},
        {"top of line with a rejecting condition and family lines",
         gtTopOfLineList,
         b.paul,
         [](TRenderSettings& s) {
             // A partnership line appears even where the list has dropped one or both partners.
             // Hans has parents and Anna fails the condition, so theirs reads F:-&-; Lene has
             // parents too, which leaves Fritz alone in F:Fritz&-.
             s.CreateFamilyFrames = true;
             s.Condition = QStringLiteral("LASTNAME <> \"Roth\"");
         },
         Shown::Kekule,
         lines({"F:-&-", "Fritz 6", "F:Fritz&-", "Otto 8", "Ida 9", "F:Otto&Ida"})},
    };
    for (const Case& c : cases) {
        auto list = relatives(c.kind, c.start);
        ASSERT_TRUE(list) << c.name;
        TRenderSettings& layout = *list->rendersettings;
        c.setup(layout);
        // The partnership block reads through the entries' links, as layouts do.
        addText(layout.MarriageContents(), QStringLiteral("HUSB.FIRSTNAMES"));
        addText(layout.IndiContents(), QStringLiteral("FATHER.FIRSTNAMES"));
        addText(layout.IndiContents(), QStringLiteral("KEKULE"));
        build(*list);
        EXPECT_EQ(reportLines(*list, c.shown), c.expected) << c.name;
        // Layout texts are read through the links, so none may lead to an entry that a condition
        // or sort key has kept out.
        EXPECT_EQ(linksOutside(*list), QStringList()) << c.name;
        PrepareAllPages(*list);
        QBuffer text;
        text.open(QIODevice::WriteOnly);
        list->RenderTXT(text);
        EXPECT_FALSE(text.data().isEmpty()) << c.name;
        // The row's position keeps pictures of the same kind from overwriting each other. It is
        // worked out from the address, so the loop variable has to be a reference into the vector.
        saveFirstPage(*list, QStringLiteral("report-") + GraphTypeName(c.kind) + QLatin1Char('-')
                                 + QString::number(&c - cases.data()));
    }
}

TEST_F(AncestorKindsTest, SeventyGenerationsOfFathersWithoutOverflow)
{
    // Seventy generations of fathers; the last is the first one's son, so the line closes.
    std::vector<TIndividual*> line{addPerson(QStringLiteral("G0"), QStringLiteral("Berg"), male)};
    for (int g = 1; g <= 70; ++g) {
        TIndividual* father = addPerson(QStringLiteral("G%1").arg(g), QStringLiteral("Berg"), male);
        // The families have no wife, so there are no mothers and both kinds below must find the
        // same line.
        addChild(addFamily(father, nullptr), line.back());
        line.push_back(father);
    }
    // G0 becomes the father of G70, which closes a ring of 71 persons. The lists have to stop by
    // themselves where they meet the start person again.
    addChild(addFamily(line.front(), nullptr), line.back());
    for (TGraphType kind : {gtFathersLineList, gtAncestorsList}) {
        auto list = relatives(kind, line[30]);
        build(*list);
        std::vector<const TIndiRep*> entries;
        for (int i = 0; i < list->replist.Count(); ++i)
            entries.push_back(static_cast<const TIndiRep*>(list->replist.GetItem(i)));
        // Generations 0 to 40 up from G30, then G0 and its fathers up to G29, each once.
        ASSERT_EQ(entries.size(), 71u) << int(kind);
        for (std::size_t g = 0; g < entries.size(); ++g) {
            // The index wraps round the ring: generation 40 is line[70], generation 41 is line[0]
            // and generation 70 is line[29], the last one before the start.
            const std::size_t at = (30 + g) % 71;
            EXPECT_EQ(entries[g]->indi, line[at]) << int(kind) << " generation " << g;
            EXPECT_EQ(entries[g]->generation, int(g));
            // Up the fathers' line the number doubles each time, so generation g has 2^g. A signed
            // 64-bit value still holds 2^62 but not 2^63, so from generation 63 on the number must
            // be 0 and not a wrapped one.
            EXPECT_EQ(entries[g]->kekule_nr, g <= 62 ? std::int64_t(1) << g : 0) << int(kind) << " generation " << g;
        }
    }
}

TEST_F(AncestorKindsTest, RegisterTiesEachLineToThePersonsFirst)
{
    // Karl and Eva, cousins, are both Otto's descendants: each is the other's partner line,
    // and Paul is a child line under both.
    auto list = relatives(gtRegister, b.otto);
    build(*list);
    // Partner and child lines use this second block and a person's own entry the first, so the
    // block tells the two apart.
    const TRenderContents& line = list->rendersettings->IndiContents2();
    std::map<const TIndividual*, std::vector<const TIndiRep*>> lines;
    for (int i = 0; i < list->replist.Count(); ++i)
        if (auto* entry = dynamic_cast<const TIndiRep*>(list->replist.GetItem(i));
            entry && entry->contents == &line)
            lines[entry->indi].push_back(entry);
    // A partner or child line of a person with an entry of its own points to that entry and
    // shows its number.
    for (const TIndividual* person : {b.karl, b.eva}) {
        const TIndiRep* own = entryOf(*list, person, list->rendersettings->IndiContents());
        ASSERT_TRUE(own);
        ASSERT_EQ(lines[person].size(), 2u);
        for (const TIndiRep* entry : lines[person]) {
            EXPECT_EQ(entry->point_to, own);
            EXPECT_EQ(entry->GetInfo(QStringLiteral("INDI_NO")), own->indi_nr);
        }
    }
    // Paul has no entry of his own: his second line points to his first.
    ASSERT_EQ(lines[b.paul].size(), 2u);
    EXPECT_EQ(lines[b.paul][0]->point_to, nullptr);
    EXPECT_EQ(lines[b.paul][1]->point_to, lines[b.paul][0]);
    // The partner's line belongs to the partnership before it.
    const TIndiRep* anna = lines[b.anna].front();
    // Hans has two partnerships, and Anna's line must be tied to the one with her, not the one
    // with Berta. Its wife is the partner line itself, its husband Hans's own entry.
    ASSERT_TRUE(anna->fam);
    EXPECT_EQ(anna->fam->wife, anna);
    EXPECT_EQ(anna->fam->husb, entryOf(*list, b.hans, list->rendersettings->IndiContents()));
    EXPECT_EQ(linksOutside(*list), QStringList());
}

TEST_F(AncestorKindsTest, DescendantsOnManyLinesAreListedOnce)
{
    // 40 generations of two persons, each couple the parents of both of the next: 2^40
    // lines lead down from the oldest couple.
    const ImplexFamily f = implexFamily(40);
    for (TGraphType kind : {gtRegister, gtDescendantsList}) {
        auto list = relatives(kind, f.men.back());
        RecordingHost host;
        list->enginehost = &host;
        build(*list);
        EXPECT_TRUE(host.messages.isEmpty()) << int(kind);
        // The first map counts all person entries, the second only those that stand for the
        // person; an entry that points to another is a repeat.
        std::map<const TIndividual*, int> entries, followed;
        for (int i = 0; i < list->replist.Count(); ++i) {
            auto* entry = dynamic_cast<const TIndiRep*>(list->replist.GetItem(i));
            if (!entry || entry->contents != &list->rendersettings->IndiContents())
                continue;
            ++entries[entry->indi];
            if (!entry->point_to)
                ++followed[entry->indi];
            else
                EXPECT_EQ(entry->point_to->indi, entry->indi);
        }
        // Every descendant's own entry once; the youngest two have no partnership and are
        // only child lines in the Register. The list names a person reached again once
        // more, pointing to the first entry.
        const bool registerForm = kind == gtRegister;
        // Two persons in each of 40 generations make 80. The oldest woman is not her husband's
        // descendant, which leaves 79, and without the youngest two the Register has 77.
        EXPECT_EQ(followed.size(), registerForm ? 77u : 79u) << int(kind);
        for (const auto& [person, count] : followed)
            EXPECT_EQ(count, 1) << int(kind);
        // In the plain list a person has two parents at most, each followed once, so nobody can be
        // reached more than twice.
        for (const auto& [person, count] : entries)
            EXPECT_LE(count, registerForm ? 1 : 2) << int(kind);
        EXPECT_LE(list->replist.Count(), 6 * 80) << int(kind);
        EXPECT_EQ(linksOutside(*list), QStringList()) << int(kind);
    }
}

TEST_F(AncestorKindsTest, DescendantListsStopAtTheirCapWithAMessage)
{
    // Each is the other's child: the line ends where it meets itself.
    TIndividual* ping = addPerson(QStringLiteral("Ping"), QStringLiteral("Loop"), male);
    TIndividual* pong = addPerson(QStringLiteral("Pong"), QStringLiteral("Loop"), male);
    addChild(addFamily(ping, nullptr), pong);
    addChild(addFamily(pong, nullptr), ping);
    auto loop = relatives(gtDescendantsList, ping);
    // A million generations take this limit out of play, so the list can end only because Ping is
    // recognised when he comes up again.
    loop->rendersettings->GenerationLimitDescendants = 1'000'000;
    build(*loop);
    EXPECT_EQ(reportLines(*loop, Shown::Saragossa), lines({"Ping 1", "Pong 1.1", "Ping 1.1.1"}));

    // Three generations of ten children each: more descendants than the cap.
    TIndividual* root = addPerson(QStringLiteral("Root"), QStringLiteral("Wide"), male);
    std::vector<TIndividual*> generation{root};
    for (int g = 0; g < 3; ++g) {
        std::vector<TIndividual*> next;
        for (TIndividual* parent : generation) {
            TFamily* family =
                addFamily(parent, addPerson(QStringLiteral("Wife"), QStringLiteral("Wide"), female));
            for (int c = 0; c < 10; ++c) {
                next.push_back(addPerson(QStringLiteral("Child"), QStringLiteral("Wide"), male));
                addChild(family, next.back());
            }
        }
        generation = std::move(next);
    }
    // The last thousand get a partnership with no partner, since the Register gives an entry only
    // to persons with one. Otherwise it would hold 1 + 10 + 100 = 111 persons and stay below the
    // cap of 300.
    for (TIndividual* leaf : generation)
        addFamily(leaf, nullptr);
    for (TGraphType kind : {gtDescendantsList, gtRegister}) {
        auto list = relatives(kind, root);
        list->maxentries = 300;
        RecordingHost host;
        list->enginehost = &host;
        build(*list);
        int people = 0;
        // The comparison adds 1 or 0. Only person entries are counted, because the cap is held
        // against them and not against the partnership, partner and child lines in between.
        for (int i = 0; i < list->replist.Count(); ++i)
            people += list->replist.GetItem(i)->contents == &list->rendersettings->IndiContents();
        EXPECT_EQ(people, 300) << int(kind);
        EXPECT_EQ(host.messages, QStringList{QStringLiteral("The list was cut off at 300 entries.")}) << int(kind);
        EXPECT_EQ(linksOutside(*list), QStringList()) << int(kind);
    }
}

TEST_F(AncestorKindsTest, CaptionsBlocksAndBookmarks)
{
    auto ahnentafel = relatives(gtAhnentafel, b.paul);
    EXPECT_EQ(ahnentafel->caption(1), QStringLiteral("Ancestors of Paul Berg"));
    // The Register starts from one person: of the two given, only the first, Otto, is used, in the
    // caption as well as in the bookmark.
    auto twoPersons = makeList(gtRegister, std::vector<TIndividual*>{b.otto, b.ida});
    EXPECT_EQ(twoPersons->caption(1), QStringLiteral("Descendants of Otto Berg"));
    EXPECT_EQ(static_cast<const TGraphOutputBookmark&>(*twoPersons->CreateBookmark()).graphindis,
              TPersonList{b.otto});
    EXPECT_EQ(relatives(gtTopOfLineList, b.paul)->caption(1), QStringLiteral("Top of Line Ancestors of Paul Berg"));
    // Without a start person this caption keeps its opening words with no trailing blank, while
    // the fathers' line list gives an empty one.
    EXPECT_EQ(makeList(gtTopOfLineList)->caption(1), QStringLiteral("Top of Line Ancestors of"));
    EXPECT_EQ(makeList(gtFathersLineList)->caption(1), QString());

    auto nobody = makeList(gtAhnentafel);
    build(*nobody);
    EXPECT_EQ(nobody->replist.Count(), 0);
    EXPECT_TRUE(static_cast<const TGraphOutputBookmark&>(*nobody->CreateBookmark()).graphindis.empty());

    auto blocks = [](TGraphList& list) { return list.UsedContentsList(); };
    auto withMarriage = blocks(*twoPersons);
    // The Register uses the block for partner and child lines and the one for partnerships. The
    // descendants list prints no partnerships, so that block must be missing from its blocks.
    EXPECT_NE(std::find(withMarriage.begin(), withMarriage.end(), &twoPersons->rendersettings->IndiContents2()),
              withMarriage.end());
    EXPECT_NE(std::find(withMarriage.begin(), withMarriage.end(), &twoPersons->rendersettings->MarriageContents()),
              withMarriage.end());
    auto descendants = relatives(gtDescendantsList, b.otto);
    auto plain = blocks(*descendants);
    EXPECT_EQ(plain.size(), 5u);
    EXPECT_EQ(std::find(plain.begin(), plain.end(), &descendants->rendersettings->MarriageContents()), plain.end());
    EXPECT_EQ(blocks(*ahnentafel).size(), 7u);
}

} // namespace
} // namespace tuvo::test
