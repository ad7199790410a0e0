/*
 * Checks that picked line widths come out in tenths of a millimetre, and that a distance set for
 * an area is clamped and written to its conditional frames as well as to its basic one.
 */
#include "chartwindow/format/LineAndDistanceValues.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(LineAndDistanceValuesTest, WidthEntriesStoreTenthsOfAMillimetre)
{
    const auto& entries = lineWidthEntries();
    int shown = 0;
    for (int i = 0; i < int(entries.size()); ++i) {
        shown += entries[std::size_t(i)].shown;
        // Finding this entry by its caption leaves its position in the table free, unlike the
        // fixed index 4 below.
        if (QLatin1String(entries[std::size_t(i)].caption) == QLatin1String("1.2 mm  3/64 in")) {
            EXPECT_EQ(lineWidthOfEntry(i), 12.0f);
        }
    }
    EXPECT_EQ(shown, 7);
    EXPECT_EQ(lineWidthOfEntry(4), 5.0f); // "0.5 mm"
}

TEST(LineAndDistanceValuesTest, DistancesReachEveryBoxOfTheirArea)
{
    TRenderSettings layout;
    TRenderContents& indi = layout.IndiContents();
    indi.conditionalframes = std::make_unique<TConditionalRenderFrames>();
    // The conditional frames take ownership of the new frame, so this pointer is valid only as
    // long as layout is.
    TRenderFrame* male = indi.conditionalframes->Add(QStringLiteral("SEX=\"M\""), std::make_unique<TRenderFrame>())
                             ->renderframe.get();

    SetDistance(layout, TDistanceField::SpaceI, 4);
    for (const TRenderFrame* f : std::initializer_list<const TRenderFrame*>{&indi.basicframe, male}) {
        EXPECT_EQ(f->FMarginLeft, 4);
        EXPECT_EQ(f->FMarginRight, 4);
    }
    EXPECT_EQ(layout.MarriageContents().basicframe.FMarginLeft, 0);
    EXPECT_EQ(DistanceValue(layout, TDistanceField::SpaceI), 4);

    struct Case {
        TDistanceField field;
        int value, stored;
    } cases[] = {
        {TDistanceField::IndiMarginBottom, -10, -10}, {TDistanceField::IndiMarginBottom, -30, -10},
        {TDistanceField::IndiMarginTop, -10, 0},      {TDistanceField::MarriageMarginTop, 7, 7},
        {TDistanceField::MarriageMarginBottom, 200, 100},
    };
    // The cases share one layout, and the limits differ by field: a bottom margin of -30 stops at
    // -10, a top margin of -10 at 0, and 200 at 100.
    for (const Case& c : cases) {
        SetDistance(layout, c.field, c.value);
        EXPECT_EQ(DistanceValue(layout, c.field), c.stored) << c.value;
    }
    EXPECT_EQ(male->FMarginBottom, -10);
    EXPECT_EQ(layout.MarriageContents().basicframe.FMarginTop, 7);
}

} // namespace
} // namespace tuvo
