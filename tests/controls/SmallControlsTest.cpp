/*
 * Checks a set of small controls one by one: labels with a halo, the size grip, a button in the
 * shape of a picture and the wizard link. Much of it compares geometry with fixed pixel numbers,
 * so a change of margins or rounding shows up here. Where the logic is a free or static function
 * it is called directly with plain values; otherwise a widget is set up, driven with mouse or
 * keys, and its state and signals are read back. The tests share no state.
 */
#include "controls/GlowLabel.h"
#include "controls/GlyphButton.h"
#include "controls/WexoWizardLink.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(GlowLabel, KeepsTheHaloMarginOnEverySide)
{
    // Half the glow size, rounded up, plus one: 10 gives 5 + 1, 11 gives 6 + 1, and 0 still leaves
    // 1.
    EXPECT_EQ(TCustomGlowLabel::GetExpansion(10), 6);
    EXPECT_EQ(TCustomGlowLabel::GetExpansion(11), 7);
    EXPECT_EQ(TCustomGlowLabel::GetExpansion(0), 1);

    QWidget parent;
    auto* label = new TGlowLabel(&parent);
    label->move(20, 30);
    label->SetCaption(QStringLiteral("Choose the contents"));
    const QRect plain = label->geometry();
    label->SetGlow(true);
    // The label grows by the margin on all four sides, which also moves its origin up and left.
    // The text therefore stays where it was on the parent, and switching the glow off gives back
    // the old geometry.
    EXPECT_EQ(label->geometry(), plain.adjusted(-6, -6, 6, 6));
    label->SetGlowSize(12);
    EXPECT_EQ(label->geometry(), plain.adjusted(-7, -7, 7, 7));
    label->SetGlow(false);
    EXPECT_EQ(label->geometry(), plain);
}

// Without this a label with no caption would collapse to nothing and shift a layout once text is
// set.
TEST(GlowLabel, EmptyCaptionKeepsOneLine)
{
    TGlowLabel label;
    EXPECT_EQ(label.height(), label.fontMetrics().height());
    EXPECT_GT(label.width(), 0);
}

TEST(GlowLabel, DrawsTheTextWhereItWouldStandWithTheHalo)
{
    TGlowLabel label;
    label.SetCaption(QStringLiteral("X"));
    label.SetGlow(true);
    label.show();
    const QImage image = label.grab().toImage();
    // The corner lies in the margin, so it serves as the background colour. The scan below finds
    // the leftmost column and the topmost row with any other colour.
    const QRgb background = image.pixel(0, 0);
    int left = image.width();
    int top = image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                left = qMin(left, x);
                top = qMin(top, y);
            }
        }
    }
    EXPECT_GE(left, 6);
    EXPECT_GE(top, 6);
}

// Ten pixels per character, wrapped at 50 pixels, ten pixels per line.
int wrappedHeight(const QString& text)
{
    // Adding 4 before the division rounds up: 10 characters make 2 lines, 11 make 3, and an empty
    // text has height 0.
    return int((text.size() + 4) / 5) * 10;
}

// The height function is passed in, so no font is involved. At height 20 there is room for 10
// characters: "one two..." has just 10, while "one two three..." has 16 and needs 40. A single
// long word is cut by letters instead, 7 of them plus the dots.
TEST(GlowLabel, ShortensAWrappedCaptionWordByWord)
{
    EXPECT_EQ(shortenWordWrapped(QStringLiteral("fits"), wrappedHeight, 20, 10), u"fits");
    EXPECT_EQ(shortenWordWrapped(QStringLiteral("one two three four"), wrappedHeight, 20, 10), u"one two...");
    EXPECT_EQ(shortenWordWrapped(QStringLiteral("abcdefghijklmnop"), wrappedHeight, 20, 10), u"abcdefg...");
    // Room for less than a line: one line is always allowed.
    EXPECT_EQ(shortenWordWrapped(QStringLiteral("one two three"), wrappedHeight, 5, 10), u"on...");
    // Here the height is 100 whatever the text, so even the shortest form does not fit and the
    // result is empty.
    EXPECT_EQ(shortenWordWrapped(
                  QStringLiteral("abc"), [](const QString&) { return 100; }, 20, 10),
              QString());
}

// A value out of range is refused, not clamped: after 20 the size is still 12, not 15. The lower
// limit 0 is itself allowed.
TEST(AeroLabel, GlowSizeStaysWithinZeroToFifteen)
{
    TAeroLabel label;
    EXPECT_EQ(label.GlowSize(), 12);
    label.SetGlowSize(20);
    EXPECT_EQ(label.GlowSize(), 12);
    label.SetGlowSize(0);
    EXPECT_EQ(label.GlowSize(), 0);
    EXPECT_EQ(TAeroLabel::Version(), u"1.0.0.0");
}

TEST(AeroLabel, PictureLeftOfTheCaption)
{
    TAeroLabel label;
    label.resize(200, 32);
    label.SetCaption(QStringLiteral("Title"));
    EXPECT_EQ(label.placement().caption.topLeft(), QPoint(7, 6)); // no picture
    TImageList images(QSize(24, 24));
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    images.add(picture);
    label.SetImages(&images);
    label.SetImageIndex(0);
    const TAeroLabel::Placement placed = label.placement();
    EXPECT_EQ(placed.image.y(), 5);
    // The caption starts after the 24 pixels of the picture and a gap of 4.
    EXPECT_EQ(placed.caption.left(), placed.image.x() + 24 + 4);
    // Picture and caption together are centred.
    const int captionWidth = label.fontMetrics().horizontalAdvance(QStringLiteral("Title"));
    // Compares the free space left of the picture with that right of the caption; 2 pixels are
    // allowed for rounding.
    EXPECT_LE(std::abs(placed.image.x() - (200 - (placed.caption.left() + captionWidth))), 2);
}

// The light lines are 4 apart, with two dark ones directly before each: 3 and 4 before 5, 7 and 8
// before 9. The dark ones are sorted first, so their order in the result does not matter. A size
// of 0 gives no lines.
TEST(SizeGrip, RidgesOfTheUsualSixteenPixelGrip)
{
    const SizeGripRidges ridges = sizeGripRidges(16);
    EXPECT_EQ(ridges.light, (std::vector<int>{5, 9, 13}));
    std::vector<int> dark = ridges.dark;
    std::sort(dark.begin(), dark.end());
    EXPECT_EQ(dark, (std::vector<int>{3, 4, 7, 8, 11, 12}));
    EXPECT_TRUE(sizeGripRidges(0).light.empty());
}

TEST(SizeGrip, SitsInTheParentsCorner)
{
    QWidget parent;
    parent.resize(100, 80);
    auto* grip = new TSizeGrip(&parent);
    parent.show();
    // QRect::bottomRight is the last pixel inside, so a parent of 100 by 80 has its corner at 99,
    // 79.
    EXPECT_EQ(grip->geometry().bottomRight(), QPoint(99, 79));
    // The grip is no part of a layout here, so it has to follow the parent's resize by itself.
    parent.resize(150, 90);
    EXPECT_EQ(grip->geometry().bottomRight(), QPoint(149, 89));
}

// With a map, a point counts only if its pixel has the given colour. Without one the whole
// rectangle counts, and x = 4 is already outside a width of 4.
TEST(GlyphButton, HitOnlyOnTheClippingColour)
{
    QImage map(4, 4, QImage::Format_RGB32);
    map.fill(Qt::white);
    map.setPixel(1, 1, qRgb(0, 0, 0));
    EXPECT_TRUE(glyphButtonHit({1, 1}, {4, 4}, &map, qRgb(0, 0, 0)));
    EXPECT_FALSE(glyphButtonHit({2, 2}, {4, 4}, &map, qRgb(0, 0, 0)));
    EXPECT_TRUE(glyphButtonHit({2, 2}, {4, 4}, nullptr, 0));
    EXPECT_FALSE(glyphButtonHit({4, 2}, {4, 4}, nullptr, 0));
}

TEST(GlyphButton, AutoSizeFollowsThePicture)
{
    TGlyphButton button;
    EXPECT_EQ(button.size(), QSize(150, 25));
    button.SetBild_Button(QImage(17, 17, QImage::Format_RGB32));
    EXPECT_EQ(button.size(), QSize(17, 17));
    // With auto size off, a new picture leaves the size as the last one set it.
    button.SetAutoSize(false);
    button.SetBild_Button(QImage(30, 30, QImage::Format_RGB32));
    EXPECT_EQ(button.size(), QSize(17, 17));
}

TEST(GlyphButton, ClicksWhenReleasedOverIt)
{
    QWidget parent;
    parent.resize(100, 100);
    auto* button = new TGlyphButton(&parent);
    button->SetBild_Button(QImage(17, 17, QImage::Format_RGB32));
    parent.show();
    QSignalSpy clicked(button, &TGlyphButton::OnClick);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(button->Status(), TStatus::down);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(button->Status(), TStatus::normal);
    EXPECT_EQ(clicked.count(), 1);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(8, 8));
    // The release at 50, 50 is outside the 17 by 17 button, so the press is dropped without a
    // click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicked.count(), 1);
    button->SetEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(button->Status(), TStatus::disabled);
}

// One picture strip and what the link should make of it. The frame count is the width divided by
// the height in whole numbers, at least 1 in these cases: 96 / 32 = 3, 50 / 32 = 1.
struct StripCase {
    int width;
    int height;
    int frames;
    int highlightedFrame;
};

class WizardLinkStrips : public ::testing::TestWithParam<StripCase> {};

TEST_P(WizardLinkStrips, FramesFollowTheStripsShape)
{
    TWexoWizardLink link;
    link.SetGlyph(QImage(GetParam().width, GetParam().height, QImage::Format_RGB32));
    EXPECT_EQ(link.NumGlyphs(), GetParam().frames);
    EXPECT_EQ(link.imageRect().size(), QSize(GetParam().width / GetParam().frames, GetParam().height));
    link.DoHighlight();
    // Highlighting uses frame 2, so a strip of fewer than three frames stays on frame 0. The
    // disabled state below uses frame 1 if there is one.
    EXPECT_EQ(link.CurrentImage(), GetParam().highlightedFrame);
    link.DoLowlight();
    link.SetMyEnabled(false);
    EXPECT_EQ(link.CurrentImage(), GetParam().frames >= 2 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WizardLinkStrips,
                         ::testing::Values(StripCase{64, 32, 2, 0}, StripCase{96, 32, 3, 2},
                                           StripCase{50, 32, 1, 0}, StripCase{128, 32, 4, 2}));

TEST(WizardLink, LongDescriptionGrowsThePanel)
{
    TWexoWizardLink link;
    link.resize(300, 40);
    link.SetCaption(QStringLiteral("Export"));
    link.SetDescription(QStringLiteral("short"));
    const int shortHeight = link.height();
    link.SetDescription(QString(QStringLiteral("a long description ")).repeated(12));
    // The text of 228 characters wraps, so the panel must grow by more than one line. The label
    // positions checked below stay fixed, which means that the growth goes downwards.
    EXPECT_GT(link.height(), shortHeight + link.fontMetrics().height());
    const QLabel* description = link.descriptionLabel();
    EXPECT_EQ(description->y(), 24);
    EXPECT_EQ(link.titleLabel()->geometry().topLeft(), QPoint(8 + 24 + 8, 5));
}

TEST(WizardLink, EnterClicksOnlyWhenHighlightedOrDefault)
{
    QWidget window;
    auto* link = new TWexoWizardLink(&window);
    auto* other = new TWexoWizardLink(&window);
    other->move(0, 100);
    window.show();
    // Focus events reach a widget only in the active window, and the highlight checked below
    // depends on the focus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(link, &TWexoWizardLink::OnClick);
    link->setFocus();
    ASSERT_TRUE(link->Highlighted());
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(link->Highlighted()); // a click lowlights it
    // The focus is still on the link, but the highlight is gone, so Return does nothing. Focus
    // alone is not enough.
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    QTest::keyClick(link, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(clicked.count(), 1);
    // As the cancel link it answers Escape even while it is not highlighted.
    link->SetCancel(true);
    QTest::keyClick(link, Qt::Key_Escape);
    EXPECT_EQ(clicked.count(), 2);
}

// A single mark is dropped and a doubled one stands for a real "&". The caption is kept as it was
// set; just the title label gets the cleaned text.
TEST(WizardLink, AcceleratorLetterIsShownWithoutItsMark)
{
    TWexoWizardLink link;
    link.SetCaption(QStringLiteral("&Export && send"));
    EXPECT_EQ(link.GetCaption(), u"&Export && send");
    EXPECT_EQ(link.titleLabel()->text(), u"Export & send");
}

} // namespace
} // namespace tuvo
