// Text functions (TEXT() itself lives in TextFormat.cpp).
#include "formula/Functions.h"

#include "formula/FormulaLocale.h"
#include "platform/NumberText.h"

#include <cmath>

namespace tuvo {

using namespace functions;

namespace {

// A count or position as a string index: texts are far shorter than this bound, so any
// larger number acts the same.
qsizetype clampedIndex(long double x)
{
    // The clamp has to come before the cast, because converting a long double that doesn't fit the
    // integer type is undefined. Truncation is toward zero, so 2.9 acts as 2.
    return qsizetype(std::clamp(std::trunc(x), -1.0e12L, 1.0e12L));
}

void fnChar(TParserTree& t)
{
    long double x = 0;
    if (!t.CheckParamCt(1) || !numbers(t, 0, 0, &x))
        return;
    if (x < 0)
        return t.RangeError(QStringLiteral("CHAR() requires its parameter to be >=0"));
    // Codes wrap around at 65536, so 65601 gives the same character as 65. The result is a single
    // UTF-16 unit.
    t.StringResult(QString(QChar(char16_t(std::fmod(std::trunc(x), 65536.0L)))));
}

// Looks at the first UTF-16 unit only. For a character beyond the 16-bit range that is the first
// half of its surrogate pair.
void fnCode(TParserTree& t)
{
    QString s;
    if (!t.CheckParamCt(1) || !text(t, 0, &s))
        return;
    if (s.isEmpty())
        return t.RangeError(QStringLiteral("code() requires its parameter to be at least 1 character long"));
    t.NumericResult(s[0].unicode());
}

// One text in, one text out.
template <typename Change> void oneText(TParserTree& t, Change change)
{
    QString s;
    if (t.CheckParamCt(1) && text(t, 0, &s))
        t.StringResult(change(s));
}

// Decides what continues a word for proper(): the ASCII letters and the Latin-1 range from 192 up,
// with 215 left out.
bool isProperLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 192 && u <= 214)
           || (u >= 216 && u <= 255);
}

// Starts each run of letters with a capital and lowers the rest. Anything that isn't a letter ends
// the run, so "o'NEIL" becomes "O'Neil" and "2nd" becomes "2Nd".
QString proper(const QString& s)
{
    QString result = s;
    bool inRun = false;
    for (QChar& c : result) {
        if (!isProperLetter(c)) {
            inRun = false;
            continue;
        }
        // Only ASCII letters change case, 32 being the distance between the two cases. Accented
        // letters stay as they are but still keep the run going.
        if (!inRun && c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (inRun && c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
        inRun = true;
    }
    return result;
}

// Removes spaces and control characters at both ends, while blanks inside the text stay: "  a  b "
// becomes "a  b". If nothing else is there, both indexes meet and the result is empty.
QString trim(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 32)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

// The count is 1 when it is left out, and one beyond the length of the text gives the whole text.
void leftRight(TParserTree& t, bool isLeft)
{
    if (!t.CheckParamCtMin(1))
        return;
    if (t.ParameterCount() > 2)
        return t.RangeError(lowerName(t) + QStringLiteral("() requires one or two parameters"));
    QString s;
    long double count = 1;
    if (!text(t, 0, &s) || (t.HasParam(1) && !numbers(t, 1, 1, &count)))
        return;
    count = std::trunc(count);
    if (count < 0)
        return t.RangeError(lowerName(t) + QStringLiteral("() requires the second parameter to be >=0"));
    const qsizetype n = clampedIndex(count);
    t.StringResult(isLeft ? s.left(n) : s.right(n));
}

void fnMid(TParserTree& t)
{
    QString s;
    long double v[2];
    if (!t.CheckParamCt(3) || !text(t, 0, &s) || !numbers(t, 1, 2, v))
        return;
    const long double start = std::trunc(v[0]);
    const long double count = std::trunc(v[1]);
    if (start < 1)
        return t.RangeError(QStringLiteral("mid() requires the second parameter to be >=1"));
    if (count < 0)
        return t.RangeError(QStringLiteral("mid() requires the third parameter to be >=0"));
    // Positions count from 1 in formulas and from 0 in QString: MID("hello", 2, 3) is s.mid(1, 3),
    // "ell". A start past the end gives an empty text.
    t.StringResult(s.mid(clampedIndex(start) - 1, clampedIndex(count)));
}

void fnReplace(TParserTree& t)
{
    QString s;
    QString replacement;
    long double v[2];
    if (!t.CheckParamCt(4) || !text(t, 0, &s) || !numbers(t, 1, 2, v) || !text(t, 3, &replacement))
        return;
    const long double start = std::trunc(v[0]);
    const long double count = std::trunc(v[1]);
    if (start < 1)
        return t.RangeError(QStringLiteral("replace() requires the second parameter to be >=1"));
    if (count < 0)
        return t.RangeError(QStringLiteral("replace() requires the third parameter to be >=0"));
    // Both cut points are held within the text. REPLACE("abcdef", 3, 2, "X") has before = 2 and
    // after = 4 and gives "abXef". A start past the end appends, and a count of 0 only inserts.
    const qsizetype before = std::min(clampedIndex(start) - 1, s.size());
    const qsizetype after = std::min(before + clampedIndex(count), s.size());
    textResult(t, s.left(before) + replacement + s.mid(after));
}

void fnRept(TParserTree& t)
{
    QString s;
    long double times = 0;
    if (!t.CheckParamCt(2) || !text(t, 0, &s) || !numbers(t, 1, 1, &times))
        return;
    times = std::trunc(times);
    // This limit has to come before the size product below, which it keeps small enough not to
    // overflow.
    if (times >= 32768)
        return t.RangeError(QStringLiteral("rept() requires the second parameter to be <32768"));
    if (times <= 0)
        return t.StringResult(QString());
    // Tested before the text is built, so an oversized result is never allocated.
    if (s.size() * qsizetype(times) > kMaxTextLength)
        return t.CouldNotCalculate(t.FuncName());
    t.StringResult(s.repeated(qsizetype(times)));
}

// FIND and SEARCH differ only in caseSensitive. A text that isn't found gives the number 0 and no
// error.
void findSearch(TParserTree& t, bool caseSensitive)
{
    if (!t.CheckParamCtMin(2))
        return;
    if (t.ParameterCount() > 3)
        return t.RangeError(lowerName(t) + QStringLiteral("() requires two or three parameters"));
    QString needle;
    QString haystack;
    long double start = 1;
    if (!text(t, 0, &needle) || !text(t, 1, &haystack) || (t.HasParam(2) && !numbers(t, 2, 2, &start)))
        return;
    start = std::trunc(start);
    if (needle.isEmpty())
        return t.NumericResult(0);
    if (!caseSensitive) {
        // Folding both texts to upper case leaves their lengths unchanged, so positions remain
        // valid for the original text. Letters other than A-Z still have to match exactly.
        needle = asciiUpper(needle);
        haystack = asciiUpper(haystack);
    }
    // The search runs in the text from start on (from the beginning when start is below 1),
    // and the position found is shifted by start - 1 either way.
    const qsizetype from = start < 1 ? 0 : clampedIndex(start) - 1;
    if (from >= haystack.size())
        return t.NumericResult(0);
    const qsizetype found = haystack.indexOf(needle, from, Qt::CaseSensitive);
    // For "b" in "abcb" from 3, from is 2 and found is 3: the match is 2nd in the searched part,
    // and adding 3 - 1 gives position 4.
    t.NumericResult(found < 0 ? 0 : (found - from + 1) + start - 1);
}

// Replaces every occurrence, or only the one numbered by the fourth parameter. SUBSTITUTE("a-b-c",
// "-", "+", 2) copies "a-", replaces the second "-" and appends the rest: "a-b+c".
void fnSubstitute(TParserTree& t)
{
    if (!t.CheckParamCtMin(3))
        return;
    if (t.ParameterCount() > 4)
        return t.RangeError(QStringLiteral("substitute() expects three or four parameters"));
    QString s;
    QString from;
    QString to;
    long double instance = 0;
    if (!text(t, 0, &s) || !text(t, 1, &from) || !text(t, 2, &to)
        || (t.HasParam(3) && !numbers(t, 3, 3, &instance)))
        return;
    instance = std::trunc(instance);
    // An empty search text matches everywhere and would never move position forward, so the loop
    // below needs this exit.
    if (from.isEmpty())
        return t.StringResult(s);
    QString result;
    qsizetype position = 0;
    long double occurrence = 0;
    for (;;) {
        const qsizetype found = s.indexOf(from, position, Qt::CaseSensitive);
        if (found < 0)
            break;
        ++occurrence;
        result.append(QStringView(s).mid(position, found - position));
        // Without a fourth parameter, or with one below 1, instance is at most 0 and every match
        // is replaced.
        const bool replaceThis = instance <= 0 || occurrence == instance;
        result.append(replaceThis ? to : from);
        // Goes on behind the match in the source text, so replacements are not searched again and
        // overlapping matches don't count: replacing "aa" by "b" in "aaa" gives "ba".
        position = found + from.size();
        // Checked in each round, so that a long replacement can't make the text grow far beyond
        // the limit before textResult sees it.
        if (result.size() > kMaxTextLength)
            return t.CouldNotCalculate(t.FuncName());
        // Nothing after the wanted occurrence changes; the rest is copied in one piece below.
        if (instance > 0 && occurrence == instance)
            break;
    }
    result.append(QStringView(s).mid(position));
    textResult(t, result);
}

// The conversion itself is done by numbers(), and the function only hands on what it delivers.
void fnValue(TParserTree& t)
{
    long double x = 0;
    if (t.CheckParamCt(1) && numbers(t, 0, 0, &x))
        t.NumericResult(x);
}

// Digits grouped by three from the right with a separator.
QString grouped(const QByteArray& digits, const QString& separator)
{
    QString result;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes in where the number of digits left is a multiple of three: "1234567"
        // has 6 left at index 1 and 3 left at index 4. The test for i > 0 keeps "123456" from
        // starting with one.
        if (i > 0 && (n - i) % 3 == 0)
            result.append(separator);
        result.append(QLatin1Char(digits[i]));
    }
    return result;
}

void fnFixed(TParserTree& t)
{
    if (!t.CheckParamCtMin(1))
        return;
    if (t.ParameterCount() > 3)
        return t.RangeError(QStringLiteral("fixed() requires between one and three parameters"));
    long double x = 0;
    long double decimals = 2;
    bool noCommas = false;
    if (!numbers(t, 0, 0, &x) || (t.HasParam(1) && !numbers(t, 1, 1, &decimals))
        || (t.HasParam(2) && !logical(t, 2, &noCommas)))
        return;
    // Decimals below 0 round to tens, hundreds...; more than 30 add nothing but zeros.
    const int places = int(std::clamp(std::trunc(decimals), -30.0L, 30.0L));
    const QLocale locale = formulaLocale();
    const NumberText::FixedDigits f = NumberText::fixedDigits(x, places);
    // Above 18 integer digits the number is written with 18 significant digits instead; the
    // decimals and grouping asked for don't apply then.
    if (f.integerDigits.size() > 18) {
        QString general = NumberText::formatSignificant(x, 18);
        // Only the decimal point needs adapting to the locale, as no group separators are added on
        // this path.
        general.replace(QLatin1Char('.'), locale.decimalPoint());
        return t.StringResult(general);
    }
    // Without integer digits a 0 is written, so that the text doesn't start with the decimal
    // point.
    const QByteArray integerDigits = f.integerDigits.isEmpty() ? QByteArray("0") : f.integerDigits;
    QString result = f.negative ? QStringLiteral("-") : QString();
    result += noCommas ? QString::fromLatin1(integerDigits) : grouped(integerDigits, locale.groupSeparator());
    if (places > 0)
        result += locale.decimalPoint() + QString::fromLatin1(f.fractionDigits);
    t.StringResult(result);
}

void fnRoman(TParserTree& t)
{
    struct Row {
        const char* letters;
        int value;
        // The lowest form that may use the row; rows with 0 are open to all forms.
        int minimumForm;
    };
    // The rows must stay in falling order of value, because the loop below takes the largest one
    // that fits. 499 is "CDXCIX" in form 0, but "ID" in form 4, where that row is open.
    static const Row rows[] = {
        {"M", 1000, 0}, {"IM", 999, 4}, {"VM", 995, 3}, {"XM", 990, 2}, {"LM", 950, 1},
        {"CM", 900, 0}, {"D", 500, 0},  {"ID", 499, 4}, {"VD", 495, 3}, {"XD", 490, 2},
        {"LD", 450, 1}, {"CD", 400, 0}, {"C", 100, 0},  {"IC", 99, 2},  {"VC", 95, 1},
        {"XC", 90, 0},  {"L", 50, 0},   {"IL", 49, 2},  {"VL", 45, 1},  {"XL", 40, 0},
        {"X", 10, 0},   {"IX", 9, 0},   {"V", 5, 0},    {"IV", 4, 0},   {"I", 1, 0},
    };
    long double x = 0;
    long double formParameter = 0;
    if (!t.CheckParamCtMin(1) || !numbers(t, 0, 0, &x)
        || (t.HasParam(1) && !numbers(t, 1, 1, &formParameter)))
        return;
    long double n = std::nearbyint(x);
    if (n <= 0)
        return t.StringResult(QString());
    // Thousands are written as that many "M"s; a text that long is no result.
    if (n / 1000 > kMaxTextLength)
        return t.CouldNotCalculate(t.FuncName());
    // The sign is ignored and forms above 4 act as 4, the highest value in the table.
    const long double form = std::min(std::fabs(std::nearbyint(formParameter)), 4.0L);
    QString result;
    for (const Row& row : rows) {
        if (form < row.minimumForm)
            continue;
        // Writes all thousands in one go and leaves n below 1000, so the loop below doesn't run
        // for this row.
        if (row.value == 1000 && n >= 1000) {
            const long double thousands = std::floor(n / 1000);
            result.append(QString(qsizetype(thousands), QLatin1Char('M')));
            n -= thousands * 1000;
        }
        while (n >= row.value) {
            result.append(QLatin1String(row.letters));
            n -= row.value;
        }
    }
    textResult(t, result);
}

const TBuiltinFunction textTable[] = {
    {"CHAR", fnChar},
    {"CODE", fnCode},
    {"CLEAN",
     [](TParserTree& t) {
         // Takes the text by value, so removeIf changes the lambda's own copy. Tabs and line
         // breaks are among the characters removed.
         oneText(t, [](QString s) {
             s.removeIf([](QChar c) { return c.unicode() < 32; });
             return s;
         });
     }},
    {"CONCATENATE",
     [](TParserTree& t) {
         if (!t.CheckParamCtMin(1))
             return;
         QString result;
         for (int i = 0; i < t.ParameterCount(); ++i) {
             QString s;
             if (!text(t, i, &s))
                 return;
             // Adding the sizes before appending keeps the result within the limit at every step,
             // so the plain StringResult at the end is enough.
             if (result.size() + s.size() > kMaxTextLength)
                 return t.CouldNotCalculate(t.FuncName());
             result += s;
         }
         t.StringResult(result);
     }},
    {"EXACT",
     [](TParserTree& t) {
         QString a;
         QString b;
         // Upper and lower case count as different here.
         if (t.CheckParamCt(2) && text(t, 0, &a) && text(t, 1, &b))
             t.BooleanResult(a == b);
     }},
    {"LEN",
     [](TParserTree& t) {
         QString s;
         // Counts UTF-16 units, so a character stored as a surrogate pair counts as 2.
         if (t.CheckParamCt(1) && text(t, 0, &s))
             t.NumericResult(s.size());
     }},
    {"LOWER", [](TParserTree& t) { oneText(t, asciiLower); }},
    {"UPPER", [](TParserTree& t) { oneText(t, asciiUpper); }},
    {"PROPER", [](TParserTree& t) { oneText(t, proper); }},
    {"TRIM", [](TParserTree& t) { oneText(t, trim); }},
    {"LEFT", [](TParserTree& t) { leftRight(t, true); }},
    {"RIGHT", [](TParserTree& t) { leftRight(t, false); }},
    {"MID", fnMid},
    {"REPLACE", fnReplace},
    {"REPT", fnRept},
    {"FIND", [](TParserTree& t) { findSearch(t, true); }},
    {"SEARCH", [](TParserTree& t) { findSearch(t, false); }},
    {"SUBSTITUTE", fnSubstitute},
    {"VALUE", fnValue},
    {"FIXED", fnFixed},
    {"ROMAN", fnRoman},
    {"TEXT", FormulaTEXT},
};

} // namespace

std::span<const TBuiltinFunction> textFunctions()
{
    return textTable;
}

} // namespace tuvo
