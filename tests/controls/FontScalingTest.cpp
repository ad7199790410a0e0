/*
 * Checks that ScaledFont multiplies a font's size in the unit the font was set with, points or
 * pixels, and keeps its other attributes.
 */
#include "controls/FontScaling.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(ScaledFont, ScalesTheSizeInTheUnitItIsGivenIn)
{
    QFont points;
    points.setPointSizeF(10);
    EXPECT_DOUBLE_EQ(ScaledFont(points, 1.5).pointSizeF(), 15);
    EXPECT_EQ(ScaledFont(points, 1.5).pixelSize(), -1);

    struct Case {
        int pixels;
        qreal factor;
        int scaled;
    };
    // 13 * 1.4 is 18.2 and has to give 18. 1 * 0.5 has to give 1, because QFont does not accept a
    // pixel size of 0.
    for (const Case& c : {Case{20, 0.85, 17}, Case{13, 1.4, 18}, Case{12, 1.25, 15}, Case{1, 0.5, 1}}) {
        QFont pixels;
        pixels.setPixelSize(c.pixels);
        const QFont scaled = ScaledFont(pixels, c.factor);
        EXPECT_EQ(scaled.pixelSize(), c.scaled) << c.pixels << " * " << c.factor;
        EXPECT_LT(scaled.pointSizeF(), 0) << "still sized in pixels";
    }

    QFont bold;
    bold.setPixelSize(10);
    bold.setBold(true);
    bold.setFamily(QStringLiteral("Serif"));
    const QFont scaled = ScaledFont(bold, 2);
    EXPECT_TRUE(scaled.bold());
    EXPECT_EQ(scaled.family(), bold.family());
}

} // namespace
} // namespace tuvo
