/*
 * Lays out one block with the content caches on and off and expects equal runs, then checks
 * measured widths against the font service itself. The fixture holds the block; layOutAll gives
 * each person of the tree two boxes over it, flows them with Calc, copies their runs and clears
 * the page, so a second pass starts with new boxes. The cache switch and the formula cache outlive
 * a test, which is why TearDown resets both. The last two tests compare widths from BuildList,
 * Calc and FontMeasurer with widths worked out another way.
 */
#include "tests/layout/contents/ContentsFixtures.h"
#include "tests/layout/contents/ContentsTestSupport.h"
#include "tests/layout/fonts/FontTestSupport.h"

#include "layout/contents/Conditions.h"
#include "layout/contents/LineBreaking.h"
#include "layout/fonts/FontMeasurer.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>

namespace tuvo::test {
namespace {

class ContentCachesTest : public ContentsTest {
protected:
    void SetUp() override
    {
        ContentsTest::SetUp();
        installTestFontService();
        buildBlock();
    }
    // gtest runs this after a failed ASSERT too, so a test that stopped with the caches off still
    // leaves them on for the next one.
    void TearDown() override
    {
        setContentCachesEnabled(true);
        ClearFormulaCache();
        resetFontService();
        ContentsTest::TearDown();
    }
    // A person block as layouts write it: names in a font that changes with conditions,
    // dates and places with prefixes, and a formula long enough to wrap.
    void buildBlock()
    {
        auto font = [](int size, TFontStyles style) {
            auto f = std::make_unique<TRenderFont>();
            f->name = QStringLiteral("Arial");
            f->size = size;
            f->style = style;
            return f;
        };
        // The conditions split the family: Hans, born 1870, meets the first, while Karl (1901) and
        // Otto (1925) do not, so this item needs more than one font within a pass.
        TRenderContent* names = addItem(block, "FIRSTNAMES");
        names->basicfont.name = QStringLiteral("Arial");
        names->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
        names->conditionalfonts->Add("BIRT.YEAR < 1900", font(12, 1));
        names->conditionalfonts->Add("DECEASED = \"1\"", font(10, 2));
        addItem(block, "LASTNAME")->basicfont.name = QStringLiteral("Arial");
        addItem(block, "", true);
        TRenderContent* birth = addItem(block, "BIRT.DATE");
        birth->prefix = {true, "* ", {}};
        addItem(block, "BIRT.LOCATION")->prefix = {true, "in ", {}};
        addItem(block, "", true);
        addItem(block, "DEAT.DATE")->prefix = {true, "+", "Symbol"};
        addItem(block, "\"=FIRSTNAMES & \" \" & LASTNAME & \" lived in many places of the north\"\"");
        // Has to come last: an item added after this loop would not get the name.
        for (auto& item : block.items)
            if (item->basicfont.name.isEmpty())
                item->basicfont.name = QStringLiteral("Arial");
    }
    // Every person laid out at two widths; the runs of all boxes, copied.
    std::vector<TRenderListEntry> layOutAll()
    {
        auto canvas = TMeasureCanvas::forFontService(fontService());
        std::vector<TRenderListEntry> runs;
        for (TIndividual* person : *FAMtree->INDIviduals)
            for (double width : {25.0, 60.0}) {
                // Each width gets its own box. The 0 passed after the width sets no height limit,
                // so long texts wrap without overflowing into a further box.
                TIndiRep* rep = box(person, &block);
                double dx = 0, dy = 0;
                Calc(block, canvas.get(), canvas->dpmm(), canvas->dpmm(), *rep, false, width, 0, dx, dy);
                for (const auto& run : rep->displaylist->items)
                    runs.push_back(*run);
            }
        // Takes the boxes and their display lists away, which is why the runs are copied above.
        page.Clear();
        return runs;
    }
    // Boxes point to this block; as a member it is still there when TearDown clears the page.
    TRenderContents block{cmIndi};
};

TEST_F(ContentCachesTest, CachesChangeNoResult)
{
    const std::vector<TRenderListEntry> cached = layOutAll();
    EXPECT_GT(FormulaCacheSize(), 0);
    setContentCachesEnabled(false);
    ClearFormulaCache();
    const std::vector<TRenderListEntry> uncached = layOutAll();
    // Still empty after a whole pass, so the switch really kept formulas from being stored and the
    // second result was computed afresh.
    EXPECT_EQ(FormulaCacheSize(), 0);
    // Must stop the test on a difference, as the loop below indexes both vectors with one counter.
    ASSERT_EQ(cached.size(), uncached.size());
    EXPECT_GT(cached.size(), 40u);
    for (std::size_t i = 0; i < cached.size(); ++i)
        EXPECT_TRUE(cached[i] == uncached[i])
            << describeRun(cached[i]).toStdString() << " / " << describeRun(uncached[i]).toStdString();
}

TEST_F(ContentCachesTest, LiveCountersAreZeroAfterFreeing)
{
    // The returned copies die at the end of this statement, before the counters are read.
    layOutAll();
    EXPECT_EQ(debugREPcounter, 0);
    EXPECT_EQ(debugRenderListcount, 0);
    EXPECT_EQ(debugRenderListEntrycount, 0);
}

TEST_F(ContentCachesTest, RunWidthsAreTheFontServicesWidths)
{
    auto canvas = TMeasureCanvas::forFontService(fontService());
    const double dpmm = canvas->dpmm();
    // The service's width in 1/1000 em, in whole pixels of a 96 dpi device.
    auto pixels = [](const QString& text, double points) {
        // Example: a text of 500/1000 em at 9 points gives 500 * 9 * 96 / 72 / 1000 = 6 pixels.
        return std::nearbyint(double(fontService().textWidth(QStringLiteral("Arial"), text)) * points * 96
                              / 72 / 1000);
    };
    TRenderContents names(cmIndi);
    addItem(names, "FIRSTNAMES")->basicfont.name = QStringLiteral("Arial");
    TIndiRep* rep = box(fam.berta, &names);
    TRenderList list;
    BuildList(names, canvas.get(), rep, dpmm, dpmm, list, false);
    ASSERT_EQ(list.Count(), 1);
    // Content building measures at three times the nominal 9 points and divides by three, so
    // rounding to whole pixels happens at 27 points. Rounding at 9 points could give another
    // width.
    EXPECT_FLOAT_EQ(list.GetItem(0)->wmm, float(pixels("Berta", 27) / 3 / dpmm));

    // Pieces of a wrapped text are measured at the nominal size.
    TRenderContents wrapped(cmIndi);
    wrapped.basicframe.SetPadding(0, 0, 0, 0);
    addItem(wrapped, "\"Berta Cram lived in Hamburg\"")->basicfont.name = QStringLiteral("Arial");
    double dx = 0, dy = 0;
    Calc(wrapped, canvas.get(), dpmm, dpmm, *rep, false, 20, 0, dx, dy);
    // Without at least two pieces nothing was wrapped, and the loop would not test the measuring
    // of pieces.
    ASSERT_GT(rep->displaylist->Count(), 1);
    for (const auto& run : rep->displaylist->items)
        EXPECT_FLOAT_EQ(run->wmm, float(pixels(run->s, 9) / dpmm)) << run->s.toStdString();
}

TEST_F(ContentCachesTest, CumulativeWidthsEqualWholePrefixes)
{
    const FontMeasurer measurer(fontService(), 96.0 / 72);
    QRandomGenerator rng(5);
    // Picked from by UTF-16 unit, not by character: the two halves of the emoji can turn up apart,
    // and the last entry is a high surrogate on its own.
    const QString alphabet = QStringLiteral("aWi .é漢Ω") + QStringLiteral("\U0001F600") + QChar(0xD800);
    for (int round = 0; round < 50; ++round) {
        QString text;
        for (int k = rng.bounded(1, 30); k > 0; --k)
            text += alphabet.at(rng.bounded(alphabet.size()));
        const FontSpec font{QStringLiteral("Arial"), double(rng.bounded(6, 40)), {}};
        const std::vector<int> widths = measurer.prefixWidths(font, text);
        // Entry i covers the first i + 1 units: for "aWi", widths[1] must equal the width of "aW"
        // measured as one text.
        for (qsizetype i = 0; i < text.size(); ++i)
            EXPECT_EQ(widths[std::size_t(i)], measurer.textWidth(font, QStringView(text).first(i + 1)))
                << i << " of " << text.toStdString();
    }
}

} // namespace
} // namespace tuvo::test
