/*
 * Checks the presets that restyle person boxes and text lines by condition, on a pedigree whose
 * numbering makes the right answer computable. ancestors() opens the tree of that family. A test
 * then selects a contents area, applies a preset through the window and looks at the rules left in
 * conditionalframes or conditionalfonts. The selection has to come first, since a preset call
 * names no area of its own. The selection also holds plain pointers to the frames of the rules, so
 * it must be renewed whenever a preset replaces them.
 */
#include "layout/contents/Conditions.h"
#include "layout/template/RenderSettings.h"
#include "tests/chartwindow/GeneratedFamily.h"
#include "uicore/FormatPresets.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace tuvo {
namespace {

class ConditionalPresetsTest : public test::GeneratedFamilyTest {
protected:
    // A complete pedigree of five generations: person n has the father 2n and the mother
    // 2n+1, so the ancestor numbers of the chart are the record numbers.
    QByteArray generatedFamily() override
    {
        QByteArray gedcom = "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n";
        for (int n = 1; n < 32; ++n) {
            // Counts how often n can be halved before it reaches 1. For n = 5, 2 and 4 are not
            // above 5 but 8 is, so the generation is 2 and the birth year 1990 - 56 = 1934.
            int generation = 0;
            while ((2 << generation) <= n)
                ++generation;
            // Even numbers are fathers and odd ones mothers, except person 1, who is male. The
            // sexes have to agree with the HUSB and WIFE roles written for the families below.
            gedcom += QStringLiteral("0 @I%1@ INDI\n1 NAME Person /N%1/\n1 SEX %2\n1 BIRT\n2 DATE %3\n")
                          .arg(n)
                          .arg(n % 2 && n > 1 ? u'F' : u'M')
                          .arg(1990 - 28 * generation)
                          .toUtf8();
            // Persons 16 to 31 are the top generation and get no parents. Family n has the child
            // n, so a parent belongs to family n / 2: persons 6 and 7 both point to family 3.
            if (n < 16)
                gedcom += QStringLiteral("1 FAMC @F%1@\n").arg(n).toUtf8();
            if (n > 1)
                gedcom += QStringLiteral("1 FAMS @F%1@\n").arg(n / 2).toUtf8();
        }
        // arg() replaces each occurrence of its marker, so the family and its child get the same
        // number n from a single argument.
        for (int n = 1; n < 16; ++n)
            gedcom += QStringLiteral("0 @F%1@ FAM\n1 HUSB @I%2@\n1 WIFE @I%3@\n1 CHIL @I%1@\n")
                          .arg(n)
                          .arg(2 * n)
                          .arg(2 * n + 1)
                          .toUtf8();
        return gedcom + "0 TRLR\n";
    }
    TGraphTree& ancestors()
    {
        start = (*FAMtree->INDIviduals)[0];
        // Makes sure that the list order follows the record order, which the choice of index 0 as
        // person 1 relies on. EXPECT is used because ASSERT cannot return from a function with a
        // result.
        EXPECT_EQ(start->father(), (*FAMtree->INDIviduals)[1]);
        // The limit of 6 lies above the five generations of the family, so no ancestor is cut off.
        open(gtAncestors, nullptr,
             [](TGraphOutput& output) { output.rendersettings->GenerationLimitAncestors = 6; });
        auto* tree = dynamic_cast<TGraphTree*>(window->GraphOutput());
        EXPECT_NE(tree, nullptr);
        return *tree;
    }
    // Collects the person boxes generation by generation. A row may hold other kinds of boxes too,
    // which the cast sorts out. The pointers lead into the tree and are of use only while it keeps
    // these boxes.
    static std::vector<TIndiRep*> persons(TGraphTree& tree)
    {
        std::vector<TIndiRep*> boxes;
        for (int g = tree.genmin; g <= tree.genmax; ++g)
            for (int i = 0; i < tree.row(g).Count(); ++i)
                if (auto* box = dynamic_cast<TIndiRep*>(tree.row(g).GetItem(i)))
                    boxes.push_back(box);
        return boxes;
    }
    // The action must name an existing preset, because the search result is dereferenced at once.
    // The texts are compared, not the pointers.
    static const TFrameConditionalPreset& framePreset(const char* action)
    {
        const auto& presets = frameConditionalPresets();
        return *std::find_if(presets.begin(), presets.end(), [action](const auto& p) {
            return QLatin1String(p.action) == QLatin1String(action);
        });
    }
};

// Each generation's ancestor numbers run from 2^g to 2^(g+1)-1; k runs split them in equal
// parts, the father's side first.
TEST_F(ConditionalPresetsTest, LineOfAncestryConditionsSplitEachGeneration)
{
    TGraphTree& tree = ancestors();
    const std::vector<TIndiRep*> boxes = persons(tree);
    ASSERT_GE(boxes.size(), 7u);
    int checked = 0, deepest = 0;
    std::set<qint64> runsOfEight;
    for (const TIndiRep* box : boxes) {
        // Keeps only the digits of the displayed number. A box without any gives 0 and is skipped,
        // which is why the number of checked boxes is tested at the end.
        QString digits = box->GetInfo(QStringLiteral("KEKULE")).trimmed();
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        const qint64 number = digits.toLongLong();
        if (number <= 0)
            continue;
        int generation = 0;
        while ((qint64(1) << (generation + 1)) <= number)
            ++generation;
        const qint64 first = qint64(1) << generation;
        for (int k : {2, 4, 8}) {
            // Multiplying before dividing keeps the fraction. Number 13 lies in the generation
            // starting at 8: for k = 4 it gives 5 * 4 / 8 = 2, the third quarter. In a generation
            // with fewer than k persons some runs stay empty: number 3 with k = 8 gives 1 * 8 / 2
            // = 4.
            const qint64 run = (number - first) * k / first;
            // The first rule that holds colours the box. The start person has no generation
            // number, so every rule holds there and the first (the father's side) wins.
            int firstHolding = -1, holding = 0;
            for (int i = 0; i < k; ++i)
                if (ConditionHolds(box, lineageCondition(k, i))) {
                    if (firstHolding < 0)
                        firstHolding = i;
                    ++holding;
                }
            EXPECT_EQ(firstHolding, run) << "number " << number << " k " << k;
            // The start person is left out, because it lands in run 0 whatever the rules are and
            // would hide a missing first group.
            if (k == 8 && number > 1)
                runsOfEight.insert(firstHolding);
            // For everyone but the start person exactly one rule may hold, so the groups do not
            // overlap and the order of the rules does not matter.
            if (number > 1) {
                EXPECT_EQ(holding, 1) << "number " << number << " k " << k;
            }
        }
        ++checked;
        deepest = std::max(deepest, generation);
    }
    // 1 + 2 + 4 + 8 + 16 persons in generations 0 to 4. Without these two checks the test would
    // pass even if the loop had skipped all the boxes.
    EXPECT_EQ(checked, 31);
    EXPECT_EQ(deepest, 4);
    // The eight persons of generation 3, numbers 8 to 15, are enough to reach each run once.
    EXPECT_EQ(runsOfEight, (std::set<qint64>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// The same preset twice leaves one set of rules, and the selection holds only boxes that
// still exist: the new rule boxes, so later format commands restyle them too.
TEST_F(ConditionalPresetsTest, APresetTwiceReplacesItsRulesAndTheSelectionFollows)
{
    ancestors();
    TRenderContents& indi = window->TargetOutput()->rendersettings->IndiContents();
    window->SelectContents(&indi, false);
    const TFrameConditionalPreset& twoColors = framePreset("FormatConditionalByLineage2");
    window->SetFrameConditionalPreset(twoColors);
    window->SetFrameConditionalPreset(twoColors);

    ASSERT_TRUE(indi.conditionalframes);
    ASSERT_EQ(indi.conditionalframes->Count(), 2);
    EXPECT_EQ(indi.conditionalframes->GetItem(0)->condition, lineageCondition(2, 0));
    EXPECT_EQ(indi.conditionalframes->GetItem(1)->renderframe->fillcolor, htmlColor(0xD99694));
    // The plain box is the look of a person for whom no rule holds, so its colour is checked along
    // with the rules.
    EXPECT_EQ(indi.basicframe.fillcolor, htmlColor(0xF0F0F0));
    for (const TRenderFrame* selected : window->selection().sel_frames()) {
        const bool rule =
            std::any_of(indi.conditionalframes->items.begin(), indi.conditionalframes->items.end(),
                        [&](const auto& r) { return r->renderframe.get() == selected; });
        EXPECT_TRUE(rule || selected == &indi.basicframe);
        EXPECT_TRUE(selected->selected); // touches the box: a freed one would fail here
    }
    // The other direction: the loop above shows that the selection holds nothing stale, this one
    // that no rule box is missing from it.
    for (const auto& rule : indi.conditionalframes->items)
        EXPECT_TRUE(window->selection().hasFrame(rule->renderframe.get()));

    // A fill colour from the page now recolours the rule boxes too.
    window->SetFrameFillColor(htmlColor(0x123456));
    EXPECT_EQ(indi.conditionalframes->GetItem(1)->renderframe->fillcolor, htmlColor(0x123456));
}

TEST_F(ConditionalPresetsTest, UnknownSexKeepsThePlainBoxUnderTheBorderPreset)
{
    TGraphTree& tree = ancestors();
    TRenderContents& indi = window->TargetOutput()->rendersettings->IndiContents();
    window->SelectContents(&indi, false);
    window->SetFrameConditionalPreset(framePreset("FormatConditionalBySexBorderStyle"));
    TIndiRep* box = tree.findintree(start);
    ASSERT_NE(box, nullptr);
    // The sex is changed on the person after the preset was applied. Frame() tests the rules at
    // the time of the call, so no new layout is needed between the two halves.
    start->Fsex = sexunknown;
    const TRenderFrame* drawn = Frame(indi, box);
    EXPECT_EQ(drawn, &indi.basicframe);
    EXPECT_EQ(drawn->fillcolor, htmlColor(0xFFFFFF));
    EXPECT_TRUE(drawn->line);
    EXPECT_EQ(drawn->linecolor, htmlColor(0x000000));
    EXPECT_FLOAT_EQ(drawn->linewidth, 0.5f);

    start->Fsex = female;
    // From here on the name female means the frame and hides the constant used one line above.
    const TRenderFrame* female = Frame(indi, box);
    EXPECT_EQ(female, indi.conditionalframes->GetItem(1)->renderframe.get());
    EXPECT_TRUE(female->picture && female->colorize);
    // The border of this rule is a picture, so the drawn line has to be off, unlike in the plain
    // box above.
    EXPECT_FALSE(female->line);
    EXPECT_EQ(female->apicfile, QStringLiteral("*CFRAME03"));
}

TEST_F(ConditionalPresetsTest, TextPresetsReplaceTheLinesRulesWithoutSelectingThem)
{
    ancestors();
    TRenderContents& indi = window->TargetOutput()->rendersettings->IndiContents();
    window->SelectContents(&indi, false);
    const auto& presets = fontConditionalPresets();
    ASSERT_FALSE(window->selection().sel_fonts().empty());
    // The text line that owns the first selected font. The pointer stays in use after both passes,
    // because a preset exchanges the rules of a line and not the line itself.
    TRenderContent* line = window->selection().sel_fontc().front();
    // Applied twice, so that rules piling up would show as four instead of two.
    for (int pass = 0; pass < 2; ++pass)
        window->SetFontConditionalPreset(presets.front());
    ASSERT_TRUE(line->conditionalfonts);
    ASSERT_EQ(line->conditionalfonts->Count(), 2);
    EXPECT_EQ(line->basicfont.color, htmlColor(0x808080));
    EXPECT_EQ(line->conditionalfonts->GetItem(0)->renderfont->color, htmlColor(0x1F497D));
    // Text rules differ from box rules here: the fonts of new rules do not join the selection.
    for (const auto& rule : line->conditionalfonts->items)
        EXPECT_FALSE(window->selection().hasFont(rule->renderfont.get()));
}

} // namespace
} // namespace tuvo
