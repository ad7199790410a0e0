/*
 * Paints the small pictures that stand for box styles, gradients, shadows and conditional formats.
 * For the first three a preset is applied to a TRenderFrame, and drawFrame paints the shadow
 * itself before passing the frame to the chart's renderer. The conditional pictures are plain
 * QPainter drawings of a three-box tree. Pictures start as an opaque white square, and box sizes
 * are fractions of its side.
 */
#include "uicore/FormatPictures.h"

#include "controls/ImageList.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/template/RenderSettings.h"
#include "uicore/FormatPresets.h"

#include <QPainter>

#include <array>

namespace tuvo {

namespace {

// A TColor holds red in its lowest byte, the reverse of the usual hexadecimal notation: 0xBD814F
// gives red 0x4F, green 0x81 and blue 0xBD.
QColor qColor(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QImage whiteSquare(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Draws the frame in a box of width x height pixels centred in the picture, at four
// pixels per millimetre, its shadow first.
void drawFrame(QImage& image, const TRenderFrame& frame, int width, int height)
{
    constexpr double dpmm = 4;
    // For a box style at size 32 the box is 24 x 19 pixels, which puts its corner at (4, 6).
    const int left = (image.width() - width) / 2;
    const int top = (image.height() - height) / 2;
    QPainter painter(&image);
    if (frame.shadow) {
        QColor shadow = qColor(frame.shadowcolor);
        shadow.setAlphaF(frame.shadowalpha);
        const QRect cast(left + qRound(frame.shadowxmm * dpmm), top + qRound(frame.shadowymm * dpmm), width,
                         height);
        // A soft shadow fades out over its blur.
        const int blur = qRound(frame.shadowgaussmm * dpmm * 2);
        // The rectangles shrink ring by ring and overlap, each with an equal share of the alpha.
        // The outermost pixels are covered once and the core blur + 1 times, which adds up to
        // nearly the full alpha. A blur of 1 mm gives 8 pixels, so nine passes; with no blur a
        // single pass carries the whole alpha.
        for (int ring = blur; ring >= 0; --ring) {
            QColor step = shadow;
            step.setAlphaF(shadow.alphaF() / (blur + 1));
            painter.fillRect(cast.adjusted(-ring, -ring, ring, ring), step);
        }
    }
    QPainterCanvas canvas(&painter, image.rect());
    FramePlacement place;
    // The placement is in millimetres, so the pixel values are divided by the same scale that the
    // renderer multiplies by.
    place.x = left / dpmm;
    place.y = top / dpmm;
    place.dx = width / dpmm;
    place.dy = height / dpmm;
    place.horzdpmm = place.vertdpmm = dpmm;
    RenderFrame(frame, canvas, place, false, QString(), coLeft);
}

} // namespace

QImage boxStylePicture(const TFrameStylePreset& preset, int size)
{
    QImage image = whiteSquare(size);
    TRenderFrame frame;
    frame.fill = true;
    applyFrameStylePreset(frame, preset);
    // Room for the shadow below and to the right.
    drawFrame(image, frame, size * 3 / 4, size * 3 / 5);
    return image;
}

void fillBoxGalleryImages(TImageList& list)
{
    // Clearing first keeps a picture's index equal to its style's index in BoxGallery when the
    // list is filled again.
    list.clear();
    for (const TFrameStylePreset& preset : BoxGallery())
        list.add(boxStylePicture(preset, list.imageSize().width()));
}

QImage gradientPicture(TColor fill, TColor gradient, int angle, int size)
{
    TFrameStylePreset preset;
    preset.fill = fill;
    preset.gradient = gradient;
    preset.gradientangle = angle;
    preset.border = htmlColor(0x808080);
    // A tenth of a millimetre, nominally 0.4 pixels at drawFrame's scale.
    preset.borderwidth = 1;
    return boxStylePicture(preset, size);
}

QImage shadowPicture(float xmm, float ymm, float blur, int size)
{
    TFrameStylePreset preset;
    preset.fill = htmlColor(0xFFFFFF);
    preset.border = htmlColor(0x808080);
    preset.borderwidth = 1;
    preset.shadowcolor = htmlColor(0x000000);
    // The small picture exaggerates the offset a little so its direction shows.
    preset.shadowx = xmm * 0.75f;
    // An offset of 2 mm becomes 1.5 mm here, which drawFrame turns into 6 pixels. The box takes
    // half the picture, so at size 32 there are 8 pixels of room on each side.
    preset.shadowy = ymm * 0.75f;
    preset.shadowgauss = blur;
    preset.shadowalpha = kPresetShadowAlpha;
    QImage image = whiteSquare(size);
    TRenderFrame frame;
    applyFrameStylePreset(frame, preset);
    drawFrame(image, frame, size / 2, size / 2);
    return image;
}

QImage conditionalPicture(int index, int size)
{
    QImage image = whiteSquare(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 32 the boxes are 12 x 8 pixels, with corners at (10, 4), (2, 20) and (18, 20).
    const int w = size * 2 / 5, h = size / 4;
    const QRect upper(size / 2 - w / 2, size / 8, w, h);
    const QRect left(size / 12, size * 5 / 8, w, h);
    const QRect right(size - size / 12 - w, size * 5 / 8, w, h);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // The connecting lines come before the boxes, whose fills and outlines then cover the line
    // ends.
    painter.drawLine(upper.center().x(), upper.bottom(), upper.center().x(), left.top() - 3);
    painter.drawLine(left.center().x(), left.top() - 3, right.center().x(), left.top() - 3);
    painter.drawLine(left.center().x(), left.top() - 3, left.center().x(), left.top());
    painter.drawLine(right.center().x(), left.top() - 3, right.center().x(), right.top());
    const QColor male(0xDB, 0xE5, 0xF1), female(0xF2, 0xDC, 0xDB), grey(0xB0, 0xB0, 0xB0);
    const QColor blueText(0x1F, 0x49, 0x7D), redText(0xC0, 0x50, 0x4D);
    // Three boxes of a small tree; each picture colours them as its format would.
    std::array<QColor, 3> fills = {Qt::white, Qt::white, Qt::white};
    // The arrays are indexed upper, left, right, and a case below sets only what differs from
    // these defaults.
    std::array<QColor, 3> lines = {Qt::black, Qt::black, Qt::black};
    std::array<QColor, 3> texts = {QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80),
                                   QColor(0x80, 0x80, 0x80)};
    std::array<int, 3> pens = {1, 1, 1};
    switch (index) {
    case 0:
        texts = {blueText, blueText, redText};
        break;
    case 1:
        fills = {male, male, female};
        break;
    case 2:
        fills = {QColor(0xD0, 0xD0, 0xD0), QColor(0xD0, 0xD0, 0xD0), QColor(0xD0, 0xD0, 0xD0)};
        lines = {Qt::black, Qt::black, redText};
        pens = {1, 1, 2};
        break;
    case 3:
        // The bold look of the upper box's text is made in the loop below, because pens holds
        // outline widths only.
        texts = {Qt::black, QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80)};
        pens = {1, 1, 1};
        break;
    case 4:
        fills = {grey, QColor(0xF0, 0xF0, 0xF0), QColor(0xF0, 0xF0, 0xF0)};
        break;
    case 5:
        pens = {3, 1, 1};
        break;
    // This and the next two pictures take their lower boxes' colours from the lineage presets in
    // FormatPresets.cpp, on the same light grey as their basic fill, so a change of colours there
    // belongs here too.
    case 6:
        fills = {QColor(0xF0, 0xF0, 0xF0), QColor(0x95, 0xB3, 0xD7), QColor(0xD9, 0x96, 0x94)};
        break;
    case 7:
        fills = {QColor(0xF0, 0xF0, 0xF0), QColor(0xC3, 0xD6, 0x9B), QColor(0xFA, 0xC0, 0x8F)};
        break;
    // Takes index 8 and also an index outside the range.
    default:
        fills = {QColor(0xF0, 0xF0, 0xF0), QColor(0xA6, 0xC6, 0xE6), QColor(0xFF, 0xD5, 0x96)};
        break;
    }
    const std::array<QRect, 3> boxes = {upper, left, right};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        painter.setBrush(fills[i]);
        painter.setPen(QPen(lines[i], pens[i]));
        painter.drawRect(boxes[i]);
        // A line of text in the box.
        painter.setPen(QPen(texts[i], index == 3 && i == 0 ? 2 : 1));
        const int y = boxes[i].center().y();
        painter.drawLine(boxes[i].left() + 3, y, boxes[i].right() - 3, y);
    }
    return image;
}

} // namespace tuvo
