#include "layout/export/ExportText.h"

#include "platform/CodePages.h"
#include "platform/NumberText.h"
#include "platform/XmlEscape.h"

#include <QIODevice>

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
