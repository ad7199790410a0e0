#include "layout/pdf/ShadowFuncs.h"

#include "platform/TextRoutines.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The columns of a mask stretched (nearest pixel) over dx target columns from left on, as
// far as they fall inside a target width wide: the first and one past the last of them,
// counted from left, and for each the byte offset of its source pixel in a mask row.
struct StretchColumns {
    int first = 0, end = 0;
    std::vector<int> sourceOffset; // end - first entries
    bool isEmpty() const { return first >= end; }
};

StretchColumns stretchColumns(int left, int dx, int width, const TBitmap32& mask)
{
    StretchColumns columns;
    if (mask.isEmpty() || dx <= 0)
        return columns;
    columns.first = std::max(0, -left);
    columns.end = std::min(dx, width - left);
    if (columns.isEmpty())
        return columns;
    columns.sourceOffset.resize(std::size_t(columns.end - columns.first));
    for (int x = columns.first; x < columns.end; ++x)
        columns.sourceOffset[std::size_t(x - columns.first)] = int(std::int64_t(x) * mask.width() / dx * 4);
    return columns;
}

// Draws the mask stretched (nearest pixel) over the rectangle, composited over white so
// that transparent parts of the mask cast no shadow.
void stretchMaskInto(TBitmap32& target, int left, int top, int dx, int dy, const TBitmap32& mask)
{
    if (dy <= 0)
        return;
    const StretchColumns columns = stretchColumns(left, dx, target.width(), mask);
    if (columns.isEmpty())
        return;
    for (int y = 0; y < dy; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= target.height())
            continue;
        const int sy = int(std::int64_t(y) * mask.height() / dy);
        const std::uint8_t* srcRow = mask.row(sy);
        std::uint8_t* d = target.row(ty) + std::ptrdiff_t(left + columns.first) * 4;
        for (const int offset : columns.sourceOffset) {
            const std::uint8_t* s = srcRow + offset;
            const int clear = 255 - s[kAlpha];
            for (int c = 0; c < 3; ++c)
                d[c] = std::uint8_t(std::min(s[c] + clear, 255));
            d[kAlpha] = 255;
            d += 4;
        }
    }
}

// Whole number nearest to a finite value >= 0, halves to the even neighbour.
inline int roundHalfEven(double value)
{
    const int whole = int(value); // the floor, for a value >= 0
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1)))
        return whole + 1;
    return whole;
}

// Division by a fixed divisor as a multiplication: exact for every dividend up to 255 times
// the divisor when the divisor is below 4104 (the error n * (m * d - 2^32) stays below 2^32).
class MeanDivisor {
public:
    explicit MeanDivisor(std::uint32_t d) : m_d(d), m_m(d < 4104 ? ((std::uint64_t(1) << 32) + d - 1) / d : 0)
    {
    }
    std::uint32_t operator()(std::uint32_t n) const
    {
        return m_m ? std::uint32_t((std::uint64_t(n) * m_m) >> 32) : n / m_d;
    }

private:
    std::uint32_t m_d;
    std::uint64_t m_m;
};

// One pass of the blur over count values: out[j] := the mean (fraction dropped) of in[j - r]
// to in[j + r], as far as they exist.
void blurLine(const std::uint8_t* in, std::uint8_t* out, int count, int r)
{
    std::uint32_t sum = 0;
    for (int j = 0; j <= std::min(r, count - 1); ++j)
        sum += in[j];
    const MeanDivisor full(std::uint32_t(2 * r + 1));
    // Near the ends the window is cut short; in between it is whole, and a value enters on
    // the right and one leaves on the left at every step.
    const int wholeFrom = std::min(r, count);
    const int wholeTo = std::max(wholeFrom, count - r - 1); // last whole window that moves on
    int j = 0;
    for (; j < wholeFrom; ++j) {
        const int last = std::min(count - 1, j + r);
        const std::uint32_t n = std::uint32_t(last + 1);
        out[j] = std::uint8_t(n == std::uint32_t(2 * r + 1) ? full(sum) : sum / n);
        if (j + r + 1 < count)
            sum += in[j + r + 1];
    }
    for (; j < wholeTo; ++j) {
        out[j] = std::uint8_t(full(sum));
        sum += in[j + r + 1];
        sum -= in[j - r];
    }
    for (; j < count; ++j) {
        const int first = std::max(0, j - r);
        const int last = std::min(count - 1, j + r);
        const std::uint32_t n = std::uint32_t(last - first + 1);
        out[j] = std::uint8_t(n == std::uint32_t(2 * r + 1) ? full(sum) : sum / n);
        if (j + r + 1 < count)
            sum += in[j + r + 1];
        if (j - r >= 0)
            sum -= in[j - r];
    }
}

bool sameRow(const std::uint8_t* a, const std::uint8_t* b, std::size_t count)
{
    return std::memcmp(a, b, count) == 0;
}

// The blur of FastBlurRow32alpha over rows, then over columns, on a plane of one byte per
// pixel, in place. The column pass walks the plane row by row with a running sum per
// column, so that memory is read in its order. A shadow is mostly rows alike (the empty
// margin, the inside of a plain frame): a row like the one above blurs to the same row,
// and where the row entering the column window is like the row leaving it the sums, and
// so the result, stay as they were; such rows are copied.
void blurPlane(std::uint8_t* plane, int width, int height, int r)
{
    if (width <= 0 || height <= 0)
        return;
    const std::size_t stride = std::size_t(width);
    const auto planeRow = [&](int y) { return plane + std::size_t(y) * stride; };
    // The rows blurred, row by row (each written in full, so not zeroed first).
    PixelBytes rows(stride * std::size_t(height));
    const auto rowOf = [&](int y) { return rows.data() + std::size_t(y) * stride; };
    for (int y = 0; y < height; ++y) {
        if (y > 0 && sameRow(planeRow(y), planeRow(y - 1), stride))
            std::memcpy(rowOf(y), rowOf(y - 1), stride);
        else
            blurLine(planeRow(y), rowOf(y), width, r);
    }
    std::vector<std::uint32_t> sums(stride, 0);
    for (int y = 0; y <= std::min(r, height - 1); ++y) {
        const std::uint8_t* b = rowOf(y);
        for (std::size_t x = 0; x < stride; ++x)
            sums[x] += b[x];
    }
    bool sumsChanged = true;
    std::uint32_t lastCount = 0;
    for (int y = 0; y < height; ++y) {
        const int first = std::max(0, y - r);
        const int last = std::min(height - 1, y + r);
        const std::uint32_t count = std::uint32_t(last - first + 1);
        std::uint8_t* p = planeRow(y);
        if (!sumsChanged && count == lastCount) {
            std::memcpy(p, planeRow(y - 1), stride);
        } else {
            const MeanDivisor mean(count);
            for (std::size_t x = 0; x < stride; ++x)
                p[x] = std::uint8_t(mean(sums[x]));
        }
        lastCount = count;
        const std::uint8_t* in = y + r + 1 < height ? rowOf(y + r + 1) : nullptr;
        const std::uint8_t* out = y - r >= 0 ? rowOf(y - r) : nullptr;
        if (in && out && sameRow(in, out, stride)) {
            sumsChanged = false;
            continue;
        }
        sumsChanged = in || out;
        if (in)
            for (std::size_t x = 0; x < stride; ++x)
                sums[x] += in[x];
        if (out)
            for (std::size_t x = 0; x < stride; ++x)
                sums[x] -= out[x];
    }
}

// The longest run of columns alike in every row of the plane: its first column and one past
// its last (equal when there is none).
std::pair<int, int> longestAlikeColumns(const std::uint8_t* plane, int width, int height)
{
    const std::size_t stride = std::size_t(width);
    // alike[x]: column x is like column x - 1 in every row seen so far.
    std::vector<std::uint8_t> alike(stride, 1);
    alike[0] = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = plane + std::size_t(y) * stride;
        for (std::size_t x = 1; x < stride; ++x)
            alike[x] &= std::uint8_t(row[x] == row[x - 1]);
    }
    int bestFirst = 0, bestEnd = 0;
    for (int x = 0; x < width;) {
        int end = x + 1;
        while (end < width && alike[std::size_t(end)])
            ++end;
        if (end - x > bestEnd - bestFirst) {
            bestFirst = x;
            bestEnd = end;
        }
        x = end;
    }
    return {bestFirst, bestEnd};
}

// blurPlane for a plane whose middle columns are all alike (the straight part of a box's
// shadow): a column whose window lies in such a run blurs to the same column as every other
// such column, and a column near the run sees within its window only values the run keeps
// at any length from 2 * r + 2 on. So the run is shortened to that length, the narrow plane
// blurred, and the run's blurred column repeated over the columns left out: the same bytes
// as the whole plane blurred, at the cost of its curved ends.
void blurPlaneAlikeColumns(std::uint8_t* plane, int width, int height, int r)
{
    const auto [first, end] = longestAlikeColumns(plane, width, height);
    const int keep = r + 1; // of the run's columns at each of its ends
    if (r <= 0 || end - first < 4 * keep || end - first < width / 4) {
        blurPlane(plane, width, height, r);
        return;
    }
    const int cut = first + keep;               // the first column left out
    const int dropped = end - first - 2 * keep; // columns left out
    const int narrow = width - dropped;
    const std::size_t stride = std::size_t(width), narrowStride = std::size_t(narrow);
    const std::size_t tail = std::size_t(width - cut - dropped);
    PixelBytes small(narrowStride * std::size_t(height)); // each row written in full below
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = plane + std::size_t(y) * stride;
        std::uint8_t* to = small.data() + std::size_t(y) * narrowStride;
        std::memcpy(to, row, std::size_t(cut));
        std::memcpy(to + cut, row + cut + dropped, tail);
    }
    blurPlane(small.data(), narrow, height, r);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = plane + std::size_t(y) * stride;
        const std::uint8_t* from = small.data() + std::size_t(y) * narrowStride;
        std::memcpy(row, from, std::size_t(cut));
        std::memset(row + cut, from[cut - 1], std::size_t(dropped));
        std::memcpy(row + cut + dropped, from + cut, tail);
    }
}

// The blur on the alpha bytes of a 32-bit bitmap, taken out into a plane of their own.
void blurAlphaPlane(TBitmap32& bitmap, int r)
{
    const int width = bitmap.width();
    const int height = bitmap.height();
    PixelBytes plane(std::size_t(width) * std::size_t(height)); // each row written in full below
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = bitmap.row(y) + kAlpha;
        std::uint8_t* d = plane.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            d[x] = p[x * 4];
    }
    blurPlane(plane.data(), width, height, r);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = bitmap.row(y) + kAlpha;
        const std::uint8_t* s = plane.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            p[x * 4] = s[x];
    }
}

// The blur radius in whole pixels, halves to the even neighbour.
int blurRadius(double radius)
{
    return int(std::clamp<std::int64_t>(RoundHalfEven(radius), 0, 1 << 30));
}

// The mask stretched (nearest pixel) over the rectangle as the shadow's alpha before the
// blur: the mask composited over white, its blue inverted. Target rows that take the same
// mask row are copied.
void stretchMaskAlphaInto(TGrayBitmap8& target, int left, int top, int dx, int dy, const TBitmap32& mask)
{
    if (dy <= 0)
        return;
    const StretchColumns columns = stretchColumns(left, dx, target.width(), mask);
    if (columns.isEmpty())
        return;
    const std::size_t count = columns.sourceOffset.size();
    // Unstretched columns (a file's shadow: the mask has the target's size) are read in order.
    const bool unstretched = dx == mask.width();
    const std::size_t sourceBytes = std::size_t(mask.width()) * 4;
    const std::uint8_t* lastSource = nullptr;
    std::uint8_t* lastRow = nullptr;
    for (int y = 0; y < dy; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= target.height())
            continue;
        const int sy = int(std::int64_t(y) * mask.height() / dy);
        const std::uint8_t* srcRow = mask.row(sy);
        std::uint8_t* d = target.row(ty) + (left + columns.first);
        // A mask row taken again, or alike the last one taken (the inside of a frame), gives
        // the same target row.
        if (lastRow && (srcRow == lastSource || sameRow(srcRow, lastSource, sourceBytes))) {
            std::memcpy(d, lastRow, count);
            continue;
        }
        // 255 - min(blue + 255 - alpha, 255)
        if (unstretched) {
            const std::uint8_t* s = srcRow + std::size_t(columns.first) * 4;
            for (std::size_t i = 0; i < count; ++i, s += 4)
                d[i] = std::uint8_t(std::max(0, int(s[kAlpha]) - int(s[kBlue])));
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* s = srcRow + columns.sourceOffset[i];
                d[i] = std::uint8_t(std::max(0, int(s[kAlpha]) - int(s[kBlue])));
            }
        }
        lastSource = srcRow;
        lastRow = d;
    }
}

} // namespace

TGrayBitmap8 ShadowPlane(int targetdx, int targetdy, int whiteframewidth, const TBitmap32& mask)
{
    const int w = whiteframewidth;
    TGrayBitmap8 plane(std::max(0, targetdx + 2 * w), std::max(0, targetdy + 2 * w));
    if (!plane.isEmpty())
        stretchMaskAlphaInto(plane, w, w, targetdx, targetdy, mask);
    return plane;
}

TGrayBitmap8 ShadowDensity(const TBitmap32& mask)
{
    TGrayBitmap8 density(mask.width(), mask.height());
    if (!density.isEmpty())
        stretchMaskAlphaInto(density, 0, 0, mask.width(), mask.height(), mask);
    return density;
}

TGrayBitmap8 ShadowPlaneOfDensity(const TGrayBitmap8& density, int whiteframewidth)
{
    const int w = whiteframewidth;
    if (w < 0) {
        // The frame cuts into the mask: as ShadowPlane does, what falls outside is left out.
        TGrayBitmap8 plane(std::max(0, density.width() + 2 * w), std::max(0, density.height() + 2 * w));
        for (int y = 0; y < plane.height(); ++y)
            std::memcpy(plane.row(y), density.row(y - w) - w, std::size_t(plane.width()));
        return plane;
    }
    // The density in the middle, the white frame around it (density 0): each byte written once.
    TGrayBitmap8 plane = TGrayBitmap8::unfilled(density.width() + 2 * w, density.height() + 2 * w);
    plane.zeroOutside(QRect(w, w, density.width(), density.height()));
    for (int y = 0; y < density.height(); ++y)
        std::memcpy(plane.row(y + w) + w, density.row(y), std::size_t(density.width()));
    return plane;
}

void BlurShadowPlane(TGrayBitmap8& plane, float radius)
{
    if (plane.isEmpty() || !(radius > 0))
        return;
    const int r = blurRadius(radius);
    if (r > 0)
        blurPlaneAlikeColumns(plane.row(0), plane.width(), plane.height(), r);
}

TGrayBitmap8 CreateShadowAlpha(int targetdx, int targetdy, int whiteframewidth, const TBitmap32& mask,
                               float radius)
{
    TGrayBitmap8 plane = ShadowPlane(targetdx, targetdy, whiteframewidth, mask);
    BlurShadowPlane(plane, radius);
    return plane;
}

TBitmap32 CreateShadowRGBA(int targetdx, int targetdy, int whiteframewidth, const TBitmap32& mask,
                           float radius)
{
    const int w = whiteframewidth;
    TBitmap32 bitmap = TBitmap32::filled(targetdx + 2 * w, targetdy + 2 * w, 0x00FFFFFF);
    stretchMaskInto(bitmap, w, w, targetdx, targetdy, mask);
    ChannelCopyInvertBlueToAlpha(bitmap);
    if (radius > 0)
        GBlur32alpha(bitmap, radius);
    return bitmap;
}

TBitmap32 CreateColoredShadow(int targetdx, int targetdy, const TBitmap32& mask, float radius, TColor color,
                              int* margin, float opacity)
{
    // The margin exceeds the blur radius, so the shadow fades out inside the bitmap.
    const int w = 2 * int(std::trunc(double(radius) + 1));
    if (margin)
        *margin = w;
    const TGrayBitmap8 alpha = CreateShadowAlpha(targetdx, targetdy, w, mask, radius);
    TBitmap32 bitmap(alpha.width(), alpha.height());
    const int red = int(color & 0xFF);
    const int green = int((color >> 8) & 0xFF);
    const int blue = int((color >> 16) & 0xFF);
    // Each pixel follows from its alpha alone: the colour premultiplied, then every byte
    // scaled by the opacity; made once for the 256 values.
    const auto faded = [opacity](int value) {
        return opacity < 1 ? std::uint8_t(RoundHalfEven(value * opacity)) : std::uint8_t(value);
    };
    std::uint8_t pixels[256][4];
    for (int a = 0; a < 256; ++a) {
        pixels[a][kBlue] = faded(scale255(a, blue));
        pixels[a][kGreen] = faded(scale255(a, green));
        pixels[a][kRed] = faded(scale255(a, red));
        pixels[a][kAlpha] = faded(a);
    }
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* a = alpha.row(y);
        std::uint8_t* p = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, p += 4)
            std::memcpy(p, pixels[a[x]], 4);
    }
    return bitmap;
}

namespace {

int constantAlphaOf(float alpha)
{
    return int(std::clamp<std::int64_t>(RoundHalfEven(static_cast<long double>(alpha) * 255), 0, 255));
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
    const int r = blurRadius(radius);
    if (r <= 0 || theBitmap.isEmpty())
        return;
    blurAlphaPlane(theBitmap, r);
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
    // Each channel's share of each output byte, for every value it can take: the products
    // as the mix computes them, so the sums and their rounding stay the same.
    std::vector<double> shares(std::size_t(3 * 3 * 256));
    const auto share = [&](int c, int from) { return shares.data() + std::size_t((c * 3 + from) * 256); };
    for (int c = 0; c < 3; ++c) {
        const double coefficients[3] = {coefficient(rcol, shifts[c]), coefficient(gcol, shifts[c]),
                                        coefficient(bcol, shifts[c])};
        for (int from = 0; from < 3; ++from)
            for (int v = 0; v < 256; ++v)
                share(c, from)[v] = double(v) * coefficients[from];
    }
    // Pictures are mostly runs of one colour, and few colours (a frame drawn in one colour
    // over transparency has 256 at most): the last pixel's result is kept, and the results of
    // the colours met, each in a slot of its own chosen by the colour.
    struct Mixed {
        std::uint32_t in = 0xFFFFFFFF; // no colour: the top byte of a colour is 0
        std::uint8_t out[3] = {0, 0, 0};
    };
    constexpr int kSlotBits = 12;
    std::vector<Mixed> mixes(std::size_t(1) << kSlotBits);
    const Mixed* last = nullptr;
    forEachPixel(bitmap, [&](std::uint8_t* p) {
        const std::uint32_t in = std::uint32_t(p[kRed]) << 16 | std::uint32_t(p[kGreen]) << 8 | p[kBlue];
        if (!last || last->in != in) {
            Mixed& slot = mixes[(in * 2654435761u) >> (32 - kSlotBits)];
            if (slot.in != in) {
                for (int c = 0; c < 3; ++c) {
                    const double mixed =
                        share(c, 0)[p[kRed]] + share(c, 1)[p[kGreen]] + share(c, 2)[p[kBlue]];
                    slot.out[c] = std::uint8_t(std::min(roundHalfEven(mixed), 255));
                }
                slot.in = in;
            }
            last = &slot;
        }
        p[0] = last->out[0];
        p[1] = last->out[1];
        p[2] = last->out[2];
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

void InvertGrey(TGrayBitmap8& bitmap)
{
    const std::size_t width = std::size_t(std::max(bitmap.width(), 0));
    // A shadow is mostly rows alike: a row like the last one inverted takes its result.
    std::vector<std::uint8_t> last(width);
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.row(y);
        if (y > 0 && std::memcmp(row, last.data(), width) == 0) {
            std::memcpy(row, bitmap.row(y - 1), width);
            continue;
        }
        std::memcpy(last.data(), row, width);
        for (std::size_t x = 0; x < width; ++x)
            row[x] = std::uint8_t(255 - row[x]);
    }
}

} // namespace tuvo
