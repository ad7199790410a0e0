/*
 * Converts rows of simple HTML to rich text, measures them, finds the link under a point and
 * paints them, checking each result. The string conversion comes first, then the functions that
 * take a row and a font, then the label driven by simulated mouse and key events, then painting
 * read back from the pixels of a QImage. The hit test derives its points from measured widths, not
 * fixed numbers, so measuring and link lookup have to agree.
 */
#include "controls/HtmlRows.h"
#include "controls/ImageList.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(HtmlRows, RichTextKeepsRunsOfBlanksAndMapsTheProgramsTags)
{
    // Three blanks in a row become three non-breaking spaces, while a single blank stays as it is.
    // Blanks inside a tag, as in the link target "#x y", must not change. The indent value becomes
    // a left margin in pixels, quoted or not, and escaped angle brackets stay text.
    const struct {
        const char* html;
        const char* rich;
    } cases[] = {
        {"a b", "a b"},
        {"a   <b>b</b>", "a&nbsp;&nbsp;&nbsp;<b>b</b>"},
        {"<a href=\"#x y\">one  two</a>", "<a href=\"#x y\">one&nbsp;&nbsp;two</a>"},
        {"<p indent=\"12\">x</p>", "<p style=\"margin-left:12px\">x</p>"},
        {"<P indent=4>x", "<p style=\"margin-left:4px\">x"},
        {"<img src=\"idx:16\">Add", "<img style=\"vertical-align:middle\" src=\"idx:16\">Add"},
        {"<font color=\"#ff0000\">red</font>", "<font color=\"#ff0000\">red</font>"},
        {"&lt;b&gt; stays text", "&lt;b&gt; stays text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(htmlRowToRichText(QString::fromUtf8(c.html)), QString::fromUtf8(c.rich)) << c.html;
}

TEST(HtmlRows, WidthAndLinksFollowTheText)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the widths independent of the screen's resolution.
    font.setPixelSize(13);
    const QString row =
        QStringLiteral("<b>Birth</b>   <a href=\"/L#ident\">Date</a>   <a href=\"#op\">is</a>");
    const int whole = htmlRowWidth(row, font);
    EXPECT_GT(whole, htmlRowWidth(QStringLiteral("<b>Birth</b>   "), font));
    // HTML normally collapses a run of blanks, which would make both widths equal, so measuring
    // has to keep the blanks too.
    EXPECT_GT(htmlRowWidth(QStringLiteral("a   b"), font), htmlRowWidth(QStringLiteral("a b"), font));
    EXPECT_EQ(htmlRowWidth(QString(), font), 0);

    // The width of the text before the first link is that link's left edge, so 3 pixels further
    // lies inside "Date". In the same way, 3 pixels back from the full width lies inside the last
    // link.
    const int before = htmlRowWidth(QStringLiteral("<b>Birth</b>   "), font);
    EXPECT_EQ(htmlRowLinkAt(row, font, 400, QPointF(before + 3, 6)), QStringLiteral("/L#ident"));
    EXPECT_TRUE(htmlRowLinkAt(row, font, 400, QPointF(2, 6)).isEmpty());
    EXPECT_EQ(htmlRowLinkAt(row, font, 400, QPointF(whole - 3, 6)), QStringLiteral("#op"));

    // A picture from the list takes its width; a number the list lacks takes none.
    TImageList images(QSize(16, 16));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.add(red);
    EXPECT_GE(htmlRowWidth(QStringLiteral("<img src=\"idx:0\">x"), font, &images),
              htmlRowWidth(QStringLiteral("x"), font) + 16);
    // The list holds number 0 only. The margin of 8 pixels allows small differences but not a 16
    // pixel gap for the missing picture.
    EXPECT_LT(htmlRowWidth(QStringLiteral("<img src=\"idx:7\">x"), font, &images),
              htmlRowWidth(QStringLiteral("x"), font) + 8);
}

TEST(HtmlRows, LabelTellsTheClickedLink)
{
    THtmlRowLabel label(nullptr);
    label.setHtml(QStringLiteral("<a href=\"#addcond\">Add Condition</a>   <a href=\"#menu\">Options</a>"));
    label.resize(300, label.heightForWidth(300));
    label.show();
    QSignalSpy clicks(&label, &THtmlRowLabel::linkClicked);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, label.height() / 2));
    // The row is shorter than 300 pixels, so this point lies right of both links and must add no
    // signal.
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(295, label.height() / 2));
    ASSERT_EQ(clicks.count(), 1) << "the empty end of the row is no link";
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("#addcond"));
    EXPECT_GT(label.heightForWidth(40), label.heightForWidth(300)) << "a narrow label wraps";
}

TEST(HtmlRows, TheKeyboardReachesEveryLink)
{
    QWidget window;
    auto* before = new QWidget(&window);
    // A plain QWidget takes no focus by default, and the Tab key needs a starting point ahead of
    // the label.
    before->setFocusPolicy(Qt::TabFocus);
    auto* label = new THtmlRowLabel(nullptr, &window);
    label->setHtml(QStringLiteral("<a href=\"#addcond\">Add Condition</a>   <a href=\"#menu\">Options</a>"));
    label->setGeometry(0, 20, 300, label->heightForWidth(300));
    auto* plain = new THtmlRowLabel(nullptr, &window);
    plain->setHtml(QStringLiteral("no link here"));
    EXPECT_EQ(plain->focusPolicy(), Qt::NoFocus);
    window.show();
    window.activateWindow();
    // Key focus exists only in the active window, so the checks below mean nothing without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(label->hasFocus());
    QSignalSpy clicks(label, &THtmlRowLabel::linkClicked);
    QSignalSpy moves(label, &THtmlRowLabel::mouseMoved);
    // Return follows the first link, where Tab has put the focus. Right moves to the second, and
    // Space follows that one, so four keys give two clicks.
    QTest::keyClick(label, Qt::Key_Return);
    QTest::keyClick(label, Qt::Key_Right);
    QTest::keyClick(label, Qt::Key_Right); // stays on the last link
    QTest::keyClick(label, Qt::Key_Space);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("#addcond"));
    EXPECT_EQ(clicks.at(1).at(0).toString(), QStringLiteral("#menu"));
    // The menu a link opens goes below the link.
    ASSERT_EQ(moves.count(), 2);
    EXPECT_GT(moves.at(1).at(0).toPoint().x(), moves.at(0).at(0).toPoint().x());
    EXPECT_EQ(label->linkLeft(QStringLiteral("#addcond"), 300), 0);
    EXPECT_GT(label->linkLeft(QStringLiteral("#menu"), 300), 0);
    // Zero is a valid left edge, so an unknown link is told by -1.
    EXPECT_EQ(label->linkLeft(QStringLiteral("#none"), 300), -1);
}

TEST(HtmlRows, ARowTooWideStaysOnItsLineAndEndsInDots)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    const QString row =
        QStringLiteral("<b>Featherstonehaugh-Cholmondeley</b>, Maximiliane Wilhelmine (1850-1921)");
    const int width = htmlRowWidth(row, font);
    // Half the needed width forces the row to be cut, which drawHtmlRow reports by returning true.
    QImage image(width / 2, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_TRUE(drawHtmlRow(painter, image.rect(), row, font, QPalette(), false));
    painter.end();
    // The right end holds the dots: ink in the last few columns, on the text's line.
    bool inkAtTheEnd = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() - 8; x < image.width(); ++x)
            inkAtTheEnd = inkAtTheEnd || qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(inkAtTheEnd);

    // This image is never filled, because only the return value counts: a row that fits gives
    // false.
    QImage wide(width + 4, 20, QImage::Format_ARGB32);
    QPainter wider(&wide);
    EXPECT_FALSE(drawHtmlRow(wider, wide.rect(), row, font, QPalette(), false));
}

TEST(HtmlRows, DrawingASelectedRowUsesTheSelectionTextColour)
{
    QImage image(200, 20, QImage::Format_ARGB32);
    QPalette palette;
    palette.setColor(QPalette::HighlightedText, QColor(0, 200, 0));
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    const auto colours = [&](bool selected) {
        image.fill(Qt::white);
        QPainter painter(&image);
        // The broad strokes of the letter M leave pixels of the pure text colour even when edges
        // are smoothed. The exact comparisons below depend on such pixels.
        drawHtmlRow(painter, image.rect(), QStringLiteral("<a href=\"x\">MMMM</a>"), font, palette, selected);
        painter.end();
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen;
    };
    EXPECT_TRUE(colours(false).contains(qRgb(0, 0, 255)));
    const QSet<QRgb> selected = colours(true);
    EXPECT_TRUE(selected.contains(qRgb(0, 200, 0)));
    EXPECT_FALSE(selected.contains(qRgb(0, 0, 255)));
}

// Grey dates and other coloured parts of a row are hard to read on the selection's blue:
// a selected row draws them in the highlighted text's colour, unselected they keep theirs.
TEST(HtmlRows, ASelectedRowDrawsItsColouredPartsReadably)
{
    QPalette palette;
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    // Smoothed edges would mix text and background into further shades, and the count below looks
    // for one exact colour.
    font.setStyleStrategy(QFont::NoAntialias);
    for (const char* colour : {"#808080", "#888888", "#800000"}) {
        SCOPED_TRACE(colour);
        const QString row =
            QStringLiteral("Smith, John <font color=\"%1\">(1850-1921)</font>").arg(QLatin1String(colour));
        const auto coloured = [&](bool selected) {
            QImage image(260, 20, QImage::Format_RGB32);
            image.fill(selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
            QPainter painter(&image);
            drawHtmlRow(painter, image.rect(), row, font, palette, selected);
            painter.end();
            int pixels = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    pixels += QColor(image.pixel(x, y)) == QColor(QLatin1String(colour)) ? 1 : 0;
            return pixels;
        };
        // This shows that the row's own colour is drawn at all; otherwise the zero for the
        // selected row would prove nothing.
        EXPECT_GT(coloured(false), 0);
        EXPECT_EQ(coloured(true), 0);
    }
}

} // namespace
} // namespace tuvo
