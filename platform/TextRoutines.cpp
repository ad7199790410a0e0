#include "platform/TextRoutines.h"

#include <cmath>
#include <limits>

namespace tuvo {

std::int64_t RoundHalfEven(long double value)
{
    if (std::isnan(value))
        return 0;
    // Rounding straight into a whole number rounds the same way and costs a fraction of
    // nearbyint, which saves and restores the floating-point state on every call; charts
    // and prints round many thousand values.
    constexpr long double kFast = 4611686018427387904.0L; // 2^62
    if (value > -kFast && value < kFast)
        return std::llrint(value);
    // nearbyint rounds in the current mode, which is to-nearest-even unless someone
    // changed it; nothing in this program does.
    const long double rounded = std::nearbyint(value);
    constexpr long double kMax = 9223372036854775807.0L;
    if (rounded >= kMax)
        return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -kMax - 1)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

int OneBasedIndexOf(QStringView sub, QStringView s)
{
    return OneBasedIndexOfFrom(sub, s, 1);
}

int OneBasedIndexOfFrom(QStringView sub, QStringView s, int offset)
{
    if (sub.isEmpty() || offset < 1 || offset > s.size())
        return 0;
    const qsizetype found = s.indexOf(sub, offset - 1);
    return found < 0 ? 0 : int(found) + 1;
}

QString OneBasedMid(QStringView s, int index, int count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return {};
    const qsizetype start = index - 1;
    const qsizetype available = s.size() - start;
    return s.mid(start, count < available ? count : available).toString();
}

void OneBasedRemove(QString& s, int index, int count)
{
    if (index < 1 || index > s.size() || count <= 0)
        return;
    s.remove(index - 1, count);
}

void OneBasedInsert(QStringView sub, QString& s, int index)
{
    if (index < 1)
        index = 1;
    if (index > s.size())
        s.append(sub);
    else
        s.insert(index - 1, sub);
}

namespace {

template <typename Map> QString mapLetters(QStringView s, Map map)
{
    QString result = s.toString();
    for (QChar& ch : result)
        ch = map(ch);
    return result;
}

template <typename Map> QString mapCodePoints(QStringView s, Map map)
{
    QString result;
    result.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t code = s[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        // QChar's mappings are the single-character ones; the special casing that turns
        // 'ß' into "SS" is only in QString::toUpper.
        const char32_t mapped = map(code);
        // A mapping that leaves the plane would break the surrogates; keep the original.
        const char32_t kept = (code > 0xFFFF) == (mapped > 0xFFFF) ? mapped : code;
        if (kept > 0xFFFF) {
            result.append(QChar(QChar::highSurrogate(kept)));
            result.append(QChar(QChar::lowSurrogate(kept)));
        } else {
            result.append(QChar(char16_t(kept)));
        }
    }
    return result;
}

bool isBlankOrControl(QChar ch)
{
    return ch.unicode() <= u' ';
}

} // namespace

QString AsciiUpper(QStringView s)
{
    return mapLetters(s, [](QChar ch) { return ch >= u'a' && ch <= u'z' ? QChar(ch.unicode() - 32) : ch; });
}

QString AsciiLower(QStringView s)
{
    return mapLetters(s, [](QChar ch) { return ch >= u'A' && ch <= u'Z' ? QChar(ch.unicode() + 32) : ch; });
}

QString UpperPerCharacter(QStringView s)
{
    return mapCodePoints(s, [](char32_t c) { return QChar::toUpper(c); });
}

QString LowerPerCharacter(QStringView s)
{
    return mapCodePoints(s, [](char32_t c) { return QChar::toLower(c); });
}

QString TrimBlanksAndControlsLeft(QStringView s)
{
    qsizetype start = 0;
    while (start < s.size() && isBlankOrControl(s[start]))
        ++start;
    return s.mid(start).toString();
}

QString TrimBlanksAndControlsRight(QStringView s)
{
    qsizetype end = s.size();
    while (end > 0 && isBlankOrControl(s[end - 1]))
        --end;
    return s.left(end).toString();
}

QString TrimBlanksAndControls(QStringView s)
{
    return TrimBlanksAndControlsLeft(QStringView(TrimBlanksAndControlsRight(s)));
}

int ParseIntOr(QStringView s, int def)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return def;
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const int digit = c >= u'0' && c <= u'9'                 ? c - u'0'
                          : base == 16 && c >= u'a' && c <= u'f' ? c - u'a' + 10
                          : base == 16 && c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                                 : -1;
        if (digit < 0)
            return def;
        value = value * base + digit;
        if (value > limit)
            return def;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint32_t signedBits = negative ? 0u - bits : bits;
    return static_cast<int>(signedBits);
}

} // namespace tuvo
