/*
 * Turns text, raw bytes and lengths into the byte forms that exported documents need. The stream
 * writers encode a whole string and hand it to the device in one write, the RTF one by way of its
 * encoder; the other functions return the bytes and leave the writing to the caller. No state is
 * kept between calls, so their order matters only for the output device. The base64 and number
 * routines fill buffers by pointer, so their size calculations must match what they emit.
 */
#include "layout/export/ExportText.h"

#include "platform/CodePages.h"
#include "platform/NumberText.h"
#include "platform/XmlEscape.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tuvo {

void writestringANSI(QIODevice& out, const QString& s)
{
    if (!s.isEmpty())
        out.write(codepages::encode(CodePage::Windows1252, s).bytes);
}

void writestringUTF8(QIODevice& out, const QString& s)
{
    if (!s.isEmpty())
        out.write(s.toUtf8());
}

QByteArray EncodeRTF(const QString& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t unit = c.unicode();
        const int byte = unit > 255 || (unit >= 0x80 && unit < 0xA0)
                             ? codepages::encodeChar(CodePage::Windows1252, unit)
                             : int(unit);
        if (unit > 255 || byte < 0) {
            // RTF reads the number as a signed 16-bit value.
            out += "\\u" + QByteArray::number(unit > 32767 ? int(unit) - 65536 : int(unit)) + '?';
            continue;
        }
        if (byte == '\\' || byte == '{' || byte == '}')
            out += '\\';
        out += char(byte);
    }
    return out;
}

void writestringRTF(QIODevice& out, const QString& s)
{
    if (!s.isEmpty())
        out.write(EncodeRTF(s));
}

QByteArray EncodeHTMLentities(const QString& s)
{
    return EscapeXml(s, {}, XmlUnfit::Replace).toUtf8();
}

QByteArray EncodeXMLattribute(const QString& s)
{
    return EscapeXml(s, XmlEscape::Quote, XmlUnfit::Replace).toUtf8();
}

QByteArray MimeBase64(const QByteArray& data)
{
    // Written straight into its place: a picture's text runs to megabytes.
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr qsizetype kLine = 76; // characters, 57 bytes
    const auto* in = reinterpret_cast<const std::uint8_t*>(data.constData());
    const qsizetype size = data.size();
    const qsizetype characters = (size + 2) / 3 * 4;
    // The size must be exact, as the buffer starts uninitialized and is returned whole. 58 bytes
    // give 80 characters and one line end, 82 in all.
    QByteArray lines(characters + characters / kLine * 2, Qt::Uninitialized);
    char* out = lines.data();
    qsizetype column = 0;
    const auto put = [&](char c) {
        *out++ = c;
        if (++column == kLine) {
            *out++ = '\r';
            *out++ = '\n';
            column = 0;
        }
    };
    qsizetype i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = std::uint32_t(in[i]) << 16 | std::uint32_t(in[i + 1]) << 8 | in[i + 2];
        // Strictly less: the group that starts at column 72 fills the line and must go through
        // put, which adds the line end and resets the column.
        if (column + 4 < kLine) { // the whole group within the line
            out[0] = kDigits[v >> 18];
            out[1] = kDigits[(v >> 12) & 63];
            out[2] = kDigits[(v >> 6) & 63];
            out[3] = kDigits[v & 63];
            out += 4;
            column += 4;
            continue;
        }
        put(kDigits[v >> 18]);
        put(kDigits[(v >> 12) & 63]);
        put(kDigits[(v >> 6) & 63]);
        put(kDigits[v & 63]);
    }
    if (i < size) {
        const bool two = i + 1 < size;
        // One byte left gives two digits and "==", two give three digits and "=": the single byte
        // 0x4D becomes "TQ==".
        const std::uint32_t v = std::uint32_t(in[i]) << 16 | (two ? std::uint32_t(in[i + 1]) << 8 : 0);
        put(kDigits[v >> 18]);
        put(kDigits[(v >> 12) & 63]);
        put(two ? kDigits[(v >> 6) & 63] : '=');
        put('=');
    }
    return lines;
}

QByteArray SvgNumber(double mm)
{
    // NumberText::formatSignificant's text, without its long double digits and its strings:
    // an SVG file holds a number or four for every line of text, frame and connector. The digits
    // of the double are those of the same value as a long double (the nearest 15).
    const double units = mm * 96 / 25.4;
    // Zero has no significant digit left once the end zeros are stripped, and infinities and NaN
    // have no exponent to parse.
    if (!std::isfinite(units) || units == 0)
        return NumberText::formatSignificant(units, 15).toLatin1();
    char digits[32]; // "-d.dddddddddddddde+ddd"
    const auto [digitsEnd, error] =
        std::to_chars(digits, digits + sizeof digits, units, std::chars_format::scientific, 14);
    if (error != std::errc())
        return NumberText::formatSignificant(units, 15).toLatin1();
    const char* p = digits;
    const bool negative = *p == '-';
    p += negative;
    const char* mark = std::find(p, static_cast<const char*>(digitsEnd), 'e');
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so the plus is skipped.
    std::from_chars(mark[1] == '+' ? mark + 2 : mark + 1, digitsEnd, exponent);
    ++exponent; // digits before the point
    // The significant digits without the point and the zeros at the end.
    char significant[16];
    int n = 0;
    for (const char* d = p; d < mark; ++d)
        if (*d != '.')
            significant[n++] = *d;
    while (n > 0 && significant[n - 1] == '0')
        --n;
    char text[48];
    char* out = text;
    if (negative)
        *out++ = '-';
    const auto put = [&](const char* from, int count) {
        std::memcpy(out, from, std::size_t(count));
        out += count;
    };
    const auto zeros = [&](int count) {
        std::memset(out, '0', std::size_t(count));
        out += count;
    };
    // Plain notation covers 0.0001 up to below 1E15. 10 mm has exponent 2 and gives
    // 37.7952755905512.
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            put("0.", 2);
            zeros(-exponent);
            put(significant, n);
        } else if (exponent >= n) {
            put(significant, n);
            // Puts back stripped zeros that stand before the point: 100 is kept as "1" with
            // exponent 3, so two are added.
            zeros(exponent - n);
        } else {
            put(significant, exponent);
            *out++ = '.';
            put(significant + exponent, n - exponent);
        }
    } else {
        *out++ = significant[0];
        if (n > 1) {
            *out++ = '.';
            put(significant + 1, n - 1);
        }
        *out++ = 'E';
        // Undoes the increment above, since one digit stands before the point here.
        out = std::to_chars(out, text + sizeof text, exponent - 1).ptr;
    }
    return QByteArray(text, out - text);
}

} // namespace tuvo
