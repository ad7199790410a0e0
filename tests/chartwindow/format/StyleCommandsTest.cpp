/*
 * Runs the formatting commands for frames and fonts on plain records and checks the fields they
 * leave behind. Most frame commands sit in a table: a case prepares a fresh frame, runs its
 * command and checks the result, so no case depends on another. The shadow tests then cover start
 * values gathered from several frames, and setters that switch a missing shadow on before they
 * store their value. Font style, script and size text come last.
 */
#include "chartwindow/format/StyleCommands.h"
#include "uicore/FormatPresets.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <functional>

namespace tuvo {
namespace {

// TColor keeps red in the low byte, the reverse of HTML notation. The gallery blue in the cases
// below is written in HTML order and therefore goes through htmlColor.
constexpr TColor kSwatchRed = 0x0000FF;
constexpr TColor kSwatchWhite = 0xFFFFFF;
constexpr TColor kSwatchGreen = 0x00FF00;

TEST(FrameCommandsTest, EachCommandWritesItsFields)
{
    struct Case {
        const char* name;
        std::function<void(TRenderFrame&)> before, command, check;
    };
    // Serves as the before step of cases that start from the frame's default values.
    const auto nothing = [](TRenderFrame&) {};
    const Case cases[] = {
        {"swatch", nothing, [](TRenderFrame& f) { SetFillColor(f, kSwatchRed); },
         [](TRenderFrame& f) {
             EXPECT_TRUE(f.fill);
             EXPECT_EQ(f.fillcolor, kSwatchRed);
         }},
        {"transparent", [](TRenderFrame& f) { f.fill = f.gradient = f.picture = f.line = true; }, SetTransparent,
         [](TRenderFrame& f) {
             EXPECT_FALSE(f.fill || f.gradient || f.picture);
             // The border is no part of the background, so it survives.
             EXPECT_TRUE(f.line);
         }},
        {"picture", [](TRenderFrame& f) { f.line = f.gradient = f.colorize = true; },
         [](TRenderFrame& f) { SetBackgroundPicture(f, QStringLiteral("/nowhere/p.png")); },
         [](TRenderFrame& f) {
             EXPECT_FALSE(f.line || f.gradient || f.colorize);
             // The picture relies on the fill switch too, so the command turns both on while it
             // takes away border, gradient and tint.
             EXPECT_TRUE(f.fill && f.picture);
             EXPECT_EQ(f.apicfile, QStringLiteral("/nowhere/p.png"));
         }},
        {"light gradient on white", [](TRenderFrame& f) { f.fill = true; },
         [](TRenderFrame& f) { SetGalleryGradient(f, 9, false); },
         [](TRenderFrame& f) {
             // A light gradient ends in white, so a white fill would give no visible run; the
             // gallery blue takes its place.
             EXPECT_EQ(f.fillcolor, htmlColor(0x4F81BD));
             EXPECT_EQ(f.gradientcolor, kSwatchWhite);
             EXPECT_EQ(f.gradientangle, 45);
             EXPECT_TRUE(f.fill && f.gradient);
         }},
        {"light gradient on red",
         [](TRenderFrame& f) {
             f.fill = true;
             f.fillcolor = kSwatchRed;
         },
         [](TRenderFrame& f) { SetGalleryGradient(f, 2, false); },
         [](TRenderFrame& f) {
             // A fill colour other than white stays as the start of the gradient, but only while
             // the fill is on. In the next case the same red with the fill off gives way to the
             // gallery blue.
             EXPECT_EQ(f.fillcolor, kSwatchRed);
             EXPECT_EQ(f.gradientangle, 180);
         }},
        {"light gradient on unfilled red", [](TRenderFrame& f) { f.fillcolor = kSwatchRed; },
         [](TRenderFrame& f) { SetGalleryGradient(f, 1, false); },
         [](TRenderFrame& f) { EXPECT_EQ(f.fillcolor, htmlColor(0x4F81BD)); }},
        {"dark gradient", [](TRenderFrame& f) { f.colorize = true; },
         [](TRenderFrame& f) { SetGalleryGradient(f, 7, true); },
         [](TRenderFrame& f) {
             // The dark variant ends in black instead of white. The gallery number picks the
             // angle: 7 gives -45 here, while 9 gave 45 and 2 gave 180.
             EXPECT_EQ(f.gradientcolor, 0u);
             EXPECT_EQ(f.gradientangle, -45);
             EXPECT_FALSE(f.colorize);
         }},
        {"no gradient", [](TRenderFrame& f) { f.gradient = f.fill = true; }, SetNoGradient,
         [](TRenderFrame& f) { EXPECT_TRUE(f.fill && !f.gradient); }},
        {"gradient details keep the fill switch", nothing,
         [](TRenderFrame& f) { SetGradientDetails(f, kSwatchRed, kSwatchGreen, 35); },
         [](TRenderFrame& f) {
             EXPECT_EQ(f.fillcolor, kSwatchRed);
             EXPECT_EQ(f.gradientcolor, kSwatchGreen);
             EXPECT_EQ(f.gradientangle, 35);
             EXPECT_TRUE(f.gradient);
             EXPECT_FALSE(f.fill);
         }},
        {"border swatch", nothing, [](TRenderFrame& f) { SetBorderColor(f, kSwatchGreen); },
         [](TRenderFrame& f) { EXPECT_TRUE(f.line && f.linecolor == kSwatchGreen); }},
        {"border swatch on a tinted picture", [](TRenderFrame& f) { f.colorize = true; },
         [](TRenderFrame& f) { SetBorderColor(f, kSwatchGreen); },
         [](TRenderFrame& f) { EXPECT_TRUE(!f.line && f.linecolor == kSwatchGreen); }},
        {"2 1/4 pt then no border", nothing,
         [](TRenderFrame& f) {
             SetBorderWidth(f, borderWidths()[5].width);
             // This has to be checked between the two commands, because SetNoBorder clears the
             // switch again.
             EXPECT_TRUE(f.line);
             SetNoBorder(f);
         },
         [](TRenderFrame& f) {
             // Widths are in tenths of a millimetre: 2.25 pt * 25.4 / 72 = 0.79375 mm, stored as
             // 7.9375. Removing the border leaves the width in place.
             EXPECT_FLOAT_EQ(f.linewidth, 7.9375f);
             EXPECT_FALSE(f.line);
         }},
        {"soft 5", nothing, [](TRenderFrame& f) { SetGalleryShadow(f, 5, true); },
         [](TRenderFrame& f) {
             EXPECT_TRUE(f.shadow);
             EXPECT_EQ(f.shadowxmm, 0.0f);
             EXPECT_EQ(f.shadowymm, 0.0f);
             // With both offsets at zero, only the blur carries this shadow past the edge of the
             // frame.
             EXPECT_EQ(f.shadowgaussmm, 0.5f);
             EXPECT_EQ(f.shadowalpha, 0.5f);
         }},
        {"hard 1", [](TRenderFrame& f) { f.shadowcolor = kSwatchRed; },
         [](TRenderFrame& f) { SetGalleryShadow(f, 1, false); },
         [](TRenderFrame& f) {
             EXPECT_EQ(f.shadowxmm, -2.0f);
             EXPECT_EQ(f.shadowymm, 2.0f);
             EXPECT_EQ(f.shadowgaussmm, 0.0f);
             // A gallery shadow brings its own colour, so the red set beforehand gives way to
             // black.
             EXPECT_EQ(f.shadowcolor, 0u);
         }},
        {"shadow swatch without shadow", nothing, [](TRenderFrame& f) { SetShadowColor(f, kSwatchRed); },
         [](TRenderFrame& f) {
             EXPECT_TRUE(f.shadow);
             // With no shadow to recolour, the swatch first creates one: 2 mm along both axes, no
             // blur, half opaque.
             EXPECT_EQ(f.shadowxmm, 2.0f);
             EXPECT_EQ(f.shadowymm, 2.0f);
             EXPECT_EQ(f.shadowgaussmm, 0.0f);
             EXPECT_EQ(f.shadowalpha, 0.5f);
             EXPECT_EQ(f.shadowcolor, kSwatchRed);
         }},
        {"shadow swatch keeps a shadow",
         [](TRenderFrame& f) {
             f.shadow = true;
             f.shadowxmm = -3;
             f.shadowalpha = 0.2f;
         },
         [](TRenderFrame& f) { SetShadowColor(f, kSwatchRed); },
         [](TRenderFrame& f) {
             EXPECT_EQ(f.shadowxmm, -3.0f);
             EXPECT_EQ(f.shadowalpha, 0.2f);
             EXPECT_EQ(f.shadowcolor, kSwatchRed);
         }},
        {"no shadow", [](TRenderFrame& f) { f.shadow = true; }, SetNoShadow,
         [](TRenderFrame& f) { EXPECT_FALSE(f.shadow); }},
    };
    for (const Case& c : cases) {
        // The checks run inside lambdas from the table, so a failure needs the name to tell which
        // case it belongs to.
        SCOPED_TRACE(c.name);
        TRenderFrame frame;
        c.before(frame);
        c.command(frame);
        c.check(frame);
    }
}

TEST(FrameCommandsTest, ShadowDetailsStartFromTheFirstShadowAndShowNoColourWhenColoursDiffer)
{
    TRenderFrame plain, first, second;
    first.shadow = second.shadow = true;
    first.shadowxmm = -2;
    first.shadowymm = 3;
    first.shadowgaussmm = 1;
    first.shadowalpha = 0.25f;
    first.shadowcolor = second.shadowcolor = kSwatchRed;
    // The plain frame leads the list but has no shadow, so the values come from the next one,
    // which has.
    TShadowValues v = ShadowStart({&plain, &first, &second});
    EXPECT_EQ(v.xmm, -2.0f);
    EXPECT_EQ(v.ymm, 3.0f);
    EXPECT_EQ(v.gaussmm, 1.0f);
    EXPECT_EQ(v.alpha, 0.25f);
    EXPECT_EQ(v.color, kSwatchRed);
    EXPECT_EQ(ShadowFieldText(v.xmm), QStringLiteral("-2")); // a shadow cast left shows
    second.shadowcolor = kSwatchGreen;
    // One colour field cannot stand for both red and green, so clNone reports that there is no
    // common colour.
    EXPECT_EQ(ShadowStart({&first, &second}).color, clNone);
    v = ShadowStart({&plain});
    // When no frame has a shadow, fixed values are offered. They differ from what SetShadowColor
    // creates, which is 2 mm and no blur.
    EXPECT_EQ(v.xmm, 1.0f);
    EXPECT_EQ(v.gaussmm, 0.5f);
    EXPECT_EQ(v.alpha, 0.5f);
    EXPECT_EQ(v.color, 0u);
}

TEST(FrameCommandsTest, ShadowFieldsSwitchTheShadowOnWithTheSlidersOpacity)
{
    // Fixes the decimal point, so that "7.5" and "2.25" read the same whatever the machine's
    // regional settings are.
    QLocale::setDefault(QLocale(QLocale::English));
    struct Case {
        TShadowField field;
        const char* text;
        float stored;
    } cases[] = {
        {TShadowField::Blur, "7.5", 5},  {TShadowField::Blur, "-1", 0}, {TShadowField::Blur, "abc", 0},
        {TShadowField::Blur, "2.25", 2.25f}, {TShadowField::X, "-3", -3}, {TShadowField::Y, "12", 12},
        {TShadowField::X, "x", 0},
    };
    // Blur is held between 0 and 5, so 7.5 gives 5 and -1 gives 0, while the offsets -3 and 12
    // pass unchanged. Text that is not a number counts as 0.
    for (const Case& c : cases) {
        TRenderFrame f;
        // This opacity belongs to a shadow that is off, so the slider's 30 percent must replace
        // it.
        f.shadowalpha = 0.9f;
        SetShadowField(f, c.field, QLatin1String(c.text), 30);
        EXPECT_TRUE(f.shadow);
        EXPECT_EQ(f.shadowalpha, 0.3f) << c.text;
        const float value = c.field == TShadowField::X ? f.shadowxmm
                            : c.field == TShadowField::Y ? f.shadowymm
                                                         : f.shadowgaussmm;
        EXPECT_EQ(value, c.stored) << c.text;
        // A box that already has a shadow keeps its opacity.
        SetShadowField(f, c.field, QLatin1String(c.text), 80);
        EXPECT_EQ(f.shadowalpha, 0.3f);
    }
    TRenderFrame f;
    SetShadowOpacity(f, 100);
    EXPECT_TRUE(f.shadow);
    EXPECT_EQ(f.shadowalpha, 1.0f);
    // The shadow is already on here, so the slider's 10 percent is ignored and only the colour
    // changes.
    SetShadowDetailColor(f, kSwatchGreen, 10);
    EXPECT_EQ(f.shadowalpha, 1.0f);
    EXPECT_EQ(f.shadowcolor, kSwatchGreen);
}

TEST(FontCommandsTest, StylesScriptsAndSizes)
{
    TRenderFont f;
    SetStyleFlag(f, 1, true);
    SetStyleFlag(f, 4, true);
    // Styles are bits in one number: 1 and 4 make 5, and clearing 1 leaves 4.
    SetStyleFlag(f, 1, false);
    EXPECT_EQ(f.style, 4);
    SetScript(f, superscript, true);
    // The script is a single value, so subscript replaces superscript instead of joining it;
    // switching it off returns to normalscript.
    SetScript(f, subscript, true);
    EXPECT_EQ(f.script, subscript);
    SetScript(f, subscript, false);
    EXPECT_EQ(f.script, normalscript);
    EXPECT_EQ(FontSizeFromText(QStringLiteral("12")), 12);
    // Only a whole number is accepted as a size; a fraction or empty text falls back to 9.
    EXPECT_EQ(FontSizeFromText(QStringLiteral("12.5")), 9);
    EXPECT_EQ(FontSizeFromText(QString()), 9);
}

} // namespace
} // namespace tuvo
