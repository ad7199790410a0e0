#include "settings/ui/TranslationTexts.h"

#include <QStringList>

namespace tuvo {

namespace {
inline constexpr qsizetype kHintLineLength = 60;
}

QString StripHotkey(const QString& s)
{
    QString result = s;
    const qsizetype at = result.indexOf(u'&');
    if (at >= 0)
        result.remove(at, 1);
    return result;
}

QString ReplacePlaceholders(const QString& s, const QString& replacement)
{
    QString result = s;
    // Searching on after the inserted text keeps a replacement that itself holds a "%"
    // from being replaced again and again.
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = result.indexOf(u'%', from);
        if (open < 0)
            return result;
        const qsizetype close = result.indexOf(u'%', open + 1);
        const qsizetype length = close < 0 ? 1 : close - open + 1;
        result.replace(open, length, replacement);
        from = open + replacement.size();
    }
}

QString wordbreak(const QString& s)
{
    QStringList lines;
    QString rest = s;
    while (rest.size() > kHintLineLength) {
        qsizetype blank = rest.lastIndexOf(u' ', kHintLineLength - 1);
        if (blank < 0)
            blank = rest.indexOf(u' ', kHintLineLength);
        if (blank < 0)
            break;
        lines << rest.left(blank);
        rest = rest.mid(blank + 1);
    }
    lines << rest;
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace tuvo
