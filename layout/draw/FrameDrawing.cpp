#include "layout/draw/FrameDrawing.h"

#include "layout/draw/Canvas.h"
#include "layout/draw/PictureRaster.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/pdf/Bitmap32.h"
#include "layout/pdf/ShadowFuncs.h"
#include "layout/template/FramePicture.h"
#include "layout/template/LayoutLog.h"
#include "layout/template/RenderSettings.h"
#include "platform/TextRoutines.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace tuvo {

namespace {

// Whole pixels of a drawing: every value must fit a 32-bit number, else the drawing is
// dropped (a box far outside any page at a huge zoom).
class Pixels {
public:
    int operator()(double value)
    {
        const std::int64_t rounded =
            std::isfinite(value) ? RoundHalfEven(value) : std::numeric_limits<std::int64_t>::max();
        if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) {
            ok_ = false;
            return 0;
        }
        return int(rounded);
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = true;
};

// The rectangle from (left, top) up to, not including, (right, bottom).
QRect edgesRect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

TColor mix(TColor first, TColor second, double f)
{
    TColor result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double c1 = (first >> shift) & 0xFF;
        const double c2 = (second >> shift) & 0xFF;
        result |= TColor(RoundHalfEven(c1 * (1 - f) + c2 * f) & 0xFF) << shift;
    }
    return result;
}

int borderWidth(double width)
{
    Pixels px;
    const int w = px(width);
    return px.ok() && w > 0 ? w : 1;
}

// The four sides of a border from its outer edges, each side drawn up to but not
// including its second point.
void drawBorder(Canvas& canvas, TColor color, int left, int top, int right, int bottom, int upright,
                int level)
{
    canvas.setNoBrush();
    canvas.setPen(color, upright);
    canvas.line({left, top}, {left, bottom - 1});
    canvas.line({right - 1, top}, {right - 1, bottom - 1});
    canvas.setPen(color, level);
    canvas.line({left, top}, {right - 1, top});
    canvas.line({left, bottom - 1}, {right - 1, bottom - 1});
}

std::optional<PictureColours> pictureColours(const TRenderFrame& frame)
{
    if (!frame.colorize)
        return std::nullopt;
    return PictureColours{frame.fillcolor, 0xFFFFFF, frame.linecolor};
}

// The caption of a selected box, in DejaVu Sans: 16 pixels at a zoom of 1, growing and shrinking with the
// zoom, and never wider than the marker (maxWidth) nor higher than the box (maxHeight).
// Nothing when it would be too small to read.
std::optional<QFont> captionFont(const QString& caption, double zoom, int maxWidth, int maxHeight)
{
    constexpr double kSizeAtZoom1 = 16;
    constexpr int kSmallestReadable = 6;
    if (caption.isEmpty() || !(zoom > 0))
        return std::nullopt;
    const QString text = u' ' + caption + u' ';
    QFont font(QStringLiteral("DejaVu Sans"));
    // Set, not left to the font of the widget painted on (the page view's is bold): the
    // tab is measured with exactly this font.
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    int size = int(std::min(kSizeAtZoom1 * zoom, 1000.0));
    if (size < kSmallestReadable)
        return std::nullopt;
    // A first guess in proportion, then down pixel by pixel until the text fits.
    font.setPixelSize(size);
    const QFontMetricsF guess(font);
    const double fit = std::min(maxWidth / guess.horizontalAdvance(text), maxHeight / guess.height());
    if (fit < 1)
        size = int(size * fit) + 1;
    for (; size >= kSmallestReadable; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(text) <= maxWidth && metrics.height() <= maxHeight)
            return font;
    }
    return std::nullopt;
}

void outline(Canvas& canvas, const QRect& rect, TColor color)
{
    if (rect.isEmpty())
        return;
    canvas.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    canvas.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    canvas.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
    canvas.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

} // namespace

NormalisedAngle NormaliseGradientAngle(double angle)
{
    if (!std::isfinite(angle))
        return {0, false};
    // The remainder gives in one step what subtracting 180 degrees again and again gives.
    double a = std::fmod(angle + 45, 360); // (-360, 360)
    if (a <= 0)
        a += 360; // (0, 360]
    a -= 45;      // (-45, 315]
    if (a > 135)
        a -= 180;
    const double steps = std::fabs(angle - a) / 180;
    return {a, std::fmod(std::round(steps), 2) != 0};
}

void DrawGradient(Canvas& canvas, int left, int top, int right, int bottom, double angle, TColor first,
                  TColor second)
{
    const NormalisedAngle normal = NormaliseGradientAngle(angle);
    const double a = normal.angle;
    if (normal.swapped)
        std::swap(first, second);
    const double width = double(right) - left;
    const double height = double(bottom) - top;
    const QRect visible = canvas.visibleRect();
    auto pen = [&](double f) { canvas.setPen(mix(first, second, f), 1); };

    if (a == 0) {
        // Rows outside the visible part would be drawn over by nothing anyone sees.
        for (int y = std::max(top, visible.top()); y < bottom && y <= visible.bottom(); ++y) {
            pen((y - top) / height);
            canvas.line({left, y}, {right, y});
        }
        return;
    }
    if (a == 90) {
        for (int x = std::min(right - 1, visible.right()); x >= left && x >= visible.left(); --x) {
            pen((right - x) / width);
            canvas.line({x, top}, {x, bottom});
        }
        return;
    }
    const double tangent = std::tan(a * M_PI / 180);
    const bool steep = a > 45;
    const double q = steep ? (tangent == 0 ? 0 : height / tangent) : tangent * width;
    const double run = std::fabs(q) + (steep ? width : height);
    if (run <= 0.3)
        return;
    Pixels px;
    const int steps = px(2 * run);
    if (!px.ok())
        return;
    canvas.setClip(edgesRect(left, top, right, bottom));
    for (int s = 0; s <= steps; ++s) {
        pen(std::min(s / run / 2, 1.0));
        const double h = s / 2.0;
        if (!steep && a > 0)
            canvas.line({right, px(top + h)}, {left, px(top + h - q)});
        else if (!steep)
            canvas.line({right, px(top + h + q)}, {left, px(top + h)});
        else if (a < 90)
            canvas.line({px(right - h), top}, {px(right - h + q), bottom});
        else
            canvas.line({px(right - h - q), top}, {px(right - h), bottom});
    }
    canvas.clearClip();
}

void RenderFrame(const TRenderFrame& frame, Canvas& canvas, const FramePlacement& place, bool showselection,
                 const QString& caption, TCaptionOrientation captionorientation)
{
    const double x = place.x * place.horzdpmm + place.offx;
    const double y = place.y * place.vertdpmm + place.offy;
    const double w = place.dx * place.horzdpmm;
    const double h = place.dy * place.vertdpmm;
    Pixels px;
    const int left = px(x), top = px(y), right = px(x + w), bottom = px(y + h);
    const int right1 = px(x + w + 1), bottom1 = px(y + h + 1);
    if (!px.ok()) {
        layoutDiagnostic(QStringLiteral("A box lies too far outside the page to be drawn"));
        return;
    }

    if (frame.fill) {
        if (frame.gradient)
            DrawGradient(canvas, left, top, right, bottom, frame.gradientangle, frame.fillcolor,
                         frame.gradientcolor);
        else if (!frame.picture)
            // A rectangle to (right1, bottom1) drawn without a pen covers up to two pixels before.
            canvas.fillRect(edgesRect(left, top, right1 - 1, bottom1 - 1), frame.fillcolor);
    }

    if (frame.line)
        drawBorder(canvas, frame.linecolor, left, top, right, bottom,
                   borderWidth(frame.linewidth / 10 * place.horzdpmm * place.zoom),
                   borderWidth(frame.linewidth / 10 * place.vertdpmm * place.zoom));

    const TLayoutPicture* picture = frame.Apicmeta.get();
    if (frame.fill && frame.picture && picture && !picture->isEmpty() && w > 0.5 && h > 0.5) {
        int tl = left, tt = top, tr = right1, tb = bottom1;
        if (frame.KeepAspectRatio) {
            const double pw = picture->ownSize().width();
            const double ph = picture->ownSize().height();
            if (w / h > pw / ph) {
                const double s = h / ph * pw;
                tl = px(x + w / 2 - s / 2);
                tr = px(x + w / 2 + s / 2);
            } else {
                const double s = w / pw * ph;
                tt = px(y + h / 2 - s / 2);
                tb = px(y + h / 2 + s / 2);
            }
        }
        if (px.ok() && tl < tr && tt < tb
            && !canvas.drawPicture(edgesRect(tl, tt, tr, tb), *picture, pictureColours(frame)))
            layoutDiagnostic(QStringLiteral("A box's background picture could not be drawn"));
    }

    if (frame.selected && showselection)
        SelectionDots(canvas, caption, captionorientation, x / place.horzdpmm, y / place.vertdpmm,
                      w / place.horzdpmm, h / place.vertdpmm, place.horzdpmm, place.vertdpmm, place.zoom);
}

void RenderFrameMask(const TRenderFrame& frame, Canvas& canvas, double dx, double dy, double horzdpmm,
                     double vertdpmm, double zoom)
{
    if (!frame.line && !frame.fill)
        return;
    Pixels px;
    const int right = px(dx * horzdpmm * zoom);
    const int bottom = px(dy * vertdpmm * zoom);
    if (!px.ok())
        return;
    if (!frame.fill) {
        drawBorder(canvas, 0, 0, 0, right, bottom, borderWidth(frame.linewidth / 10 * horzdpmm * zoom),
                   borderWidth(frame.linewidth / 10 * vertdpmm * zoom));
        return;
    }
    const QRect box = edgesRect(0, 0, right, bottom);
    const TLayoutPicture* picture = frame.picture ? frame.Apicmeta.get() : nullptr;
    if (!picture || picture->isEmpty()) {
        canvas.fillRect(box, 0);
        return;
    }
    // Black where the picture covers, white where it is transparent, grey between; only
    // the visible part is made.
    const QRect part = (box & canvas.visibleRect());
    const QImage image = ScaledPicturePart(*picture, box.size(), part, std::nullopt);
    if (image.isNull())
        return;
    const int width = image.width(), height = image.height();
    TBitmap32 mask(width, height);
    for (int row = 0; row < height; ++row) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        std::uint8_t* target = mask.row(row);
        for (int column = 0; column < width; ++column) {
            const auto grey = std::uint8_t(255 - qAlpha(source[column]));
            target[4 * column] = target[4 * column + 1] = target[4 * column + 2] = grey;
            target[4 * column + 3] = 255;
        }
    }
    canvas.blend(mask, part.topLeft());
}

namespace {

// A picture frame's coverage for its silhouette at the mask's size: the part of the mask it
// covers, drawn (premultiplied, its alpha the coverage) into memory of that part's size, rows
// without padding. Empty when the frame has no picture to draw, or the part none or too much.
struct PictureCoverage {
    bool picture = false; // the frame is a picture frame of a size in whole pixels
    QRect part;           // empty: nothing drawn, the silhouette is white
};

PictureCoverage drawPictureCoverage(const TRenderFrame& frame, QSize mask, double dx, double dy, double dpmm,
                                    double zoom, std::vector<std::uint32_t>& memory)
{
    const TLayoutPicture* picture = frame.fill && frame.picture ? frame.Apicmeta.get() : nullptr;
    Pixels px;
    const int right = px(dx * dpmm * zoom);
    const int bottom = px(dy * dpmm * zoom);
    if (!picture || picture->isEmpty() || !px.ok())
        return {};
    const QRect part = edgesRect(0, 0, right, bottom) & QRect(QPoint(), mask);
    if (part.isEmpty() || qint64(part.width()) * part.height() > kMaxPicturePartPixels)
        return {true, QRect()};
    memory.assign(std::size_t(part.width()) * std::size_t(part.height()), 0);
    QImage image(reinterpret_cast<uchar*>(memory.data()), part.width(), part.height(),
                 qsizetype(part.width()) * 4, QImage::Format_ARGB32_Premultiplied);
    DrawPicturePart(*picture, edgesRect(0, 0, right, bottom).size(), part, image);
    return {true, part};
}

void drawFrameMaskOnCanvas(const TRenderFrame& frame, TBitmap32& mask, double dx, double dy, double dpmm,
                           double zoom)
{
    mask.fill(0xFFFFFF);
    QImage device = mask.paintDevice();
    QPainter painter(&device);
    QPainterCanvas canvas(&painter, QRect(0, 0, mask.width(), mask.height()));
    RenderFrameMask(frame, canvas, dx, dy, dpmm, dpmm, zoom);
}

} // namespace

void RenderFrameMask(const TRenderFrame& frame, TBitmap32& mask, double dx, double dy, double dpmm,
                     double zoom, std::vector<std::uint32_t>& memory)
{
    // As the canvas drawing does, without keeping the picture's pixels or blending them: the
    // grey of an opaque mask replaces what lies under it.
    const PictureCoverage coverage =
        drawPictureCoverage(frame, QSize(mask.width(), mask.height()), dx, dy, dpmm, zoom, memory);
    if (!coverage.picture) {
        drawFrameMaskOnCanvas(frame, mask, dx, dy, dpmm, zoom);
        return;
    }
    const QRect& part = coverage.part;
    // Every pixel of a drawn part is written below: white goes only where it does not reach.
    if (part != QRect(0, 0, mask.width(), mask.height()))
        mask.fill(0xFFFFFF);
    if (part.isEmpty())
        return;
    // Each pixel becomes the grey of its transparency in blue, green and red, alpha 255 (the
    // words in the bitmap's byte order), in place and then row by row into the mask.
    for (std::uint32_t& pixel : memory) {
        const std::uint32_t grey = 255u - (pixel >> 24);
        pixel = 0xFF000000u | grey | grey << 8 | grey << 16;
    }
    for (int row = 0; row < part.height(); ++row)
        std::memcpy(mask.row(part.top() + row) + std::size_t(part.left()) * 4,
                    memory.data() + std::size_t(row) * std::size_t(part.width()),
                    std::size_t(part.width()) * 4);
}

TGrayBitmap8 RenderFrameDensity(const TRenderFrame& frame, int width, int height, double dx, double dy,
                                double dpmm, double zoom, std::vector<std::uint32_t>& memory,
                                TBitmap32& scratch)
{
    const PictureCoverage coverage =
        drawPictureCoverage(frame, QSize(width, height), dx, dy, dpmm, zoom, memory);
    if (!coverage.picture) {
        scratch.reshape(width, height);
        drawFrameMaskOnCanvas(frame, scratch, dx, dy, dpmm, zoom);
        return ShadowDensity(scratch);
    }
    // The mask is opaque grey 255 - coverage, white outside the part: its density is the
    // coverage, 0 outside. The part is mostly the whole mask, so each pixel is written once.
    TGrayBitmap8 density = TGrayBitmap8::unfilled(width, height);
    const QRect& part = coverage.part;
    density.zeroOutside(part);
    // The sizes in locals: a byte store may alias anything, and with the rectangle's fields
    // reread after each one the loop would not be vectorised.
    const std::size_t partWidth = std::size_t(part.width());
    const int partHeight = part.height();
    for (int row = 0; row < partHeight; ++row) {
        const std::uint32_t* from = memory.data() + std::size_t(row) * partWidth;
        std::uint8_t* to = density.row(part.top() + row) + part.left();
        for (std::size_t x = 0; x < partWidth; ++x)
            to[x] = std::uint8_t(from[x] >> 24);
    }
    return density;
}

void SelectionDots(Canvas& canvas, const QString& caption, TCaptionOrientation captionorientation, double x,
                   double y, double dx, double dy, double horzdpmm, double vertdpmm, double zoom)
{
    constexpr TColor kMarkerColor = 0xFFCFC8;
    constexpr TColor kCaptionColor = 0xFF0000;
    Pixels px;
    const int bx = px(x * horzdpmm), by = px(y * vertdpmm);
    const int bw = px(dx * horzdpmm), bh = px(dy * vertdpmm);
    if (!px.ok())
        return;
    const std::optional<QFont> font = captionFont(caption, zoom, bw + 8, bh);
    const QString text = u' ' + caption + u' ';
    const std::optional<QFontMetrics> metrics =
        font ? std::optional<QFontMetrics>(QFontMetrics(*font)) : std::nullopt;
    const int band = metrics ? metrics->horizontalAdvance(text) : 0;
    const int leftBand = captionorientation == coLeft ? band : 0;
    const int rightBand = captionorientation == coRight ? band : 0;
    const int margin = captionorientation == coTop ? 4 : 0;
    // The tab on top is as high as its text, so that nothing of it is cut off.
    const int topBand = captionorientation == coTop ? (metrics ? metrics->height() : 14) : 0;
    const qint64 width = qint64(bw) + 8 + leftBand + rightBand;
    const qint64 height = qint64(bh) + 2 * margin + topBand;
    const qint64 originX = qint64(bx) - 4 - leftBand;
    const qint64 originY = qint64(by) - margin - topBand;
    if (originX + width > std::numeric_limits<int>::max()
        || originY + height > std::numeric_limits<int>::max() || originX < std::numeric_limits<int>::min()
        || originY < std::numeric_limits<int>::min())
        return;
    // The marker is drawn straight onto the canvas: what it leaves transparent is exactly
    // what it does not paint, so no bitmap of the box's size is needed.
    const QRect area{int(originX), int(originY), int(width), int(height)};
    canvas.setClip(area & canvas.visibleRect());
    if (metrics) {
        const int textX = int(originX) + (captionorientation == coRight ? int(width) - rightBand : 0);
        const int textY = int(originY);
        canvas.fillRect(QRect(textX, textY, band, metrics->height()), kMarkerColor);
        canvas.text(QPointF(textX, textY + metrics->ascent()), text, *font, kCaptionColor);
    }
    const QRect ring = edgesRect(area.left() + leftBand, area.top() + topBand, area.right() + 1 - rightBand,
                                 area.bottom() + 1);
    outline(canvas, ring, kMarkerColor);
    outline(canvas, ring.adjusted(1, 1, -1, -1), kMarkerColor);
    canvas.clearClip();
    canvas.setPen(0, 5);
    canvas.setNoBrush();
}

void SelectionDot(Canvas& canvas, double x, double y)
{
    Pixels px;
    const int cx = px(x), cy = px(y);
    if (!px.ok())
        return;
    for (int j = -2; j <= 2; ++j)
        canvas.line({cx - 2, cy + j}, {cx + 2, cy + j});
}

} // namespace tuvo
