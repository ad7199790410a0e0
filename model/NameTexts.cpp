/*
 * Finds the underscores that mark call names and derives the plain, HTML and underlined forms of a
 * name from them. CallNameMarks alone decides which underscores are marks; NameToPlain, NameToHtml
 * and NameToRich work from the positions it returns. RichToName and Underlinefunc start from
 * underlined ranges instead and spread them into one flag per character. Apart from names, the
 * code strips tags from HTML text and converts between coordinates and their texts. Nothing is
 * kept between calls, but reading a decimal can depend on the user's locale.
 */
#include "model/NameTexts.h"

#include "platform/HtmlLite.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tuvo {

bool IsNameWordDelimiter(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'(':
    case u')':
    case u',':
    case u'-':
    case u'[':
    case u']':
        return true;
    default:
        return false;
    }
}

// An opening mark starts the text or follows a delimiter and has a word character after it; its
// closing mark has a word character before it and a delimiter or the end after it. "Johann
// _Friedrich_ Karl" gives 7 and 17. In "1721_22" the underscore follows a digit, so it opens
// nothing.
TCallNameMarks CallNameMarks(QStringView given)
{
    TCallNameMarks marks;
    const qsizetype n = given.size();
    const auto word = [&](qsizetype i) {
        return i >= 0 && i < n && given[i] != u'_' && !IsNameWordDelimiter(given[i]);
    };
    for (qsizetype i = given.indexOf(u'_'); i >= 0 && i < n; i = given.indexOf(u'_', i + 1)) {
        if ((i > 0 && !IsNameWordDelimiter(given[i - 1])) || !word(i + 1))
            continue;
        // Starts two further on, since a pair encloses at least one character. The search may
        // cross blanks: "_Anna Maria_" is one pair, 0 and 11.
        for (qsizetype j = given.indexOf(u'_', i + 2); j >= 0; j = given.indexOf(u'_', j + 1)) {
            if (word(j - 1) && (j + 1 == n || IsNameWordDelimiter(given[j + 1]))) {
                marks.append(i);
                marks.append(j);
                // The outer search goes on behind the closing mark, so no underscore serves in two
                // pairs.
                i = j;
                break;
            }
        }
    }
    return marks;
}

QString NameToPlain(const QString& name)
{
    if (!name.contains(QLatin1Char('_')))
        return name;
    const TCallNameMarks marks = CallNameMarks(name);
    QString plain = name;
    // From the last mark to the first, so that a removal does not shift the positions still to be
    // used.
    for (qsizetype k = marks.size() - 1; k >= 0; --k)
        plain.remove(marks[k], 1);
    return plain;
}

QString GivenNameWords(QStringView given)
{
    QString words = given.toString();
    // Commas become blanks before simplified() joins runs of blanks, so "Ann,Marie" and "Ann,
    // Marie" both give "Ann Marie".
    words.replace(u',', u' ');
    return words.simplified();
}

bool SameGivenNames(QStringView a, QStringView b)
{
    return GivenNameWords(a) == GivenNameWords(b);
}

bool SameSurname(QStringView a, QStringView b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString NameToHtml(const QString& name)
{
    const TCallNameMarks marks = CallNameMarks(name);
    QString html;
    qsizetype from = 0;
    // One round more than there are marks: the last one takes the text behind the final mark, or
    // the whole name when there is none. The pieces are escaped one by one, so the tags put
    // between them stay tags.
    for (qsizetype k = 0; k <= marks.size(); ++k) {
        const qsizetype at = k < marks.size() ? marks[k] : name.size();
        html += escapeHtmlLite(QStringView(name).mid(from, at - from));
        if (k < marks.size())
            html += k % 2 == 0 ? QLatin1String("<u>") : QLatin1String("</u>");
        from = at + 1;
    }
    return html;
}

TRichName NameToRich(const QString& name)
{
    TRichName rich;
    rich.text = NameToPlain(name);
    const TCallNameMarks marks = CallNameMarks(name);
    for (qsizetype k = 0; k + 1 < marks.size(); k += 2) {
        // Each mark before a position shifts it by one in the plain text.
        const int start = int(marks[k] - k);
        // In "Johann _Friedrich_ Karl" the marks 7 and 17 become start 7 and end 16, a range of 9
        // characters.
        const int end = int(marks[k + 1] - (k + 1));
        rich.underlined.append({start, end - start});
    }
    return rich;
}

namespace {

// Per character of a text of that length: whether it is underlined.
std::vector<bool> underlineFlags(qsizetype length, const QList<TUnderlineRange>& underlined)
{
    // Ranges are cut to the text here, and overlapping ones set the same flags again.
    std::vector<bool> under(size_t(length), false);
    for (const TUnderlineRange& r : underlined)
        for (int i = std::max(0, r.start); i < r.start + r.length && i < length; ++i)
            under[size_t(i)] = true;
    return under;
}

QList<TUnderlineRange> underlineRanges(const std::vector<bool>& under)
{
    QList<TUnderlineRange> ranges;
    for (int i = 0; i < int(under.size()); ++i) {
        if (!under[size_t(i)])
            continue;
        // A flag right behind the last range lengthens it: flags at 2, 3 and 5 give {2, 2} and {5,
        // 1}.
        if (!ranges.empty() && ranges.back().start + ranges.back().length == i)
            ++ranges.back().length;
        else
            ranges.push_back({i, 1});
    }
    return ranges;
}

} // namespace

QString RichToName(const QString& text, const QList<TUnderlineRange>& underlined)
{
    const std::vector<bool> under = underlineFlags(text.size(), underlined);
    QString name;
    bool inside = false;
    // An underscore is written wherever the flag changes, so touching ranges give one marked
    // stretch. "Johann Friedrich" with {7, 9} becomes "Johann _Friedrich_".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (under[size_t(i)] != inside) {
            name += QLatin1Char('_');
            inside = under[size_t(i)];
        }
        name += text.at(i);
    }
    if (inside)
        name += QLatin1Char('_');
    return name;
}

// A caret at 9 in "Johann Friedrich" first moves s back to 7 while length grows to 2; then the end
// runs on to 16, which makes the stretch {7, 9}.
TUnderlineEdit Underlinefunc(const QString& text, int selStart, int selLength,
                             const QList<TUnderlineRange>& underlined)
{
    TUnderlineEdit edit{false, selStart, selLength, underlined};
    const int n = int(text.size());
    if (n == 0 || selStart < 0 || selStart >= n)
        return edit;
    const auto delimiter = [&](int i) { return IsNameWordDelimiter(text.at(i)); };
    int s = selStart;
    int length = std::max(0, selLength);
    // A selection starting on a delimiter starts after it.
    if (delimiter(s)) {
        // For a caret the length drops to -1 here. The delimiter now before s stops both widening
        // loops, so the call ends with nothing done.
        ++s;
        --length;
    }
    // Back to the start of the word.
    while (s > 0 && !delimiter(s - 1)) {
        --s;
        ++length;
    }
    // A selection ending on a delimiter or past the text ends before it.
    if (length > 0 && (s + length > n || delimiter(s + length - 1)))
        --length;
    // Keeps a selection that runs past the text within the flags filled below.
    length = std::min(length, n - s);
    // On to the end of the word.
    while (s + length < n && !delimiter(s + length))
        ++length;
    // A caret on a delimiter before another delimiter (or the end) touches no word.
    if (length <= 0)
        return edit;

    std::vector<bool> under = underlineFlags(n, underlined);
    const bool allUnderlined =
        std::all_of(under.begin() + s, under.begin() + s + length, [](bool u) { return u; });
    // A stretch underlined only in part is underlined throughout by the first call and cleared by
    // the next.
    std::fill(under.begin() + s, under.begin() + s + length, !allUnderlined);
    edit = {true, s, length, underlineRanges(under)};
    return edit;
}

QString HTMLtoPlain(const QString& text)
{
    QString s = text;
    qsizetype i = 0;
    // The search goes on at the place of the tag just handled, so a tag directly behind it is
    // found too.
    while ((i = s.indexOf(QLatin1Char('<'), i)) >= 0) {
        const qsizetype close = s.indexOf(QLatin1Char('>'), i);
        if (close < 0)
            break;
        if (QStringView(s).mid(i, close - i) == QLatin1String("<br"))
            s.replace(i, close - i + 1, QStringLiteral("\r\n"));
        else
            s.remove(i, close - i + 1);
    }
    // Decoding comes last, so that a "<" made from "&lt;" is not taken for the start of a tag.
    return decodeHtmlLite(s);
}

QString DegToStr(float coordinate)
{
    if (coordinate == float(kNoCoordinate))
        return QString();
    // The sign is taken off first, so that cutting to whole degrees and minutes works on the
    // magnitude.
    const float sign = coordinate > 0 ? 1.0f : (coordinate < 0 ? -1.0f : 0.0f);
    const float a = std::fabs(coordinate);
    int degrees = int(a);
    const float inMinutes = (a - float(degrees)) * 60.0f;
    int minutes = int(inMinutes);
    int seconds = int(std::nearbyint((inMinutes - float(minutes)) * 60.0f));
    // Rounding can reach 60 seconds, which must carry over. 53.55 as a float lies slightly lower
    // and yields 32 minutes and 60 seconds; the carry makes that 33' 0".
    if (seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }
    return QStringLiteral("%1° %2' %3\"").arg(int(sign * float(degrees))).arg(minutes).arg(seconds);
}

namespace {

std::optional<double> readDecimal(const QString& text)
{
    // "." always, a single decimal comma as well ("53,55" is 53.55, whatever the user's
    // locale), else the user's own separator; never a group separator ("53,55" is no
    // 5355).
    bool ok = false;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    double v = c.toDouble(text, &ok);
    // A text with both a comma and a point is not rewritten, since its comma may be a group
    // separator.
    if (!ok && text.count(u',') == 1 && !text.contains(u'.')) {
        QString pointed = text;
        pointed.replace(u',', u'.');
        v = c.toDouble(pointed, &ok);
    }
    if (!ok) {
        QLocale user;
        user.setNumberOptions(QLocale::RejectGroupSeparator);
        v = user.toDouble(text, &ok);
    }
    // An infinite or not-a-number result counts as unreadable, so callers get finite values only.
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

// A degree sign selects the reading in parts; without one the whole text must be a single decimal
// number. For 53° 33' 12.5" the sum is 53 + 0.55 + 0.003472, rounded to 53.55347.
double StrToDeg(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return kNoCoordinate;
    const qsizetype degreeMark = t.indexOf(QChar(0x00B0));
    double value;
    if (degreeMark < 0) {
        const auto v = readDecimal(t);
        if (!v)
            return kNoCoordinate;
        value = *v;
    } else {
        bool ok = false;
        const int degrees = t.left(degreeMark).trimmed().toInt(&ok);
        if (!ok)
            return kNoCoordinate; // unreadable degrees are no coordinate
        double minutes = 0;
        double seconds = 0;
        const QString rest = t.mid(degreeMark + 1).trimmed();
        const qsizetype minuteMark = rest.indexOf(QLatin1Char('\''));
        if (minuteMark >= 0) {
            // Minutes that cannot be read count as 0, and so do such seconds; without a minute
            // mark both stay 0.
            minutes = rest.left(minuteMark).trimmed().toInt();
            QString secondsText = rest.mid(minuteMark + 1).trimmed();
            const qsizetype secondMark = secondsText.indexOf(QLatin1Char('"'));
            if (secondMark >= 0)
                secondsText.truncate(secondMark);
            seconds = readDecimal(secondsText.trimmed()).value_or(0.0);
        }
        value = std::abs(degrees) + minutes / 60.0 + seconds / 3600.0;
    }
    return std::round(value * 100000.0) / 100000.0;
}

} // namespace tuvo
