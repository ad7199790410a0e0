/*
 * Builds the gallery window and paints the small pictures used in it. makeGalleryWindow puts the
 * ribbon across the top of a three-column grid and below it one titled box per entry of
 * gallerySections(), each filled by that entry's make function. The pictures are drawn from
 * fractions of the requested size, not loaded from files: picture paints one, pictureStrip a row
 * of colour variants, and both take the colour from colorOf and the shape from drawPicture.
 */
#include "tools/controls-gallery/Gallery.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tuvo::gallery {

// Both texts are read as UTF-8, so literals with umlauts come out right only if the source is
// compiled as UTF-8.
QString GalleryContext::tr(const char* english, const char* germanText) const
{
    return QString::fromUtf8(german ? germanText : english);
}

// The window has no parent, so the caller owns it; the boxes and their contents become its
// children through the layouts and go with it.
QWidget* makeGalleryWindow(const GalleryContext& context)
{
    auto* window = new QWidget;
    window->setWindowTitle(context.tr("Controls gallery", "Steuerelemente"));
    auto* grid = new QGridLayout(window);
    // Ties the window to the layout's size hint, so the user cannot resize it and it follows its
    // contents.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    constexpr int kColumns = 3;
    auto* ribbonBox = new QGroupBox(context.tr("Ribbon", "Menüband"));
    auto* ribbonLayout = new QVBoxLayout(ribbonBox);
    ribbonLayout->addWidget(makeRibbonSection(context));
    grid->addWidget(ribbonBox, 0, 0, 1, kColumns);
    const auto& sections = gallerySections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        auto* box = new QGroupBox(context.tr(sections[i].english, sections[i].german));
        auto* inner = new QVBoxLayout(box);
        inner->addWidget(sections[i].make(context));
        inner->addStretch();
        // Row 0 belongs to the ribbon. With three columns, section 4 lands in row 1 + 4 / 3 = 2,
        // column 4 % 3 = 1.
        grid->addWidget(box, 1 + int(i) / kColumns, int(i) % kColumns, Qt::AlignTop);
    }
    return window;
}

namespace {

QColor colorOf(Picture which)
{
    switch (which) {
    case Picture::Add:
        return QColor(0x2E, 0x8B, 0x3C);
    case Picture::Delete:
        return QColor(0xC6, 0x28, 0x28);
    case Picture::Next:
        return QColor(0x1E, 0x6F, 0xC8);
    case Picture::Document:
        return QColor(0x5A, 0x6B, 0x7D);
    case Picture::Camera:
        return QColor(0x44, 0x44, 0x50);
    case Picture::Envelope:
        return QColor(0xC8, 0x8A, 0x1E);
    case Picture::Lock:
        return QColor(0x8A, 0x6D, 0x1E);
    case Picture::Case:
        return QColor(0x20, 0x20, 0x20);
    }
    // Reached only by a value without a case above. The switch has no default, so a compiler can
    // warn when a new Picture lacks a colour.
    return Qt::black;
}

// Coordinates are fractions of size, measured from the painter's current origin, which is what
// lets pictureStrip shift the same drawing from frame to frame. Pen, brush and font are left
// changed.
void drawPicture(QPainter& p, Picture which, int size, const QColor& color)
{
    const qreal s = size;
    p.setRenderHint(QPainter::Antialiasing);
    // The lower bound keeps strokes visible in small pictures: size 16 gives about 1.8, size 12
    // would give 1.3 and is raised to 1.5.
    QPen pen(color, qMax(1.5, s / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (which) {
    case Picture::Add:
    case Picture::Delete: {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        p.setPen(QPen(Qt::white, qMax(1.5, s / 7), Qt::SolidLine, Qt::RoundCap));
        const qreal a = s * 0.3;
        const qreal b = s * 0.7;
        if (which == Picture::Add) {
            p.drawLine(QPointF(a, s / 2), QPointF(b, s / 2));
            p.drawLine(QPointF(s / 2, a), QPointF(s / 2, b));
        } else {
            // The diagonals are pulled in by one pixel at each end to match the plus. At size 16
            // the plus strokes run from 4.8 to 11.2, 6.4 long; these run from 5.8 to 10.2 on both
            // axes, about 6.2 long.
            p.drawLine(QPointF(a + 1, a + 1), QPointF(b - 1, b - 1));
            p.drawLine(QPointF(b - 1, a + 1), QPointF(a + 1, b - 1));
        }
        break;
    }
    case Picture::Next: {
        QPainterPath arrow;
        arrow.moveTo(s * 0.15, s * 0.38);
        arrow.lineTo(s * 0.5, s * 0.38);
        arrow.lineTo(s * 0.5, s * 0.15);
        arrow.lineTo(s * 0.88, s * 0.5);
        arrow.lineTo(s * 0.5, s * 0.85);
        arrow.lineTo(s * 0.5, s * 0.62);
        arrow.lineTo(s * 0.15, s * 0.62);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(arrow);
        break;
    }
    case Picture::Document: {
        QPainterPath page;
        page.moveTo(s * 0.2, s * 0.08);
        page.lineTo(s * 0.62, s * 0.08);
        page.lineTo(s * 0.82, s * 0.28);
        page.lineTo(s * 0.82, s * 0.92);
        page.lineTo(s * 0.2, s * 0.92);
        page.closeSubpath();
        p.setPen(QPen(color, qMax(1.0, s / 16)));
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.setPen(QPen(color.lighter(140), qMax(1.0, s / 16)));
        // Gives four text lines, at 0.4, 0.54, 0.68 and 0.82 of the height.
        for (qreal y = 0.4; y < 0.85; y += 0.14)
            p.drawLine(QPointF(s * 0.32, s * y), QPointF(s * 0.7, s * y));
        break;
    }
    case Picture::Camera: {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(s * 0.08, s * 0.28, s * 0.84, s * 0.56), s * 0.08, s * 0.08);
        p.drawRect(QRectF(s * 0.34, s * 0.18, s * 0.32, s * 0.14));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(s / 2, s * 0.56), s * 0.18, s * 0.18);
        p.setBrush(color.lighter(170));
        p.drawEllipse(QPointF(s / 2, s * 0.56), s * 0.1, s * 0.1);
        break;
    }
    case Picture::Envelope: {
        p.setPen(QPen(color.darker(130), qMax(1.0, s / 16)));
        p.setBrush(color.lighter(160));
        const QRectF body(s * 0.08, s * 0.24, s * 0.84, s * 0.56);
        p.drawRect(body);
        p.drawLine(body.topLeft(), QPointF(s / 2, s * 0.56));
        p.drawLine(body.topRight(), QPointF(s / 2, s * 0.56));
        break;
    }
    case Picture::Lock: {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the
        // ellipse. It ends at its middle, 0.1 + 0.25 = 0.35, where the two straight legs take
        // over; they reach 0.45, and the body drawn afterwards from 0.44 covers their ends.
        p.drawArc(QRectF(s * 0.28, s * 0.1, s * 0.44, s * 0.5), 0, 180 * 16);
        p.drawLine(QPointF(s * 0.28, s * 0.35), QPointF(s * 0.28, s * 0.45));
        p.drawLine(QPointF(s * 0.72, s * 0.35), QPointF(s * 0.72, s * 0.45));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(s * 0.16, s * 0.44, s * 0.68, s * 0.48), s * 0.06, s * 0.06);
        break;
    }
    case Picture::Case: {
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels, not points, keeps the letters in proportion to the picture whatever
        // the screen resolution.
        font.setPixelSize(int(s * 0.7));
        font.setBold(true);
        p.setFont(font);
        p.setPen(color);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("Aa"));
        break;
    }
    }
}

} // namespace

QImage picture(Picture which, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted on
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawPicture(painter, which, size, colorOf(which));
    return image;
}

// Frame 0 has the normal colour, frame 1 is grey and later frames are lighter. Three frames of
// size 16 make a 48 by 16 image.
QImage pictureStrip(Picture which, int size, int frames)
{
    QImage strip(size * frames, size, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int frame = 0; frame < frames; ++frame) {
        // Without save and restore the shifts would add up: frame 2 would start at 16 + 32 = 48
        // instead of 32.
        painter.save();
        painter.translate(frame * size, 0);
        QColor color = colorOf(which);
        if (frame == 1)
            color = QColor(0x80, 0x80, 0x80);
        else if (frame >= 2)
            color = color.lighter(125);
        drawPicture(painter, which, size, color);
        painter.restore();
    }
    return strip;
}

} // namespace tuvo::gallery
