/*
 * Builds trees from small invented families, or from random ones made with a fixed seed, and
 * compares the result with rows of names, numbers and line types written out by hand. A row is
 * addressed by its generation: 0 holds the start person, positive rows the ancestors and negative
 * rows the descendants. Tests that need no special settings get a finished tree from built(); the
 * others make the tree, change its settings and then call Build(), in that order, since the
 * settings steer the building. Where the exact shape is unknown, the tests rely on treeProblems()
 * returning an empty list and on upper limits for the number of boxes. No test here lays a tree
 * out, so positions play no part.
 */
#include "tests/charts/trees/TreeTestSupport.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

using BuildTreeTest = TreeChartTest;

// The cast yields null for a box that is not a person's, and the callers use the result unchecked.
// Ask only for places known to hold persons; in a tree with generation headers the first place of
// a row is taken by the header.
TIndiRep* indiAt(const TGraphTree& tree, int g, int i)
{
    return dynamic_cast<TIndiRep*>(tree.row(g).GetItem(i));
}

// The numbers come in the order of the boxes from left to right, so a comparison checks the
// placing as well as the numbering.
QList<qint64> kekules(const TGraphTree& tree, int g)
{
    QList<qint64> numbers;
    for (int i = 0; i < tree.row(g).Count(); ++i)
        numbers << indiAt(tree, g, i)->kekule_nr;
    return numbers;
}

// Row g holds the lines that lead from the parents of generation g down to their children. In the
// expectations below a couple gives 1 and 2 for the partners and a 3 for each child, while a lone
// parent with one child gives a single 4.
QList<int> lineTypes(const TGraphTree& tree, int g)
{
    QList<int> types;
    for (int i = 0; i < tree.connectorrow(g).Count(); ++i)
        types << static_cast<const TConnectorRep*>(tree.connectorrow(g).GetItem(i))->linktype;
    return types;
}

TEST_F(BuildTreeTest, OnePersonAndLimitZero)
{
    auto* alone = addPerson("Alone", "Smith", male);
    auto tree = built(alone, atAncAndDesc);
    EXPECT_EQ(rowNames(*tree, 0), QStringList{"Alone"});
    EXPECT_EQ(tree->genmin, 0);
    EXPECT_EQ(tree->genmax, 0);

    SmithFamily s = buildSmithFamily();
    // A limit of 0 means no ancestors at all, not "no limit": only Tom's own box is left. Without
    // the argument his parents appear in row 1.
    auto limited = built(s.tom, atAncestors, ihLink, 0);
    EXPECT_EQ(boxCount(*limited), 1);
    auto unlimited = built(s.tom, atAncestors);
    EXPECT_EQ(rowNames(*unlimited, 1), (QStringList{"John", "Mary"}));
    EXPECT_EQ(unlimited->caption(0), QStringLiteral("Ancestors of Tom Smith"));
}

// A person without any name is named "(no name)" in the title, as in the lists and pickers,
// so that the title never ends on a bare "of".
TEST_F(BuildTreeTest, TitlesOfAPersonWithoutNameSayNoName)
{
    struct Case {
        TAddType type;
        const char* title;
    };
    const Case cases[] = {
        {atAncestors, "Ancestors of (no name)"},
        {atDescendants, "Descendants of (no name)"},
        {atAncAndDesc, "Ancestors and Descendants of (no name)"},
        {atSingleFamily, "Parents and Children of (no name)"},
    };
    auto* nameless = addPerson(QString(), QString(), male);
    for (const Case& c : cases)
        EXPECT_EQ(built(nameless, c.type)->caption(0), QString::fromUtf8(c.title)) << int(c.type);
    // A name of blanks is no name either; a given name alone is a name.
    EXPECT_EQ(built(addPerson(QStringLiteral(" "), QStringLiteral(" "), female), atDescendants)->caption(0),
              QStringLiteral("Descendants of (no name)"));
    EXPECT_EQ(built(addPerson(QStringLiteral("Ida"), QString(), female), atDescendants)->caption(0),
              QStringLiteral("Descendants of Ida"));
}

// A person numbered n has a father 2n and a mother 2n + 1. From 4611686018427387903 the mother
// gets 9223372036854775807, the largest qint64; one higher and the doubling would overflow, so
// both parents get 0. A start of 0 stands for no number and is passed on as 0.
TEST_F(BuildTreeTest, KekuleNumbersStopAtTheLargestThatDoubles)
{
    struct Case {
        qint64 start;
        QList<qint64> parents;
    };
    const Case cases[] = {
        {1, {2, 3}},
        {4611686018427387903LL, {9223372036854775806LL, 9223372036854775807LL}},
        {4611686018427387904LL, {0, 0}},
        {0, {0, 0}},
    };
    SmithFamily s = buildSmithFamily();
    for (const Case& c : cases) {
        // Made without building, because the start number has to be in place before Build() hands
        // numbers on to the parents.
        auto tree = make<TAncDescTree>(ihLink, 99, 99, s.tom, atAncestors);
        tree->startkekule = c.start;
        tree->Build();
        EXPECT_EQ(kekules(*tree, 1), c.parents) << c.start;
    }
}

// Two grandchildren of Gus and Gina marry: their child Sam has Gus and Gina twice among
// his ancestors. Gus has a father, Old.
struct CousinMarriage {
    TIndividual *sam, *carl, *dora;
};

CousinMarriage cousinMarriage()
{
    auto* old = addPerson("Old", "X", male);
    auto* gus = addPerson("Gus", "X", male);
    auto* gina = addPerson("Gina", "X", female);
    // A family without a mother: Old is tied to Gus by the one line of type 4 that the tests
    // expect in row 4.
    addChild(addFamily(old, nullptr), gus);
    auto* grand = addFamily(gus, gina);
    auto* al = addPerson("Al", "X", male);
    auto* bea = addPerson("Bea", "X", female);
    addChild(grand, al);
    addChild(grand, bea);
    auto* alwife = addPerson("Ann", "Y", female);
    auto* beahusband = addPerson("Bob", "Z", male);
    auto* carl = addPerson("Carl", "X", male);
    auto* dora = addPerson("Dora", "Z", female);
    addChild(addFamily(al, alwife), carl);
    // Bea is Dora's mother while Al is Carl's father, so the two ways up to Gus and Gina differ in
    // their numbers: Sam 1, Carl 2, Al 4 leads to 8 and 9, and Sam 1, Dora 3, Bea 7 leads to 14
    // and 15.
    addChild(addFamily(beahusband, bea), dora);
    auto* sam = addPerson("Sam", "X", male);
    addChild(addFamily(carl, dora), sam);
    return {sam, carl, dora};
}

TEST_F(BuildTreeTest, RepeatedAncestorsByImplexHandling)
{
    struct Case {
        TImplexHandling ih;
        QStringList row3, row4;
        QList<qint64> kekule3;
        QList<int> lines3, lines4;
    };
    const Case cases[] = {
        // Shown once with the number that reached them first; both lines meet there.
        {ihLink, {"Gus", "Gina"}, {"Old"}, {8, 9}, {1, 2, 3, 3}, {4}},
        // A second box, without ancestors above it.
        {ihCutOff, {"Gus", "Gina", "Gus", "Gina"}, {"Old"}, {8, 9, 14, 15}, {1, 2, 3, 1, 2, 3}, {4}},
        // The whole ancestry again.
        {ihCopy, {"Gus", "Gina", "Gus", "Gina"}, {"Old", "Old"}, {8, 9, 14, 15}, {1, 2, 3, 1, 2, 3}, {4, 4}},
    };
    const CousinMarriage f = cousinMarriage();
    for (const Case& c : cases) {
        auto tree = built(f.sam, atAncestors, c.ih);
        SCOPED_TRACE(int(c.ih));
        EXPECT_EQ(rowNames(*tree, 0), QStringList{"Sam"});
        EXPECT_EQ(rowNames(*tree, 1), (QStringList{"Carl", "Dora"}));
        EXPECT_EQ(rowNames(*tree, 2), (QStringList{"Al", "Ann", "Bob", "Bea"}));
        EXPECT_EQ(kekules(*tree, 2), (QList<qint64>{4, 5, 6, 7}));
        EXPECT_EQ(rowNames(*tree, 3), c.row3);
        EXPECT_EQ(kekules(*tree, 3), c.kekule3);
        EXPECT_EQ(rowNames(*tree, 4), c.row4);
        EXPECT_EQ(lineTypes(*tree, 3), c.lines3);
        EXPECT_EQ(lineTypes(*tree, 4), c.lines4);
        EXPECT_EQ(treeProblems(*tree), QStringList());
    }
}

TEST_F(BuildTreeTest, PartnersStandByTheirPartnershipOrder)
{
    auto tree = built(manWithTwoWives(), atDescendants);
    // The first wife to his right, the second to the right of her.
    EXPECT_EQ(rowNames(*tree, 0), (QStringList{"Max", "Wanda", "Wilma"}));
    // Each partnership has a family box of its own, even though Max has only one box for both.
    EXPECT_EQ(tree->famrow(0).Count(), 2);

    auto* fay = addPerson("Fay", "D", female);
    addFamily(addPerson("Hal", "E", male), fay);
    // Added after the family with Hal, which makes Hugo the later husband; swapping the two calls
    // would swap the expected order.
    addFamily(addPerson("Hugo", "F", male), fay);
    auto hers = built(fay, atDescendants);
    // Both husbands to her left, the later one nearer.
    EXPECT_EQ(rowNames(*hers, 0), (QStringList{"Hal", "Hugo", "Fay"}));
    EXPECT_EQ(treeProblems(*hers), QStringList());
}

// The start person is the middle child, which shows that siblings keep the order of their family
// instead of following the start person. The letters go by that order too, so Second gets "b".
TEST_F(BuildTreeTest, SiblingSuffixes)
{
    auto* pa = addPerson("Pa", "S", male);
    auto* ma = addPerson("Ma", "S", female);
    auto* family = addFamily(pa, ma);
    auto* first = addPerson("First", "S", male);
    auto* second = addPerson("Second", "S", female);
    auto* third = addPerson("Third", "S", male);
    for (auto* child : {first, second, third})
        addChild(family, child);
    auto tree = make<TAncDescTree>(ihLink, 99, 99, second, atAncestors);
    tree->rendersettings->IncludeGeneration0Siblings = true;
    tree->Build();
    EXPECT_EQ(rowNames(*tree, 0), (QStringList{"First", "Second", "Third"}));
    QStringList suffixes;
    for (int i = 0; i < 3; ++i)
        suffixes << indiAt(*tree, 0, i)->kekule_add;
    EXPECT_EQ(suffixes, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(lineTypes(*tree, 1), (QList<int>{1, 2, 3, 3, 3}));

    // An only child gets no letter although siblings are switched on, as there is nobody to tell
    // him apart from.
    auto* only = addPerson("Only", "T", male);
    addChild(addFamily(addPerson("Dad", "T", male), nullptr), only);
    auto single = make<TAncDescTree>(ihLink, 99, 99, only, atAncestors);
    single->rendersettings->IncludeGeneration0Siblings = true;
    single->Build();
    EXPECT_EQ(indiAt(*single, 0, 0)->kekule_add, QString());
}

TEST_F(BuildTreeTest, RelationshipWithoutLinkSaysSoOnce)
{
    auto* a = addPerson("Ann", "A", female);
    auto* b = addPerson("Bert", "B", male);
    addChild(addFamily(addPerson("Pa", "A", male), nullptr), a);
    auto tree = make<TCousinsTree>(ihLink, 99, 99, a, b);
    tree->Build();
    // The whole list is compared, so a message given twice fails as well as a missing one.
    EXPECT_EQ(host.messages, QStringList{"no link found"});
    // Ann's father Pa leads to nobody related to Bert, so he gets no box; the two persons asked
    // about are still shown.
    EXPECT_EQ(boxCount(*tree), 2);
    EXPECT_EQ(tree->caption(0), QStringLiteral("Ann A - Bert B"));
}

TEST_F(BuildTreeTest, RelationshipOfCousinsThroughTheirGrandparents)
{
    const CousinMarriage f = cousinMarriage();
    auto tree = make<TCousinsTree>(ihLink, 99, 99, f.carl, f.dora);
    tree->Build();
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(rowNames(*tree, 0), (QStringList{"Carl", "Dora"}));
    EXPECT_EQ(rowNames(*tree, 1), (QStringList{"Al", "Ann", "Bob", "Bea"}));
    // Each path makes its own boxes of the linking family.
    EXPECT_EQ(rowNames(*tree, 2), (QStringList{"Gus", "Gina", "Gus", "Gina"}));
    EXPECT_EQ(treeProblems(*tree), QStringList());
}

// Five generations each way are asked for, but this type of tree brings both limits in the
// settings down to 1. That leaves the parents in row 1 and the children in row -1.
TEST_F(BuildTreeTest, SingleFamilyLeavesItsLimitsAtOne)
{
    SmithFamily s = buildSmithFamily();
    auto tree = built(s.tom, atSingleFamily, ihLink, 5, 5);
    EXPECT_EQ(tree->rendersettings->GenerationLimitAncestors, 1);
    EXPECT_EQ(tree->rendersettings->GenerationLimitDescendants, 1);
    EXPECT_EQ(tree->genmax, 1);
    EXPECT_EQ(tree->genmin, -1);
    EXPECT_EQ(tree->caption(0), QStringLiteral("Parents and Children of Tom Smith"));
}

TEST_F(BuildTreeTest, ConditionAndHintsPruneBranches)
{
    const CousinMarriage f = cousinMarriage();
    auto pruned = make<TAncDescTree>(ihLink, 99, 99, f.sam, atAncestors);
    pruned->rendersettings->Condition = QStringLiteral("LASTNAME <> \"Z\"");
    pruned->Build();
    // Dora fails, so her side is not followed; Carl's side is whole.
    EXPECT_EQ(rowNames(*pruned, 1), QStringList{"Carl"});
    // With Dora's side gone, Gus and Gina are reached through Al alone.
    EXPECT_EQ(rowNames(*pruned, 3), (QStringList{"Gus", "Gina"}));
    // Carl now stands as a lone parent, so his line to Sam is of type 4 in place of the couple's
    // 1, 2, 3.
    EXPECT_EQ(lineTypes(*pruned, 1), QList<int>{4});

    THintList hints;
    hints.Add(hideAncestorsHint, f.carl);
    // Adding the same hint for the same person again has no effect, which is why the single
    // Remove() below is enough to clear it.
    hints.Add(hideAncestorsHint, f.carl);
    EXPECT_EQ(hints.Count(), 1);
    auto hidden = make<TAncDescTree>(ihLink, 99, 99, f.sam, atAncestors);
    // The tree gets a pointer to the list, so the list must stay alive while the tree uses it.
    hidden->hints = &hints;
    hidden->Build();
    // Al and Ann, Carl's parents, are missing; Dora's parents are untouched.
    EXPECT_EQ(rowNames(*hidden, 2), (QStringList{"Bob", "Bea"}));
    hints.Remove(hideAncestorsHint, f.carl);
    EXPECT_FALSE(hints.HasHint(hideAncestorsHint, f.carl));
}

TEST_F(BuildTreeTest, GenerationHeadersLeadTheirRows)
{
    SmithFamily s = buildSmithFamily();
    auto tree = make<TAncDescTree>(ihLink, 99, 99, s.tom, atAncAndDesc);
    tree->rendersettings->CreateGenerationHeaders = true;
    tree->Build();
    for (int g = tree->genmin; g <= tree->genmax; ++g)
        EXPECT_EQ(rowNames(*tree, g).value(0), QStringLiteral("#")) << g;
    // The index counts persons, not boxes: the "#" headers just checked in the rows must not add
    // to the five.
    const TPersonList* persons = tree->GetIndexList();
    ASSERT_NE(persons, nullptr);
    EXPECT_EQ(persons->size(), 5u); // John, Mary, Tom, Lucy, Ben
}

TEST_F(BuildTreeTest, RandomCollapsedFamiliesKeepTheInvariants)
{
    // Every third mother from two generations before: lines of different length meet.
    for (auto [seed, olderMothers] : {std::pair{1u, 0}, {2u, 0}, {3u, 0}, {4u, 30}, {5u, 30}, {6u, 30}}) {
        const auto youngest = collapsedFamily(seed, 6, 6, 0, olderMothers);
        for (TImplexHandling ih : {ihLink, ihCutOff, ihCopy}) {
            for (TAddType typ : {atAncestors, atAncAndDesc, atFullFamily}) {
                // Copied ancestries with their descendants grow without bound on such data.
                auto tree = make<TAncDescTree>(ih, 99, 99, youngest[0], typ);
                // Has to be set before Build(), which stops adding boxes at this number. A tree
                // cut short in this way must still pass treeProblems().
                tree->boxcap = 1500;
                tree->Build();
                EXPECT_LE(boxCount(*tree), 1500);
                SCOPED_TRACE(QStringLiteral("seed %1 ih %2 typ %3")
                                 .arg(seed)
                                 .arg(int(ih))
                                 .arg(int(typ))
                                 .toStdString());
                EXPECT_EQ(treeProblems(*tree), QStringList());
                // Only here is one box per person certain to be required: the other two handlings
                // repeat ancestors on purpose. The insert reports false for a person already met
                // in any row, which fails the check.
                if (ih == ihLink && typ == atAncestors) {
                    std::set<const TIndividual*> persons;
                    for (int g = tree->genmin; g <= tree->genmax; ++g)
                        for (int i = 0; i < tree->row(g).Count(); ++i)
                            EXPECT_TRUE(persons.insert(indiAt(*tree, g, i)->indi).second);
                }
            }
        }
    }
}

TEST_F(BuildTreeTest, BuildLetsTheUserActBetweenGenerationsAndStopsOnCancel)
{
    TIndividual* start = collapsedFamily(4, 5, 4)[0];
    // Built before cancelAt is set, so that it is complete and can serve as the measure for the
    // cut trees.
    auto whole = built(start, atAncestors);
    const int yields = host.yields;
    EXPECT_GE(yields, 4); // at least once for each generation above the start person
    for (TAddType typ : {atAncestors, atFullFamily}) {
        // The count goes on from build to build, so it is reset to make the cancel fall on the
        // second yield of each tree.
        host.yields = 0;
        host.cancelAt = 2;
        auto cut = built(start, typ);
        // Nothing more after the cancel: the boxes made so far stay and hang together.
        EXPECT_EQ(host.yields, 2);
        EXPECT_GT(boxCount(*cut), 1);
        EXPECT_LT(boxCount(*cut), boxCount(*whole));
        EXPECT_EQ(treeProblems(*cut), QStringList());
    }
}

TEST_F(BuildTreeTest, OwnAncestorEndsInEveryMode)
{
    // Ed is his own grandfather: his son Sid is Ed's father.
    auto* ed = addPerson("Ed", "L", male);
    auto* sid = addPerson("Sid", "L", male);
    addChild(addFamily(ed, addPerson("Eve", "L", female)), sid);
    addChild(addFamily(sid, addPerson("Sue", "L", female)), ed);
    for (TImplexHandling ih : {ihLink, ihCutOff, ihCopy}) {
        // The fathers alternate without end, Ed, Sid, Ed, Sid, so missing parents never stop the
        // climb. Whatever limit is asked for, the tree has to stay within both the box cap and the
        // range of generations that a tree can hold.
        for (int limit : {99, 2000}) {
            for (TAddType typ : {atAncestors, atAncAndDesc, atFullFamily}) {
                auto tree = make<TAncDescTree>(ih, limit, limit, ed, typ);
                tree->boxcap = 3000;
                tree->Build();
                EXPECT_LE(boxCount(*tree), 3000);
                EXPECT_LE(tree->genmax, kTreeGenerationMax);
                EXPECT_GE(tree->genmin, kTreeGenerationMin);
                EXPECT_EQ(treeProblems(*tree), QStringList());
            }
        }
    }
    // Sid is both father and son of Ed, so there is more than one way to link them. The test
    // leaves the choice open and asks only that the search ends with a sound tree.
    auto cousins = make<TCousinsTree>(ihLink, 99, 99, ed, sid);
    cousins->Build();
    EXPECT_EQ(treeProblems(*cousins), QStringList());
}

} // namespace
} // namespace tuvo::test
