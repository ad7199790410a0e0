/*
 * Formats a person's numbers for display. The functions do not call each other; two read the same
 * dotted path, one keeping it behind a letter for its depth, the other turning each part into a
 * symbol.
 */
#include "layout/contents/RecordReps.h"

#include "model/DateDisplay.h"
#include "settings/Language.h"

#include <QLocale>

namespace tuvo {

QString KekuleText(std::int64_t number, std::int32_t generation, const QString& suffix)
{
    if (number <= 0 || generation < -61 || generation > 60)
        return {};
    // The separator of the program's language (text 6 names it), whatever the C locale is.
    const QLocale locale(getLNG(6));
    // The largest 64-bit number has 19 digits and, grouped in threes, 6 separators, which just
    // fills the 25 columns.
    return locale.toString(qlonglong(number)).rightJustified(25, QLatin1Char(' ')) + suffix;
}

QString DabovilleText(const QString& saragossa)
{
    if (saragossa.isEmpty())
        return {};
    // No dot gives A, so "1.2.3" becomes "C1.2.3".
    return QChar(char16_t(u'A' + saragossa.count(QLatin1Char('.')))) + saragossa;
}

// "1.10.2" gives "1X2" for HENRY_CLASSIC, "1(10)2" for HENRY_MODIFIED and "1A2" for any other
// variant; an empty path still has one part and gives "?".
QString HenryText(const QString& saragossa, const QString& variant)
{
    static const QString classic = QStringLiteral("123456789XABCDEFGHIJKLMNOPQRSTUVWYZ");
    static const QString modern = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const bool modified = variant == QLatin1String("HENRY_MODIFIED");
    const QString& table = variant == QLatin1String("HENRY_CLASSIC") ? classic : modern;
    QString result;
    for (const QString& part : saragossa.split(QLatin1Char('.'))) {
        bool ok = false;
        int n = part.left(255).toInt(&ok);
        if (!ok)
            n = 0;
        if (n <= 0)
            result += QLatin1Char('?');
        else if (modified)
            result += n <= 9 ? QString::number(n) : QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
        else
            result += n <= table.size() ? table.at(n - 1) : QLatin1Char('?');
    }
    return result;
}

QString GenerationText(std::int32_t generation)
{
    return IntToStrDigits(generation, 4);
}

} // namespace tuvo
