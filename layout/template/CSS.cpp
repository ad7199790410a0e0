#include "layout/template/CSS.h"

#include "platform/HtmlLite.h"
#include "platform/NumberText.h"
#include "platform/TextRoutines.h"
#include "platform/XmlEscape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tuvo {

namespace {

QString linefeedsToBlanks(QString text)
{
    text.replace(u'\n', u' ');
    return text;
}

// A double quote toggles a string unless a backslash stands before it.
bool togglesQuote(QStringView text, qsizetype i)
{
    return text[i] == u'"' && (i == 0 || text[i - 1] != u'\\');
}

// Comments out, strings kept: "/*" to the next "*/"; an unterminated one loses "/*" and
// the two characters after it.
QString removeComments(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool inQuote = false;
    // The next "*/" found so far. Once none is left, every later "/*" is unterminated too,
    // so the text after it is searched only once however many "/*" follow.
    qsizetype nextEnd = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!inQuote && text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            if (nextEnd >= 0 && nextEnd < i + 2)
                nextEnd = text.indexOf(u"*/", i + 2);
            i = nextEnd < 0 ? i + 4 : nextEnd + 2;
            continue;
        }
        if (togglesQuote(text, i))
            inQuote = !inQuote;
        out += text[i];
        ++i;
    }
    return out;
}

// The next occurrence of ch at or after from that is not inside a string; -1 when none.
// Scanning starts outside any string at from.
qsizetype findOutsideQuotes(QStringView text, QChar ch, qsizetype from)
{
    bool inQuote = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (togglesQuote(text, i)) {
            inQuote = !inQuote;
            continue;
        }
        if (!inQuote && text[i] == ch)
            return i;
    }
    return -1;
}

// The leading number of a token, with its end.
QString numberRun(QStringView token, qsizetype* end)
{
    qsizetype i = 0;
    auto isNumberChar = [](QChar c) {
        return c == u'+' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
    };
    while (i < token.size() && isNumberChar(token[i]))
        ++i;
    // An exponent, as the writers produce for very large or small numbers ("1E-005").
    if (i > 0 && i + 1 < token.size() && (token[i] == u'E' || token[i] == u'e')) {
        qsizetype j = i + 1;
        if (token[j] == u'+' || token[j] == u'-')
            ++j;
        if (j < token.size() && token[j].isDigit() && token[j].unicode() < 128) {
            while (j < token.size() && token[j] >= u'0' && token[j] <= u'9')
                ++j;
            i = j;
        }
    }
    *end = i;
    return token.left(i).toString();
}

struct NumberWithUnit {
    long double number;
    QString unit;
};

NumberWithUnit splitNumber(const QString& token)
{
    qsizetype end = 0;
    const QString run = numberRun(token, &end);
    const auto number = NumberText::parseNumber(run);
    if (!number)
        throw TCSSConversionError(QStringLiteral("\"%1\" is not a number").arg(token).toStdString());
    return {*number, TrimBlanksAndControls(QStringView(token).mid(end))};
}

QString withoutTrailingComma(const QString& token)
{
    return token.endsWith(u',') ? token.left(token.size() - 1) : token;
}

// The comma-separated items of "rgb(...)" / "rgba(...)": between the opening text and the
// token's last character.
QStringList functionItems(const QString& token, qsizetype openLength)
{
    const QString inner = token.mid(openLength, token.size() - openLength - 1);
    QStringList items = inner.split(u',');
    for (QString& item : items)
        item = TrimBlanksAndControls(item);
    return items;
}

int colorComponent(const QString& item)
{
    const int value = ParseIntOr(item, 0);
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

using SelectorPart = TCSSselectorPart;

SelectorPart splitPart(QStringView part)
{
    SelectorPart result;
    QString rest = part.toString();
    qsizetype p = rest.indexOf(u':');
    if (p >= 0) {
        result.pseudo = rest.mid(p + 1);
        rest.truncate(p);
    }
    p = rest.indexOf(u'[');
    if (p >= 0) {
        const qsizetype close = rest.indexOf(u']', p + 1);
        result.flag = close < 0 ? rest.mid(p + 1) : rest.mid(p + 1, close - p - 1);
        rest.truncate(p);
    }
    p = rest.indexOf(u'#');
    if (p >= 0) {
        result.id = rest.mid(p + 1);
        rest.truncate(p);
    }
    p = rest.indexOf(u'.');
    if (p >= 0) {
        result.cls = rest.mid(p + 1);
        rest.truncate(p);
    }
    result.element = rest.isEmpty() ? QStringLiteral("*") : rest;
    return result;
}

bool partMatches(const SelectorPart& context, const SelectorPart& selector)
{
    return (selector.element == u'*' || context.element == selector.element)
           && (selector.cls.isEmpty() || context.cls == selector.cls)
           && (selector.id.isEmpty() || context.id == selector.id);
}

QList<QStringView> blankParts(QStringView text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// ---- declarations

void TCSSdeclaration::SetValues(const QString& text)
{
    FValues.clear();
    bool inQuote = false;
    bool inBrackets = false;
    QString token;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ' && !inQuote && !inBrackets) {
            if (!token.isEmpty())
                FValues.append(token);
            token.clear();
            continue;
        }
        if (togglesQuote(text, i)) {
            inQuote = !inQuote;
            continue;
        }
        token += c;
        if (c == u'(')
            inBrackets = true;
        else if (c == u')')
            inBrackets = false;
    }
    if (!token.isEmpty())
        FValues.append(token);
}

QString TCSSdeclaration::GetValues() const
{
    QString out;
    for (const QString& value : FValues)
        out += value + QStringLiteral("\r\n");
    return out;
}

QString TCSSdeclaration::GetValue(int index) const
{
    return index >= 0 && index < FValues.size() ? FValues[index] : QString();
}

long double TCSSdeclaration::GetValueAsMM(int index) const
{
    const auto [number, unit] = splitNumber(GetValue(index));
    return unit == QLatin1String("pt") ? number * 25.4L / 72.0L : number;
}

long double TCSSdeclaration::GetValueAsPt(int index) const
{
    const auto [number, unit] = splitNumber(GetValue(index));
    return unit == QLatin1String("mm") ? number * 72.0L / 25.4L : number;
}

long double TCSSdeclaration::GetValueAsDeg(int index) const
{
    const auto [number, unit] = splitNumber(GetValue(index));
    if (unit == QLatin1String("rad"))
        return number * 180.0L / std::numbers::pi_v<long double>;
    if (unit == QLatin1String("turn"))
        return number * 360.0L;
    if (unit == QLatin1String("grad"))
        return number * 0.9L;
    return number;
}

TColor TCSSdeclaration::GetValueAsColor(int index) const
{
    const QString token = withoutTrailingComma(GetValue(index));
    if (token.startsWith(u'#') && (token.size() == 4 || token.size() == 7))
        return HTMLtoColor(QStringView(token).mid(1));
    const bool rgba = token.startsWith(QLatin1String("rgba("));
    if (rgba || token.startsWith(QLatin1String("rgb("))) {
        const QStringList items = functionItems(token, rgba ? 5 : 4);
        if (items.size() < 3)
            return 0;
        return TColor(colorComponent(items[0])) | TColor(colorComponent(items[1])) << 8
               | TColor(colorComponent(items[2])) << 16;
    }
    for (const TCSSnamedcolor& named : CSSnamedcolors)
        if (named.name.compare(token, Qt::CaseInsensitive) == 0)
            return HTMLtoColor(named.value.mid(1));
    return 0;
}

long double TCSSdeclaration::GetValueAsAlpha(int index) const
{
    const QString token = withoutTrailingComma(GetValue(index));
    if (!token.startsWith(QLatin1String("rgba(")))
        return 0;
    const QStringList items = functionItems(token, 5);
    if (items.size() < 4)
        return 0;
    return 1.0L - NumberText::parseNumber(items[3]).value_or(0.0L);
}

bool TCSSdeclaration::ValueIsColor(int index) const
{
    const QString token = GetValue(index);
    if (token.startsWith(u'#') || token.startsWith(QLatin1String("rgb("))
        || token.startsWith(QLatin1String("rgba(")))
        return true;
    for (const TCSSnamedcolor& named : CSSnamedcolors)
        if (named.name.compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TCSSdeclaration::ValueIsLinear(int index) const
{
    return index >= 0 && index < FValues.size() && !ValueIsColor(index);
}

TCSSdeclarations TCSSdeclarations::CreateFromString(const QString& text)
{
    TCSSdeclarations result;
    result.ParseFromString(text);
    return result;
}

void TCSSdeclarations::ParseFromString(const QString& input)
{
    const QString text = linefeedsToBlanks(input);
    qsizetype start = 0;
    while (start < text.size()) {
        // The end of the declaration: the first ";" outside parentheses and strings.
        qsizetype end = text.size();
        int depth = 0;
        bool inQuote = false;
        for (qsizetype i = start; i < text.size(); ++i) {
            if (togglesQuote(text, i)) {
                inQuote = !inQuote;
                continue;
            }
            if (inQuote)
                continue;
            if (text[i] == u'(')
                ++depth;
            else if (text[i] == u')')
                depth = depth > 0 ? depth - 1 : 0;
            else if (text[i] == u';' && depth == 0) {
                end = i;
                break;
            }
        }
        const QStringView declaration = QStringView(text).mid(start, end - start);
        start = end + 1;
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        TCSSdeclaration item;
        item.FpropertyName = TrimBlanksAndControls(declaration.left(colon));
        item.FValueText = TrimBlanksAndControls(declaration.mid(colon + 1));
        item.SetValues(item.FValueText);
        items.push_back(std::move(item));
    }
}

QString TCSSdeclarations::Get(const QString& key, const QString& def) const
{
    for (const TCSSdeclaration& item : items)
        if (item.FpropertyName == key)
            return item.GetValue(0);
    return def;
}

// ---- style sheets

TCSSstylesheet TCSSstylesheet::CreateFromString(const QString& text)
{
    TCSSstylesheet result;
    result.ParseFromString(text);
    return result;
}

void TCSSstylesheet::ParseFromString(const QString& text)
{
    const QString sheet = removeComments(text);
    qsizetype start = 0;
    while (true) {
        const qsizetype open = findOutsideQuotes(sheet, u'{', start);
        if (open < 0)
            return;
        const qsizetype close = findOutsideQuotes(sheet, u'}', open + 1);
        if (close < 0)
            return;
        TCSSruleset rule;
        rule.selector = TrimBlanksAndControls(linefeedsToBlanks(sheet.mid(start, open - start)));
        rule.selectorparts = ParseSelector(rule.selector);
        rule.declarations = std::make_unique<TCSSdeclarations>();
        rule.declarations->ParseFromString(sheet.mid(open + 1, close - open - 1));
        rules.push_back(std::move(rule));
        indexNewRules();
        start = close + 1;
    }
}

void TCSSstylesheet::indexNewRules()
{
    for (; m_indexed < int(rules.size()); ++m_indexed)
        indexRule(m_indexed);
}

void TCSSstylesheet::indexRule(int number)
{
    const TCSSselector& parts = rules[std::size_t(number)].selectorparts;
    auto last = [&](auto has) {
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            if (has(*it))
                return &*it;
        return static_cast<const SelectorPart*>(nullptr);
    };
    if (const SelectorPart* part = last([](const SelectorPart& p) { return !p.cls.isEmpty(); }))
        m_byClass[part->cls].push_back(number);
    else if (const SelectorPart* part = last([](const SelectorPart& p) { return p.element != u'*'; }))
        m_byElement[part->element].push_back(number);
    else if (const SelectorPart* part = last([](const SelectorPart& p) { return !p.id.isEmpty(); }))
        m_byId[part->id].push_back(number);
    else
        m_unkeyed.push_back(number);
}

std::vector<TCSSmatch> TCSSstylesheet::MatchingRules(const TCSSselector& context) const
{
    std::vector<int> candidates = m_unkeyed;
    auto add = [&](const QHash<QString, std::vector<int>>& index, const QString& key) {
        const auto it = index.constFind(key);
        if (it != index.constEnd())
            candidates.insert(candidates.end(), it->begin(), it->end());
    };
    for (const SelectorPart& part : context) {
        if (!part.cls.isEmpty())
            add(m_byClass, part.cls);
        add(m_byElement, part.element);
        if (!part.id.isEmpty())
            add(m_byId, part.id);
    }
    for (int number = m_indexed; number < int(rules.size()); ++number)
        candidates.push_back(number);
    // Source order is the cascade order; a context naming one class twice finds its rules twice.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    std::vector<TCSSmatch> matches;
    for (int number : candidates) {
        const TCSSruleset& rule = rules[std::size_t(number)];
        TCSSmatch match;
        if (ParsedContextMatchesSelector(context, rule.selectorparts, &match.flags, &match.pseudoelement)) {
            match.rule = &rule;
            matches.push_back(std::move(match));
        }
    }
    return matches;
}

// ---- selectors

bool SingleContextMatchesSelector(QStringView contextpart, QStringView selectorpart, QString* flag,
                                  QString* pseudoelement)
{
    const SelectorPart selector = splitPart(selectorpart);
    if (flag)
        *flag = selector.flag;
    if (pseudoelement)
        *pseudoelement = selector.pseudo;
    return partMatches(splitPart(contextpart), selector);
}

TCSSselector ParseSelector(QStringView text)
{
    TCSSselector parts;
    for (QStringView part : blankParts(text))
        parts.push_back(splitPart(part));
    return parts;
}

bool ContextMatchesSelector(QStringView context, QStringView selector, QString* flags, QString* pseudoelement)
{
    return ParsedContextMatchesSelector(ParseSelector(context), ParseSelector(selector), flags,
                                        pseudoelement);
}

bool ParsedContextMatchesSelector(const TCSSselector& contextParts, const TCSSselector& selectorParts,
                                  QString* flags, QString* pseudoelement)
{
    QString allFlags, allPseudo;
    std::size_t next = 0;
    for (const SelectorPart& wanted : selectorParts) {
        while (next < contextParts.size() && !partMatches(contextParts[next], wanted))
            ++next;
        if (next == contextParts.size())
            return false;
        ++next;
        allFlags += wanted.flag;
        allPseudo += wanted.pseudo;
    }
    if (flags)
        *flags = allFlags;
    if (pseudoelement)
        *pseudoelement = allPseudo;
    return true;
}

// ---- colour and number texts

TColor HTMLtoColor(QStringView text)
{
    if (text.size() == 6)
        return TColor(HexToByte(text.mid(0, 2))) | TColor(HexToByte(text.mid(2, 2))) << 8
               | TColor(HexToByte(text.mid(4, 2))) << 16;
    if (text.size() == 3) {
        auto doubled = [&](int i) { return TColor(HexToNibble(text[i]) * 17); };
        return doubled(0) | doubled(1) << 8 | doubled(2) << 16;
    }
    return 0;
}

QString ColorToHtml(TColor color)
{
    return ByteToHex(color & 0xFF) + ByteToHex((color >> 8) & 0xFF) + ByteToHex((color >> 16) & 0xFF);
}

QString ColorToStr(TColor color)
{
    return ColorToHtml(color);
}

QString ColorToHtmlRGBA(TColor color, long double value)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(FloatToXMLformat(color & 0xFF, 3), FloatToXMLformat((color >> 8) & 0xFF, 3),
             FloatToXMLformat((color >> 16) & 0xFF, 3), FloatToXMLformat(1.0L - value, 3));
}

QString FloatToXMLformat(long double value, int exponentDigits)
{
    return NumberText::formatLayoutNumber(value, exponentDigits);
}

QString ByteToHex(std::uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    const QChar pair[2] = {QChar(digits[byte >> 4]), QChar(digits[byte & 15])};
    return QString(pair, 2);
}

int HexToNibble(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return 0;
}

std::uint8_t HexToByte(QStringView text)
{
    unsigned value = 0;
    for (QChar c : text)
        value = (value * 16 + unsigned(HexToNibble(c))) & 0xFF;
    return std::uint8_t(value);
}

// ---- text escaping

QString xmlsafestr(QStringView text)
{
    return escapeHtmlLite(text);
}

QString unxmlsafestr(QStringView text)
{
    return decodeHtmlLite(text);
}

QString escape(QStringView text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'"')
            out += QStringLiteral("\\\"");
        else if (c == u'=')
            out += QStringLiteral("\\e");
        else
            out += c;
    }
    return out;
}

QString unescape(QStringView text)
{
    QString out = text.toString();
    out.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    out.replace(QStringLiteral("\\e"), QStringLiteral("="));
    return out;
}

QString StyleTextEncode(QStringView text)
{
    return EscapeXml(text, XmlEscape::Quote | XmlEscape::Return | XmlEscape::LineFeed | XmlEscape::Backslash,
                     XmlUnfit::Keep);
}

QString StyleTextDecode(QStringView text)
{
    static const struct {
        QStringView entity;
        QChar character;
    } kEntities[] = {{u"&amp;", u'&'},  {u"&lt;", u'<'},   {u"&gt;", u'>'},  {u"&quot;", u'"'},
                     {u"&#92;", u'\\'}, {u"&#13;", u'\r'}, {u"&#10;", u'\n'}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool decoded = false;
        if (text[i] == u'&') {
            for (const auto& e : kEntities) {
                if (text.mid(i).startsWith(e.entity)) {
                    out += e.character;
                    i += e.entity.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded)
            out += text[i++];
    }
    return out;
}

} // namespace tuvo
