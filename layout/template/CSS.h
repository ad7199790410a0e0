#pragma once

#include "layout/template/LiveCount.h"
#include "platform/Color.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

// The small CSS dialect of layout files: style sheets of rule sets, declarations with
// value tokens, typed readers of values (lengths, points, angles, colours with alpha), the
// selector matcher, and the colour and number texts the writers use. It knows nothing of
// what the properties mean.
//
// Double-quoted strings are opaque to the parser: braces, semicolons and comment markers
// inside them are text. The writers never put a raw double quote, backslash or line break
// into such a string (see StyleTextEncode), so every text they write comes back.
namespace tuvo {

// A length, point or angle value whose token does not start with a number.
class TCSSConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCSSdeclaration {
public:
    // Splits text into value tokens: blanks separate them outside double quotes and
    // parentheses; the quotes themselves are dropped.
    void SetValues(const QString& text);
    QString GetValues() const; // every token followed by CR LF
    int GetCount() const { return int(FValues.size()); }
    QString GetValue(int index) const;

    // Lengths in millimetres ("pt" converted), points ("mm" converted), degrees ("rad",
    // "turn", "grad" converted). Throw TCSSConversionError.
    long double GetValueAsMM(int index) const;
    long double GetValueAsPt(int index) const;
    long double GetValueAsDeg(int index) const;
    // "#RGB", "#RRGGBB", "rgb(...)", "rgba(...)" or a colour name; anything else is black.
    TColor GetValueAsColor(int index) const;
    // For rgba(...) with four items 1 minus the alpha item; otherwise 0.
    long double GetValueAsAlpha(int index) const;
    bool ValueIsColor(int index) const;
    bool ValueIsLinear(int index) const;

    QString FpropertyName;
    QStringList FValues;
    QString FValueText; // the value as written, trimmed (repeat paths keep their blanks)
    TLiveCount<debugCSSDECLARATIONcount> live_;
};

class TCSSdeclarations {
public:
    static TCSSdeclarations CreateFromString(const QString& text);
    // Appends the declarations of text ("name: values; ...").
    void ParseFromString(const QString& text);
    // The first value of the first declaration named exactly key, else def.
    QString Get(const QString& key, const QString& def) const;

    std::vector<TCSSdeclaration> items;
    TLiveCount<debugCSSDECLARATIONscount> live_;
};

// One blank-separated part of a selector or context: element.class#id[flag]:pseudo.
struct TCSSselectorPart {
    QString element, cls, id, flag, pseudo;
};
using TCSSselector = std::vector<TCSSselectorPart>;
TCSSselector ParseSelector(QStringView text);
// ContextMatchesSelector on parsed parts (the reader parses each context and selector once).
bool ParsedContextMatchesSelector(const TCSSselector& context, const TCSSselector& selector,
                                  QString* flags = nullptr, QString* pseudoelement = nullptr);

struct TCSSruleset {
    QString selector;
    TCSSselector selectorparts; // selector, parsed
    std::unique_ptr<TCSSdeclarations> declarations;
    TLiveCount<debugCSSrulesetcount> live_;
};

// A rule set that applies to an element, with the flags and pseudo-elements its selector
// returned.
struct TCSSmatch {
    const TCSSruleset* rule = nullptr;
    QString flags;
    QString pseudoelement;
};

class TCSSstylesheet {
public:
    static TCSSstylesheet CreateFromString(const QString& text);
    // Appends the rule sets of text, in source order.
    void ParseFromString(const QString& text);

    // The rule sets whose selector matches the context, in source order: the same as
    // trying every rule set, but only those are tried that share a class, element or id
    // with the context (or have none of them), so that large sheets on large files do not
    // cost rules times elements.
    std::vector<TCSSmatch> MatchingRules(const TCSSselector& context) const;

    std::vector<TCSSruleset> rules;
    TLiveCount<debugCSSstylesheetcount> live_;

private:
    void indexNewRules();
    void indexRule(int number);

    // Rule numbers by the one selector part that must find its like in any context the
    // rule matches: its last part with a class, else its last with an element, else its
    // last with an id; rules with no such part match by their shape alone.
    QHash<QString, std::vector<int>> m_byClass, m_byElement, m_byId;
    std::vector<int> m_unkeyed;
    int m_indexed = 0; // rules appended directly to `rules` are tried on every element
};

struct TCSSnamedcolor {
    QStringView name;
    QStringView value; // "#" and six hexadecimal digits
};
inline constexpr int kCSSnamedcolorCount = 147;
extern const TCSSnamedcolor CSSnamedcolors[kCSSnamedcolorCount];

// Does the selector apply to an element whose context (its ancestors and itself,
// outermost first, blank-separated, "body div.indi span.BIRTDATE") is given? Returns the
// matched selector parts' flags and pseudo-elements, each concatenated.
bool ContextMatchesSelector(QStringView context, QStringView selector, QString* flags = nullptr,
                            QString* pseudoelement = nullptr);
bool SingleContextMatchesSelector(QStringView contextpart, QStringView selectorpart, QString* flag = nullptr,
                                  QString* pseudoelement = nullptr);

// Six (or three) hexadecimal digits, red first, without "#"; other lengths give black.
TColor HTMLtoColor(QStringView text);
// Six upper-case hexadecimal digits, red first.
QString ColorToHtml(TColor color);
QString ColorToStr(TColor color);
// "rgba(R,G,B,A)" with A = 1 - value (the inverse of GetValueAsAlpha).
QString ColorToHtmlRGBA(TColor color, long double value);
// General format, at most 5 significant digits, "." as separator.
QString FloatToXMLformat(long double value, int exponentDigits);
QString ByteToHex(std::uint8_t byte);
int HexToNibble(QChar character);
std::uint8_t HexToByte(QStringView text);

// The four entities of element texts: & < > " (one pass each way).
QString xmlsafestr(QStringView text);
QString unxmlsafestr(QStringView text);
// '"' as '\"' and "=" as "\e", and back (flag names and values of hand-made files).
QString escape(QStringView text);
QString unescape(QStringView text);
// Texts inside double-quoted strings of the style sheet (conditions, prefixes, font names,
// picture paths): xmlsafestr, and backslash, CR and LF as "&#92;", "&#13;" and "&#10;",
// so that nothing in them can end the string, the rule or the CDATA section; decoded in
// one pass.
QString StyleTextEncode(QStringView text);
QString StyleTextDecode(QStringView text);

} // namespace tuvo
