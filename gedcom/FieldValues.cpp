/*
 * Converts single GEDCOM values between text and the program's types: coordinates, numbers, media
 * types, quality codes and the leading at sign. The functions keep no state, and unusable input
 * gives a fallback value instead of an error. degtoged and gedtodeg, like EscapedValue and
 * UnescapedValue, are opposite directions and have to be changed together.
 */
#include "gedcom/FieldValues.h"

#include "platform/NumberText.h"
#include "settings/Language.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace tuvo {

// Indexed by TSourceMediaType, so the order must follow the enum.
const char* const SourceMediaTypeStrings[smtVideo + 1] = {
    "",         "AUDIO",      "BOOK", "CARD",      "ELECTRONIC", "FICHE",     "FILM",
    "MAGAZINE", "MANUSCRIPT", "MAP",  "NEWSPAPER", "PHOTO",      "TOMBSTONE", "VIDEO",
};

double gedtodeg(QStringView text)
{
    const QStringView s = text.trimmed();
    // Outside any range of degrees, so an empty text differs from a real 0.
    if (s.isEmpty())
        return -1000;
    double sign = 1;
    qsizetype i = 0;
    const QChar first = s.at(0).toUpper();
    if (first == u'+' || first == u'E' || first == u'N') {
        i = 1;
    } else if (first == u'-' || first == u'S' || first == u'W') {
        sign = -1;
        i = 1;
    }
    // The digits are gathered and converted at once, so that "33.6671" gives the double
    // nearest to 33.6671, which the writer gives back as the same text. Only a second
    // decimal separator takes the old way of adding up, which restarts the fraction.
    char digits[64];
    std::size_t used = 0;
    bool separator = false;
    bool exact = true;
    for (qsizetype j = i; j < s.size() && exact; ++j) {
        const QChar c = s.at(j);
        if (c == u',' || c == u'.') {
            // A second separator or a full buffer ends this loop and leaves the work to the one
            // below; i has not moved, so that one starts afresh.
            exact = !separator && used < sizeof digits;
            separator = true;
            if (exact)
                digits[used++] = '.';
        } else if (c >= u'0' && c <= u'9') {
            exact = used < sizeof digits;
            if (exact)
                digits[used++] = char(c.unicode());
        }
    }
    if (exact) {
        double value = 0;
        // No digits, or a lone separator, leaves 0.
        if (used > 0 && !(used == 1 && separator))
            std::from_chars(digits, digits + used, value, std::chars_format::fixed);
        return sign * value;
    }
    double value = 0;
    double weight = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u',' || c == u'.') {
            // "12.30.5" adds 0.3 to 12, restarts here and adds 0.5, giving 12.8.
            weight = 0.1;
        } else if (c >= u'0' && c <= u'9') {
            const int d = c.unicode() - u'0';
            if (weight != 0) {
                value += d * weight;
                weight /= 10;
            } else {
                value = value * 10 + d;
            }
        }
    }
    return sign * value;
}

QString degtoged(QChar charneg, QChar charpos, double value)
{
    // Zero takes charpos; -12.5 with 'S' and 'N' gives "S12.5".
    return QString(value >= 0 ? charpos : charneg) + NumberText::formatShortestFixed(std::fabs(value));
}

double ReadFloat(QStringView text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

TSourceMediaType StringToMediaType(QStringView text)
{
    if (text.isEmpty())
        return smtUnknown;
    // The comparison is case-sensitive: "audio" gives smtUnknown.
    for (int code = smtAudio; code <= smtVideo; ++code)
        if (text == QLatin1String(SourceMediaTypeStrings[code]))
            return static_cast<TSourceMediaType>(code);
    return smtUnknown;
}

bool IsPointerValue(QStringView value)
{
    const QStringView v = value.trimmed();
    // "@I1@" is a pointer, while "@@home" is text with an escaped at sign.
    return v.startsWith(u'@') && !v.startsWith(u"@@");
}

namespace {

// The number of blanks the text begins with.
qsizetype leadingBlanks(QStringView text)
{
    qsizetype lead = 0;
    while (lead < text.size() && text[lead].isSpace())
        ++lead;
    return lead;
}

} // namespace

QString UnescapedValue(const QString& value)
{
    const qsizetype lead = leadingBlanks(value);
    // Only a doubled sign at the beginning loses one: "  @@x" becomes "  @x".
    if (QStringView(value).mid(lead).startsWith(u"@@"))
        return value.left(lead) + value.mid(lead + 1);
    return value;
}

bool BeginsWithAtSign(QStringView text)
{
    const qsizetype lead = leadingBlanks(text);
    return lead < text.size() && text[lead] == u'@';
}

QString EscapedValue(const QString& text)
{
    if (!BeginsWithAtSign(text))
        return text;
    const qsizetype lead = leadingBlanks(text);
    // Text that already begins with "@@" gets a third sign, so that UnescapedValue gives back
    // exactly the original.
    return text.left(lead) + u'@' + text.mid(lead);
}

QString QualityNoteText(const QString& value)
{
    static const int texts[] = {5193, 5192, 5191, 5194};
    // "1" gives index 0 and text 5193, "4" gives text 5194. "0" gives -1 and is shown as "QUAY:
    // 0".
    const int n = value.size() == 1 ? value[0].unicode() - '1' : -1;
    return n >= 0 && n < 4 ? getLNG(texts[n]) : QStringLiteral("QUAY: ") + value;
}

} // namespace tuvo
