#include "layout/pdf/ShadowFuncs.h"

#include "platform/Delphi.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tuvo {

namespace {

constexpr int kBlue = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;
constexpr int kAlpha = 3;

// value * factor / 255 to the nearest integer; for whole operands a tie cannot occur.
std::uint8_t scale255(int value, int factor)
{
    return std::uint8_t((value * factor + 127) / 255);
}

std::uint8_t clampByte(std::int64_t value)
{
    return std::uint8_t(std::clamp<std::int64_t>(value, 0, 255));
}

template <typename Fn> void forEachPixel(TBitmap32& bitmap, Fn fn)
{
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* p = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, p += 4)
            fn(p);
    }
}

// Draws the mask stretched (nearest pixel) over the rectangle, composited over white so
// that transparent parts of the mask cast no shadow.
void stretchMaskInto(TBitmap32& target, int left, int top, int dx, int dy, const TBitmap32& mask)
{
    if (mask.isEmpty() || dx <= 0 || dy <= 0)
        return;
    for (int y = 0; y < dy; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= target.height())
            continue;
        const int sy = int(std::int64_t(y) * mask.height() / dy);
        const std::uint8_t* srcRow = mask.row(sy);
        std::uint8_t* dstRow = target.row(ty);
        for (int x = 0; x < dx; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= target.width())
                continue;
            const std::uint8_t* s = srcRow + std::int64_t(x) * mask.width() / dx * 4;
            std::uint8_t* d = dstRow + tx * 4;
            const int clear = 255 - s[kAlpha];
            for (int c = 0; c < 3; ++c)
                d[c] = clampByte(s[c] + clear);
            d[kAlpha] = 255;
        }
    }
}

} // namespace

TBitmap32 CreateShadowRGBA(int targetdx, int targetdy, int whiteframewidth, const TBitmap32& mask,
                           float radius)
{
    const int w = whiteframewidth;
    TBitmap32 bitmap(targetdx + 2 * w, targetdy + 2 * w);
    bitmap.fill(0x00FFFFFF);
    stretchMaskInto(bitmap, w, w, targetdx, targetdy, mask);
    ChannelCopyInvertBlueToAlpha(bitmap);
    if (radius > 0)
        GBlur32alpha(bitmap, radius);
    return bitmap;
}

TBitmap32 CreateColoredShadow(int targetdx, int targetdy, const TBitmap32& mask, float radius,
                              TColor color, int* margin)
{
    // The margin exceeds the blur radius, so the shadow fades out inside the bitmap.
    const int w = 2 * int(std::trunc(double(radius) + 1));
    if (margin)
        *margin = w;
    TBitmap32 bitmap = CreateShadowRGBA(targetdx, targetdy, w, mask, radius);
    const int red = int(color & 0xFF);
    const int green = int((color >> 8) & 0xFF);
    const int blue = int((color >> 16) & 0xFF);
    forEachPixel(bitmap, [&](std::uint8_t* p) {
        const int a = p[kAlpha];
        p[kBlue] = scale255(a, blue);
        p[kGreen] = scale255(a, green);
        p[kRed] = scale255(a, red);
    });
    return bitmap;
}

namespace {

int constantAlphaOf(float alpha)
{
    return int(std::clamp<std::int64_t>(delphi::Round(static_cast<long double>(alpha) * 255), 0, 255));
}

} // namespace

void DrawShadowMask(TBitmap32& target, int targetx, int targety, int targetdx, int targetdy,
                    const TBitmap32& mask, float alpha, float radius, TColor color)
{
    int w = 0;
    const TBitmap32 shadow = CreateColoredShadow(targetdx, targetdy, mask, radius, color, &w);
    AlphaBlend(target, targetx - w, targety - w, shadow, constantAlphaOf(alpha));
}

void DrawShadowMask(QPainter& target, int targetx, int targety, int targetdx, int targetdy,
                    const TBitmap32& mask, float alpha, float radius, TColor color)
{
    int w = 0;
    const TBitmap32 shadow = CreateColoredShadow(targetdx, targetdy, mask, radius, color, &w);
    if (shadow.isEmpty())
        return;
    target.save();
    target.setOpacity(constantAlphaOf(alpha) / 255.0);
    target.drawImage(QPoint(targetx - w, targety - w), shadow.toImage());
    target.restore();
}

void AlphaBlend(TBitmap32& target, int x, int y, const TBitmap32& source, int constantAlpha)
{
    const int sca = std::clamp(constantAlpha, 0, 255);
    const int x0 = std::max(0, -x);
    const int x1 = std::min(source.width(), target.width() - x);
    const int y0 = std::max(0, -y);
    const int y1 = std::min(source.height(), target.height() - y);
    for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* s = source.row(sy) + x0 * 4;
        std::uint8_t* d = target.row(y + sy) + (x + x0) * 4;
        for (int sx = x0; sx < x1; ++sx, s += 4, d += 4) {
            std::uint8_t src[4];
            for (int c = 0; c < 4; ++c)
                src[c] = scale255(s[c], sca);
            const int keep = 255 - src[kAlpha];
            for (int c = 0; c < 4; ++c)
                d[c] = clampByte(src[c] + scale255(d[c], keep));
        }
    }
}

void GBlur32alpha(TBitmap32& theBitmap, double radius)
{
    const int r = int(std::clamp<std::int64_t>(delphi::Round(radius), 0, 1 << 30));
    const int width = theBitmap.width();
    const int height = theBitmap.height();
    if (r <= 0 || theBitmap.isEmpty())
        return;
    std::vector<std::uint8_t> buffer(std::size_t(std::max(width, height)));
    for (int y = 0; y < height; ++y)
        FastBlurRow32alpha(theBitmap.row(y), width, r, 1, buffer.data());
    for (int x = 0; x < width; ++x)
        FastBlurRow32alpha(theBitmap.bits() + std::size_t(x) * 4, height, r, width, buffer.data());
}

void FastBlurRow32alpha(std::uint8_t* theRow, int count, int radius, int pixdelta, std::uint8_t* buffer)
{
    if (count <= 0)
        return;
    const std::ptrdiff_t step = std::ptrdiff_t(pixdelta) * 4;
    std::uint8_t* alpha = theRow + kAlpha;
    for (int j = 0; j < count; ++j)
        buffer[j] = alpha[j * step];
    const int r = std::max(radius, 0);
    // The window of position 0, then one value in on the right and one out on the left.
    std::int64_t sum = 0;
    for (int j = 0; j <= std::min(r, count - 1); ++j)
        sum += buffer[j];
    for (int j = 0; j < count; ++j) {
        const int first = std::max(0, j - r);
        const int last = std::min(count - 1, j + r);
        alpha[j * step] = std::uint8_t(sum / (last - first + 1));
        if (j + r + 1 < count)
            sum += buffer[j + r + 1];
        if (j - r >= 0)
            sum -= buffer[j - r];
    }
}

void Colorize(TBitmap32& bitmap, TColor rcol, TColor gcol, TColor bcol)
{
    // Coefficients are 32-bit floats, as the recolouring of the built-in frames was made with.
    const auto coefficient = [](TColor color, int shift) {
        return double(float((color >> shift) & 0xFF) / 255.0f);
    };
    const int shifts[3] = {16, 8, 0}; // blue, green, red output bytes
    double fromRed[3];
    double fromGreen[3];
    double fromBlue[3];
    for (int c = 0; c < 3; ++c) {
        fromRed[c] = coefficient(rcol, shifts[c]);
        fromGreen[c] = coefficient(gcol, shifts[c]);
        fromBlue[c] = coefficient(bcol, shifts[c]);
    }
    forEachPixel(bitmap, [&](std::uint8_t* p) {
        const double red = p[kRed];
        const double green = p[kGreen];
        const double blue = p[kBlue];
        for (int c = 0; c < 3; ++c) {
            const double mixed = red * fromRed[c] + green * fromGreen[c] + blue * fromBlue[c];
            p[c] = clampByte(delphi::Round(mixed));
        }
    });
}

void ChannelCopyBlueToAlpha(TBitmap32& bitmap)
{
    forEachPixel(bitmap, [](std::uint8_t* p) { p[kAlpha] = p[kBlue]; });
}

void ChannelCopyInvertBlueToAlpha(TBitmap32& bitmap)
{
    forEachPixel(bitmap, [](std::uint8_t* p) { p[kAlpha] = std::uint8_t(255 - p[kBlue]); });
}

void ChannelInvertAlpha(TBitmap32& bitmap)
{
    forEachPixel(bitmap, [](std::uint8_t* p) { p[kAlpha] = std::uint8_t(255 - p[kAlpha]); });
}

TGrayBitmap8 ChannelCopyAlphaToGrayscale8bit(const TBitmap32& bitmap)
{
    TGrayBitmap8 grey(bitmap.width(), bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* s = bitmap.row(y);
        std::uint8_t* d = grey.row(y);
        for (int x = 0; x < bitmap.width(); ++x)
            d[x] = s[x * 4 + kAlpha];
    }
    return grey;
}

} // namespace tuvo
