/*
 * Checks how menu items are measured and drawn, first through free functions with hand-made items
 * and a context, then through TOffice2007MenuStyle on a real QMenu. Expected sizes are worked out
 * from font metrics instead of being written as fixed numbers, so they follow the font that is
 * actually found. In the style tests the status tip of an action serves as its hint, and
 * adjustSize() makes the menu measure its actions before their geometry is read.
 */
#include "controls/Office2007menu.h"

#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

TOffice2007MenuContext plainMenu()
{
    TOffice2007MenuContext context;
    context.font = QFont(QStringLiteral("Liberation Sans"), 9);
    return context;
}

// Captions, shortcuts and separator headings are measured in this bold font, hints in the
// context's font as it is.
QFont bold(const TOffice2007MenuContext& context)
{
    QFont font = context.font;
    font.setBold(true);
    return font;
}

TEST(MenuItems, Separators)
{
    const TOffice2007MenuContext context = plainMenu();
    TOffice2007MenuItem separator;
    separator.separator = true;
    EXPECT_EQ(Office2007menuMeasureItem(separator, context), QSize(10, 4));
    // With a text the separator becomes a heading, and its size follows the text instead of the
    // fixed 10 x 4.
    separator.hint = QStringLiteral("Prefix");
    const QFontMetrics metrics(bold(context));
    EXPECT_EQ(Office2007menuMeasureItem(separator, context),
              QSize(metrics.horizontalAdvance(QStringLiteral("Prefix")) + 14, metrics.lineSpacing() + 8));
}

TEST(MenuItems, CaptionShortcutHintAndPicture)
{
    TOffice2007MenuContext context = plainMenu();
    const QFontMetrics boldMetrics(bold(context));
    const QFontMetrics regular(context.font);
    TOffice2007MenuItem item;
    item.caption = QStringLiteral("&Birth date");
    // The ampersand only marks the mnemonic letter, so the expected width is that of the caption
    // without it.
    const int caption = boldMetrics.horizontalAdvance(QStringLiteral("Birth date"));
    EXPECT_EQ(Office2007menuMeasureItem(item, context), QSize(caption + 8, boldMetrics.lineSpacing() + 8));

    item.shortcut = QStringLiteral("Ctrl+B");
    // The 8 here is the gap between caption and shortcut; the other 8 in the checks is the margin
    // of the whole item.
    const int withShortcut = caption + boldMetrics.horizontalAdvance(QStringLiteral("Ctrl+B")) + 8;
    EXPECT_EQ(Office2007menuMeasureItem(item, context).width(), withShortcut + 8);

    item.hint = QStringLiteral("Short hint");
    EXPECT_EQ(Office2007menuMeasureItem(item, context).height(),
              boldMetrics.lineSpacing() + regular.lineSpacing() + 8);

    // A hint wider than 300 pixels wraps, and the item grows by the wrapped height.
    item.hint = QString(QStringLiteral("a long hint with many words ")).repeated(6);
    // The height is practically unlimited, so only the width of 300 forces line breaks.
    const QSize wrapped = regular.boundingRect(QRect(0, 0, 300, 100000), Qt::TextWordWrap, item.hint).size();
    // Guards the test itself: if the hint fitted on one line, the checks below would prove nothing
    // about wrapping.
    ASSERT_GT(wrapped.height(), regular.lineSpacing());
    const QSize measured = Office2007menuMeasureItem(item, context);
    EXPECT_EQ(measured.height(), boldMetrics.lineSpacing() + wrapped.height() + 8);
    EXPECT_LE(measured.width(), std::max(300, withShortcut) + 8);

    item.hint.clear();
    item.bitmap = QImage(120, 40, QImage::Format_RGB32);
    // The picture counts with 15 pixels less than its width, 120 - 15 = 105, and sets the item's
    // width only if caption and shortcut are narrower. Its 40 pixels of height are added in full.
    EXPECT_EQ(Office2007menuMeasureItem(item, context),
              QSize(std::max(120 - 15, withShortcut) + 8, boldMetrics.lineSpacing() + 40 + 8));

    context.hasGutter = true;
    context.imageSize = QSize(16, 16);
    // The gutter's 26 pixels are added after the larger width has been chosen.
    EXPECT_EQ(Office2007menuMeasureItem(item, context).width(), std::max(120 - 15, withShortcut) + 8 + 26);
    // The image shares the caption's line: it raises that line to at least 16 pixels and adds no
    // line of its own.
    item.image = QImage(16, 16, QImage::Format_ARGB32);
    EXPECT_EQ(Office2007menuMeasureItem(item, context).height(),
              std::max(boldMetrics.lineSpacing(), 16) + 40 + 8);

    TOffice2007MenuItem empty;
    context.hasGutter = false;
    // The width of an item without content is not cut off at zero.
    EXPECT_EQ(Office2007menuMeasureItem(empty, context).width(), -15);
}

TEST(MenuItems, GutterOnlyWithImagesOrChecks)
{
    std::vector<TOffice2007MenuItem> items(3);
    EXPECT_FALSE(Office2007menuHasGutter(items, false));
    EXPECT_TRUE(Office2007menuHasGutter(items, true));
    items[1].checked = true;
    EXPECT_TRUE(Office2007menuHasGutter(items, false));
    // Taken back so that the image alone has to bring the gutter.
    items[1].checked = false;
    items[2].image = QImage(16, 16, QImage::Format_ARGB32);
    EXPECT_TRUE(Office2007menuHasGutter(items, false));
}

TEST(MenuItems, DisabledTextStaysPaleWhenSelected)
{
    TOffice2007MenuContext context = plainMenu();
    TOffice2007MenuItem item;
    // The loop below looks for one exact colour, which only pixels fully covered by a stroke have,
    // as the edges are blended. Four wide letters offer many such strokes.
    item.caption = QStringLiteral("MMMM");
    item.enabled = false;
    QImage canvas(80, 24, QImage::Format_RGB32);
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    QPainter painter(&canvas);
    Office2007menuDrawItem(painter, item, canvas.rect(), true, context, palette);
    painter.end();
    bool pale = false;
    for (int x = 0; x < canvas.width() && !pale; ++x) {
        for (int y = 0; y < canvas.height() && !pale; ++y)
            pale = canvas.pixelColor(x, y) == QColor(0xD8, 0xC5, 0xDE);
    }
    EXPECT_TRUE(pale);
}

TEST(MenuItems, StyleMeasuresTheMenusActions)
{
    QMenu menu;
    TOffice2007MenuStyle style;
    menu.setStyle(&style);
    QAction* date = menu.addAction(QStringLiteral("Birth date"));
    date->setStatusTip(QStringLiteral("The date of birth of the person"));
    menu.addSeparator()->setText(QStringLiteral("Prefix"));
    menu.addAction(QStringLiteral("Plain"));
    menu.adjustSize();
    const int dateHeight = menu.actionGeometry(date).height();
    // The separator is an action too, at index 1, so "Plain" is at index 2.
    const int plainHeight = menu.actionGeometry(menu.actions().at(2)).height();
    EXPECT_GT(dateHeight, plainHeight); // the hint line
    EXPECT_FALSE(TOffice2007MenuStyle::contextFor(&menu).hasGutter);
    // Being checkable is enough to bring the gutter; the action is not checked here.
    date->setCheckable(true);
    EXPECT_TRUE(TOffice2007MenuStyle::contextFor(&menu).hasGutter);
}

// While a menu measures, the items measured so far have places at its top left corner: an
// item whose hint lies below one of them is still measured with its own hint.
TEST(MenuItems, EachItemIsMeasuredWithItsOwnHint)
{
    QMenu menu;
    TOffice2007MenuStyle style;
    menu.setStyle(&style);
    QAction* plain = menu.addAction(QStringLiteral("Margins"));
    QAction* hinted = menu.addAction(QStringLiteral("min. Margins"));
    hinted->setStatusTip(QStringLiteral("sets the printer's minimal margins"));
    menu.resize(100, 30); // the size of a menu never shown
    menu.adjustSize();
    EXPECT_GT(menu.actionGeometry(hinted).height(), menu.actionGeometry(plain).height());
    // The menu must be wide enough for the whole hint on one line, which holds only if the hint
    // was part of the measuring.
    EXPECT_GT(menu.width(), QFontMetrics(menu.font()).horizontalAdvance(hinted->statusTip()));
}

} // namespace
} // namespace tuvo
