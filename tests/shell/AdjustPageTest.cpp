#include "shell/RibbonResize.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using V = TRibbonGroupVariant;

// The Layout page as measured: every group 100 / 70 / 40 pixels wide (large / medium /
// small), in the page's order, with the collapse orders the main window gives them.
TRibbonResizeInfo adjustLayoutPage()
{
    TRibbonResizeInfo info;
    const QString page = QStringLiteral("Layout");
    for (const char* group : {"Output", "PageFormat", "Options", "FrameSelect", "Layouts"}) {
        const QString g = QString::fromLatin1(group);
        info.SetGroupWidth(g, page, V::rgvLarge, 100);
        info.SetGroupWidth(g, page, V::rgvMedium, 70);
        info.SetGroupWidth(g, page, V::rgvSmall, 40);
    }
    info.AddResizableControl(QStringLiteral("Layouts"), page, QStringLiteral("LayoutGallery"), 200, 0);
    info.SetCollapseOrder(QStringLiteral("PageFormat"), page, 1);
    info.SetCollapseOrder(QStringLiteral("Layouts"), page, 2);
    info.SetCollapseOrder(QStringLiteral("Options"), page, 3);
    info.SetCollapseOrder(QStringLiteral("FrameSelect"), page, 4);
    info.SetCollapseOrder(QStringLiteral("Output"), page, 5);
    return info;
}

// Variants of Output, PageFormat, Options, FrameSelect, Layouts as letters; "-" unchanged.
QString adjustVariantsOf(const TPageFit& fit)
{
    if (fit.variants.empty())
        return QStringLiteral("-");
    QString letters;
    for (const char* group : {"Output", "PageFormat", "Options", "FrameSelect", "Layouts"})
        for (const auto& change : fit.variants)
            if (change.group == QLatin1String(group))
                letters += change.variant == V::rgvLarge    ? u'L'
                           : change.variant == V::rgvMedium ? u'M'
                                                            : u'S';
    return letters;
}

struct AdjustCase {
    int width;
    const char* variants;
    int galleryWidth;
};

class AdjustLayoutPageTest : public ::testing::TestWithParam<AdjustCase> {};

// All large needs 16 + 5 x 102 = 526 pixels; each group that steps down saves 30.
TEST_P(AdjustLayoutPageTest, NarrowsInCollapseOrder)
{
    const TPageFit fit = AdjustPage(adjustLayoutPage(), QStringLiteral("Layout"), GetParam().width);
    EXPECT_EQ(adjustVariantsOf(fit), QString::fromLatin1(GetParam().variants)) << GetParam().width;
    EXPECT_EQ(fit.resizableControl, u"LayoutGallery");
    EXPECT_EQ(fit.resizableWidth, GetParam().galleryWidth) << GetParam().width;
}

INSTANTIATE_TEST_SUITE_P(
    Widths, AdjustLayoutPageTest,
    ::testing::Values(AdjustCase{2000, "LLLLL", 1674}, // spare width goes to the gallery, without limit
                      AdjustCase{526, "LLLLL", 200},   // exactly fits
                      AdjustCase{525, "LMLLL", 229}, // page format first; the 29 left over are the gallery's
                      AdjustCase{496, "LMLLL", 200}, AdjustCase{495, "LMLLM", 229}, // then layouts
                      AdjustCase{466, "LMLLM", 200}, AdjustCase{465, "LMMLM", 229}, // options
                      AdjustCase{435, "LMMMM", 229},                                // frame select
                      AdjustCase{376, "MMMMM", 200},                                // output last
                      AdjustCase{375, "MSMMM", 229}, // then small in the same order
                      AdjustCase{345, "MSMMS", 229}, AdjustCase{226, "SSSSS", 200},
                      AdjustCase{225, "-", 200})); // too narrow: kept as they were (the page scrolls) // too
                                                   // narrow: kept as they were (the page scrolls)

// The Layout page of a list as measured in the running program, in German and English
// (large / medium / small widths). The output group's medium variant shows bare pictures,
// so does every group's small one; the page-format, options and frame groups keep their
// captions in medium.
TRibbonResizeInfo measuredLayoutPage(bool german)
{
    struct Widths {
        const char* group;
        int de[3];
        int en[3];
        int order;
    } const groups[] = {
        {"RibbonGroupLayout1", {165, 61, 61}, {133, 51, 51}, 5},
        {"RibbonGroupLayoutPage", {227, 117, 70}, {184, 113, 44}, 1},
        {"RibbonGroupLayoutOptions", {246, 154, 64}, {167, 132, 55}, 3},
        {"RibbonGroupLayoutSelectFrame", {319, 284, 82}, {258, 231, 82}, 4},
        {"RibbonGroupLayoutLayout", {287, 287, 287}, {274, 274, 274}, 2},
    };
    TRibbonResizeInfo info;
    const QString page = QStringLiteral("RibbonPageLayout");
    for (const Widths& g : groups) {
        const int* w = german ? g.de : g.en;
        const QString name = QString::fromLatin1(g.group);
        info.SetGroupWidth(name, page, V::rgvLarge, w[0]);
        info.SetGroupWidth(name, page, V::rgvMedium, w[1]);
        info.SetGroupWidth(name, page, V::rgvSmall, w[2]);
        info.SetCollapseOrder(name, page, g.order);
    }
    info.AddResizableControl(QStringLiteral("RibbonGroupLayoutLayout"), page,
                             QStringLiteral("RibbonLayoutGallery"), 200, 0);
    return info;
}

// A group gives up its captions only when no other group can step down and keep its own,
// and gets them back when the page has the room: at 1024 pixels in German the output group
// keeps "Navigieren" and "Zu Favoriten hinzufügen" (it was the one to lose them, for 9
// pixels the page lacked, while the gallery took 95), and the page-format group, which
// shrinks first, shows its pictures alone.
TEST(AdjustPage, CaptionsGoLastAndComeBackFirstInBothLanguages)
{
    struct Case {
        bool german;
        int width;
        const char* variants; // Output, PageFormat, Options, FrameSelect, Layouts
        int galleryWidth;
    } const cases[] = {
        {true, 1600, "LLLLL", 530},  {true, 1280, "LLLLL", 210},
        {true, 1024, "LSMMS", 238},                             // 9 pixels short with every caption kept
        {true, 900, "LSSMS", 204},   {true, 800, "LSMSS", 216}, // the options get theirs back
        {false, 1600, "LLLLL", 758}, {false, 1280, "LLLLL", 438},
        {false, 1024, "LMLLL", 253},
    };
    const QStringList names = {QStringLiteral("RibbonGroupLayout1"), QStringLiteral("RibbonGroupLayoutPage"),
                               QStringLiteral("RibbonGroupLayoutOptions"),
                               QStringLiteral("RibbonGroupLayoutSelectFrame"),
                               QStringLiteral("RibbonGroupLayoutLayout")};
    for (const Case& c : cases) {
        const TPageFit fit =
            AdjustPage(measuredLayoutPage(c.german), QStringLiteral("RibbonPageLayout"), c.width);
        QString letters;
        for (const QString& name : names)
            for (const auto& change : fit.variants)
                if (change.group == name)
                    letters += change.variant == V::rgvLarge    ? u'L'
                               : change.variant == V::rgvMedium ? u'M'
                                                                : u'S';
        EXPECT_EQ(letters, QString::fromLatin1(c.variants)) << (c.german ? "de " : "en ") << c.width;
        EXPECT_EQ(fit.resizableWidth, c.galleryWidth) << (c.german ? "de " : "en ") << c.width;
    }
}

// The Start page in German as measured: the help group, hidden while no update waits,
// takes no room, so at 1024 pixels the output group keeps its large buttons; shown, it
// makes the output group step down to small buttons that keep their captions.
TEST(AdjustPage, AHiddenGroupTakesNoRoom)
{
    TRibbonResizeInfo info;
    const QString page = QStringLiteral("RibbonPageStart");
    struct Widths {
        const char* group;
        int l, m, s;
    } const groups[] = {{"RibbonGroupStartPeople", 326, 156, 64},
                        {"RibbonGroupStartData", 361, 211, 93},
                        {"RibbonGroupStartOutput", 198, 116, 61},
                        {"RibbonGroupStartHelp", 135, 135, 135}};
    for (const Widths& g : groups) {
        const QString name = QString::fromLatin1(g.group);
        info.SetGroupWidth(name, page, V::rgvLarge, g.l);
        info.SetGroupWidth(name, page, V::rgvMedium, g.m);
        info.SetGroupWidth(name, page, V::rgvSmall, g.s);
    }
    const auto outputIn = [&](const TPageFit& fit) {
        for (const auto& change : fit.variants)
            if (change.group == u"RibbonGroupStartOutput")
                return change.variant;
        return V::rgvCollapsed;
    };
    const TPageFit hidden = AdjustPage(info, page, 1024, {QStringLiteral("RibbonGroupStartHelp")});
    EXPECT_EQ(outputIn(hidden), V::rgvLarge);
    for (const auto& change : hidden.variants)
        EXPECT_NE(change.group, u"RibbonGroupStartHelp");            // left as it is
    EXPECT_EQ(outputIn(AdjustPage(info, page, 1024)), V::rgvMedium); // 16 + 1028 needed
}

TEST(AdjustPage, BoxGalleryGrowsToItsLimit)
{
    TRibbonResizeInfo info;
    const QString page = QStringLiteral("Format");
    info.SetGroupWidth(QStringLiteral("Box"), page, V::rgvLarge, 300);
    info.SetGroupWidth(QStringLiteral("Box"), page, V::rgvMedium, 250);
    info.SetGroupWidth(QStringLiteral("Box"), page, V::rgvSmall, 220);
    info.AddResizableControl(QStringLiteral("Box"), page, QStringLiteral("BoxGallery"), 200, 424);
    EXPECT_EQ(AdjustPage(info, page, 500).resizableWidth, 382); // 500 + 200 - (16 + 302)
    EXPECT_EQ(AdjustPage(info, page, 3000).resizableWidth, 424);
    EXPECT_EQ(AdjustPage(info, page, 100).resizableWidth, 200);
}

TEST(AdjustPage, UnmeasuredEntriesAlwaysFitAndBecomeLarge)
{
    TRibbonResizeInfo info;
    info.SetCollapseOrder(QStringLiteral("A"), QStringLiteral("Format"), 10);
    info.SetCollapseOrder(QStringLiteral("B"), QStringLiteral("Format"), 11);
    const TPageFit fit = AdjustPage(info, QStringLiteral("Format"), 40);
    ASSERT_EQ(fit.variants.size(), 2u);
    EXPECT_EQ(fit.variants[0].variant, V::rgvLarge);
    EXPECT_EQ(fit.variants[1].variant, V::rgvLarge);
    EXPECT_TRUE(AdjustPage(info, QStringLiteral("Tools"), 10).variants.empty()); // no entries: left alone
}

TEST(AdjustPage, KeysCompareAsText)
{
    // Collapse orders 91 and 90 give the keys "9" and "10"; "9" sorts last and shrinks first.
    TRibbonResizeInfo info;
    for (const char* g : {"Ninety", "NinetyOne"}) {
        info.SetGroupWidth(QString::fromLatin1(g), QStringLiteral("P"), V::rgvLarge, 100);
        info.SetGroupWidth(QString::fromLatin1(g), QStringLiteral("P"), V::rgvMedium, 50);
        info.SetGroupWidth(QString::fromLatin1(g), QStringLiteral("P"), V::rgvSmall, 20);
    }
    info.SetCollapseOrder(QStringLiteral("Ninety"), QStringLiteral("P"), 90);
    info.SetCollapseOrder(QStringLiteral("NinetyOne"), QStringLiteral("P"), 91);
    const TPageFit fit = AdjustPage(info, QStringLiteral("P"), 200); // needs 220 large, 170 with one medium
    for (const auto& change : fit.variants)
        EXPECT_EQ(change.variant, change.group == u"NinetyOne" ? V::rgvMedium : V::rgvLarge)
            << qPrintable(change.group);
}

TEST(RibbonResizeInfo, NewEntriesAreNumberedInMeasuringOrder)
{
    TRibbonResizeInfo info;
    info.SetGroupWidth(QStringLiteral("A"), QStringLiteral("P"), V::rgvLarge, 10);
    info.SetCollapseOrder(QStringLiteral("B"), QStringLiteral("P"), 5);
    info.SetGroupWidth(QStringLiteral("C"), QStringLiteral("P"), V::rgvCollapsed, 10); // stores no width
    info.AddResizableControl(QStringLiteral("D"), QStringLiteral("P"), QStringLiteral("G"), 200, 0);
    EXPECT_EQ(info.FindGroup(QStringLiteral("A"))->collapseorder, 98);
    EXPECT_EQ(info.FindGroup(QStringLiteral("B"))->collapseorder, 5);
    EXPECT_EQ(info.FindGroup(QStringLiteral("C"))->collapseorder, 96);
    EXPECT_EQ(info.FindGroup(QStringLiteral("C"))->largewidth, -1);
    EXPECT_EQ(info.FindGroup(QStringLiteral("D"))->collapseorder, 0);
    EXPECT_EQ(info.FindGroup(QStringLiteral("D"))->resizingmaxwidth, 4096);
    EXPECT_EQ(info.GetRequiredPageWidth(QStringLiteral("P"), V::rgvLarge), 16 + 12 + 1 + 1 + 1);
    info.RemoveGroup(QStringLiteral("A"));
    EXPECT_EQ(info.FindGroup(QStringLiteral("A")), nullptr);
}

} // namespace
} // namespace tuvo
