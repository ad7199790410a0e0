#pragma once

#include "charts/trees/GraphTree.h"
#include "charts/trees/TreeBoxes.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/template/RenderSettings.h"
#include "model/IndividualTexts.h"
#include "tests/charts/output/OutputTestSupport.h"

#include <QRandomGenerator>

#include <set>
#include <tuple>

// Tree charts on small families made in code, with a layout made in code: person boxes of
// a fixed 30 x 10 mm with 2 mm either side, family boxes of 6 x 4 mm, other blocks without
// a fixed size 0 x 0 mm.
namespace tuvo::test {

inline void fixedSize(TRenderContents& block, int w, int h)
{
    block.basicframe.WidthMode = smConstant;
    block.basicframe.WidthSetup = w;
    block.basicframe.HeightMode = smConstant;
    block.basicframe.HeightSetup = h;
}

inline void treeLayout(TRenderSettings& layout, TImplexHandling ih, int ancestors, int descendants)
{
    layout.ImplexHandling = ih;
    layout.GenerationLimitAncestors = ancestors;
    layout.GenerationLimitDescendants = descendants;
    layout.LeftMargin = layout.TopMargin = layout.RightMargin = layout.BottomMargin = 10;
    addText(layout.IndiContents(), QStringLiteral("FULLNAME"));
    fixedSize(layout.IndiContents(), 30, 10);
    layout.IndiContents().basicframe.FMarginLeft = 2;
    layout.IndiContents().basicframe.FMarginRight = 2;
    addText(layout.MarriageContents(), QStringLiteral("\"oo\""));
    fixedSize(layout.MarriageContents(), 6, 4);
}

// The given names of a row, left to right; a generation header shows as "#".
inline QStringList rowNames(const TGraphTree& tree, int g)
{
    QStringList names;
    for (int i = 0; i < tree.row(g).Count(); ++i) {
        const auto* box = dynamic_cast<const TIndiRep*>(tree.row(g).GetItem(i));
        names << (box ? box->indi->GetFirstName() : QStringLiteral("#"));
    }
    return names;
}

// What must hold of every built tree: a box's generation is its row, no line twice, a line
// filed under the row of its parent or family (a partner line: of the partner or the
// family), every line registered with both its boxes.
inline QStringList treeProblems(const TGraphTree& tree)
{
    QStringList problems;
    std::set<std::tuple<const TRep*, const TRep*, int>> seen;
    for (int g = tree.genmin; g <= tree.genmax; ++g) {
        for (const TRepOwnerList* list : {&tree.row(g), &tree.famrow(g)})
            for (int i = 0; i < list->Count(); ++i)
                if (BoxGeneration(list->GetItem(i)) != g)
                    problems << QStringLiteral("box of generation %1 in row %2")
                                    .arg(BoxGeneration(list->GetItem(i)))
                                    .arg(g);
        for (int i = 0; i < tree.connectorrow(g).Count(); ++i) {
            const auto* c = static_cast<const TConnectorRep*>(tree.connectorrow(g).GetItem(i));
            if (!seen.insert({c->rep1, c->rep2, int(c->linktype)}).second)
                problems << QStringLiteral("line twice, again in generation %1").arg(g);
            const bool partnerLine = c->linktype == ltHusbandFamily || c->linktype == ltWifeFamily;
            const bool filedAtAnEnd =
                BoxGeneration(c->rep1) == g || (partnerLine && BoxGeneration(c->rep2) == g);
            if (!filedAtAnEnd)
                problems << QStringLiteral("line of generations %1 and %2 filed under %3")
                                .arg(BoxGeneration(c->rep1))
                                .arg(BoxGeneration(c->rep2))
                                .arg(g);
            for (const TRep* end : {c->rep1, c->rep2}) {
                const TRepList* lines = BoxConnectors(end);
                if (!lines || std::find(lines->begin(), lines->end(), c) == lines->end())
                    problems << QStringLiteral("line not registered in generation %1").arg(g);
            }
        }
    }
    return problems;
}

inline int boxCount(const TGraphTree& tree)
{
    int n = 0;
    for (int g = tree.genmin; g <= tree.genmax; ++g)
        n += tree.row(g).Count() + tree.famrow(g).Count();
    return n;
}

// Generations of persons whose parents are drawn from the generation before, so that
// many share ancestors (pedigree collapse) and cousins marry; the given share of the
// families has a father only, and the given share of the mothers comes from two
// generations before (a woman marries her cousin's son, so lines of different length meet).
// Returns the youngest generation.
inline std::vector<TIndividual*> collapsedFamily(quint32 seed, int generations, int width,
                                                 int fatherOnlyPercent = 0, int olderMotherPercent = 0)
{
    QRandomGenerator rng(seed);
    std::vector<TIndividual*> men, women, olderwomen;
    for (int i = 0; i < width; ++i) {
        men.push_back(addPerson(QStringLiteral("M%1").arg(i), QStringLiteral("G0"), male));
        women.push_back(addPerson(QStringLiteral("W%1").arg(i), QStringLiteral("G0"), female));
    }
    for (int gen = 1; gen < generations; ++gen) {
        std::vector<TFamily*> families;
        for (int i = 0; i < width / 2 + 1; ++i) {
            TIndividual* father = men[rng.bounded(int(men.size()))];
            TIndividual* mother = women[rng.bounded(int(women.size()))];
            if (olderMotherPercent > 0 && !olderwomen.empty() && int(rng.bounded(100)) < olderMotherPercent)
                mother = olderwomen[rng.bounded(int(olderwomen.size()))];
            if (fatherOnlyPercent > 0 && int(rng.bounded(100)) < fatherOnlyPercent)
                mother = nullptr;
            families.push_back(addFamily(father, mother));
        }
        std::vector<TIndividual*> nextmen, nextwomen;
        for (int i = 0; i < width; ++i) {
            auto* son = addPerson(QStringLiteral("M%1").arg(i), QStringLiteral("G%1").arg(gen), male);
            auto* daughter = addPerson(QStringLiteral("W%1").arg(i), QStringLiteral("G%1").arg(gen), female);
            addChild(families[rng.bounded(int(families.size()))], son);
            addChild(families[rng.bounded(int(families.size()))], daughter);
            nextmen.push_back(son);
            nextwomen.push_back(daughter);
        }
        olderwomen = women;
        men = nextmen;
        women = nextwomen;
    }
    men.insert(men.end(), women.begin(), women.end());
    return men;
}

// Sam's mother Bea is the daughter of Udo, the husband of Sam's great-aunt Tia, and of Vera,
// the wife of Sam's great-great-uncle Rolf. In a tree of all relatives Udo and Vera are
// met as partners of relatives, a generation apart, before they are met as Bea's parents.
inline TIndividual* parentsMetAGenerationApart()
{
    auto* gg1 = addPerson("Gus", "R", male);
    auto* gg2 = addPerson("Gerda", "R", female);
    auto* g1 = addPerson("Georg", "R", male);
    auto* g2 = addPerson("Grete", "S", female);
    auto* rolf = addPerson("Rolf", "R", male);
    auto* vera = addPerson("Vera", "V", female);
    auto* af = addPerson("Arno", "R", male);
    auto* am = addPerson("Alma", "M", female);
    auto* tia = addPerson("Tia", "R", female);
    auto* udo = addPerson("Udo", "U", male);
    auto* a = addPerson("Alf", "R", male);
    auto* bea = addPerson("Bea", "U", female);
    auto* sam = addPerson("Sam", "R", male);
    TFamily* top = addFamily(gg1, gg2);
    addChild(top, g1);
    addChild(top, rolf);
    addFamily(rolf, vera);
    TFamily* grandparents = addFamily(g1, g2);
    addChild(grandparents, af);
    addChild(grandparents, tia);
    addFamily(udo, tia);
    addChild(addFamily(af, am), a);
    addChild(addFamily(udo, vera), bea);
    addChild(addFamily(a, bea), sam);
    return sam;
}

// Max, married first to Wanda, then to Wilma.
inline TIndividual* manWithTwoWives()
{
    auto* max = addPerson("Max", "A", male);
    addFamily(max, addPerson("Wanda", "B", female));
    addFamily(max, addPerson("Wilma", "C", female));
    return max;
}

class TreeChartTest : public OutputTest {
protected:
    template <typename Tree, typename... Args>
    std::unique_ptr<Tree> make(TImplexHandling ih, int ancestors, int descendants, Args... args)
    {
        auto tree = std::make_unique<Tree>(args...);
        tree->measurecanvas = measure.get();
        tree->enginehost = &host;
        treeLayout(*tree->rendersettings, ih, ancestors, descendants);
        tree->measurer = [](TRep& rep) {
            const TRenderFrame& frame = rep.contents->basicframe;
            const bool fixed = frame.WidthMode == smConstant;
            rep.dx = fixed ? frame.WidthSetup : 0;
            rep.dy = fixed ? frame.HeightSetup : 0;
        };
        return tree;
    }
    std::unique_ptr<TAncDescTree> built(TIndividual* start, TAddType typ, TImplexHandling ih = ihLink,
                                        int ancestors = 99, int descendants = 99)
    {
        auto tree = make<TAncDescTree>(ih, ancestors, descendants, start, typ);
        tree->Build();
        return tree;
    }
    RecordingHost host;
};

} // namespace tuvo::test
