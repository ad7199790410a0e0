#include "controls/WexoColorSwatch.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// The design block of the format dialogs: 60 swatches, ten to a row, first row apart,
// 87 pixels high.
constexpr SwatchGrid kDesign{60, 10, true, 87};
constexpr SwatchGrid kStandard{10, 10, false, 19};

TEST(SwatchGrid, Squares)
{
    EXPECT_EQ(kDesign.swatchRect(0), QRect(3, 3, 13, 13));
    EXPECT_EQ(kDesign.swatchRect(9), QRect(156, 3, 13, 13));
    EXPECT_EQ(kDesign.swatchRect(10), QRect(3, 19, 13, 13)); // 3 more after the first row
    EXPECT_EQ(kDesign.swatchRect(59), QRect(156, 71, 13, 13));
    EXPECT_EQ(kStandard.swatchRect(1), QRect(20, 3, 13, 13));
}

struct SwatchHitCase {
    QPoint point;
    int design;
    int standard;
};

class SwatchHitTest : public ::testing::TestWithParam<SwatchHitCase> {};

TEST_P(SwatchHitTest, FindsTheSwatchUnderThePoint)
{
    EXPECT_EQ(kDesign.swatchAt(GetParam().point), GetParam().design)
        << GetParam().point.x() << "," << GetParam().point.y();
    EXPECT_EQ(kStandard.swatchAt(GetParam().point), GetParam().standard);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SwatchHitTest,
    ::testing::Values(
        // The border above and left of the first swatch still belongs to it.
        SwatchHitCase{{0, 0}, 0, 0}, SwatchHitCase{{1, 2}, 0, 0}, SwatchHitCase{{17, 15}, 0, 0}, SwatchHitCase{{18, 15}, 1, 1},
        SwatchHitCase{{-1, 5}, -1, -1}, SwatchHitCase{{5, -1}, -1, -1},
        // Right of the last column: two more pixel columns, then nothing.
        SwatchHitCase{{168, 5}, 9, 9}, SwatchHitCase{{170, 5}, 9, 9}, SwatchHitCase{{171, 5}, -1, -1},
        SwatchHitCase{{172, 5}, -1, -1},
        // In the gap after a separate first row, its first pixel line counts to the
        // second row and the next two to the first; without the gap y 16 is the second row.
        SwatchHitCase{{5, 16}, 10, -1}, SwatchHitCase{{5, 17}, 0, -1}, SwatchHitCase{{5, 18}, 0, -1}, SwatchHitCase{{5, 19}, 10, -1},
        SwatchHitCase{{5, 31}, 10, -1}, SwatchHitCase{{5, 32}, 20, -1},
        // The last row and the strip below it.
        SwatchHitCase{{160, 83}, 59, -1}, SwatchHitCase{{160, 84}, -1, -1}, SwatchHitCase{{5, 87}, -1, -1},
        SwatchHitCase{{5, 88}, -1, -1}));

TEST(SwatchGrid, OneSwatchPerRowAtLeast)
{
    TWexoColorSwatches swatches;
    swatches.SetSwatchesPerRow(0);
    EXPECT_EQ(swatches.SwatchesPerRow(), 1);
}

TEST(SwatchPalettes, Sizes)
{
    EXPECT_EQ(paletteColors(TColorPalette::cpDesign).size(), 60u);
    EXPECT_EQ(paletteColors(TColorPalette::cpStandard).size(), 10u);
    EXPECT_TRUE(paletteColors(TColorPalette::cpUser).empty());
    EXPECT_EQ(paletteColors(TColorPalette::cpDesign)[3], 0x007D491Fu);
}

TEST(ColorSwatches, SwitchingPalettesRebuildsTheList)
{
    TWexoColorSwatches swatches;
    swatches.SetColorPalette(TColorPalette::cpDesign);
    swatches.SetColorPalette(TColorPalette::cpStandard);
    EXPECT_EQ(swatches.Swatches().size(), 10u);
    swatches.SetColorPalette(TColorPalette::cpDesign);
    EXPECT_EQ(swatches.Swatches().size(), 60u);
}

class ColorSwatchesWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        swatches.resize(173, 87);
        swatches.SetColorPalette(TColorPalette::cpDesign);
        swatches.SetFirstRowSeperate(true);
        swatches.SetColor(0x00008080);
        swatches.show();
    }
    TWexoColorSwatches swatches;
};

TEST_F(ColorSwatchesWidget, OneClickIsOneSelection)
{
    QSignalSpy selected(&swatches, &TWexoColorSwatches::OnSelectColor);
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, QPoint(22, 24)); // row 1, column 1
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<TColor>(), 0x007F7F7Fu);
    EXPECT_EQ(swatches.Color(), 0x007F7F7Fu);
}

TEST_F(ColorSwatchesWidget, ClickBesideTheGridSelectsNothing)
{
    QSignalSpy selected(&swatches, &TWexoColorSwatches::OnSelectColor);
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, QPoint(100, 86));
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(swatches.Color(), 0x00008080u);
}

TEST_F(ColorSwatchesWidget, HoverReportsTheColourAndNoneWhenLeaving)
{
    QSignalSpy hover(&swatches, &TWexoColorSwatches::OnHover);
    QTest::mouseMove(&swatches, QPoint(8, 8));
    QTest::mouseMove(&swatches, QPoint(9, 9)); // the same swatch: no second report
    QTest::mouseMove(&swatches, QPoint(100, 86));
    ASSERT_EQ(hover.count(), 2);
    EXPECT_EQ(hover.at(0).at(0).value<TColor>(), 0x00FFFFFFu);
    EXPECT_EQ(hover.at(1).at(0).value<TColor>(), clNone);
}

TEST(ColorSwatches, EmptyUserPaletteNeverFires)
{
    TWexoColorSwatches swatches;
    swatches.resize(173, 87);
    swatches.show();
    QSignalSpy selected(&swatches, &TWexoColorSwatches::OnSelectColor);
    QSignalSpy hover(&swatches, &TWexoColorSwatches::OnHover);
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(hover.count(), 0);
}

} // namespace
} // namespace tuvo
