#include "charts/print/PrintPlan.h"
#include "charts/print/ChartPrinter.h"
#include "charts/print/WexoPrintDocument.h"
#include "layout/template/RenderSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(PrintPlan, PageOrderWithCopiesAndCollation)
{
    struct Case {
        TPrintRange range;
        std::vector<int> order;
    } const cases[] = {
        {{3, 5, 2, true}, {3, 4, 5, 3, 4, 5}},
        {{3, 5, 2, false}, {3, 3, 4, 4, 5, 5}},
        {{3, 5, 1, true}, {3, 4, 5}},
        {{2, 2, 3, false}, {2, 2, 2}},
        {{1, 4, 0, false}, {}}, // no copies: nothing
        {{5, 4, 1, false}, {}}, // an empty range
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintPageOrder(c.range), c.order) << c.range.first << "-" << c.range.last << " x"
                                                    << c.range.copies << " collate " << c.range.collate;
}

TEST(PrintPlan, RangeOfTheDialogsChoice)
{
    struct Case {
        TPrintChoice choice;
        int last;
        int first, lastPrinted;
    } const cases[] = {
        {{true, 4, 6, 1, false}, 12, 1, 12}, // "All" ignores the page fields
        {{false, 3, 5, 1, false}, 12, 3, 5},
        {{false, 3, 0, 1, false}, 12, 3, 12}, // an empty "to" is the last page
        {{false, 3, 40, 1, false}, 12, 3, 12},
        {{false, 30, 40, 1, false}, 12, 12, 12},
    };
    for (const Case& c : cases) {
        const TPrintRange range = RangeOf(c.choice, c.last);
        EXPECT_EQ(range.first, c.first) << c.choice.from << "-" << c.choice.to;
        EXPECT_EQ(range.last, c.lastPrinted) << c.choice.from << "-" << c.choice.to;
    }
}

// A tree 500 mm wide on A4 portrait with 10 mm margins and 5 mm overlap.
TEST(PrintPlan, PosterSheetsShiftByThePrintableWidthLessTheOverlap)
{
    TWexoPrintDocument document;
    document.Width = 500;
    document.Height = 250;
    document.PaperWidth = 210;
    document.PaperHeight = 297;
    document.PageOverlap = 5;
    for (auto set : {&TWexoPrintDocument::SetLeftMargin, &TWexoPrintDocument::SetRightMargin,
                     &TWexoPrintDocument::SetTopMargin, &TWexoPrintDocument::SetBottomMargin})
        (document.*set)(10);
    TRenderSettings layout;
    layout.LeftMargin = layout.TopMargin = 10;
    ASSERT_EQ(document.PagesWide(), 3);
    ASSERT_EQ(document.PagesHigh(), 1);
    // 254 dpi: 10 pixels a millimetre.
    const TSheetGeometry geometry = SheetGeometryFor(document, 254);
    const auto sheets = PlanSheets(document, layout, true, {1, 3, 1, false}, geometry);
    ASSERT_EQ(sheets.size(), 3u);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        EXPECT_EQ(sheets[i].page, int(i) + 1);
        EXPECT_EQ(sheets[i].renderPage, 1); // one tree, seen through each sheet
        // The printable area of A4 less the margins, on every sheet.
        EXPECT_EQ(sheets[i].placement.clip, QRect(QPoint(100, 100), QPoint(1999, 2869)));
        // Across, the poster starts at the first sheet's corner; one sheet high, the tree
        // lies in the middle of it: (297 - 250) / 2 mm lower.
        EXPECT_EQ(sheets[i].placement.offset, QPoint(-1850 * int(i), 235)) << i;
        EXPECT_EQ(sheets[i].placement.visible, QRect(100 + 1850 * int(i), 100 - 235, 2100, 2970)) << i;
    }

    // Pages of a list all start at the margins: no shift, the page is chosen by number.
    document.Width = 210;
    document.Height = 297;
    const auto pages = PlanSheets(document, layout, false, {2, 3, 2, true}, geometry);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[1].renderPage, 3);
    EXPECT_EQ(pages[2].renderPage, 2);
    for (const TPrintSheet& sheet : pages)
        EXPECT_EQ(sheet.placement.offset, QPoint(0, 0));
}

} // namespace
} // namespace tuvo
