#include "layout/pdf/PdfStrings.h"

#include <cstring>

namespace tuvo {

QByteArray PDFescape(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 32) {
            out.append('\\');
            out.append(char('0' + byte / 64));
            out.append(char('0' + (byte / 8) % 8));
            out.append(char('0' + byte % 8));
        } else {
            if (ch == '(' || ch == ')' || ch == '\\')
                out.append('\\');
            out.append(ch);
        }
    }
    return out;
}

QByteArray UTF16PDF(const QString& text)
{
    QByteArray raw;
    raw.reserve(2 + text.size() * 2);
    raw.append(char(0xFE));
    raw.append(char(0xFF));
    for (const QChar unit : text) {
        raw.append(char(unit.unicode() >> 8));
        raw.append(char(unit.unicode() & 0xFF));
    }
    return PDFescape(raw);
}

QByteArray pdfName(QByteArrayView bytes)
{
    static constexpr char kDelimiters[] = "()<>[]{}/%#";
    QByteArray out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x21 || byte > 0x7E || (ch != '\0' && std::strchr(kDelimiters, ch))) {
            out.append('#');
            out.append(QByteArray::number(byte, 16).rightJustified(2, '0').toUpper());
        } else {
            out.append(ch);
        }
    }
    return out;
}

} // namespace tuvo
