/*
 * Paints the zoom slider's buttons and thumb from the colours of a given palette. Each picture is
 * a strip of four equally wide frames, one per state, on a transparent ground; the frame number
 * picks the colours and gives the horizontal offset. The colours are fixed in the images, so a
 * changed palette needs a new call of standardZoomSliderPictures().
 */
#include "controls/StandardPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace tuvo {

namespace {

// The drawing loops compare the frame number directly, so this order is fixed: 1 is disabled, 2
// hot, 3 pressed.
constexpr int kFrames = 4; // normal, disabled, hot, pressed

QImage transparentStrip(int frameWidth, int height)
{
    QImage strip(frameWidth * kFrames, height, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    return strip;
}

// A round button with a minus or plus sign: the sign alone when idle, a ring under the
// pointer, a filled disc while pressed.
QImage signButtonStrip(const QPalette& palette, bool plus)
{
    constexpr int size = 18;
    QImage strip = transparentStrip(size, size);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor disabled = palette.color(QPalette::Disabled, QPalette::WindowText);
    const QColor ring = palette.color(QPalette::Highlight);
    for (int frame = 0; frame < kFrames; ++frame) {
        // The centre falls on a pixel boundary, 9 in the first frame and 45 in the third, so the
        // sign's 2-pixel strokes cover whole pixels. The disc with its outline is 16 wide and
        // leaves 1 pixel free on each side of the 18-pixel frame.
        const QPointF centre(frame * size + size / 2.0, size / 2.0);
        const QRectF disc(centre.x() - 7.5, centre.y() - 7.5, 15, 15);
        QColor sign = frame == 1 ? disabled : text;
        if (frame == 2) {
            QColor fill = ring;
            fill.setAlpha(40);
            painter.setBrush(fill);
            painter.setPen(QPen(ring, 1));
            painter.drawEllipse(disc);
        } else if (frame == 3) {
            QColor fill = ring;
            fill.setAlpha(110);
            painter.setBrush(fill);
            painter.setPen(QPen(ring.darker(130), 1));
            painter.drawEllipse(disc);
        }
        // Drawn after the disc so that the sign lies on top of the translucent fill.
        painter.setPen(QPen(sign, 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(centre.x() - 4, centre.y()), QPointF(centre.x() + 4, centre.y()));
        if (plus)
            painter.drawLine(QPointF(centre.x(), centre.y() - 4), QPointF(centre.x(), centre.y() + 4));
    }
    return strip;
}

// A small upright thumb in the button face colours, lit under the pointer and darker while
// dragged.
QImage indicatorStrip(const QPalette& palette)
{
    constexpr int width = 11;
    constexpr int height = 18;
    QImage strip = transparentStrip(width, height);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = palette.color(QPalette::Button);
    const QColor border = palette.color(QPalette::Shadow);
    const QColor highlight = palette.color(QPalette::Highlight);
    for (int frame = 0; frame < kFrames; ++frame) {
        // The half-pixel offset makes the 1-pixel outline cover whole pixels: in the first frame
        // it spans 2 to 9 across and 2 to 16 down, leaving 2 pixels free on each side.
        const QRectF thumb(frame * width + 2.5, 2.5, 6, 13);
        QColor fill = face;
        QColor edge = border;
        if (frame == 1)
            edge = palette.color(QPalette::Disabled, QPalette::WindowText);
        if (frame == 2) {
            fill = face.lighter(110);
            edge = highlight;
        } else if (frame == 3) {
            fill = highlight.lighter(150);
            edge = highlight.darker(120);
        }
        // Shades from 15 percent lighter at the top to slightly darker at the bottom, based on the
        // fill chosen for the state.
        QLinearGradient gradient(thumb.topLeft(), thumb.bottomLeft());
        gradient.setColorAt(0, fill.lighter(115));
        gradient.setColorAt(1, fill.darker(108));
        painter.setBrush(gradient);
        painter.setPen(QPen(edge, 1));
        painter.drawRoundedRect(thumb, 1.5, 1.5);
    }
    return strip;
}

} // namespace

ZoomSliderPictures standardZoomSliderPictures(const QPalette& palette)
{
    // The background is left as a null image.
    ZoomSliderPictures pictures;
    pictures.minusButton = signButtonStrip(palette, false);
    pictures.plusButton = signButtonStrip(palette, true);
    pictures.indicator = indicatorStrip(palette);
    return pictures;
}

} // namespace tuvo
