/*
 * Looks up icons by number or command name, renders them at 16 and 32 pixels, and checks the image
 * lists and QIcons made from them. Most icon tests share the built-in set and only read it, while
 * those about the map's format build small sets from tab-separated text. Pictures are judged by
 * their pixels: how many are opaque, whether two images differ, how strong the colours are. The
 * later tests turn to TImageList itself, with filling on first use, cutting strips, replacing a
 * picture and the error messages.
 */
#include "controls/IconSet.h"
#include "controls/ImageList.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Counts pixels with alpha above 64, so faint edges add nothing. The limit is rounded down: 256 /
// 40 gives 6 pixels at size 16, and 1024 / 40 gives 25 at size 32. A null image has 0 pixels
// against a limit of 0 and would pass, so callers must check for null or for the size first.
bool iconSetHasInk(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            opaque += qAlpha(argb.pixel(x, y)) > 64 ? 1 : 0;
    // A picture covers more than a few pixels of its square (a thin Breeze chevron at 32
    // pixels covers about 4 per cent).
    return opaque >= argb.width() * argb.height() / 40;
}

// The icon numbers the windows use, with their sizes, as the inventory lists them.
QList<QPair<QString, int>> iconSetInventory()
{
    QFile file(test::sourcePath(QStringLiteral("resources/icons/inventory.tsv")));
    // An ASSERT cannot be used in a function that returns a value. If the file does not open, the
    // list comes back empty and the caller's check stops the test.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QPair<QString, int>> uses;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The first cell is a size or "any", the second the icon number; later cells are ignored.
        // A line with fewer than two cells breaks the at() calls.
        const QStringList cells = line.split(u'\t');
        uses.append({cells.at(0), cells.at(1).toInt()});
    }
    return uses;
}

TEST(IconSet, EveryNumberTheWindowsUseIsMappedAtItsSize)
{
    const IconSet& icons = IconSet::builtIn();
    const auto uses = iconSetInventory();
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(uses.isEmpty());
    for (const auto& [size, number] : uses) {
        const QList<int> sizes = size == u"any" ? QList<int>{16, 32} : QList<int>{size.toInt()};
        for (int s : sizes)
            EXPECT_FALSE(icons.fileFor(s, number).isEmpty()) << "icon " << number << " at " << s << " px";
    }
}

TEST(IconSet, EveryMappedIconRendersAtBothSizes)
{
    const IconSet& icons = IconSet::builtIn();
    for (int size : {16, 32}) {
        for (int number : icons.numbers(size)) {
            const QImage image = icons.render(size, number);
            // Stopping here on a wrong size also keeps a null image from reaching the ink check.
            ASSERT_EQ(image.size(), QSize(size, size)) << number << " at " << size;
            EXPECT_TRUE(iconSetHasInk(image)) << number << " at " << size;
        }
        for (const QString& name : icons.names()) {
            const QImage image = icons.render(size, name);
            EXPECT_TRUE(!image.isNull() && iconSetHasInk(image)) << qPrintable(name) << " at " << size;
        }
    }
}

// A page tab tells "has some" from "has none" by its picture alone, so the two must differ.
TEST(IconSet, PresentAndNoneYetPicturesDiffer)
{
    const IconSet& icons = IconSet::builtIn();
    const struct {
        int noneYet;
        int present;
    } pairs[] = {{3, 49}, {4, 50}};
    // Images are compared by content, so two different files holding the same drawing would fail
    // as well.
    for (const auto& pair : pairs)
        for (int size : {16, 32})
            EXPECT_NE(icons.render(size, pair.noneYet), icons.render(size, pair.present))
                << pair.noneYet << " and " << pair.present << " at " << size;
}

TEST(IconSet, RendersSharpAtScaleTwo)
{
    // 16 logical pixels at scale 2 need 32 real ones, and the pixel ratio of 2 keeps the picture
    // 16 wide when painted.
    const QImage image = IconSet::builtIn().render(16, 141, IconSet::Look::Normal, 2.0);
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
}

TEST(IconSet, UnmappedKeysGiveNoPicture)
{
    const IconSet& icons = IconSet::builtIn();
    EXPECT_TRUE(icons.render(16, 284).isNull());
    EXPECT_TRUE(icons.render(16, QStringLiteral("NoSuchAction")).isNull());
    // A map naming a file that is not there gives no picture rather than a broken one.
    const IconSet broken =
        IconSet::fromMap(QStringLiteral("16\t3\town/not-there\tx\n"), QStringLiteral(":/icons"));
    EXPECT_TRUE(broken.render(16, 3).isNull());
}

TEST(IconSet, ANumberMayShowAnotherPictureAtEachSize)
{
    // The columns are size, key, icon and description, and the line starting with # is skipped.
    // Number 128 has its own file at each size, while the star makes one line serve both sizes.
    const IconSet icons = IconSet::fromMap(QStringLiteral("# size\tkey\ticon\twhat\n"
                                                          "16\t128\town/task-high\terror\n"
                                                          "32\t128\town/task-normal\ttask\n"
                                                          "*\tEditNewIndi\town/person-add\tnew\n"),
                                           QStringLiteral(":/icons"));
    EXPECT_TRUE(icons.fileFor(16, 128).endsWith(u"own/task-high.svg"));
    EXPECT_TRUE(icons.fileFor(32, 128).endsWith(u"own/task-normal.svg"));
    EXPECT_EQ(icons.fileFor(16, QStringLiteral("EditNewIndi")),
              icons.fileFor(32, QStringLiteral("EditNewIndi")));
    // Here the number is passed as text, since a key may also be a command name.
    EXPECT_EQ(icons.what(32, QStringLiteral("128")), u"task");
}

TEST(IconSet, ListsHoldEveryNumberInBothLooks)
{
    const IconSet& icons = IconSet::builtIn();
    TImageList normal(QSize(16, 16));
    TImageList disabled(QSize(16, 16));
    icons.fillImageList(normal, IconSet::Look::Normal);
    icons.fillImageList(disabled, IconSet::Look::Disabled);
    EXPECT_EQ(normal.count(), IconSet::kNumberedIcons);
    EXPECT_EQ(disabled.count(), IconSet::kNumberedIcons);
    // One number addresses the same picture in both lists: the disabled one is paler grey.
    const QImage a = normal.pixmap(141).toImage();
    const QImage b = disabled.pixmap(141).toImage();
    int colourful = 0, grey = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
            // Saturation runs from 0 to 255, so above 100 is clearly coloured and below 10 nearly
            // grey. The alpha tests matter because a fully transparent pixel can also have no
            // saturation and would count as grey.
            colourful += ca.alpha() > 128 && ca.saturation() > 100;
            grey += cb.alpha() > 0 && cb.saturation() < 10;
        }
    EXPECT_GT(colourful, 10);
    EXPECT_GT(grey, 10);
    EXPECT_TRUE(icons.actionIcon(QStringLiteral("EditNewIndi")).availableSizes().contains(QSize(32, 32)));
}

// A command's icon draws its looks when shown; it must show what one icon holding every
// look at every scale shows, for any size and mode asked.
TEST(IconSet, ActionIconShowsWhatAnIconOfEveryLookShows)
{
    const IconSet& icons = IconSet::builtIn();
    for (const QString& name : {QStringLiteral("EditNewIndi"), QStringLiteral("Help")}) {
        QIcon everyLook;
        // Two sizes at three scales, each in three looks, make 18 pixmaps. Their sides are 16, 24
        // and 32 pixels for the small icon and 32, 48 and 64 for the large one.
        for (int size : {16, 32})
            for (qreal scale : {1.0, 1.5, 2.0}) {
                const QImage normal = icons.render(size, name, IconSet::Look::Normal, scale);
                ASSERT_FALSE(normal.isNull()) << name.toStdString();
                everyLook.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
                everyLook.addPixmap(QPixmap::fromImage(disabledLook(normal)), QIcon::Disabled);
                everyLook.addPixmap(QPixmap::fromImage(hoverLook(normal)), QIcon::Active);
            }
        const QIcon onDemand = icons.actionIcon(name);
        // No pixmap was added for Selected, so that mode tests the fallback too. The sides include
        // one below the smallest picture, 12, and one between the two base sizes, 24.
        for (QIcon::Mode mode : {QIcon::Disabled, QIcon::Normal, QIcon::Active, QIcon::Selected})
            for (int side : {12, 16, 24, 32, 48}) {
                const QSize size(side, side);
                EXPECT_EQ(onDemand.actualSize(size, mode), everyLook.actualSize(size, mode)) << side;
                EXPECT_EQ(onDemand.pixmap(size, mode).toImage(), everyLook.pixmap(size, mode).toImage())
                    << name.toStdString() << " mode " << int(mode) << " size " << side;
            }
    }
    EXPECT_TRUE(icons.actionIcon(QStringLiteral("NoSuchCommand")).isNull());
}

TEST(IconSet, ListFilledOnFirstUseFillsOnce)
{
    TImageList list(QSize(16, 16));
    int fills = 0;
    auto filler = [&fills](TImageList& filled) {
        ++fills;
        IconSet::builtIn().fillImageList(filled, IconSet::Look::Normal);
    };
    list.fillOnFirstUse(filler);
    // Handing over the filler must not run it; the fill waits until the list is asked for
    // something.
    EXPECT_EQ(fills, 0);
    EXPECT_EQ(list.count(), IconSet::kNumberedIcons);
    EXPECT_FALSE(list.pixmap(141).isNull());
    EXPECT_EQ(fills, 1);
    // A picture added later comes after the filled ones.
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // Positions count from zero, so the first picture after the filled ones gets their count as
    // its position.
    EXPECT_EQ(list.add(red), IconSet::kNumberedIcons);
    // Cleared, the list stays empty: the filler waits no longer.
    list.fillOnFirstUse(filler);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(fills, 1);
}

// One strip of icons and the number that must be cut from it. A strip of 240 by 304 pixels with
// icons of 16 gives 15 columns and 19 rows, so 285. One of 336 by 68 with icons of 48 gives 7
// columns and one full row, so 7.
struct IconStripCase {
    QSize strip;
    int iconSize;
    int expected;
};

class IconStripTest : public ::testing::TestWithParam<IconStripCase> {};

TEST_P(IconStripTest, CutsRowsLeftToRight)
{
    const auto& c = GetParam();
    QImage strip(c.strip, QImage::Format_ARGB32);
    // Each icon is filled with its own number in the red channel, so the order shows.
    const int columns = c.strip.width() / c.iconSize;
    // Row 1, column 0 of a strip with 15 columns gets 1 * 15 + 0 = 15. The channel holds 8 bits,
    // so numbers from 256 on wrap round to 0, which does not disturb the check of number 15.
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            strip.setPixel(x, y, qRgba((y / c.iconSize) * columns + x / c.iconSize, 0, 0, 255));
    TImageList list(QSize(c.iconSize, c.iconSize));
    EXPECT_EQ(list.addStrip(strip), c.expected);
    ASSERT_EQ(list.count(), c.expected);
    if (c.expected > 15) { // the first icon of the second row is number 15
        EXPECT_EQ(qRed(list.pixmap(15).toImage().pixel(0, 0)), 15);
    }
}

INSTANTIATE_TEST_SUITE_P(Strips, IconStripTest,
                         ::testing::Values(IconStripCase{{15 * 16, 19 * 16}, 16, 285},
                                           IconStripCase{{15 * 32, 19 * 32}, 32, 285},
                                           IconStripCase{{7 * 48, 48}, 48, 7},
                                           IconStripCase{{7 * 48, 48 + 20}, 48, 7})); // partial row ignored

TEST(ImageListReplace, KeepsTheCountAndMasksTheColour)
{
    TImageList list(QSize(16, 16));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    for (int i = 0; i < 3; ++i)
        list.add(red);
    // This format has no alpha channel, so any transparency in the result has to come from the
    // mask colour.
    QImage bar(16, 16, QImage::Format_RGB32);
    bar.fill(Qt::white);
    for (int x = 0; x < 16; ++x)
        bar.setPixel(x, 15, qRgb(0, 0, 255));
    list.replaceMaskedEx(1, bar, Qt::white);
    EXPECT_EQ(list.count(), 3);
    const QImage replaced = list.pixmap(1).toImage();
    EXPECT_EQ(qAlpha(replaced.pixel(3, 3)), 0); // white became transparent
    EXPECT_EQ(replaced.pixelColor(3, 15), QColor(Qt::blue));
    // The neighbour must still be red, which shows that the replacement shifted no positions.
    EXPECT_EQ(list.pixmap(2).toImage().pixelColor(0, 0), QColor(Qt::red));
}

TEST(ImageListReplace, ItsThreeMessages)
{
    TImageList list(QSize(16, 16));
    QImage small(8, 8, QImage::Format_ARGB32);
    QImage fine(16, 16, QImage::Format_ARGB32);
    fine.fill(Qt::green);
    list.add(fine);
    // Runs the call and returns the error's text, or an empty string if nothing was thrown. An
    // exception of another type is not caught here and fails the test.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const TImageListError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_EQ(message([&] { list.replaceMaskedEx(0, small, QColor()); }), u"Invalid Image Size");
    EXPECT_EQ(message([&] { list.replaceMaskedEx(5, fine, QColor()); }), u"Unable to Replace Image");
    // With one picture in the list, 1 is the first position out of range.
    EXPECT_EQ(message([&] { list.deleteEx(1); }), u"ImageList.Delete: Index out of bounds");
    EXPECT_EQ(list.count(), 1); // the failed replacement took its temporary picture away again
}

} // namespace
} // namespace tuvo
