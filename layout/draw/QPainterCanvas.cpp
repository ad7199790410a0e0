#include "layout/draw/QPainterCanvas.h"

#include "layout/draw/PictureRaster.h"
#include "layout/pdf/Bitmap32.h"
#include "layout/template/FramePicture.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextBoundaryFinder>

#include <cmath>

namespace tuvo {

namespace {

// The pixels a line of a pen width covers from a to the pixel before b, when the line is
// level or upright: the width is centred on the line, and the ends are square, so that
// the four sides of a thick border meet at the corners.
QRect straightLineRect(QPoint a, QPoint b, int width)
{
    const int before = width / 2;
    const int after = width - 1 - before;
    if (a.y() == b.y()) {
        const int step = b.x() >= a.x() ? 1 : -1;
        const int last = b.x() - step;
        return QRect(QPoint(std::min(a.x(), last) - before, a.y() - before),
                     QPoint(std::max(a.x(), last) + after, a.y() + after));
    }
    const int step = b.y() >= a.y() ? 1 : -1;
    const int last = b.y() - step;
    return QRect(QPoint(a.x() - before, std::min(a.y(), last) - before),
                 QPoint(a.x() + after, std::max(a.y(), last) + after));
}

// A character whose glyph, shaped on its own, is the font's own glyph for it: a letter,
// digit, punctuation or symbol of a script that shapes no single character (no joining
// forms), neither a mark, a format or control character (drawn as nothing) nor half of a
// surrogate pair.
bool isPlainGlyphCharacter(QChar c)
{
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
        return true;
    default:
        return false;
    }
}

// Each glyph cluster of the text at its own place, the advances saying how far each moves
// on (a surrogate pair, a base character with its marks is one cluster, shaped on its own so
// that a mark sits on its base). A cluster of one plain character the font has a glyph for
// goes into a run of glyphs drawn at once: the same glyph at the same place as shaping the
// character alone, without shaping thousands of single characters on a printed page. Other
// clusters, and all of a text whose font changes what it draws (decorations, capitals) or
// that runs right to left, are drawn one by one as text.
void drawPlacedClusters(QPainter& painter, QPointF origin, const QString& text, const std::vector<double>& advances)
{
    const QFont& font = painter.font();
    const bool shapedAlone = font.underline() || font.overline() || font.strikeOut()
                             || font.capitalization() != QFont::MixedCase
                             || painter.layoutDirection() == Qt::RightToLeft;
    const QRawFont raw = shapedAlone ? QRawFont() : QRawFont::fromFont(font);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    const auto drawRun = [&] {
        if (glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(), run);
        glyphs.clear();
        positions.clear();
    };
    double x = origin.x();
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start >= 0 && start < text.size()) {
        const qsizetype end = std::max(clusters.toNextBoundary(), start + 1);
        quint32 glyph = 0;
        if (raw.isValid() && end - start == 1 && isPlainGlyphCharacter(text.at(start))) {
            int count = 1;
            if (!raw.glyphIndexesForChars(text.constData() + start, 1, &glyph, &count) || count != 1)
                glyph = 0;
        }
        if (glyph != 0) {
            glyphs.append(glyph);
            // Where drawing the text would put it: its start in whole 64ths of a unit.
            positions.append(QPointF(std::trunc(x * 64) / 64, origin.y()));
        } else {
            // Drawn in order: what the run holds so far goes first.
            drawRun();
            painter.drawText(QPointF(x, origin.y()), text.mid(start, end - start));
        }
        for (qsizetype k = start; k < end; ++k)
            if (std::size_t(k) < advances.size())
                x += advances[std::size_t(k)];
        start = end;
    }
    drawRun();
}

} // namespace

QPainterCanvas::QPainterCanvas(QPaintDevice* device)
{
    own_.begin(device);
    painter_ = &own_;
    visible_ = QRect(0, 0, device->width(), device->height());
    init(device);
}

QPainterCanvas::QPainterCanvas(QPainter* painter, const QRect& visible) : painter_(painter), visible_(visible)
{
    if (painter->hasClipping())
        baseClip_ = painter->clipBoundingRect().toAlignedRect();
    init(painter->device());
}

void QPainterCanvas::init(QPaintDevice* device)
{
    if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0) {
        dpmmX_ = device->logicalDpiX() / 25.4;
        dpmmY_ = device->logicalDpiY() / 25.4;
    }
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setBrush(Qt::NoBrush);
}

void QPainterCanvas::setPen(TColor color, int width)
{
    hasPen_ = true;
    penColor_ = color;
    penWidth_ = std::max(width, 1);
    QPen pen(ToQColor(color), penWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter_->setPen(pen);
}

void QPainterCanvas::setNoPen()
{
    hasPen_ = false;
    painter_->setPen(Qt::NoPen);
}

void QPainterCanvas::setBrush(TColor color)
{
    painter_->setBrush(ToQColor(color));
}

void QPainterCanvas::setNoBrush()
{
    painter_->setBrush(Qt::NoBrush);
}

void QPainterCanvas::fillRect(const QRect& rect, TColor color)
{
    if (!rect.isEmpty())
        painter_->fillRect(rect, ToQColor(color));
}

void QPainterCanvas::line(QPoint a, QPoint b)
{
    if (!hasPen_ || a == b)
        return;
    if (a.x() == b.x() || a.y() == b.y()) {
        fillRect(straightLineRect(a, b, penWidth_), penColor_);
        return;
    }
    // A slanted line: Qt draws its last pixel too, so end half a pixel early.
    const QPointF delta = QPointF(b - a);
    const double length = std::hypot(delta.x(), delta.y());
    const QPointF end = QPointF(b) - delta * (0.5 / length);
    painter_->drawLine(QPointF(a), end);
}

void QPainterCanvas::polyline(const std::vector<QPoint>& points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        line(points[i - 1], points[i]);
}

void QPainterCanvas::ellipse(const QRect& rect)
{
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->drawEllipse(rect);
    painter_->setRenderHint(QPainter::Antialiasing, false);
}

void QPainterCanvas::arc(const QRect& rect, double startDegrees, double spanDegrees)
{
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->drawArc(QRectF(rect), int(std::lround(startDegrees * 16)), int(std::lround(spanDegrees * 16)));
    painter_->setRenderHint(QPainter::Antialiasing, false);
}

void QPainterCanvas::setClip(const QRect& rect)
{
    clip_ = rect;
    painter_->setClipRect(baseClip_ ? rect & *baseClip_ : rect);
}

void QPainterCanvas::clearClip()
{
    clip_.reset();
    if (baseClip_)
        painter_->setClipRect(*baseClip_);
    else
        painter_->setClipping(false);
}

QRect QPainterCanvas::visibleRect() const
{
    return clip_ ? visible_ & *clip_ : visible_;
}

bool QPainterCanvas::drawPicture(const QRect& target, const TLayoutPicture& picture,
                                 const std::optional<PictureColours>& colours)
{
    // Only the part that can be seen is made, in target coordinates.
    const QRect part = (target & visibleRect()).translated(-target.topLeft());
    const QImage image = ScaledPicturePart(picture, target.size(), part, colours);
    if (part.isEmpty())
        return true;
    if (image.isNull())
        return false;
    painter_->drawImage(target.topLeft() + part.topLeft(), image);
    return true;
}

void QPainterCanvas::blend(const TBitmap32& bitmap, QPoint topLeft)
{
    if (bitmap.isEmpty())
        return;
    // The bitmap is only read: QImage over its memory, without copying.
    const QImage image(bitmap.bits(), bitmap.width(), bitmap.height(), qsizetype(bitmap.width()) * 4,
                       QImage::Format_ARGB32_Premultiplied);
    painter_->drawImage(topLeft, image);
}

void QPainterCanvas::blend(const TBitmap32& bitmap, const QRectF& target)
{
    if (bitmap.isEmpty() || target.isEmpty())
        return;
    const QImage image(bitmap.bits(), bitmap.width(), bitmap.height(), qsizetype(bitmap.width()) * 4,
                       QImage::Format_ARGB32_Premultiplied);
    painter_->save();
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_->drawImage(target, image);
    painter_->restore();
}

void QPainterCanvas::text(QPointF origin, const QString& text, const QFont& font, TColor color,
                          const std::vector<double>& advances)
{
    painter_->save();
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setFont(font);
    painter_->setPen(ToQColor(color));
    if (advances.empty())
        painter_->drawText(origin, text);
    else
        drawPlacedClusters(*painter_, origin, text, advances);
    painter_->restore();
}

} // namespace tuvo
