#include "charts/output/GraphOutput.h"
#include "charts/print/ChartPages.h"
#include "charts/print/PreviewGeometry.h"
#include "charts/print/WexoPrintDocument.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"
#include "tests/charts/output/OutputTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

TWexoPrintDocument a4(double width, double height, double margin = 10, double overlap = 5)
{
    TWexoPrintDocument d;
    d.Width = width;
    d.Height = height;
    d.PaperWidth = 210;
    d.PaperHeight = 297;
    d.PageOverlap = overlap;
    d.NumPages = 1;
    d.SetLeftMargin(margin);
    d.SetRightMargin(margin);
    d.SetTopMargin(margin);
    d.SetBottomMargin(margin);
    return d;
}

class PageGeometryTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
    }
};

TEST_F(PageGeometryTest, SheetsAcrossAPage)
{
    struct Case {
        double width, overlap;
        int wide;
    } const cases[] = {
        {210, 5, 1},     // as wide as the paper
        {210.01, 5, 2},  // a hair wider
        {500, 5, 3},     // 290 / 185 + 2
        {500, 190, 292}, // overlap as large as the printable width: 1 mm steps, never a division by 0
        {500, 400, 292}, // larger still
    };
    for (const Case& c : cases) {
        const TWexoPrintDocument d = a4(c.width, 297, 10, c.overlap);
        EXPECT_EQ(d.PagesWide(), c.wide) << c.width << " overlap " << c.overlap;
        EXPECT_EQ(d.PagesHigh(), 1);
    }
}

TEST_F(PageGeometryTest, MarginSettersClampAndReportEachChange)
{
    struct Case {
        double start, value, expected;
        int events;
    } const cases[] = {
        {10, 10, 10, 0},   // the same value
        {0, -3, 0, 1},     // negative: 0, and still reported
        {10, 250, 199, 1}, // 1 mm printable width stays
        {10, 25, 25, 1},
    };
    for (const Case& c : cases) {
        TWexoPrintDocument d = a4(210, 297);
        d.SetLeftMargin(c.start);
        int events = 0;
        d.OnMarginChange = [&] { ++events; };
        d.SetLeftMargin(c.value);
        EXPECT_DOUBLE_EQ(d.LeftMargin(), c.expected) << c.value;
        EXPECT_EQ(events, c.events) << c.value;
    }
    // Writing the sizes reports nothing.
    TWexoPrintDocument d = a4(210, 297);
    int events = 0;
    d.OnMarginChange = [&] { ++events; };
    d.Width = 400;
    d.PaperWidth = 297;
    d.PageOverlap = 2;
    EXPECT_EQ(events, 0);
}

TEST_F(PageGeometryTest, RenderWithoutHandlerDrawsNothing)
{
    TWexoPrintDocument d = a4(210, 297);
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    d.Render(nullptr, painter, 1, {}, 1, 1, 1); // no handler: nothing happens
    int calls = 0;
    d.OnRender = [&](QObject*, QPainter&, int page, QPoint, double, double, double) { calls += page; };
    d.Render(nullptr, painter, 3, {}, 1, 1, 1);
    EXPECT_EQ(calls, 3);
}

TEST_F(PageGeometryTest, TheFourArrangementsPlaceAndFindPages)
{
    // Pages of 100 x 50 mm at 10 px/mm: 1000 x 500 px, gaps 200 px across and 800 px down.
    TWexoPrintDocument d = a4(100, 50);
    d.NumPages = 7;
    TPreviewGeometry g;
    g.document = &d;
    g.horzdpmm = g.vertdpmm = 10;
    g.currentPage = 4;
    g.horizontalTiles = 3;
    struct Case {
        bool across, down;
        QPoint page5; // where page index 5 lies
        int pixelWidth, pixelHeight;
    } const cases[] = {
        {false, false, {25, 25}, 1050, 550}, // the current page alone
        {false, true, {25, 5 * 1300 + 25}, 1050, 7 * 500 + 6 * 800 + 50},
        {true, false, {5 * 1200 + 25, 25}, 7 * 1000 + 6 * 200 + 50, 550},
        {true, true, {2 * 1200 + 25, 1300 + 25}, 3 * 1000 + 2 * 200 + 50, 3 * 500 + 2 * 800 + 50},
    };
    for (const Case& c : cases) {
        g.tileHorizontal = c.across;
        g.tileVertical = c.down;
        EXPECT_EQ(g.PageOffset(5), c.page5) << c.across << c.down;
        const QPoint inside = c.page5 + QPoint(10, 10);
        EXPECT_EQ(g.PageAt(inside.x(), inside.y()), c.across || c.down ? 5 : 3) << c.across << c.down;
        EXPECT_EQ(g.TotalPixelWidth(), c.pixelWidth) << c.across << c.down;
        EXPECT_EQ(g.TotalPixelHeight(), c.pixelHeight) << c.across << c.down;
    }
    // The grid never puts a point right of its last column into a column that is not there.
    g.tileHorizontal = g.tileVertical = true;
    EXPECT_EQ(g.PageAt(100000, 10), 2);
    // Small pages (a strip of thumbnails): the last page scrolls into sight with the same
    // border below it as above the first.
    g.tileHorizontal = false;
    g.tileVertical = true;
    g.zoom = 0.05;
    g.scrollV = g.TotalPixelHeight();
    const int lastBottom = g.PageOffset(6).y() + g.PagePixelHeight() + g.scrollV;
    EXPECT_EQ(g.TotalPixelHeight(), lastBottom + kPreviewBorder);
    // Without a document.
    TPreviewGeometry none;
    EXPECT_EQ(none.PageAt(300, 300), 0);
    EXPECT_EQ(none.TotalPixelWidth(), 1);
    EXPECT_EQ(none.TotalPixelHeight(), 1);
}

TEST_F(PageGeometryTest, ZoomKeepsTheCentreAndFitsPages)
{
    TWexoPrintDocument d = a4(210, 297);
    TPreviewGeometry g;
    g.document = &d;
    EXPECT_EQ(g.ScrollAfterZoom(2.0, 800, 600), QPoint(400, 300));
    g.scrollH = 100;
    g.scrollV = 50;
    EXPECT_EQ(g.ScrollAfterZoom(0.5, 800, 600), QPoint(-150, -125)); // clamped by the control
    // One A4 page high in 1000 px: (1000 - 50) / (297 mm at 96 dpi).
    EXPECT_NEAR(g.ZoomFactorPageHeightFit(1, 1000), 950.0 / (297 * 96 / 25.4), 1e-9);
    EXPECT_NEAR(g.ZoomFactorPageWidthFit(0, 1000), 950.0 / (210 * 96 / 25.4), 1e-9);
}

TEST_F(PageGeometryTest, PosterSheetsStartWhereTheLastLeftOff)
{
    const TWexoPrintDocument d = a4(500, 400);
    TRenderSettings layout;
    layout.LeftMargin = 7;
    layout.TopMargin = 8;
    ASSERT_EQ(d.PagesWide(), 3);
    ASSERT_EQ(d.PagesHigh(), 2);
    // Row by row: sheet 5 is the second of the second row.
    EXPECT_DOUBLE_EQ(PageStartX(d, layout, true, 5), 10 + 185);
    EXPECT_DOUBLE_EQ(PageStartY(d, layout, true, 5), 10 + 272);
    EXPECT_DOUBLE_EQ(PageStartX(d, layout, false, 5), 7);
    EXPECT_DOUBLE_EQ(PageStartY(d, layout, false, 5), 8);
    TPreviewGeometry g;
    g.document = &d;
    EXPECT_DOUBLE_EQ(g.SubPageStartX(5), 10 + 185); // column (5 - 1) mod 3
    EXPECT_DOUBLE_EQ(g.TotalWidth(), 2 * 185 + 210);
}

TEST_F(PageGeometryTest, CurrentPageClampsToTheKnownCount)
{
    struct Case {
        int page, count, expected;
    } const cases[] = {{0, 12, 1}, {40, 12, 12}, {40, -1, 40}, {-3, -1, 1}, {5, 12, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(ClampCurrentPage(c.page, c.count), c.expected) << c.page << " of " << c.count;
}

TEST_F(PageGeometryTest, TheOrientationTurnsOnlyForFewerSheets)
{
    struct Case {
        double width, height;
        bool turn;
    } const cases[] = {
        {550, 300, true},  // 6 sheets upright, 4 across
        {500, 400, false}, // 6 either way
        {200, 280, false}, // one sheet
        {290, 200, true},  // 2 upright, 1 across
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwappedPaperNeedsFewerSheets(a4(c.width, c.height)), c.turn)
            << c.width << " x " << c.height;
}

// An output with nothing but a caption, for the texts.
class CaptionOutput final : public test::StubOutput {
public:
    QString caption(int page) const override
    {
        return QStringLiteral("Ancestors of _Anna_ page %1").arg(page);
    }
};

TEST_F(PageGeometryTest, CaptionsAndStatusTexts)
{
    CaptionOutput output;
    output.LayoutName = QStringLiteral("Glow");
    EXPECT_EQ(WindowCaption(output, 2), QStringLiteral("Ancestors of Anna page 2 (Glow)"));
    output.LayoutModified = true;
    EXPECT_EQ(WindowCaption(output, 2), QStringLiteral("Ancestors of Anna page 2 (Glow*)"));
    // No name, no brackets (a book's title page).
    output.LayoutName.clear();
    output.LayoutModified = false;
    EXPECT_EQ(WindowCaption(output, 2), QStringLiteral("Ancestors of Anna page 2"));

    EXPECT_EQ(PageStatusText(1, -1), QStringLiteral("Page 1 of ?"));
    EXPECT_EQ(PageStatusText(3, 12), QStringLiteral("Page 3 of 12"));
    EXPECT_EQ(PreparingStatusText(1, 11), QStringLiteral("Page 1 of 11 ..."));
    EXPECT_EQ(SelectedFieldsText(0, QStringLiteral("NAME")), QString());
    EXPECT_EQ(SelectedFieldsText(1, QStringLiteral("NAME")), QStringLiteral("NAME"));
    EXPECT_EQ(SelectedFieldsText(3, QStringLiteral("NAME")), QStringLiteral("3 fields selected"));
    setLanguage(lngGERMAN);
    EXPECT_EQ(PageStatusText(3, 12), QStringLiteral("Seite 3 von 12"));
    EXPECT_EQ(ThumbnailPrefix(), QStringLiteral("Seite "));
    EXPECT_EQ(SelectedFieldsText(3, {}), QStringLiteral("3 Felder ausgewählt"));
}

TEST_F(PageGeometryTest, ContentCaptionsFollowTheKind)
{
    struct Case {
        TGraphType type;
        TCaptionOrientation persons;
        QString second;
    } const cases[] = {
        {gtAncestors, coTop, QStringLiteral("Persons (2)")},
        {gtAncestorsPage, coTop, QStringLiteral("Last Column")},
        {gtCousins, coRight, QStringLiteral("Persons (2)")},
        {gtRegister, coRight, QStringLiteral("Children")},
        {gtDescendantsOutline, coRight, QStringLiteral("Partner")},
        {gtIndiPages, coRight, QStringLiteral("Partner+Children")},
    };
    for (const Case& c : cases) {
        CaptionOutput output;
        output.graphtype = c.type;
        TRenderSettings& layout = *output.rendersettings;
        layout.SubHeaderContents().captionorientation = coLeft;
        SetContentCaptions(output);
        EXPECT_EQ(layout.IndiContents().caption, QStringLiteral("Persons"));
        EXPECT_EQ(layout.IndiContents().captionorientation, c.persons) << int(c.type);
        EXPECT_EQ(layout.IndiContents2().caption, c.second) << int(c.type);
        EXPECT_EQ(layout.HeaderContents().captionorientation, coTop);
        EXPECT_EQ(layout.BackgroundContents().captionorientation, coRight);
        // Trees keep the subheader's side; the lists put it right.
        EXPECT_EQ(layout.SubHeaderContents().captionorientation, c.persons == coTop ? coLeft : coRight);
        EXPECT_EQ(layout.SubHeaderContents3().caption, QStringLiteral("Subheader 3"));
    }
}

TEST_F(PageGeometryTest, BuiltInLayoutNames)
{
    EXPECT_EQ(LayoutResourceName(QStringLiteral("Standard V1.0"), gtIndiList),
              QStringLiteral("Standard_V1_0_TuvoReportLayout"));
    EXPECT_EQ(LayoutResourceName(QStringLiteral("Hamburg by Night"), gtAncestors),
              QStringLiteral("Hamburg_by_Night_TuvoChartLayout"));
    EXPECT_EQ(LayoutFileName(QStringLiteral("layouts"), QStringLiteral("Mine"), gtEvents),
              QStringLiteral("layouts/Mine.TuvoReportLayout"));
}

} // namespace
} // namespace tuvo
