#include "layout/pdf/PdfNumbers.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tuvo {

bool pdfNumberIsFinite(double value)
{
    return std::isfinite(float(value));
}

namespace {

using Wide = unsigned __int128;

constexpr std::uint64_t kPowersOfTen[] = {1ull,
                                          10ull,
                                          100ull,
                                          1000ull,
                                          10000ull,
                                          100000ull,
                                          1000000ull,
                                          10000000ull,
                                          100000000ull,
                                          1000000000ull,
                                          10000000000ull,
                                          100000000000ull,
                                          1000000000000ull,
                                          10000000000000ull,
                                          100000000000000ull,
                                          1000000000000000ull,
                                          10000000000000000ull};

// The value times 10^decimals, cut to a whole number, when the value is mantissa / 2^shift.
Wide scaledDown(Wide mantissa, int shift, int decimals)
{
    const Wide scaled = mantissa * kPowersOfTen[decimals];
    return shift > 0 ? scaled >> shift : scaled << -shift;
}

// The number of ten-thousandths FloatToPDF writes for a magnitude of 1e-6 to 1e9, by the
// same two roundings as the general way: to nine significant digits (ties to even, the
// decimal expansion of a float being exact), then to four decimals by the first digit
// dropped (5 and above up). In whole numbers, the page's coordinates being many.
std::uint64_t tenThousandths(float magnitude)
{
    int exponent = 0;
    const float fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = Wide(std::uint32_t(std::ldexp(fraction, 24))); // exact: 24 bits
    const int shift = 24 - exponent; // magnitude = mantissa / 2^shift, shift -6 to 43
    // The decimals that leave nine digits before the point.
    int decimals = std::clamp(9 - (int(std::floor(std::log10(double(magnitude)))) + 1), 0, 15);
    while (decimals > 0 && scaledDown(mantissa, shift, decimals) >= kPowersOfTen[9])
        --decimals;
    while (decimals < 15 && scaledDown(mantissa, shift, decimals) < kPowersOfTen[8])
        ++decimals;
    Wide digits = scaledDown(mantissa, shift, decimals);
    if (shift > 0) {
        const Wide scaled = mantissa * kPowersOfTen[decimals];
        const Wide rest = scaled & ((Wide(1) << shift) - 1);
        const Wide half = Wide(1) << (shift - 1);
        if (rest > half || (rest == half && (digits & 1) != 0))
            ++digits;
    }
    if (digits == kPowersOfTen[9]) { // 9.999999996 became 10.0000000: one digit fewer after the point
        digits = kPowersOfTen[8];
        --decimals;
    }
    const auto nine = std::uint64_t(digits);
    if (decimals <= 4)
        return nine * kPowersOfTen[4 - decimals];
    const int dropped = decimals - 4;
    std::uint64_t kept = nine / kPowersOfTen[dropped];
    if (nine / kPowersOfTen[dropped - 1] % 10 >= 5)
        ++kept;
    return kept;
}

} // namespace

void AppendFloatToPDF(QByteArray& text, double value)
{
    const float single = float(value);
    if (!std::isfinite(single)) {
        text.append("0.0000");
        return;
    }
    const float magnitude = std::fabs(single);
    if (magnitude == 0) {
        text.append("0.0000");
        return;
    }
    if (!(magnitude >= 1e-6f && magnitude < 1e9f)) {
        text.append(NumberText::formatFixed(single, 4, 9).toLatin1());
        return;
    }
    const std::uint64_t count = tenThousandths(magnitude);
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* p = end;
    std::uint64_t fraction = count % 10000, whole = count / 10000;
    for (int i = 0; i < 4; ++i) {
        *--p = char('0' + fraction % 10);
        fraction /= 10;
    }
    *--p = '.';
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (single < 0 && count != 0)
        *--p = '-';
    text.append(p, end - p);
}

QByteArray FloatToPDF(double value)
{
    QByteArray text;
    AppendFloatToPDF(text, value);
    return text;
}

QByteArray ColorToPDF(TColor color)
{
    QByteArray text = FloatToPDF((color & 0xFF) / 255.0);
    text.append(' ');
    text.append(FloatToPDF(((color >> 8) & 0xFF) / 255.0));
    text.append(' ');
    text.append(FloatToPDF(((color >> 16) & 0xFF) / 255.0));
    return text;
}

} // namespace tuvo
