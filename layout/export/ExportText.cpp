#include "layout/export/ExportText.h"

#include "platform/CodePages.h"
#include "platform/NumberText.h"
#include "platform/XmlEscape.h"

#include <QIODevice>

#include <cstdint>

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
    return NumberText::formatSignificant(mm * 96 / 25.4, 15).toLatin1();
}

} // namespace tuvo
