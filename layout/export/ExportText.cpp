#include "layout/export/ExportText.h"

#include "platform/CodePages.h"
#include "platform/NumberText.h"

#include <QIODevice>

namespace tuvo {

namespace {

bool xmlCanHold(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF) // a surrogate left alone
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

QString xmlText(const QString& s, bool attribute)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            out += c;
            out += s.at(++i);
            continue;
        }
        if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (attribute && c == QLatin1Char('"'))
            out += QStringLiteral("&quot;");
        else if (!xmlCanHold(c.unicode()))
            out += QChar(0xFFFD);
        else
            out += c;
    }
    return out;
}

} // namespace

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
    return xmlText(s, false).toUtf8();
}

QByteArray EncodeXMLattribute(const QString& s)
{
    return xmlText(s, true).toUtf8();
}

QByteArray MimeBase64(const QByteArray& data)
{
    const QByteArray text = data.toBase64();
    QByteArray lines;
    lines.reserve(text.size() + text.size() / 76 * 2);
    for (qsizetype i = 0; i < text.size(); i += 76) {
        lines += text.mid(i, 76);
        if (i + 76 <= text.size())
            lines += "\r\n";
    }
    return lines;
}

QByteArray SvgNumber(double mm)
{
    return NumberText::formatSignificant(mm * 96 / 25.4, 15).toLatin1();
}

} // namespace tuvo
