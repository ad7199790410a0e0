#include "layout/draw/RecordingCanvas.h"

#include "layout/pdf/Bitmap32.h"

#include <cmath>

namespace tuvo {

namespace {

QString colour(TColor color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString edges(const QRect& rect)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.right() + 1)
        .arg(rect.bottom() + 1);
}

} // namespace

void RecordingCanvas::setPen(TColor color, int width)
{
    calls << QStringLiteral("pen %1 %2").arg(colour(color)).arg(width);
}

void RecordingCanvas::setNoPen()
{
    calls << QStringLiteral("pen none");
}

void RecordingCanvas::setBrush(TColor color)
{
    calls << QStringLiteral("brush %1").arg(colour(color));
}

void RecordingCanvas::setNoBrush()
{
    calls << QStringLiteral("brush none");
}

void RecordingCanvas::fillRect(const QRect& rect, TColor color)
{
    calls << QStringLiteral("fill %1 %2").arg(edges(rect), colour(color));
}

void RecordingCanvas::line(QPoint a, QPoint b)
{
    calls << QStringLiteral("line %1 %2 %3 %4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
}

void RecordingCanvas::polyline(const std::vector<QPoint>& points)
{
    QString text = QStringLiteral("polyline");
    for (const QPoint& p : points)
        text += QStringLiteral(" %1 %2").arg(p.x()).arg(p.y());
    calls << text;
}

void RecordingCanvas::ellipse(const QRect& rect)
{
    calls << QStringLiteral("ellipse %1").arg(edges(rect));
}

void RecordingCanvas::arc(const QRect& rect, double startDegrees, double spanDegrees)
{
    calls << QStringLiteral("arc %1 %2 %3")
                 .arg(edges(rect))
                 .arg(std::lround(startDegrees))
                 .arg(std::lround(spanDegrees));
}

void RecordingCanvas::setClip(const QRect& rect)
{
    clip_ = rect;
    calls << QStringLiteral("clip %1").arg(edges(rect));
}

void RecordingCanvas::clearClip()
{
    clip_.reset();
    calls << QStringLiteral("clip none");
}

QRect RecordingCanvas::visibleRect() const
{
    return clip_ ? visible_ & *clip_ : visible_;
}

bool RecordingCanvas::drawPicture(const QRect& target, const TLayoutPicture&,
                                  const std::optional<PictureColours>& colours)
{
    QString text = QStringLiteral("picture %1").arg(edges(target));
    if (colours)
        text += QStringLiteral(" colours %1 %2 %3")
                    .arg(colour(colours->red), colour(colours->green), colour(colours->blue));
    calls << text;
    return true;
}

void RecordingCanvas::blend(const TBitmap32& bitmap, QPoint topLeft)
{
    calls << QStringLiteral("blend %1 %2 %3 %4")
                 .arg(topLeft.x())
                 .arg(topLeft.y())
                 .arg(bitmap.width())
                 .arg(bitmap.height());
}

void RecordingCanvas::blend(const TBitmap32& bitmap, const QRectF& target)
{
    const QRect at = target.toRect();
    calls << QStringLiteral("blend %1 %2 %3 %4 scaled from %5 %6")
                 .arg(at.x())
                 .arg(at.y())
                 .arg(at.width())
                 .arg(at.height())
                 .arg(bitmap.width())
                 .arg(bitmap.height());
}

void RecordingCanvas::text(QPointF origin, const QString& text, const QFont& font, TColor color,
                           const std::vector<double>& advances)
{
    QString styles;
    if (font.bold())
        styles += QLatin1Char('b');
    if (font.italic())
        styles += QLatin1Char('i');
    if (font.underline())
        styles += QLatin1Char('u');
    if (font.strikeOut())
        styles += QLatin1Char('s');
    QString line = QStringLiteral("text %1 %2 \"%3\" %4 %5px%6")
                       .arg(std::lround(origin.x()))
                       .arg(std::lround(origin.y()))
                       .arg(text, colour(color))
                       .arg(font.pixelSize())
                       .arg(styles.isEmpty() ? QString() : QLatin1Char(' ') + styles);
    if (!advances.empty()) {
        double width = 0;
        for (double advance : advances)
            width += advance;
        line += QStringLiteral(" w%1").arg(std::lround(width));
    }
    calls << line;
}

} // namespace tuvo
