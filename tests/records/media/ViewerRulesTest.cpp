/*
 * Pins down the numeric and text rules of a media viewer: zoom steps and limits, initial fit,
 * length and position texts, tag rectangles, the name search condition and the order of a slide
 * show. The rules are called as free functions with plain values, so most tests need no set-up and
 * compare exact results. Several run through tables and stream the inputs into the failure
 * message, which tells the failing row. The slide show tests work on media objects and therefore
 * use a fixture that keeps a family tree alive around each test.
 */
#include "records/media/ViewerRules.h"

#include "formula/ParserTree.h"
#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "settings/ProgramSettings.h"
#include "tests/support/TestSupport.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(ViewerRules, ZoomStepsRoundToWholePerCents)
{
    // Doubling from 100 %, halving from 100 % and doubling again from the bottom.
    struct Walk {
        double start;
        double factor;
        std::vector<double> seen;
    };
    const Walk walks[] = {
        {1, 2, {2, 4, 8}},
        {1, 0.5, {0.5, 0.25, 0.12}},
        {0.12, 2, {0.24, 0.48, 0.96}},
    };
    // Each result is fed into the next step, so rounding carries over. 0.25 halved is 0.125 and
    // becomes 0.12; doubling back gives 0.24, 0.48 and 0.96, not 1.
    for (const Walk& walk : walks) {
        double scale = walk.start;
        for (double expected : walk.seen) {
            scale = ViewerScale(scale * walk.factor);
            EXPECT_DOUBLE_EQ(scale, expected) << walk.start << " x " << walk.factor;
        }
    }
    // Zero is no usable scale and gives full size.
    EXPECT_DOUBLE_EQ(ViewerScale(0), 1);
    EXPECT_DOUBLE_EQ(ViewerScale(0.125), 0.12); // halves go to the even per cent
    // 13.5 per cent lies between 13 and 14, and 14 is the even one.
    EXPECT_DOUBLE_EQ(ViewerScale(0.135), 0.14);
}

TEST(ViewerRules, ZoomLimits)
{
    // The first argument is a size already scaled, such as 300 x 4 = 1200 or 300 x 0.25 = 75. Two
    // rows separate the limits: 1500 is refused at scale 1, so size alone can stop zooming in, and
    // 400 is refused at 0.125, so scale alone can stop zooming out.
    EXPECT_TRUE(CanZoomIn(1200, 4));
    EXPECT_FALSE(CanZoomIn(2400, 8));
    EXPECT_FALSE(CanZoomIn(1500, 1));
    EXPECT_TRUE(CanZoomOut(75, 0.25));
    EXPECT_FALSE(CanZoomOut(36, 0.12));
    EXPECT_FALSE(CanZoomOut(400, 0.125));
}

TEST(ViewerRules, FitHalvesUntilTheContentFits)
{
    const QSize screen(1920, 1080);
    struct Case {
        QSize natural;
        QSize room;
        bool fullScreen;
        double scale;
    };
    // In a window the scale starts at 1 and halves until both sides fit: 4000x3000 becomes
    // 2000x1500, then 1000x750, and an exact 1000 still counts as fitting. Full screen ignores the
    // room and takes the smaller ratio to the screen, here 1920 / 4000 = 0.48 rather than 1080 /
    // 1000. Without a size, 1920x1080 is halved once to 960x540.
    const Case cases[] = {
        {{4000, 3000}, {1000, 800}, false, 0.25},
        {{800, 600}, {1000, 800}, false, 1},     // small pictures are not enlarged in a window
        {{1000, 801}, {1000, 800}, false, 0.5},  // one pixel too high halves
        {{960, 540}, {1000, 800}, true, 2},      // full screen fills the screen
        {{4000, 1000}, {1000, 800}, true, 0.48}, // limited by the width
        {{0, 0}, {1000, 800}, false, 0.5},       // no size: the screen's
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FitScale(c.natural, c.room, screen, c.fullScreen), c.scale)
            << c.natural.width() << "x" << c.natural.height();
    // A room of nothing still ends.
    EXPECT_GT(FitScale({4000, 3000}, {0, 0}, screen, false), 0);
}

TEST(ViewerRules, PlayingLength)
{
    // Milliseconds are cut to whole seconds, and parts are not padded: 185,400 gives 185 s, or 3
    // min 5 s. Hours appear only when there are some. Zero gives an empty text, unlike 999, which
    // gives "0:0".
    EXPECT_EQ(PlayLengthText(65'000), QStringLiteral("1:5"));
    EXPECT_EQ(PlayLengthText(185'400), QStringLiteral("3:5"));
    EXPECT_EQ(PlayLengthText(3'725'000), QStringLiteral("1:2:5"));
    EXPECT_EQ(PlayLengthText(999), QStringLiteral("0:0"));
    EXPECT_EQ(PlayLengthText(0), QString());
}

TEST(ViewerRules, GpsCoordinates)
{
    // The last argument is the letter of the negative direction, S for latitude and W for
    // longitude. A decimal comma or an empty text yields the unknown marker instead of a partly
    // read number.
    EXPECT_DOUBLE_EQ(MapCoordinate(QStringLiteral("48.5"), QStringLiteral("S"), u'S'), -48.5);
    EXPECT_DOUBLE_EQ(MapCoordinate(QStringLiteral("48.5"), QStringLiteral("North"), u'S'), 48.5);
    EXPECT_DOUBLE_EQ(MapCoordinate(QStringLiteral("11.25"), QStringLiteral("W"), u'W'), -11.25);
    EXPECT_DOUBLE_EQ(MapCoordinate(QStringLiteral("48,5"), QStringLiteral("N"), u'S'), kUnknownCoordinate);
    EXPECT_DOUBLE_EQ(MapCoordinate(QString(), QString(), u'S'), kUnknownCoordinate);
}

TEST(ViewerRules, LongFileNamesLoseTheirMiddle)
{
    const QFontMetrics metrics{QFont()};
    const QString name = QStringLiteral("/home/anna/Pictures/Family/Grandmother/wedding-1921.jpg");
    // Measuring a sample in the same font keeps the test independent of the font installed.
    const int width = metrics.horizontalAdvance(QStringLiteral("/home/anna/P.../wedding-1921.jpg"));
    const QString shown = ShortenedFileName(name, metrics, width);
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".../wedding-1921.jpg"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/anna/"))) << shown.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shown), width);
    EXPECT_EQ(ShortenedFileName(name, metrics, 100000), name);
    // With no room at all only the name is left.
    EXPECT_EQ(ShortenedFileName(QStringLiteral("C:\\a\\b.jpg"), metrics, 1), QStringLiteral("...\\b.jpg"));
}

TEST(ViewerRules, TagsScaleWithTheZoom)
{
    const QSize natural(400, 300);
    // Position and size are fractions of the natural picture: 0.25 x 400 = 100 across and 0.5 x
    // 300 = 150 down, then multiplied by the zoom.
    EXPECT_EQ(TagRectangle(0.25, 0.5, 0.1, 0.2, natural, 1), QRect(100, 150, 40, 60));
    EXPECT_EQ(TagRectangle(0.25, 0.5, 0.1, 0.2, natural, 2), QRect(200, 300, 80, 120));
}

TEST(ViewerRules, NameSearchIsAValidCondition)
{
    for (const QString& name : {QStringLiteral("Anna Berger"), QStringLiteral("John \"Jack\" Smith"),
                                QStringLiteral("\""), QStringLiteral("O'Neil, \"\"")}) {
        // Quotes inside the name must be doubled, or the text would end early; a comma must stay
        // inside the text and not start a second parameter. Parsing the condition back proves
        // both.
        const QString condition = NameMatchCondition(name);
        // One function of one text, and that text is the name as it stands.
        TParserTree tree(condition);
        ASSERT_TRUE(tree.IsFunction()) << condition.toStdString();
        EXPECT_EQ(tree.FuncName(), QStringLiteral("NAMEMATCH"));
        // Must be an ASSERT, because P(0) is dereferenced next.
        ASSERT_EQ(tree.ParameterCount(), 1) << condition.toStdString();
        EXPECT_EQ(tree.P(0)->value_type, vtString);
        EXPECT_EQ(tree.P(0)->value_string, name);
    }
    EXPECT_EQ(NameMatchCondition(QStringLiteral("John \"Jack\" Smith")),
              QStringLiteral("NAMEMATCH(\"John \"\"Jack\"\" Smith\")"));
}

class SlideShowStepTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the tree is made, and TearDown undoes both in reverse order.
        TuvoTest::SetUp();
        NewFamTree();
    }
    void TearDown() override
    {
        FreeFamTree();
        TuvoTest::TearDown();
    }
    // Sets the format alone, so the kind of medium can only be told from that.
    static TMultimedia* medium(const char* format)
    {
        auto* m = new TMultimedia();
        m->format = QLatin1String(format);
        return m;
    }
};

TEST_F(SlideShowStepTest, SkipsKindsNotShown)
{
    TMultimedia* picture1 = medium("JPG");
    TMultimedia* document = medium("PDF");
    TMultimedia* sound = medium("WAV");
    TMultimedia* web = medium("URL");
    TMultimedia* picture2 = medium("PNG");
    const std::vector<TMultimedia*> items{picture1, document, sound, web, picture2};
    const int defaults = kSlideshowImages | kSlideshowSound | kSlideshowVideo;
    struct Case {
        int position;
        int direction;
        int kinds;
        TMultimedia* expected;
    };
    const Case cases[] = {
        {0, 1, defaults, sound},        // the document is skipped
        {2, 1, defaults, picture2},     // the web address too
        {4, 1, defaults, picture1},     // round from the end
        {0, -1, defaults, picture2},    // round from the start backwards
        {4, -1, defaults, sound},       // back over the web address
        {2, -1, defaults, picture1},    // and over the document
        {0, 1, defaults | 4, document}, // documents asked for
        {0, 1, 1, picture2},            // pictures only
        {1, 1, 0, document},            // nothing shown: back where it started
        {-1, 1, defaults, document},    // not in the list: the current medium again
    };
    // The max keeps position -1 from turning into a huge index. It also passes the document as
    // current medium for position 0, yet stepping back from there gives picture2, so a valid
    // position takes precedence over the current medium.
    for (const Case& c : cases)
        EXPECT_EQ(SlideShowStep(items, c.position, c.direction, c.kinds,
                                items[std::size_t(std::max(c.position, 1))]),
                  c.expected)
            << c.position << " " << c.direction << " " << c.kinds;
}

TEST_F(SlideShowStepTest, OneMediumShowsItselfAgain)
{
    TMultimedia* only = medium("JPG");
    // The step wraps round to its own start in either direction.
    EXPECT_EQ(SlideShowStep({only}, 0, 1, 11, only), only);
    EXPECT_EQ(SlideShowStep({only}, 0, -1, 11, only), only);
}

} // namespace
} // namespace tuvo
