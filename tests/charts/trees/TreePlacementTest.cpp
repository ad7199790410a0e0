#include "charts/trees/LineRouter.h"
#include "tests/charts/trees/TreeReference.h"
#include "tests/charts/trees/TreeTestSupport.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

using PlaceTreeTest = TreeChartTest;

TRep* boxAt(TRepOwnerList& list, int i)
{
    return list.GetItem(i);
}

QList<double> xs(TRepOwnerList& list)
{
    QList<double> result;
    for (int i = 0; i < list.Count(); ++i)
        result << list.GetItem(i)->posx;
    return result;
}

TEST_F(PlaceTreeTest, LonePersonSitsAtTheMargin)
{
    auto tree = built(addPerson("Alone", "A", male), atAncestors);
    tree->PreparePage(1);
    const TRep* box = boxAt(tree->row(0), 0);
    EXPECT_DOUBLE_EQ(box->posx, 10 + 1); // left margin and the background's padding
    EXPECT_DOUBLE_EQ(box->dx, 30);
    EXPECT_EQ(tree->balancingCount, 1);
    EXPECT_EQ(tree->numpages, 1);
    // Laid out once, whatever page is asked for.
    TRep* header = tree->headerrep.get();
    tree->PreparePage(2);
    EXPECT_EQ(tree->headerrep.get(), header);
}

TEST_F(PlaceTreeTest, ParentsMoveOverTheirThreeChildren)
{
    auto* pa = addPerson("Pa", "P", male);
    auto* ma = addPerson("Ma", "P", female);
    auto* family = addFamily(pa, ma);
    for (const char* name : {"One", "Two", "Three"})
        addChild(family, addPerson(name, "P", male));
    auto tree = built(pa, atDescendants);
    tree->PreparePage(1);
    // The children stay where they were put; the parents move right until their family box
    // stands over the children's middle (58).
    EXPECT_EQ(xs(tree->row(-1)), (QList<double>{11, 43, 75}));
    EXPECT_EQ(xs(tree->row(0)), (QList<double>{27, 59}));
    EXPECT_DOUBLE_EQ(BoxCentre(boxAt(tree->famrow(0), 0)), 58);
}

TEST_F(PlaceTreeTest, ParentsLeftOfEarlierParentsStayOverChildrenFurtherRight)
{
    // Max's second family has six children whose middle (106) lies right of its box (under
    // Wilma, centre 90), but Max stands left of Wanda, the first family's right partner: he
    // may not move, and so nothing moves at all.
    auto* max = manWithTwoWives();
    TFamily* second = max->GetMarriage(1);
    for (const char* name : {"One", "Two", "Three", "Four", "Five", "Six"})
        addChild(second, addPerson(name, "A", male));
    auto tree = built(max, atDescendants);
    tree->PreparePage(1);
    EXPECT_EQ(rowNames(*tree, 0), (QStringList{"Max", "Wanda", "Wilma"}));
    EXPECT_EQ(xs(tree->row(0)), (QList<double>{11, 43, 75}));
    EXPECT_EQ(xs(tree->row(-1)), (QList<double>{11, 43, 75, 107, 139, 171}));
    EXPECT_DOUBLE_EQ(BoxCentre(boxAt(tree->famrow(0), 0)), 58);
    EXPECT_DOUBLE_EQ(BoxCentre(boxAt(tree->famrow(0), 1)), 90);
    EXPECT_EQ(tree->balancingCount, 1);
}

TEST_F(PlaceTreeTest, TwoPartnershipsCentreUnderTheOtherPartner)
{
    auto tree = built(manWithTwoWives(), atDescendants);
    tree->PreparePage(1);
    const TRep* wanda = boxAt(tree->row(0), 1);
    const TRep* wilma = boxAt(tree->row(0), 2);
    EXPECT_DOUBLE_EQ(BoxCentre(boxAt(tree->famrow(0), 0)), BoxCentre(wanda));
    EXPECT_DOUBLE_EQ(BoxCentre(boxAt(tree->famrow(0), 1)), BoxCentre(wilma));
}

TEST_F(PlaceTreeTest, CleanUpClosesWideBandsToTwiceTheGap)
{
    auto* pa = addPerson("Pa", "P", male);
    auto* family = addFamily(pa, addPerson("Ma", "P", female));
    addChild(family, addPerson("One", "P", male));
    addChild(family, addPerson("Two", "P", male));
    auto tree = built(pa, atDescendants);
    tree->PreparePage(1);
    for (int g : {0, -1}) {
        boxAt(tree->row(g), 0)->posx = 11;
        boxAt(tree->row(g), 1)->posx = 100;
    }
    boxAt(tree->famrow(0), 0)->posx = 50;
    tree->BalancerCleanup();
    EXPECT_EQ(xs(tree->row(0)), (QList<double>{11, 45}));
    EXPECT_EQ(xs(tree->row(-1)), (QList<double>{11, 45}));
    EXPECT_EQ(xs(tree->famrow(0)), QList<double>{50});
}

TEST_F(PlaceTreeTest, WideHeaderCentresTheTree)
{
    auto tree = make<TAncDescTree>(ihLink, 99, 99, addPerson("Alone", "A", male), atAncestors);
    addText(tree->rendersettings->HeaderContents(), QStringLiteral("\"Header\""));
    fixedSize(tree->rendersettings->HeaderContents(), 200, 10);
    tree->Build();
    tree->PreparePage(1);
    // Without the header the tree is 11 + 30 + 1 wide: it moves right by half of 210 - 42.
    EXPECT_DOUBLE_EQ(boxAt(tree->row(0), 0)->posx, 11 + 84);
    EXPECT_DOUBLE_EQ(tree->width, 210 + 10);
    EXPECT_DOUBLE_EQ(tree->footerrep->dx, 200);
}

TEST_F(PlaceTreeTest, UnsettledBalancingStopsAtThePassLimit)
{
    // A father alone over two children, his brother right beside him: the father may
    // never move, and the balancing never settles.
    auto* gp = addPerson("Gramps", "F", male);
    auto* gm = addPerson("Granny", "F", female);
    auto* top = addFamily(gp, gm);
    auto* fa = addPerson("Fa", "F", male);
    addChild(top, fa);
    addChild(top, addPerson("Brother", "F", male));
    auto* single = addFamily(fa, nullptr);
    auto* child = addPerson("Child", "F", male);
    addChild(single, child);
    addChild(single, addPerson("Second", "F", female));
    struct Case {
        TAddType typ;
        int passes;
    };
    for (const Case& c : {Case{atFullFamily, 100}, Case{atAncAndDesc, 1000}}) {
        auto tree = built(c.typ == atFullFamily ? child : gp, c.typ);
        tree->PreparePage(1);
        EXPECT_EQ(tree->balancingCount, c.passes) << int(c.typ);
    }
}

// Whether a line's tracks lie between its boxes' rows: a line between neighbouring rows
// runs in the gap below the upper box and above the lower one; a cross-link has a track
// below its first box and, when its ends lie in different rows, one above its second box.
bool tracksBetweenRows(const TConnectorRep& line)
{
    const TRep& first = *line.rep1;
    const TRep& second = *line.rep2;
    const bool belowFirst = line.hinty >= first.posy + first.dy - 0.01;
    if (!line.unusual)
        return belowFirst && line.hinty <= second.posy + 0.01;
    const bool partnerLine = line.linktype == ltHusbandFamily || line.linktype == ltWifeFamily;
    if (BoxGeneration(&first) == BoxGeneration(&second) + (partnerLine ? 0 : 1))
        return belowFirst;
    return belowFirst && line.hinty2 <= second.posy + 0.01;
}

TEST_F(PlaceTreeTest, RandomTreesKeepRowsInOrderWithoutOverlap)
{
    // Cousins marry, and in the later families a woman marries a man of the generation
    // after hers, so that some ancestors are reached along lines of different length; last
    // a family where that is sure to happen.
    std::vector<std::pair<QString, TIndividual*>> starts;
    for (auto [seed, olderMothers] : {std::pair{7u, 0}, {8u, 0}, {9u, 30}, {10u, 30}})
        starts.emplace_back(QStringLiteral("seed %1").arg(seed),
                            collapsedFamily(seed, 5, 5, 0, olderMothers)[1]);
    starts.emplace_back(QStringLiteral("parents met a generation apart"), parentsMetAGenerationApart());
    for (const auto& [name, start] : starts) {
        for (TAddType typ : {atAncestors, atAncAndDesc, atFullFamily}) {
            SCOPED_TRACE(QStringLiteral("%1 typ %2").arg(name).arg(int(typ)).toStdString());
            auto tree = built(start, typ);
            tree->PreparePage(1);
            const double gap = tree->gap();
            for (int g = tree->genmin; g <= tree->genmax; ++g) {
                TRepOwnerList& row = tree->row(g);
                for (int i = 0; i < row.Count(); ++i) {
                    const TRep* box = row.GetItem(i);
                    EXPECT_GE(box->posx, 10 + 1 - 0.01);
                    EXPECT_LE(box->posx + box->dx, tree->width + 0.01);
                    EXPECT_LE(box->posy + box->dy, tree->height + 0.01);
                    if (i > 0) {
                        const TRep* before = row.GetItem(i - 1);
                        EXPECT_GE(box->posx + 0.01, before->posx + before->dx + gap) << g << ' ' << i;
                    }
                }
                for (int i = 0; i < tree->connectorrow(g).Count(); ++i) {
                    const auto* line = static_cast<TConnectorRep*>(tree->connectorrow(g).GetItem(i));
                    for (const TConnectorPoint& p : line->pointlist) {
                        EXPECT_LE(p.x, tree->width + 0.01);
                        EXPECT_LE(p.y, tree->height + 0.01);
                    }
                    EXPECT_TRUE(tracksBetweenRows(*line)) << "generation " << g << " line " << i << " tracks "
                                                          << line->hinty << ' ' << line->hinty2;
                }
            }
            EXPECT_EQ(treeProblems(*tree), QStringList());
        }
    }
}

// Every number the layout gives a tree: each box's place and size, each line's tracks and
// points, the passes and the size.
QList<double> geometry(TGraphTree& tree)
{
    QList<double> numbers{double(tree.balancingCount), tree.width, tree.height};
    for (int g = tree.genmin; g <= tree.genmax; ++g) {
        for (TRepOwnerList* list : {&tree.row(g), &tree.famrow(g)})
            for (int i = 0; i < list->Count(); ++i)
                numbers << list->GetItem(i)->posx << list->GetItem(i)->posy << list->GetItem(i)->dx
                        << list->GetItem(i)->dy;
        for (int i = 0; i < tree.connectorrow(g).Count(); ++i) {
            const auto* c = static_cast<const TConnectorRep*>(tree.connectorrow(g).GetItem(i));
            numbers << c->hinty << c->hinty2;
            for (const TConnectorPoint& p : c->pointlist)
                numbers << p.x << p.y;
        }
    }
    return numbers;
}

TEST_F(PlaceTreeTest, BalancingEqualsThePlainRulesOnRandomTrees)
{
    struct Size {
        quint32 seed;
        int generations, width, boxes;
    };
    // Small trees, and wide ones whose rows hold hundreds of boxes and many pushes at once.
    for (const Size& size : {Size{21, 6, 8, 600}, Size{22, 6, 8, 600}, Size{23, 8, 60, 3000}}) {
        const quint32 seed = size.seed;
        // A quarter of the families have a father only: single parents are balanced too.
        const auto youngest = collapsedFamily(seed, size.generations, size.width, 25);
        for (TImplexHandling ih : {ihLink, ihCopy}) {
            for (TAddType typ : {atAncestors, atAncAndDesc, atFullFamily}) {
                SCOPED_TRACE(QStringLiteral("seed %1 ih %2 typ %3").arg(seed).arg(int(ih)).arg(int(typ)).toStdString());
                auto laidOut = [&] {
                    auto tree = make<TAncDescTree>(ih, 99, 99, youngest[seed % 2], typ);
                    tree->rendersettings->CreateGenerationHeaders = seed % 2 == 0;
                    tree->boxcap = size.boxes;
                    tree->Build();
                    return tree;
                };
                auto fast = laidOut();
                fast->PreparePage(1);
                auto plain = laidOut();
                plain->PlaceRows();
                reference::Balancer(*plain, typ == atFullFamily ? 100 : 1000);
                plain->Router();
                EXPECT_EQ(geometry(*fast), geometry(*plain));
            }
        }
    }
}


// Wide trees with much pedigree collapse and persons of different widths, laid out as the
// program does it: a digest of every place, track and point, so that any change of the
// balancing or the line tracks shows, however small.
TEST_F(PlaceTreeTest, CollapsedTreesKeepTheirLayout)
{
    struct Case {
        TImplexHandling ih;
        TAddType typ;
        const char* digest;
    };
    const auto youngest = collapsedFamily(53, 16, 300);
    for (const Case& c : {Case{ihLink, atAncestors, "b39d8c3d984eb079"},
                          Case{ihCopy, atAncestors, "b9a44891813c245c"},
                          Case{ihLink, atFullFamily, "751ae6d3c5ffa2e5"}}) {
        SCOPED_TRACE(QStringLiteral("ih %1 typ %2").arg(int(c.ih)).arg(int(c.typ)).toStdString());
        auto tree = make<TAncDescTree>(c.ih, 99, 99, youngest[0], c.typ);
        tree->boxcap = 4000;
        tree->measurer = [](TRep& rep) {
            const auto* person = dynamic_cast<const TIndiRep*>(&rep);
            int width = 6;
            if (person)
                for (const QChar ch : person->indi->GetFirstName() + person->indi->GetLastName())
                    width += ch.unicode() % 7;
            rep.dx = person ? 12 + width : 6;
            rep.dy = person ? 10 : 4;
        };
        tree->Build();
        tree->PreparePage(1);
        EXPECT_GT(boxCount(*tree), 2000);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const double n : geometry(*tree))
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
        EXPECT_EQ(hash.result().toHex().left(16), QByteArray(c.digest));
    }
}

// Boxes scattered at random, crowded and sparse, so that spans overlap, nest, share ends
// and merge in long chains: the clean-up closes the same bands as the plain rules.
TEST_F(PlaceTreeTest, CleanUpEqualsThePlainRulesOnScatteredBoxes)
{
    const auto youngest = collapsedFamily(31, 7, 12);
    auto tree = make<TAncDescTree>(ihCopy, 99, 99, youngest[0], atAncAndDesc);
    tree->Build();
    tree->PlaceRows();
    std::vector<TRep*> boxes;
    double widths = 0;
    for (int g = tree->genmin; g <= tree->genmax; ++g)
        for (TRepOwnerList* list : {&tree->row(g), &tree->famrow(g)})
            for (int i = 0; i < list->Count(); ++i) {
                boxes.push_back(list->GetItem(i));
                widths += list->GetItem(i)->dx;
            }
    ASSERT_GT(boxes.size(), 100u);
    QRandomGenerator rng(41);
    for (double spread : {0.2, 0.7, 1.5, 4.0}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(QStringLiteral("spread %1 round %2").arg(spread).arg(round).toStdString());
            // Whole numbers, so that ends often meet exactly.
            std::vector<double> places;
            for (TRep* box : boxes)
                places.push_back(box->posx = 11 + rng.bounded(int(widths * spread) + 1));
            tree->BalancerCleanup();
            const QList<double> fast = geometry(*tree);
            for (std::size_t i = 0; i < boxes.size(); ++i)
                boxes[i]->posx = places[i];
            reference::BalancerCleanup(*tree);
            EXPECT_EQ(fast, geometry(*tree));
        }
    }
}

TEST_F(PlaceTreeTest, CrossLinkGetsATrackAtEachEnd)
{
    // Gwen, Cal's mother, is the daughter of Hal and of Dora, Cal's wife. Hal stands with
    // his first wife Ivy above Eli; his family with Dora stands two rows lower, beside her,
    // and his line down to it is a cross-link.
    auto* sam = addPerson("Sam", "X", male);
    auto* abe = addPerson("Abe", "X", male);
    auto* cal = addPerson("Cal", "X", male);
    auto* dora = addPerson("Dora", "X", female);
    auto* eli = addPerson("Eli", "X", male);
    auto* gwen = addPerson("Gwen", "X", female);
    auto* hal = addPerson("Hal", "X", male);
    addChild(addFamily(abe, addPerson("Bea", "X", female)), sam);
    addChild(addFamily(cal, dora), abe);
    addChild(addFamily(eli, gwen), cal);
    addChild(addFamily(hal, addPerson("Ivy", "X", female)), eli);
    addChild(addFamily(hal, dora), gwen);
    auto tree = built(sam, atAncestors);
    tree->PreparePage(1);
    ASSERT_EQ(tree->genmax, 4);
    const TConnectorRep* link = nullptr;
    for (int g = tree->genmin; g <= tree->genmax; ++g)
        for (int i = 0; i < tree->connectorrow(g).Count(); ++i)
            if (auto* c = static_cast<const TConnectorRep*>(tree->connectorrow(g).GetItem(i));
                c->unusual && c->linktype == ltHusbandFamily)
                link = c;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(dynamic_cast<const TIndiRep*>(link->rep1)->indi, hal);
    ASSERT_EQ(BoxGeneration(link->rep1), 4);
    ASSERT_EQ(BoxGeneration(link->rep2), 2);
    // Each track lies between a row of persons and the family row below it.
    auto between = [&](double y, int g) {
        const TRep* person = boxAt(tree->row(g), 0);
        const TRep* family = boxAt(tree->famrow(g), 0);
        return y >= person->posy + person->dy && y <= family->posy;
    };
    EXPECT_TRUE(between(link->hinty, 4)) << link->hinty;
    EXPECT_TRUE(between(link->hinty2, 2)) << link->hinty2;
}

TEST_F(PlaceTreeTest, EmptyRowStillTakesBothTopMargins)
{
    auto* alone = addPerson("Alone", "A", male);
    double first = 0;
    for (int empty : {0, 1, 3}) {
        auto tree = built(alone, atAncestors);
        tree->rendersettings->IndiContents().basicframe.FMarginTop = 3;
        tree->rendersettings->MarriageContents().basicframe.FMarginTop = 2;
        // Rows without boxes above the person.
        tree->genmax += empty;
        tree->PreparePage(1);
        const double y = boxAt(tree->row(0), 0)->posy;
        if (empty == 0)
            first = y;
        EXPECT_DOUBLE_EQ(y - first, empty * (3 + 2)) << empty;
    }
}

// ---- line routing

QList<int> tracks(const TLineRouter& router)
{
    QList<int> rows;
    for (int i = 0; i < router.Count(); ++i)
        rows << router.Block(i).row;
    return rows;
}

class RouterTest : public OutputTest {
protected:
    TRep* box(double x, double w = 30)
    {
        auto* rep = new TFreeRep(nullptr, nullptr, nullptr);
        boxes.emplace_back(rep);
        rep->posx = x;
        rep->dx = w;
        rep->dy = 10;
        return rep;
    }
    TConnectorRep* line(TRep* a, TRep* b, TConnectorLinkType type)
    {
        lines.push_back(std::make_unique<TConnectorRep>(&style, a, chBottomCenter, b, chTopCenter, type));
        return lines.back().get();
    }
    TRenderConnector style;
    std::vector<std::unique_ptr<TRep>> boxes;
    std::vector<std::unique_ptr<TConnectorRep>> lines;
};

TEST_F(RouterTest, SeparateFamiliesShareTheFirstTrack)
{
    TLineRouter upper(false);
    TRep* f1 = box(20, 6);
    TRep* f2 = box(100, 6);
    TRep* h1 = box(0);
    TRep* w1 = box(32);
    TRep* h2 = box(80);
    TRep* w2 = box(112);
    upper.Add(line(h1, f1, ltHusbandFamily), f1, h1);
    upper.Add(line(w1, f1, ltWifeFamily), f1, w1);
    upper.Add(line(h2, f2, ltHusbandFamily), f2, h2);
    upper.Add(line(w2, f2, ltWifeFamily), f2, w2);
    upper.JoinByLinkedRep();
    upper.Route(rtTopDown);
    EXPECT_EQ(tracks(upper), (QList<int>{1, 1}));
    EXPECT_EQ(upper.rows, 1);
}

TEST_F(RouterTest, PartnershipsOfOnePersonMergeIntoOneTrack)
{
    TLineRouter upper(false);
    TRep* man = box(0);
    for (double x : {40.0, 80.0, 120.0}) {
        TRep* wife = box(x);
        TRep* fam = box(x - 5, 6);
        upper.Add(line(man, fam, ltHusbandFamily), fam, man);
        upper.Add(line(wife, fam, ltWifeFamily), fam, wife);
    }
    upper.JoinByLinkedRep();
    upper.Route(rtTopDown);
    ASSERT_EQ(upper.Count(), 1);
    EXPECT_EQ(upper.Block(0).connectors.size(), 6u);
    EXPECT_EQ(upper.rows, 1);
}

TEST_F(RouterTest, PartnerBlocksMergeThroughASharedPartner)
{
    // Partners 0 to 4 stand 40 mm apart; each family is a pair of them.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> families; // husband, wife
        int blocks;
        int joinedby;           // the partner the first block merged through, -1: none
        std::size_t firstlines; // lines in the first block
    };
    const Case cases[] = {
        {"a wife with two husbands", {{0, 1}, {2, 1}}, 1, 1, 4},
        {"a third husband joins through the same wife", {{0, 1}, {2, 1}, {3, 1}}, 1, 1, 6},
        {"once merged, only the shared partner joins", {{0, 1}, {2, 1}, {0, 3}}, 2, 1, 4},
        {"no shared partner", {{0, 1}, {2, 3}}, 2, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TRep*> partners;
        for (int i = 0; i < 5; ++i)
            partners.push_back(box(40.0 * i));
        TLineRouter upper(false);
        for (const auto& [h, w] : c.families) {
            TRep* fam = box((BoxCentre(partners[h]) + BoxCentre(partners[w])) / 2 - 3, 6);
            upper.Add(line(partners[h], fam, ltHusbandFamily), fam, partners[h]);
            upper.Add(line(partners[w], fam, ltWifeFamily), fam, partners[w]);
        }
        upper.JoinByLinkedRep();
        ASSERT_EQ(upper.Count(), c.blocks);
        EXPECT_EQ(upper.Block(0).joinedby, c.joinedby < 0 ? nullptr : partners[std::size_t(c.joinedby)]);
        EXPECT_EQ(upper.Block(0).connectors.size(), c.firstlines);
        for (const TConnectorRep* line : upper.Block(0).connectors)
            EXPECT_EQ(line->routerblock, &upper.Block(0));
    }
}

TEST_F(RouterTest, BlockWithChildrenUnderTheOtherGetsTheTrackNearestThem)
{
    TLineRouter lower(true);
    TRep* fam1 = box(0, 6);
    TRep* fam2 = box(60, 6);
    // The first block's children stand under the second block's span.
    TRep* c1 = box(50);
    TRep* c2 = box(70);
    lower.Add(line(fam1, c1, ltFamilyChild), fam1, c1);
    lower.Add(line(fam1, c2, ltFamilyChild), fam1, c2);
    TRep* c3 = box(55);
    lower.Add(line(fam2, c3, ltFamilyChild), fam2, c3);
    lower.Route(rtBottomUp);
    EXPECT_EQ(tracks(lower), (QList<int>{2, 1}));
    EXPECT_EQ(lower.rows, 2);
}

TEST_F(RouterTest, OverlappingBlocksNeverShareATrack)
{
    QRandomGenerator rng(11);
    for (int round = 0; round < 20; ++round) {
        for (bool top : {false, true}) {
            TLineRouter router(top);
            for (int b = 0; b < 12; ++b) {
                TRep* main = box(rng.bounded(300), 6);
                for (int n = 1 + rng.bounded(3); n > 0; --n) {
                    TRep* other = box(rng.bounded(300));
                    router.Add(line(main, other, ltFamilyChild), main, other);
                }
            }
            router.Route(top ? rtBottomUp : rtTopDown);
            for (int i = 0; i < router.Count(); ++i) {
                const TRouterblock& a = router.Block(i);
                EXPECT_GE(a.row, 1);
                EXPECT_LE(a.row, router.rows);
                for (int j = i + 1; j < router.Count(); ++j) {
                    const TRouterblock& b = router.Block(j);
                    if (a.leftx < b.rightx && a.rightx > b.leftx) {
                        EXPECT_NE(a.row, b.row);
                    }
                }
            }
        }
    }
}

TEST_F(RouterTest, TracksEqualThePlainRulesOnRandomRouters)
{
    QRandomGenerator rng(12);
    for (int round = 0; round < 30; ++round) {
        for (bool top : {false, true}) {
            // Partners drawn from a small pool, so that blocks share them and merge.
            std::vector<TRep*> pool;
            for (int i = 0; i < 10; ++i)
                pool.push_back(box(rng.bounded(400)));
            TLineRouter fast(top), plain(top);
            // Now and then hundreds of blocks, most of them overlapping: as many tracks.
            const int count = round % 10 == 0 ? 300 : 40;
            for (int b = 0; b < count; ++b) {
                TRep* main = box(rng.bounded(400), 6);
                for (int n = rng.bounded(4); n >= 0; --n) {
                    // Now and then a line without a box at its other end (a cross-link).
                    TRep* other = n == 0 && rng.bounded(5) == 0 ? nullptr : pool[rng.bounded(int(pool.size()))];
                    TConnectorRep* c = line(main, other ? other : main, ltHusbandFamily);
                    fast.Add(c, main, other);
                    plain.Add(c, main, other);
                }
            }
            if (!top) {
                fast.JoinByLinkedRep();
                reference::JoinByLinkedRep(plain);
            }
            fast.Route(top ? rtBottomUp : rtTopDown);
            reference::Route(plain, top ? rtBottomUp : rtTopDown);
            ASSERT_EQ(fast.Count(), plain.Count());
            EXPECT_EQ(fast.rows, plain.rows);
            for (int i = 0; i < fast.Count(); ++i) {
                const TRouterblock& a = fast.Block(i);
                const TRouterblock& b = plain.Block(i);
                EXPECT_EQ(a.mainrep, b.mainrep);
                EXPECT_EQ(a.row, b.row) << round << ' ' << i;
                EXPECT_EQ(a.leftx, b.leftx);
                EXPECT_EQ(a.rightx, b.rightx);
                EXPECT_EQ(a.joinedby, b.joinedby);
                EXPECT_EQ(a.linkedreps, b.linkedreps);
                EXPECT_EQ(a.connectors, b.connectors);
            }
        }
    }
}

} // namespace
} // namespace tuvo::test
