#include "tests/layout/contents/ContentsFixtures.h"
#include "tests/layout/contents/ContentsTestSupport.h"

#include "layout/contents/LineBreaking.h"
#include "layout/contents/RenderContents.h"
#include "layout/contents/RepShadow.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/draw/RecordingCanvas.h"
#include "layout/fonts/FontService.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/BuiltInFrames.h"
#include "layout/template/CSS.h"
#include "tests/support/Screenshots.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// 'W' is 13 pixels wide at 10 points, every other character 10: a text can advance more
// on the device than it was measured.
class RenderWideWMeasurer final : public TextMeasurer {
public:
    int textWidth(const FontSpec& font, QStringView text) const override
    {
        double width = 0;
        for (QChar c : text)
            width += (c == QLatin1Char('W') ? 1.3 : 1.0) * font.pointSize;
        return int(std::lround(width));
    }
    int textHeight(const FontSpec& font, QStringView) const override { return int(4 * font.pointSize); }
    int ascent(const FontSpec& font) const override { return int(3 * font.pointSize); }
};

QStringList renderCallsStartingWith(const QStringList& calls, const QString& start)
{
    QStringList found;
    for (const QString& call : calls)
        if (call.startsWith(start))
            found << call;
    return found;
}

// Boxes measured at 10 dots per mm, where a 10 pt character is 1 mm, drawn on a device of
// 10 dots per mm at zoom 1 with the page at (0, 0): 1 mm is 10 pixels everywhere.
class RenderContentsTest : public ContentsTest {
protected:
    void SetUp() override
    {
        ContentsTest::SetUp();
        rep = box(fam.otto, &block);
        block.basicframe.SetPadding(0, 0, 0, 0);
    }
    TRenderContent* item(const QString& path, int size = 10)
    {
        TRenderContent* added = addItem(block, path);
        added->basicfont.size = size;
        added->basicfont.name = QStringLiteral("Arial");
        return added;
    }
    void layOut(double maxdx = 100, double maxdy = 0)
    {
        double dx = 0, dy = 0;
        Calc(block, &measure, LinearCanvas::dpmm, LinearCanvas::dpmm, *rep, false, maxdx, maxdy, dx, dy);
        rep->posx = 2;
        rep->posy = 3;
    }
    QStringList render(bool showselection = false, bool hideshadows = false)
    {
        RecordingCanvas canvas(QRect(-100000, -100000, 200000, 200000), 10, 10);
        Render(canvas, &measure, place, rep, false, showselection, hideshadows);
        return canvas.calls;
    }
    QStringList texts(bool showselection = false)
    {
        return renderCallsStartingWith(render(showselection), QStringLiteral("text"));
    }

    TRenderContents block{cmIndi};
    LinearCanvas linear;
    TMeasureCanvas& measure = linear.canvas;
    TDevicePlace place{10, 10, 1, 0, 0};
    TIndiRep* rep = nullptr;
};

TEST_F(RenderContentsTest, ShadowFrameAndRunsInOrderAndTheShadowIsKept)
{
    item("\"Ab\"")->basicfont.color = 0x0000FF;
    block.basicframe.line = true;
    block.basicframe.shadow = true;
    block.basicframe.shadowxmm = 1;
    block.basicframe.shadowymm = 1;
    block.basicframe.shadowgaussmm = 0.5f;
    block.basicframe.shadowalpha = 0.5f;
    layOut();
    // A screen at zoom 2: still 10 pixels per mm.
    place = {5, 5, 2, 0, 0};
    const QStringList calls = render();
    ASSERT_GE(calls.size(), 3);
    // The shadow's bitmap: the 20 x 40 pixel box plus the blur margin of 2 * trunc(5 + 1) on
    // each side, placed at the shadow offset (30, 40) less that margin.
    EXPECT_EQ(calls.first(), "blend 18 28 44 64");
    EXPECT_GT(renderCallsStartingWith(calls, "line").size(), 0) << "the frame between shadow and text";
    // 10 pt on a device of 10 dots per mm is 35 pixels; baseline 3 mm below the top.
    EXPECT_EQ(calls.last(), "text 20 60 \"Ab\" #FF0000 35px w20");

    const TRepShadow* shadow = rep->shadow.get();
    ASSERT_NE(shadow, nullptr);
    render();
    EXPECT_EQ(rep->shadow.get(), shadow) << "an unchanged box is not blurred again";
    EXPECT_EQ(renderCallsStartingWith(render(false, true), "blend"), QStringList());
    ThrowDisplayList(*rep);
    EXPECT_EQ(rep->shadow, nullptr);
    EXPECT_EQ(rep->dx, 2);
}

TEST_F(RenderContentsTest, OnAPrinterTheShadowIsMadeCoarserStretchedAndNotKept)
{
    item("\"Ab\"");
    block.basicframe.line = true;
    block.basicframe.shadow = true;
    block.basicframe.shadowxmm = 1;
    block.basicframe.shadowymm = 1;
    block.basicframe.shadowgaussmm = 0.5f;
    block.basicframe.shadowalpha = 0.5f;
    layOut();
    // 600 dpi: the 2 x 4 mm box would be 47 x 94 pixels; its shadow is made at twice the
    // screen's 96 dpi (15 x 30 pixels, blur margin 2 * trunc(3.78 + 1)) and stretched over
    // the same place as a shadow made at 600 dpi.
    const double dpmm = 600 / 25.4;
    place = {dpmm, dpmm, 1, 0, 0};
    const QStringList blends = renderCallsStartingWith(render(), QStringLiteral("blend"));
    ASSERT_EQ(blends.size(), 1);
    EXPECT_TRUE(blends[0].endsWith(QStringLiteral("scaled from 31 46"))) << blends[0].toStdString();
    const QStringList at = blends[0].split(u' ');
    const double k = dpmm / (2 * 96 / 25.4);
    // Left and top: the shadow's corner (3 mm, 4 mm) less the margin of 8 coarse pixels.
    EXPECT_NEAR(at[1].toDouble(), 3 * dpmm - 8 * k, 2.0);
    EXPECT_NEAR(at[2].toDouble(), 4 * dpmm - 8 * k, 2.0);
    EXPECT_NEAR(at[3].toDouble(), 31 * k, 1.0);
    EXPECT_EQ(rep->shadow, nullptr) << "a printer's shadow is not kept";
}

TEST_F(RenderContentsTest, HighlightsOnlyWhenSomeItemsAreSelected)
{
    struct Case {
        bool first, second;
        QStringList fills;
    };
    // The first run: x 20, margin round(10 * 1 * 0.6) = 6 on each side, 40 pixels high.
    const Case cases[] = {
        {false, false, {}},
        {true, true, {}},
        {true, false, {"fill 14 30 46 70 #C8CFFF"}},
        {false, true, {"fill 44 30 76 70 #C8CFFF"}},
    };
    TRenderContent* a = item("\"Ab\"");
    TRenderContent* b = item("\"Cd\"");
    layOut();
    for (const Case& c : cases) {
        a->basicfont.selected = c.first;
        b->basicfont.selected = c.second;
        EXPECT_EQ(renderCallsStartingWith(render(true), "fill"), c.fills) << c.first << c.second;
        EXPECT_EQ(renderCallsStartingWith(render(false), "fill"), QStringList());
    }
}

TEST_F(RenderContentsTest, MaskTextIsBlack)
{
    item("\"Ab\"")->basicfont.color = 0x00FF00;
    layOut();
    RecordingCanvas canvas(QRect(-1000, -1000, 2000, 2000), 10, 10);
    RenderDisplayList(canvas, &measure, place, *rep, false, false, true);
    EXPECT_EQ(canvas.calls.last(), "text 20 60 \"Ab\" #000000 35px w20");
    EXPECT_EQ(texts().last(), "text 20 60 \"Ab\" #00FF00 35px w20");
}

TEST_F(RenderContentsTest, ARunIsDrawnAtItsMeasuredWidth)
{
    RenderWideWMeasurer wide;
    TMeasureCanvas wideCanvas(wide, 254);
    item("\"abcdefghiW\"");
    double dx = 0, dy = 0;
    Calc(block, &wideCanvas, 10, 10, *rep, false, 100, 0, dx, dy);
    // Measured 100 pixels, though the device advances 103.
    rep->displaylist->GetItem(0)->wmm = 10;
    rep->posx = rep->posy = 0;
    RecordingCanvas canvas(QRect(-1000, -1000, 2000, 2000), 10, 10);
    Render(canvas, &wideCanvas, place, rep, false, false, false);
    const QStringList drawn = renderCallsStartingWith(canvas.calls, "text");
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_TRUE(drawn.first().endsWith(" w100")) << drawn.first().toStdString();

    wideCanvas.SetFontName("Arial");
    wideCanvas.SetFontSize(10);
    const std::vector<double> expected = {9, 10, 10, 9, 10, 10, 10, 9, 10, 13};
    EXPECT_EQ(FittedAdvances(wideCanvas, "abcdefghiW", 100), expected);
}

TEST_F(RenderContentsTest, FittedAdvancesKeepClustersWhole)
{
    FixedWidthMeasurer fixed(10, 20);
    TMeasureCanvas fixedCanvas(fixed, 96);
    struct Case {
        QString text;
        int width;
        std::vector<double> advances;
    };
    const Case cases[] = {
        {"abc", 30, {10, 10, 10}},
        {"abc", 32, {11, 10, 11}},
        // More pixels to remove than characters: every character gives up its share.
        {"ab", 14, {7, 7}},
        {"ab", 13, {6, 7}},
        // A surrogate pair and a base with its combining mark are one glyph each.
        {QString::fromUtf8("\xF0\x9F\x98\x80x"), 28, {19, 0, 9}},
        {QString::fromUtf8("e\xCC\x81x"), 31, {21, 0, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedAdvances(fixedCanvas, c.text, c.width), c.advances) << c.text.toStdString();
}

TEST_F(RenderContentsTest, UnderlinedPiecesAddUpToTheRun)
{
    item("\"ab_cd_ef\"");
    layOut();
    const QStringList drawn = texts();
    ASSERT_EQ(drawn.size(), 3);
    EXPECT_EQ(drawn,
              (QStringList{"text 20 60 \"ab\" #000000 35px w20", "text 40 60 \"cd\" #000000 35px u w20",
                           "text 60 60 \"ef\" #000000 35px w20"}));
    // Underlined already: one piece.
    block.GetItem(0)->basicfont.style = fsUnderline;
    ThrowDisplayList(*rep);
    EXPECT_EQ(texts(), QStringList({"text 20 60 \"abcdef\" #000000 35px u w60"}));
}

TEST_F(RenderContentsTest, AnUnderlineInATextWithoutWidthIsDrawnWhole)
{
    FixedWidthMeasurer nothing(0, 20);
    TMeasureCanvas zero(nothing, 254);
    item("\"ab_cd_\"");
    layOut();
    RecordingCanvas canvas(QRect(-1000, -1000, 2000, 2000), 10, 10);
    RenderDisplayList(canvas, &zero, place, *rep, false, false, false);
    const QStringList drawn = renderCallsStartingWith(canvas.calls, "text");
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_TRUE(drawn.first().startsWith("text 20 60 \"abcd\"")) << drawn.first().toStdString();
}

TEST_F(RenderContentsTest, ARepBeyondThirtyTwoBitsIsSkipped)
{
    item("\"Ab\"");
    block.basicframe.line = true;
    layOut();
    rep->posx = 1e9;
    EXPECT_EQ(render(), QStringList());
    rep->posx = 2;
    place.offy = std::numeric_limits<int>::max() - 5;
    EXPECT_EQ(texts(), QStringList());
}

TEST_F(RenderContentsTest, AThrownListIsRebuiltAtTheRepsSize)
{
    item("\"a\rb\rc\"");
    layOut();
    // The box was made smaller than its contents since: the rebuilt list keeps to it.
    rep->dy = 8;
    ThrowDisplayList(*rep);
    EXPECT_EQ(texts(),
              (QStringList{"text 20 60 \"a\" #000000 35px w10", "text 20 100 \"b\" #000000 35px w10"}));
    EXPECT_EQ(rep->dy, 8);
    EXPECT_EQ(rep->dx, 1);
    EXPECT_EQ(rep->overflow, nullptr);
    EXPECT_EQ(page.Count(), 1);
}

TEST_F(RenderContentsTest, ContentsAtTakesTheFirstRunOnABoundary)
{
    TRenderContent* a = item("\"Ab\"");
    TRenderContent* b = item("\"Cd\"");
    layOut();
    // Two runs of one line that touch: "Ab" from 0 to 2 mm, "Cd" from 2 to 4 mm.
    rep->displaylist->GetItem(1)->xmm = 2;
    EXPECT_EQ(ContentsAt(*rep, 2 + 2, 3 + 1), a);
    EXPECT_EQ(ContentsAt(*rep, 2 + 2.5, 3 + 4), b);
    EXPECT_EQ(ContentsAt(*rep, 2 + 4.01, 3 + 1), nullptr);
    ThrowDisplayList(*rep);
    EXPECT_EQ(ContentsAt(*rep, 2 + 2, 3 + 1), nullptr);
}

TEST_F(RenderContentsTest, SettingAWholeItemOrBlock)
{
    TRenderContent* a = item("\"Ab\"");
    a->basicfont.color = 0x123456;
    a->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
    a->conditionalfonts->Add("TRUE", std::make_unique<TRenderFont>());
    TRenderFont& conditional = *a->conditionalfonts->GetItem(0)->renderfont;
    conditional.size = 12;

    SetAllFonts(*a, "Times", 0, kNoColor, fsBold, ccUpperCase);
    for (const TRenderFont* font : {&a->basicfont, &conditional}) {
        EXPECT_EQ(font->name, "Times");
        EXPECT_EQ(font->style, fsBold);
        EXPECT_EQ(font->caseconversion, ccUpperCase);
    }
    EXPECT_EQ(a->basicfont.size, 10);
    EXPECT_EQ(conditional.size, 12);
    EXPECT_EQ(a->basicfont.color, 0x123456u);
    SetAllFonts(*a, "", 14, 0x00FF00, 0, ccNormal);
    EXPECT_EQ(a->basicfont.name, "Times");
    EXPECT_EQ(conditional.size, 14);
    EXPECT_EQ(conditional.color, 0x00FF00u);
    ClearConditionals(*a);
    EXPECT_EQ(a->conditionalfonts, nullptr);

    block.conditionalframes = std::make_unique<TConditionalRenderFrames>();
    block.conditionalframes->Add("TRUE", std::make_unique<TRenderFrame>());
    SetAllLeftMargins(block, 3);
    SetAllBottomMargins(block, 4);
    SetAllPageBreakBefore(block, pbbAlways);
    for (const TRenderFrame* frame :
         {&block.basicframe, block.conditionalframes->GetItem(0)->renderframe.get()}) {
        EXPECT_EQ(frame->FMarginLeft, 3);
        EXPECT_EQ(frame->FMarginBottom, 4);
        EXPECT_EQ(frame->pagebreakbefore, pbbAlways);
    }
    AddNewline(block);
    EXPECT_TRUE(block.GetItem(block.Count() - 1)->newline);
}

TEST_F(RenderContentsTest, FontAndColourLists)
{
    TRenderSettings settings;
    TRenderContents& indi = settings.IndiContents();
    TRenderContent* a = addItem(indi, "NAME");
    a->basicfont.name = "Arial";
    a->basicfont.style = fsBold;
    a->basicfont.color = 0x0000FF;
    a->prefix = {true, "x", "Wingdings"};
    a->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
    auto italic = std::make_unique<TRenderFont>();
    italic->name = "Times";
    italic->style = fsBold | fsItalic;
    a->conditionalfonts->Add("FALSE", std::move(italic));
    TRenderContent* b = addItem(settings.FooterContents(), "\"p\"");
    b->basicfont.name = "arial";
    b->basicfont.style = fsItalic;
    b->postfix = {true, "y", "WINGDINGS"};
    settings.FooterContents().basicframe.line = true;
    settings.FooterContents().basicframe.linecolor = 0x00FF00;
    settings.FooterContents().basicframe.fillcolor = 0x00FFFF; // no fill: not listed

    struct Case {
        bool styles;
        QStringList fonts;
    };
    const Case cases[] = {
        {false, {"Arial", "Times", "Wingdings"}},
        {true, {"Arial-Bold", "Times-BoldItalic", "Wingdings", "arial-Italic"}},
    };
    for (const Case& c : cases) {
        QStringList fonts;
        EnumFontNames(settings, fonts, c.styles);
        EXPECT_EQ(fonts, c.fonts) << c.styles;
    }
    QStringList colours;
    EnumColors(settings, colours);
    QStringList expected{ColorToStr(0x0000FF), ColorToStr(0), ColorToStr(0x00FF00)};
    EXPECT_EQ(colours, expected);
}

// A box of the Glow design: a recoloured picture frame with a soft shadow 2 mm down and
// right, drawn at twice the size of a 96 dpi screen.
TEST_F(RenderContentsTest, GlowBoxWithShadowAndText)
{
    RegisterBuiltInFrames();
    TRenderContents glow(cmIndi);
    glow.LoadDefaultFrames("Glow", "Charts", "indi.", "AncestorsTree");
    ASSERT_TRUE(glow.basicframe.shadow);
    for (const char* path : {"FIRSTNAMES", "LASTNAME"}) {
        TRenderContent* added = addItem(glow, path);
        added->basicfont.name = QStringLiteral("Tahoma");
        added->basicfont.size = 12;
    }
    TIndiRep* person = box(fam.hans, &glow);
    auto measuring = TMeasureCanvas::forFontService(fontService());
    double dx = 0, dy = 0;
    Calc(glow, measuring.get(), measuring->dpmm(), measuring->dpmm(), *person, false, 60, 0, dx, dy);
    person->posx = 5;
    person->posy = 5;

    const auto draw = [&](bool hideshadows) {
        QImage image(400, 240, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainterCanvas canvas(&image);
        const double dpmm = canvas.dotsPerMmX();
        Render(canvas, measuring.get(), {dpmm, canvas.dotsPerMmY(), 2, 0, 0}, person, false, false,
               hideshadows);
        return image;
    };
    const QImage shaded = draw(false);
    saveScreenshot(shaded, QStringLiteral("glow-box"));
    const QImage plain = draw(true);
    const double px = 2 * 96 / 25.4; // pixels per mm at zoom 2
    const QRect boxRect(QPoint(int(5 * px), int(5 * px)),
                        QPoint(int(std::ceil((5 + person->dx) * px)), int(std::ceil((5 + person->dy) * px))));

    // Without the shadow every drawn pixel lies inside the box.
    int inkInside = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != qRgb(255, 255, 255)) {
                ASSERT_TRUE(boxRect.contains(x, y)) << x << "," << y;
                ++inkInside;
            }
    EXPECT_GT(inkInside, 100);

    // Right of the box, on its middle row, the shadow is darkest within the 2 mm offset
    // and gone beyond offset and blur.
    const int row = boxRect.center().y();
    int darkestX = -1, darkest = 256;
    for (int x = boxRect.right() + 1; x < shaded.width(); ++x) {
        const int grey = qGray(shaded.pixel(x, row));
        if (grey < darkest) {
            darkest = grey;
            darkestX = x;
        }
    }
    EXPECT_LT(darkest, 245);
    EXPECT_LE(darkestX - boxRect.right(), int(2 * px) + 1);
    EXPECT_EQ(qGray(shaded.pixel(boxRect.right() + int(4 * px), row)), 255);
    // Below the box the shadow shows too, and nothing shows above or left of it.
    EXPECT_LT(qGray(shaded.pixel(boxRect.center().x(), boxRect.bottom() + int(px))), 250);
    EXPECT_EQ(qGray(shaded.pixel(boxRect.center().x(), boxRect.top() - 3)), 255);
}

// Every pixel a box's texts darken when drawn as a mask lies within the rectangles given for
// them: accents above capitals, descenders, italic overhangs, underlines, prefixes, postfixes
// and a symbol font, in real faces, at the zoom of a file shadow. A picture run has none.
TEST_F(RenderContentsTest, MaskTextInkStaysWithinItsExtents)
{
    struct Case {
        const char* text;
        const char* font;
        std::uint8_t style;
        int size;
    };
    const Case cases[] = {
        {"\"\u00C5\u00C9\u00CE\u0176 fjgy Q\u00DF\"", "Tahoma", fsBold | fsItalic, 12},
        {"\"ffj Wolf\"", "Monotype Corsiva", fsItalic, 14},
        {"\"fjord\"", "Times New Roman", fsItalic | fsUnderline, 10},
        {"\"oU\u00D8\"", "Wingdings", 0, 12},
        {"\"\u00C7\u0105\u01FA\"", "Courier New", fsBold, 9},
    };
    TRenderContents texts(cmIndi);
    texts.basicframe.SetPadding(0, 0, 0, 0);
    std::vector<TRenderContent*> items;
    for (const Case& c : cases) {
        TRenderContent* added = addItem(texts, QString::fromUtf8(c.text));
        added->basicfont.name = QString::fromLatin1(c.font);
        added->basicfont.style = c.style;
        added->basicfont.size = c.size;
        items.push_back(added);
        addItem(texts, QString(), true);
    }
    items[2]->prefix = {true, QStringLiteral("*"), QStringLiteral("Arial")};
    items[2]->postfix = {true, QStringLiteral(" \u00A7"), {}};
    TIndiRep* person = box(fam.hans, &texts);
    auto measuring = TMeasureCanvas::forFontService(fontService());
    double dx = 0, dy = 0;
    Calc(texts, measuring.get(), measuring->dpmm(), measuring->dpmm(), *person, false, 80, 0, dx, dy);
    person->posx = 4;
    person->posy = 6;
    const double dpmm = measuring->dpmm();
    // 20 pixels of room on every side, where ink beyond the runs would show.
    const TDevicePlace mask{dpmm, dpmm, 3, int(-4 * 3 * dpmm) + 20, int(-6 * 3 * dpmm) + 20};

    const auto extents = DisplayListMaskExtents(measuring.get(), mask, *person, false);
    ASSERT_TRUE(extents.has_value());
    ASSERT_GE(extents->size(), std::size(cases));
    QImage image(int(person->dx * 3 * dpmm) + 40, int(person->dy * 3 * dpmm) + 40,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainterCanvas canvas(&image);
        RenderDisplayList(canvas, measuring.get(), mask, *person, false, false, true);
    }
    saveScreenshot(image, QStringLiteral("mask-text-extents"));
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++ink;
                ASSERT_TRUE(std::any_of(extents->begin(), extents->end(),
                                        [&](const QRect& r) { return r.contains(x, y); }))
                    << x << "," << y;
            }
    EXPECT_GT(ink, 500);

    for (const auto& run : person->displaylist->items)
        if (run->s.contains(QLatin1String("Wolf"))) {
            run->s = QStringLiteral("@portrait.png@");
            run->newline = false;
        }
    EXPECT_FALSE(DisplayListMaskExtents(measuring.get(), mask, *person, false).has_value());
}

TEST(ScreenText, IsDrawnInTheVeryFaceItWasMeasuredWith)
{
    // Faces Qt's own matching does not find for the name (it draws Tahoma and Monotype Corsiva
    // 10 to 25 % wider): their stand-ins, and Wingdings, which is shown in a free face.
    const auto measure = TMeasureCanvas::forFontService(fontService());
    for (const char* name : {"Tahoma", "Monotype Corsiva", "Wingdings", "Arial"}) {
        measure->SetFontName(QString::fromLatin1(name));
        measure->SetFontSize(10);
        measure->SetFontStyle(0);
        const TextMeasurer::MeasuredFace face = measure->MeasuredFace();
        ASSERT_FALSE(face.file.isEmpty()) << name;
        // At 1000 pixels to the em the screen's advances are the face's thousandths.
        const QFont font = ScreenFont(QString::fromLatin1(name), 1000, 0, face);
        const double drawn =
            QFontMetricsF(font).horizontalAdvance(measure->ShownText(QStringLiteral("Wolf Mann")));
        const qint64 measured = fontService().textWidth(QString::fromLatin1(name), u"Wolf Mann");
        EXPECT_NEAR(drawn, double(measured), double(measured) * 0.005)
            << name << " drawn in " << QFontInfo(font).family().toStdString() << ", measured in "
            << face.family.toStdString();
    }
}

TEST(ScreenText, ASymbolFontTheMachineLacksIsDrawnAsItsCharacters)
{
    const auto measure = TMeasureCanvas::forFontService(fontService());
    measure->SetFontName(QStringLiteral("Wingdings"));
    measure->SetFontSize(12);
    measure->SetFontStyle(0);
    const QString codes = QStringLiteral("oU\u00D8\u00AC");
    const QFont font = ScreenFont(QStringLiteral("Wingdings"), 32, 0, measure->MeasuredFace());
    RecordingCanvas canvas;
    XTextOut(canvas, *measure, font, 0, 5, 7, codes, 10, 40);
    ASSERT_EQ(canvas.calls.size(), 1);
    EXPECT_EQ(canvas.calls[0],
              QString::fromUtf8(
                  "text 5 17 \"\xE2\x96\xA1\xF0\x9F\x95\x86\xE2\xAE\x9A\xE2\x9C\xB6\" #000000 32px w40"));

    QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainterCanvas onImage(&image);
        XTextOut(onImage, *measure, font, 0, 10, 10, codes, 30, 160);
    }
    saveScreenshot(image, QStringLiteral("wingdings-burial-mark"));
}

} // namespace
} // namespace tuvo::test
