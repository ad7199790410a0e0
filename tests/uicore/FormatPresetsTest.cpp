/*
 * Checks the tables behind the format galleries and the conversions around them: colours, gradient
 * angles, shadow offsets, border widths, lineage conditions and preview pictures. Several
 * conversions work in both directions, from a gallery item to a value and from the values of a
 * selection back to the item, and the two have to agree. The box gallery is one flat list with
 * seven items to a row, so the tests write an item as 7 * row + column, both counted from zero.
 */
#include "uicore/FormatPresets.h"
#include "controls/ImageList.h"
#include "layout/template/BuiltInFrames.h"
#include "tests/support/TestSupport.h"
#include "uicore/FormatPictures.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

constexpr TColor kBlue = htmlColor(0x4F81BD);
constexpr TColor kWhite = htmlColor(0xFFFFFF);
constexpr TColor kBlack = htmlColor(0x000000);

TEST(FormatPresetsTest, ColoursAreWrittenAsRedGreenBlue)
{
    // The value is stored with blue in the highest byte and red in the lowest, so 4F 81 BD turns
    // into BD 81 4F. White reads the same both ways.
    EXPECT_EQ(htmlColor(0x4F81BD), 0xBD814Fu);
    EXPECT_EQ(htmlColor(0xFFFFFF), 0xFFFFFFu);
}

TEST(FormatPresetsTest, BoxGalleryRowsFollowTheirColumnColours)
{
    const auto& gallery = BoxGallery();
    // Row 2, column 1: blue running to white at 180 degrees inside a blue line.
    const TFrameStylePreset& gradient = gallery[7 * 2 + 1];
    EXPECT_EQ(gradient.fill, kBlue);
    EXPECT_EQ(gradient.gradient, kWhite);
    EXPECT_EQ(gradient.gradientangle, 180);
    EXPECT_EQ(gradient.border, kBlue);
    EXPECT_FLOAT_EQ(gradient.borderwidth, 1.0f);
    EXPECT_EQ(gallery[7 * 3 + 1].gradientangle, 135);
    // Row 4 casts a hard shadow.
    EXPECT_EQ(gallery[7 * 4 + 6].shadowcolor, kBlack);
    EXPECT_FLOAT_EQ(gallery[7 * 4 + 6].shadowalpha, 0.5f);
    // Rows 5 to 12 tint built-in frame k with the column's colour; row 10 fills with it too.
    for (int row = 5; row <= 12; ++row)
        for (int column = 0; column < 7; ++column) {
            // For row 10 and column 2 this is item 72: it uses frame "*CFRAME05" and takes both
            // border and fill from the fill of item 2. The first row thus defines the column
            // colours.
            const TFrameStylePreset& p = gallery[std::size_t(7 * row + column)];
            EXPECT_EQ(p.colorizedpic, QStringLiteral("*CFRAME0%1").arg(row - 5));
            EXPECT_EQ(p.border, gallery[std::size_t(column)].fill);
            EXPECT_FLOAT_EQ(p.borderwidth, 0);
            EXPECT_EQ(p.fill, row == 10 ? gallery[std::size_t(column)].fill : kWhite);
        }
}

TEST(FormatPresetsTest, DirectionsComeFromTheCaption)
{
    // The direction is the digit right after the given letter. With no such letter, as in "H1" for
    // S, or no digit after it, the result is 5, the middle of the keypad.
    const struct {
        const char* caption;
        char letter;
        int direction;
    } cases[] = {
        {"L2", 'L', 2}, {"D9", 'D', 9}, {"D5dummy", 'D', 5}, {"FormatBoxLightGradient5dummy", 'L', 5},
        {"S5", 'S', 5}, {"H1", 'S', 5}, {"L", 'L', 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(directionFromCaption(QLatin1String(c.caption), QLatin1Char(c.letter)), c.direction)
            << c.caption;
    EXPECT_EQ(gradientAngleOfDirection(2), 180);
    EXPECT_EQ(gradientAngleOfDirection(7), -45);
    // The middle key points nowhere, so it has no angle; as a shadow direction it gives no
    // sideways offset.
    EXPECT_FALSE(gradientAngleOfDirection(5));
    EXPECT_FLOAT_EQ(shadowOffsetOfDirection(5).x, 0);
    EXPECT_FLOAT_EQ(shadowOffsetOfDirection(9).y, -2);
}

TEST(FormatPresetsTest, GalleryItemsShowAnglesAndOffsetsAsAKeypad)
{
    // Items run from 0 at the top left to 8 at the bottom right, and the centre, 4, is left out.
    // This agrees with the keypad directions above: key 7 is item 0 with -45 degrees, key 2 is
    // item 7 with 180.
    const std::pair<double, int> angles[] = {{-45, 0}, {0, 1},    {45, 2},  {-90, 3},
                                             {90, 5},  {-135, 6}, {180, 7}, {135, 8}};
    for (const auto& [angle, item] : angles)
        EXPECT_EQ(gradientGalleryItem(angle), item) << angle;
    // Angles must match exactly; values in between are not rounded to the nearest item.
    EXPECT_FALSE(gradientGalleryItem(30));
    EXPECT_FALSE(gradientGalleryItem(180.5));

    const std::tuple<double, double, int> offsets[] = {{-2, -2, 0}, {0, -2, 1}, {2, -2, 2}, {-2, 0, 3},
                                                       {2, 0, 5},   {-2, 2, 6}, {0, 2, 7},  {2, 2, 8}};
    for (const auto& [x, y, item] : offsets)
        EXPECT_EQ(shadowGalleryItem(x, y), item) << x << "," << y;
    EXPECT_FALSE(shadowGalleryItem(0, 0));
    // The direction alone is not enough: this offset points the same way as item 8 but is only
    // half as long.
    EXPECT_FALSE(shadowGalleryItem(1, 1));
}

TEST(FormatPresetsTest, BorderWidthsAgainstTheirThresholds)
{
    // One point in tenths of a millimetre, about 3.53. An entry covers the widths from its
    // threshold up to the next, so 2 points, about 7.06, still fall under entry 4, "1 1/2 pt". The
    // last entry has no upper limit.
    const double point = 25.4 / 72 * 10;
    const std::pair<double, std::optional<int>> cases[] = {
        {0, std::nullopt}, {0.5, std::nullopt}, {0.846, std::nullopt}, {0.85, 0}, {2 * point, 4},
        {1.5 * point, 4},  {6 * point, 8},      {21.166666, 8},        {100, 8},  {3.4925, 2},
        {3.5, 3},
    };
    for (const auto& [width, entry] : cases)
        EXPECT_EQ(borderWidthEntry(width), entry) << width;
    EXPECT_STREQ(borderWidths()[4].caption, "1 1/2 pt");
    EXPECT_FLOAT_EQ(borderWidths()[8].width, 21.166666f);
    // Every nominal width checks its own entry.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(borderWidthEntry(borderWidths()[std::size_t(i)].width), i);
}

// Builds the values a selection would show if it were formatted with the preset, as input for
// matchBoxStyle.
TSelectionValues selectionOf(const TFrameStylePreset& p)
{
    TSelectionValues v;
    v.FillMode = p.gradient != clNone ? csmGradient : !p.colorizedpic.isEmpty() ? csmColorizeImage : csmSolid;
    v.FillColor = p.fill;
    v.GradientColor = p.gradient;
    v.GradientAngle = p.gradientangle;
    v.BorderColor = p.border;
    // A picture frame or a missing border counts as width 0, whatever width the preset holds.
    v.LineWidth = p.colorizedpic.isEmpty() && p.border != clNone ? p.borderwidth : 0;
    v.Picture = p.colorizedpic;
    v.ShadowColor = p.shadowcolor;
    v.ShadowXmm = p.shadowx;
    v.ShadowYmm = p.shadowy;
    v.ShadowGaussMM = p.shadowgauss;
    v.ShadowAlpha = p.shadowalpha;
    return v;
}

TEST(FormatPresetsTest, ASelectionMatchesTheLastBoxStyleItLooksLike)
{
    // Every style is found again from the look it gives, as the last that matches.
    for (int i = 0; i < kBoxGalleryCount; ++i) {
        const std::optional<int> found = matchBoxStyle(selectionOf(BoxGallery()[std::size_t(i)]));
        ASSERT_TRUE(found) << i;
        // Items can look alike, and the last one that fits is returned, so the index may be higher
        // than the one started from but not lower.
        EXPECT_GE(*found, i);
        EXPECT_EQ(selectionOf(BoxGallery()[std::size_t(*found)]).FillColor,
                  selectionOf(BoxGallery()[std::size_t(i)]).FillColor);
    }
    // Row 1 and row 4 differ only by the shadow.
    TSelectionValues shadowed = selectionOf(BoxGallery()[7 * 4 + 3]);
    EXPECT_EQ(matchBoxStyle(shadowed), 7 * 4 + 3);
    // Only the colour is cleared while offsets and alpha stay, so these do not count without a
    // shadow colour. The match moves from item 31 to item 10.
    shadowed.ShadowColor = clNone;
    EXPECT_EQ(matchBoxStyle(shadowed), 7 * 1 + 3);
    // Mixed fills and widths that differ match nothing.
    TSelectionValues mixed = selectionOf(BoxGallery()[8]);
    mixed.FillMode = csmNone;
    EXPECT_FALSE(matchBoxStyle(mixed));
    mixed = selectionOf(BoxGallery()[8]);
    mixed.LineWidth = -1;
    EXPECT_FALSE(matchBoxStyle(mixed));
    // Item 15 is the gradient with 180 degrees; no gallery item has 30.
    mixed = selectionOf(BoxGallery()[15]);
    mixed.GradientAngle = 30;
    EXPECT_FALSE(matchBoxStyle(mixed));
}

TEST(FormatPresetsTest, LineageConditionsAreWrittenOut)
{
    // Splits a generation into equal parts and tests for one of them. With KEKULE 5 and GENERATION
    // 2, 2*(5/4-1) is 0.5, rounded down to 0, so part 0 applies; KEKULE 7 gives 1.5 and belongs to
    // part 1.
    EXPECT_EQ(lineageCondition(2, 0),
              QStringLiteral("FLOOR(2*(N(SUBSTITUTE(KEKULE,\".\",\"\"))/2^GENERATION-1),1)=0"));
    const auto& presets = frameConditionalPresets();
    const auto eight = std::find_if(presets.begin(), presets.end(), [](const auto& p) {
        return QLatin1String(p.action) == QLatin1String("FormatConditionalByLineage8");
    });
    ASSERT_NE(eight, presets.end());
    ASSERT_EQ(eight->rules.size(), 8u);
    EXPECT_EQ(eight->rules[7].condition, lineageCondition(8, 7));
    EXPECT_EQ(eight->rules[7].change.fillcolor, htmlColor(0xFFD596));
    EXPECT_FALSE(eight->rules[7].change.fill); // only the colour changes
}

TEST(FormatPresetsTest, GradientDialogAngleIsReadAsAWholeNumber)
{
    // Spaces around the number are ignored, but "12.5" gives 0 and not 12, like any text here that
    // is no whole number.
    const std::pair<const char*, int> cases[] = {
        {"45", 45}, {" -90 ", -90}, {"12.5", 0}, {"abc", 0}, {"", 0}};
    for (const auto& [text, angle] : cases)
        EXPECT_EQ(gradientAngleFromField(QLatin1String(text)), angle) << text;
}

TEST(FormatPresetsTest, BoxGalleryPicturesShowTheirStyle)
{
    // Has to come before the pictures are drawn, since rows 5 to 12 refer to the built-in frames
    // by name.
    RegisterBuiltInFrames();
    TImageList list(QSize(48, 48));
    fillBoxGalleryImages(list);
    ASSERT_EQ(list.count(), kBoxGalleryCount);
    // The centre of a filled box has the fill colour; a tinted frame differs from a plain box.
    const QImage blue = list.pixmap(1).toImage();
    EXPECT_EQ(blue.pixelColor(24, 24), QColor(0x4F, 0x81, 0xBD));
    // Items 36 and 8 share a column and therefore its colour, so the difference comes from the
    // style.
    EXPECT_NE(list.pixmap(7 * 5 + 1).toImage(), list.pixmap(7 * 1 + 1).toImage());
    EXPECT_NE(gradientPicture(kBlue, kWhite, 0, 40), gradientPicture(kBlue, kWhite, 180, 40));
    EXPECT_NE(shadowPicture(2, 2, 0, 40), shadowPicture(-2, -2, 0, 40));
    // Compares neighbours only; the bound on i + 1 keeps the last index in range.
    for (int i = 0; i + 1 < kConditionalPictureCount; ++i)
        EXPECT_NE(conditionalPicture(i, 40), conditionalPicture(i + 1, 40)) << i;
}

} // namespace
} // namespace tuvo
