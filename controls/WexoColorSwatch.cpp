/*
 * Shows a grid of colour squares, marks the one under the pointer and reports a pick on the press
 * of the left button. Painting and hit testing both use a SwatchGrid made afresh from the current
 * list and settings, so they agree on where a square is. Pointer events go through track to
 * setHot, which repaints and signals hovering; a press also stores the colour and signals the
 * selection.
 */
#include "controls/WexoColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace tuvo {

namespace {

constexpr int kSwatch = 13;
constexpr int kPitch = 17;
constexpr int kBorder = 3;

} // namespace

// The lists are built once and stay for the whole run, so the reference remains valid. cpUser
// gives an empty list, to be filled through Swatches().
const TSwatchList& paletteColors(TColorPalette palette)
{
    static const TSwatchList design{
        0x00FFFFFF, 0x00000000, 0x00E1ECEE, 0x007D491F, 0x00BD814F, 0x004D50C0, 0x0059BB9B, 0x00A26480,
        0x00C6AC4B, 0x004696F7, 0x00F2F2F2, 0x007F7F7F, 0x00C3D9DD, 0x00F0D9C6, 0x00F1E5DB, 0x00DBDCF2,
        0x00DDF1DB, 0x00ECE0E5, 0x00F3EEDB, 0x00DAEAFD, 0x00D8D8D8, 0x00595959, 0x0097BDC4, 0x00E2B38D,
        0x00E4CCB8, 0x00B7B9E5, 0x00BCE3D7, 0x00D9C1CC, 0x00E8DDB7, 0x00B5D5FB, 0x00BFBFBF, 0x003F3F3F,
        0x00538993, 0x00D48D54, 0x00D7B395, 0x009496D9, 0x009BD6C3, 0x00C7A2B2, 0x00DCCD92, 0x008FC0FA,
        0x00A5A5A5, 0x00262626, 0x00294449, 0x005D3617, 0x00926036, 0x00343795, 0x003C9276, 0x007A495F,
        0x009B8531, 0x00096CE3, 0x007F7F7F, 0x000C0C0C, 0x00101B1D, 0x003E240F, 0x00614024, 0x00232463,
        0x0028614F, 0x0051313F, 0x00675820, 0x00064897,
    };
    static const TSwatchList standard{0x000000C0, 0x000000FF, 0x0000C0FF, 0x0000FFFF, 0x0050D092,
                                      0x0050B000, 0x00F0B000, 0x00C07000, 0x00602000, 0x00A03070};
    static const TSwatchList none;
    switch (palette) {
    case TColorPalette::cpDesign:
        return design;
    case TColorPalette::cpStandard:
        return standard;
    case TColorPalette::cpUser:
        break;
    }
    return none;
}

// With ten to a row and a separate first row, index 23 is row 2, column 3, and its square starts
// at x 54, y 32. perRow must not be 0.
QRect SwatchGrid::swatchRect(int index) const
{
    const int r = row(index);
    const int k = index % perRow;
    int y = kSwatch * r + kBorder;
    if (firstRowSeparate && r > 0)
        y += kBorder;
    return {kPitch * k + kBorder, y, kSwatch, kSwatch};
}

// The reverse of swatchRect: point (60, 40) loses the 3 extra pixels, giving column 59 / 17 = 3
// and row 34 / 13 = 2, so index 23.
int SwatchGrid::swatchAt(QPoint point) const
{
    const int x = point.x();
    int y = point.y();
    if (x < 0 || y < 0 || x > kPitch * perRow + 1 || y > height)
        return -1;
    // The first row ends at y 16. Taking the extra gap out below it lets one formula serve every
    // row; the gap itself counts as part of the first row.
    if (y > 16 && firstRowSeparate)
        y -= kBorder;
    // Both divisions truncate toward zero, so the border above and left of the first
    // swatch still belongs to it.
    const int column = (x - 1) / kPitch;
    const int rowIndex = (y - kBorder) / kSwatch;
    // The rightmost x let through above gives a column equal to perRow, which would otherwise
    // select the first swatch of the next row.
    if (column >= perRow)
        return -1;
    const int index = rowIndex * perRow + column;
    return index >= 0 && index < count ? index : -1;
}

TWexoColorSwatches::TWexoColorSwatches(QWidget* parent) : QWidget(parent)
{
    // Hovering needs moves without a pressed button. The size fits ten columns, the last ending at
    // x 169, and six rows with a separate first one, ending at y 84.
    setMouseTracking(true);
    resize(170, 87);
}

void TWexoColorSwatches::SetColorPalette(TColorPalette palette)
{
    if (palette == m_palette)
        return;
    m_swatches.clear();
    m_palette = palette;
    m_swatches = paletteColors(palette);
    // The hot index belonged to the old list and could lie outside the new one. It is reset
    // without an OnHover signal.
    m_hotItem = -1;
    update();
}

void TWexoColorSwatches::SetSwatchesPerRow(int count)
{
    // Rows and columns are found by dividing by this number, so it must not reach 0.
    m_perRow = qMax(count, 1);
    update();
}

void TWexoColorSwatches::SetFirstRowSeperate(bool separate)
{
    m_firstRowSeparate = separate;
    update();
}

// Setting the colour from code repaints but sends no OnSelectColor.
void TWexoColorSwatches::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

SwatchGrid TWexoColorSwatches::grid() const
{
    return {int(m_swatches.size()), m_perRow, m_firstRowSeparate, height()};
}

void TWexoColorSwatches::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const SwatchGrid g = grid();
    const QColor silver(0xC0, 0xC0, 0xC0);
    // Draws two nested frames one pixel wide. drawRect reaches one pixel beyond the given width
    // and height, hence the extra -1 on the right and bottom.
    auto frame = [&](const QRect& square, TColor outer, TColor inner) {
        painter.setPen(colorFromBgr(outer));
        painter.drawRect(square.adjusted(0, 0, -1, -1));
        painter.setPen(colorFromBgr(inner));
        painter.drawRect(square.adjusted(1, 1, -2, -2));
    };
    for (int i = 0; i < g.count; ++i) {
        const QRect square = g.swatchRect(i);
        const TColor colour = m_swatches[std::size_t(i)];
        painter.fillRect(square, colorFromBgr(colour));
        // The hot frame takes precedence over the selected one. Selection goes by colour and not
        // by index, so a colour that occurs twice in the list is marked twice.
        if (i == m_hotItem) {
            frame(square, m_hotColorOuter, m_hotColorInner);
            continue;
        }
        if (colour == m_color) {
            frame(square, m_selectedColorOuter, m_selectedColorInner);
            continue;
        }
        // Each column of shades is framed as one strip; a separate first row gets a
        // frame of its own per swatch.
        const int x = square.x();
        const int y = square.y();
        const int r = g.row(i);
        painter.setPen(silver);
        if (m_firstRowSeparate && r == 0) {
            painter.drawRect(square.adjusted(0, 0, -1, -1));
            continue;
        }
        // The sides are drawn for each square and join into long lines because the rows touch. The
        // bottom is closed only in the last row, the top only in the first row of the strip.
        painter.drawLine(x, y, x, y + 12);
        painter.drawLine(x + 12, y, x + 12, y + 12);
        if (r == g.lastRow())
            painter.drawLine(x, y + 12, x + 11, y + 12);
        if (r == 0 || (r == 1 && m_firstRowSeparate))
            painter.drawLine(x, y, x + 11, y);
    }
}

void TWexoColorSwatches::setHot(int index)
{
    // Moves within one square end here, so OnHover is sent only when the square changes.
    if (index == m_hotItem)
        return;
    m_hotItem = index;
    update();
    emit OnHover(index >= 0 ? m_swatches[std::size_t(index)] : clNone);
}

void TWexoColorSwatches::track(QPoint pos)
{
    setHot(grid().swatchAt(pos));
}

void TWexoColorSwatches::mouseMoveEvent(QMouseEvent* event)
{
    track(event->position().toPoint());
}

void TWexoColorSwatches::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Tracking first makes a press work even when no move came before it.
    track(event->position().toPoint());
    if (m_hotItem < 0)
        return;
    // The colour is copied and the state settled before the signal goes out, so a slot may change
    // the list. Clearing the hot item lets the selected frame show at once.
    const TColor colour = m_swatches[std::size_t(m_hotItem)];
    SetColor(colour);
    m_hotItem = -1;
    update();
    emit OnSelectColor(colour);
}

void TWexoColorSwatches::mouseReleaseEvent(QMouseEvent* event)
{
    // The press picked the colour; the release only brings back the hot frame, so that
    // one click is one selection.
    if (event->button() == Qt::LeftButton)
        track(event->position().toPoint());
}

void TWexoColorSwatches::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Leaving the widget removes the hot frame and, if there was one, sends OnHover with clNone.
    setHot(-1);
}

} // namespace tuvo
