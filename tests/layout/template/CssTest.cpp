/*
 * Pins how style sheet text becomes values, rules and matches. Text is cut into rules, rules into
 * declarations and declarations into tokens, and a token is read as a length, colour, transparency
 * or angle only when asked for. The selector tests take parsed rules further and ask which of them
 * apply to a context such as "body div.indi span.NAME". Many tests are tables of input and
 * expected result, with the input streamed into the failure message. The last test sends damaged
 * text from a fixed random seed through the same calls.
 */
#include "layout/template/CSS.h"
#include "tests/support/TestSupport.h"
#include "tools/fuzz/DamagedInputs.h"

#include <QRandomGenerator>

#include <cmath>

using namespace tuvo;

namespace {

// Only the values are set, through SetValues, so the tests see the tokens the real splitter makes
// and not a hand-built list.
TCSSdeclaration decl(const QString& values)
{
    TCSSdeclaration d;
    d.SetValues(values);
    return d;
}

TEST(CssValues, TokensSplitAtBlanksOutsideQuotesAndBrackets)
{
    // Quotes hold a token together and are then dropped, inside brackets too: url("a (b) c.png")
    // becomes url(a (b) c.png). An escaped quote keeps its backslash, entities stay undecoded, and
    // empty text gives no token at all instead of one empty token.
    const struct {
        const char* text;
        QStringList tokens;
    } cases[] = {
        {"1mm 2mm", {"1mm", "2mm"}},
        {"male \"SEX=&quot;M&quot;\"", {"male", "SEX=&quot;M&quot;"}},
        {"\"Times New Roman\"", {"Times New Roman"}},
        {"rgb(1, 2, 3)", {"rgb(1, 2, 3)"}},
        {"url(a b)", {"url(a b)"}},
        {"url(\"a (b) c.png\")", {"url(a (b) c.png)"}},
        {"  a   b  ", {"a", "b"}},
        {"x\\\"y", {"x\\\"y"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decl(QString::fromUtf8(c.text)).FValues, c.tokens) << c.text;
}

TEST(CssValues, LengthsPointsAndAngles)
{
    // Each token is read in three ways, and a unit that does not belong to the reading is ignored.
    // "12pt" is 12 * 25.4 / 72 = 4.233 mm and 12 points, but also 12 degrees; "0.5turn" is 180
    // degrees, yet 0.5 as a length. A bare number and an unknown unit such as em count as they
    // stand. The exponent rows match the form FloatToXMLformat writes.
    const struct {
        const char* token;
        long double mm, pt, deg;
    } cases[] = {
        {"12pt", 12 * 25.4L / 72, 12, 12},
        {"3mm", 3, 3 * 72 / 25.4L, 3},
        {"12", 12, 12, 12},
        {"0.5turn", 0.5, 0.5, 180},
        {"100grad", 100, 100, 90},
        {"-90deg", -90, -90, -90},
        {"3.14159265358979rad", 3.14159265358979L, 3.14159265358979L, 180},
        {"90deg,", 90, 90, 90},
        {"1.5E+005mm", 150000, 150000 * 72 / 25.4L, 150000},
        {"1E-006mm", 1e-6L, 1e-6L * 72 / 25.4L, 1e-6L},
        {".5", 0.5, 0.5, 0.5},
        {"2em", 2, 2, 2},
    };
    for (const auto& c : cases) {
        const TCSSdeclaration d = decl(QString::fromLatin1(c.token));
        EXPECT_NEAR(double(d.GetValueAsMM(0)), double(c.mm), 1e-9) << c.token;
        EXPECT_NEAR(double(d.GetValueAsPt(0)), double(c.pt), 1e-9) << c.token;
        EXPECT_NEAR(double(d.GetValueAsDeg(0)), double(c.deg), 1e-6) << c.token;
    }
    // Without a readable number the getters throw instead of returning 0, so a caller can tell
    // "auto" from a zero length. The empty text has no token, which makes index 0 out of range,
    // and that throws the same exception.
    for (const char* bad : {"auto", "", "1.2.3mm", "+-3", "mm"}) {
        const TCSSdeclaration d = decl(QString::fromLatin1(bad));
        EXPECT_THROW(d.GetValueAsMM(0), TCSSConversionError) << bad;
        EXPECT_THROW(d.GetValueAsDeg(0), TCSSConversionError) << bad;
    }
}

TEST(CssValues, Colours)
{
    // A TColor holds blue in the high byte and red in the low one, so #123456 becomes 0x563412.
    // Short forms double each digit: #F0A is FF 00 AA, hence 0xAA00FF. Bad parts count as zero
    // where they stand (#12345G ends in 0x50), components are clamped (300 to 255, -4 to 0), and a
    // wrong number of digits or components gives 0.
    const struct {
        const char* token;
        TColor color;
        bool isColor;
    } cases[] = {
        {"#F0A", 0xAA00FF, true},
        {"#f0a", 0xAA00FF, true},
        {"#F0A0", 0, true},
        {"#123456", 0x563412, true},
        {"#12345G", 0x503412, true},
        {"RED", 0x0000FF, true},
        {"red", 0x0000FF, true},
        {"LightCyan", 0xFFFFE0, true},
        {"lightcyan", 0xFFFFE0, true},
        {"MediumPurple", 0xD87093, true},
        {"PaleVioletRed", 0x9370D8, true},
        {"Darkorange", 0x008CFF, true},
        {"rgb(255,0,0)", 0x0000FF, true},
        {"rgb(255, 0, 0)", 0x0000FF, true},
        {"rgb(1,2)", 0, true},
        {"rgb(x,2,3)", 0x030200, true},
        {"rgb(300,-4,3)", 0x0300FF, true},
        {"rgba(10,20,30,0.5)", 0x1E140A, true},
        {"#000000,", 0, true},
        {"nocolour", 0, false},
        {"12mm", 0, false},
    };
    for (const auto& c : cases) {
        const TCSSdeclaration d = decl(QString::fromLatin1(c.token));
        // A token that is no colour also yields 0, the value of black, so only ValueIsColor tells
        // the two apart. ValueIsLinear is true for anything that is not a colour, even "nocolour",
        // and says nothing about whether the token reads as a length.
        EXPECT_EQ(d.GetValueAsColor(0), c.color) << c.token;
        EXPECT_EQ(d.ValueIsColor(0), c.isColor) << c.token;
        EXPECT_EQ(d.ValueIsLinear(0), !c.isColor) << c.token;
    }
    // An index past the last token is answered with false, although "a" itself would count as
    // linear.
    EXPECT_FALSE(decl("a").ValueIsLinear(1));
}

TEST(CssValues, AlphaIsTheComplement)
{
    // The result is one minus the alpha written in CSS: 0.25 gives 0.75, and 0 means opaque. A
    // missing fourth component and a plain hex colour are opaque, while an unreadable one counts
    // as 0 and so comes out fully transparent.
    const struct {
        const char* token;
        double alpha;
    } cases[] = {
        {"rgba(0,0,0,0.25)", 0.75}, {"rgba(0,0,0)", 0},      {"rgba(0,0,0,x)", 1}, {"#000000", 0},
        {"rgba(1,2,3,1)", 0},       {"rgba(1, 2, 3, 0)", 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(double(decl(QString::fromLatin1(c.token)).GetValueAsAlpha(0)), c.alpha, 1e-12) << c.token;
}

TEST(CssValues, NamedColourTable)
{
    ASSERT_EQ(std::size(CSSnamedcolors), 147u);
    EXPECT_EQ(CSSnamedcolors[0].name, u"AliceBlue");
    EXPECT_EQ(CSSnamedcolors[146].name, u"YellowGreen");
    // Each value must be "#" and six upper-case digits. The way through HTMLtoColor and back
    // compares text, and ColorToHtml writes upper case, so a lower-case entry would fail.
    for (const TCSSnamedcolor& c : CSSnamedcolors) {
        EXPECT_EQ(c.value.size(), 7) << c.name.toString().toStdString();
        EXPECT_EQ(ColorToHtml(HTMLtoColor(c.value.mid(1))), c.value.mid(1).toString());
    }
}

TEST(CssValues, ColourAndNumberTexts)
{
    EXPECT_EQ(ColorToHtml(0x563412), "123456");
    EXPECT_EQ(ColorToStr(0xAA00FF), "FF00AA");
    // The second argument is the transparency of GetValueAsAlpha, so it is turned round again on
    // writing: 0.25 becomes 0.75.
    EXPECT_EQ(ColorToHtmlRGBA(0, 0.5), "rgba(0,0,0,0.5)");
    EXPECT_EQ(ColorToHtmlRGBA(0, 0.25), "rgba(0,0,0,0.75)");
    EXPECT_EQ(ColorToHtmlRGBA(0x0A141E, 1), "rgba(30,20,10,0)");
    // The rows agree with rounding to five significant digits, so 12.3456 gives 12.346 and 99999.5
    // rolls over to 1E+5. The digits argument is the least width of the exponent and not a number
    // of decimals: 0.0001 with 3 keeps its four decimals, and 100000 with 3 is 1E+005.
    const struct {
        long double value;
        int digits;
        const char* text;
    } numbers[] = {
        {3, 3, "3"},           {0.25, 3, "0.25"},      {12.3456, 3, "12.346"}, {-0.5, 3, "-0.5"},
        {0, 3, "0"},           {99999, 3, "99999"},    {100000, 3, "1E+005"},  {123456, 2, "1.2346E+05"},
        {0.0001, 3, "0.0001"}, {0.00001, 3, "1E-005"}, {1e-6L, 0, "1E-6"},     {99999.5, 1, "1E+5"},
        {2.0000001, 3, "2"},   {0.1 + 0.2, 3, "0.3"},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(FloatToXMLformat(n.value, n.digits), QString::fromLatin1(n.text)) << n.text;
    EXPECT_EQ(HTMLtoColor(u"F0A"), 0xAA00FFu);
    EXPECT_EQ(HTMLtoColor(u"FF00"), 0u);
    EXPECT_EQ(HexToByte(u"1FF"), 0xFF);
    EXPECT_EQ(HexToByte(u"zz"), 0);
    EXPECT_EQ(ByteToHex(0x0A), "0A");
}

TEST(CssDeclarations, SplitAtSemicolonsOutsideParenthesesAndStrings)
{
    // The semicolon in the data address and the one in the string separate nothing. The line break
    // inside url() becomes a blank, the part without a colon is dropped, and the final semicolon
    // adds no empty item, which leaves four.
    const auto d = TCSSdeclarations::CreateFromString(
        "a: 1 ; background-image:url(data:image/png;base64,AA\nBB); nocolon; content:\"x;y}\"; b :2;");
    ASSERT_EQ(d.items.size(), 4u);
    EXPECT_EQ(d.items[0].FpropertyName, "a");
    EXPECT_EQ(d.items[1].FValues, QStringList{"url(data:image/png;base64,AA BB)"});
    EXPECT_EQ(d.items[2].FValues, QStringList{"x;y}"});
    EXPECT_EQ(d.items[3].FpropertyName, "b");
    EXPECT_EQ(d.Get("b", "def"), "2");
    // Property names are compared with case, so "B" gets the default although "b" is there.
    EXPECT_EQ(d.Get("B", "def"), "def");
}

TEST(CssStylesheet, RulesCommentsAndStrings)
{
    auto sheet = TCSSstylesheet::CreateFromString("/* comment */body{color:red}");
    ASSERT_EQ(sheet.rules.size(), 1u);
    EXPECT_EQ(sheet.rules[0].selector, "body");

    // The string holds a brace and comment markers that must neither end the rule nor be cut out.
    // The line break in the first selector counts as a blank, and the rule without a closing brace
    // is dropped.
    sheet = TCSSstylesheet::CreateFromString(
        ".indi\n.X {\n  content:\"a } /* b */ {\";\n}\n.y { color:#123456 } .z { unterminated");
    ASSERT_EQ(sheet.rules.size(), 2u);
    EXPECT_EQ(sheet.rules[0].selector, ".indi .X");
    EXPECT_EQ(sheet.rules[0].declarations->Get("content", ""), "a } /* b */ {");
    EXPECT_EQ(sheet.rules[1].selector, ".y");

    // An unterminated comment loses "/*" and the two characters after it.
    sheet = TCSSstylesheet::CreateFromString("/*ab.c{x:1}");
    ASSERT_EQ(sheet.rules.size(), 1u);
    EXPECT_EQ(sheet.rules[0].selector, ".c");
}

// Comment markers in bulk: every unterminated "/*" loses itself and the two characters
// after it, so a run of "/*xx" vanishes whole and one more "/*" takes two characters of
// what follows.
TEST(CssStylesheet, CommentMarkerRuns)
{
    const struct {
        QString text;
        QStringList selectors;
    } cases[] = {
        {QStringLiteral("/*xx").repeated(4000) + QStringLiteral("b{x:1}"), {"b"}},
        {QStringLiteral("/*xx").repeated(4000) + QStringLiteral("/*ab.c{x:1}"), {".c"}},
        {QStringLiteral("/*/*/").repeated(3000) + QStringLiteral("b{x:1}"), {"b"}},
        {QStringLiteral("/* a */").repeated(3000) + QStringLiteral("b{x:1}"), {"b"}},
        {QStringLiteral("a{x:1}").repeated(2) + QStringLiteral("/*").repeated(3000), {"a", "a"}},
        {QStringLiteral("a{x:\"/*\"} /*/ b{x:1} */ c{y:2}"), {"a", "c"}},
    };
    for (const auto& c : cases) {
        const auto sheet = TCSSstylesheet::CreateFromString(c.text);
        QStringList selectors;
        for (const auto& rule : sheet.rules)
            selectors.append(rule.selector);
        EXPECT_EQ(selectors, c.selectors) << c.text.left(40).toStdString();
    }
}

// The index finds exactly the rule sets that trying every one of them finds, in source
// order, with the same flags and pseudo-elements.
TEST(CssSelectors, IndexedMatchingFindsWhatTryingEveryRuleFinds)
{
    // Some selectors occur twice, so a rule must be reported at each of its places and not once
    // per text.
    const QStringList selectors = {
        "body", ".indi", ".indi .NAME", "span.NAME", "span", "*", "div.indi span", ".NAME .indi", "#x",
        "div#x", ".lines[partnership-married]", ".indi[male] .NAME:before", "br", ".partnership br",
        "p", ".A.B", "span.A.B[f]:after", ".NAME2", "body .lines", ":before", "[flag]", "div .indi .NAME",
        "body body", ".indi", "span.NAME",
    };
    QString text;
    for (const QString& selector : selectors)
        text += selector + QStringLiteral(" { color: red }\n");
    text += QStringLiteral("{ color: blue }"); // an empty selector matches everything
    const auto sheet = TCSSstylesheet::CreateFromString(text);
    ASSERT_EQ(sheet.rules.size(), std::size_t(selectors.size() + 1));

    const char* contexts[] = {"body div.indi span.NAME", "body div.indi span.NAME2", "body div.indi",
                              "body .lines",               "body div.partnership br", "body div.a#x",
                              "body div#x.a",              "body div.indi span.A.B",  "body div.indi span",
                              "body body body",            ""};
    for (const char* text : contexts) {
        const TCSSselector context = ParseSelector(QString::fromLatin1(text));
        // The rule's address is part of the comparison, which tells equal selectors at different
        // places apart and checks the order too.
        std::vector<std::tuple<const TCSSruleset*, QString, QString>> expected, actual;
        for (const auto& rule : sheet.rules) {
            QString flags, pseudo;
            if (ParsedContextMatchesSelector(context, rule.selectorparts, &flags, &pseudo))
                expected.emplace_back(&rule, flags, pseudo);
        }
        for (const TCSSmatch& match : sheet.MatchingRules(context))
            actual.emplace_back(match.rule, match.flags, match.pseudoelement);
        EXPECT_EQ(actual, expected) << text;
        // The empty selector matches even the empty context, so an empty list here would mean that
        // two failures had compared equal.
        EXPECT_FALSE(expected.empty()) << text;
    }
}

TEST(CssSelectors, Matching)
{
    // A selector needs to match only some ancestors in order, so "body" and ".indi" apply to the
    // span inside them. Class names compare whole and with case. A flag does not hinder a match;
    // it is handed back for the caller to judge.
    const struct {
        const char* context;
        const char* selector;
        bool match;
        const char* flags;
        const char* pseudo;
    } cases[] = {
        {"body div.indi span.BIRTDATE", ".indi .BIRTDATE", true, "", ""},
        {"body div.indi span.BIRTDATE", "body", true, "", ""},
        {"body div.indi span.BIRTDATE", ".BIRTDATE", true, "", ""},
        {"body div.indi span.BIRTDATE", ".indi", true, "", ""},
        {"body div.indi span.BIRTDATE", ".indi[flag0] .BIRTDATE", true, "flag0", ""},
        {"body div.indi span.BIRTLOCATION", ".BIRTLOCATION:before", true, "", "before"},
        {"body div.indi", "div.indi", true, "", ""},
        {"body div.indi span.NAME", "span.NAME", true, "", ""},
        {"body div.indi span.NAME2", "span.NAME", false, "", ""},
        {"body div.indi span.NAME", ".indi .NAME .X", false, "", ""},
        {"body div.indi span.NAME", ".NAME .indi", false, "", ""},
        {"body div.indi span.NAME", "div.Indi", false, "", ""},
        {"body div.indi span.NAME", "p", false, "", ""},
        {"body .lines", ".lines[partnership-married]", true, "partnership-married", ""},
        {"body div.a#x", "#x", true, "", ""},
        {"body div#x.a", "#x", false, "", ""},
        {"body div.partnership br", ".partnership br", true, "", ""},
        {"body div.partnership br", "*", true, "", ""},
    };
    for (const auto& c : cases) {
        // The question marks prove that a match overwrites both results, with empty text where
        // there is no flag or pseudo-element. After a mismatch their content is left unchecked.
        QString flags = "?", pseudo = "?";
        EXPECT_EQ(ContextMatchesSelector(QString::fromLatin1(c.context), QString::fromLatin1(c.selector),
                                         &flags, &pseudo),
                  c.match)
            << c.selector;
        if (c.match) {
            EXPECT_EQ(flags, c.flags) << c.selector;
            EXPECT_EQ(pseudo, c.pseudo) << c.selector;
        }
    }
    QString flag, pseudo;
    EXPECT_TRUE(SingleContextMatchesSelector(u"span.A.B", u".A.B[f]:after", &flag, &pseudo));
    EXPECT_EQ(flag, "f");
    EXPECT_EQ(pseudo, "after");
}

TEST(CssTexts, StyleTextsSurviveTheStyleSheet)
{
    // The text collects what could end a string, a rule, a comment or the CDATA section around the
    // style sheet, as well as a line break, a character made of two surrogates and a backslash at
    // the very end, where it would escape the closing quote.
    const QString nasty = QString::fromUtf8("a\"b}c/*d*/e\\f\r\ng]]>h&lt;i<j>&k") + QChar(0xD83D)
                          + QChar(0xDE00) + QStringLiteral("\\");
    const QString encoded = StyleTextEncode(nasty);
    EXPECT_FALSE(encoded.contains(u'"'));
    EXPECT_FALSE(encoded.contains(u'\\'));
    EXPECT_FALSE(encoded.contains(QLatin1String("]]>")));
    EXPECT_EQ(StyleTextDecode(encoded), nasty);
    const auto sheet =
        TCSSstylesheet::CreateFromString(".a .B:before {\n  content:\"" + encoded + "\";\n}\n.c { x:1 }");
    // The rule after the text must still be found; a quote let through would have changed where
    // the string ends.
    ASSERT_EQ(sheet.rules.size(), 2u);
    EXPECT_EQ(StyleTextDecode(sheet.rules[0].declarations->Get("content", "")), nasty);
    // Only one level of entities is decoded, so text that itself shows an entity survives.
    EXPECT_EQ(unxmlsafestr(u"&amp;lt;"), "&lt;");
    EXPECT_EQ(escape(u"a=\"b\""), "a\\e\\\"b\\\"");
    EXPECT_EQ(unescape(escape(u"a=\"b\"")), "a=\"b\"");
}

// Damaged style sheets: parsing and reading every value must neither crash nor hang.
TEST(CssFuzz, MutatedStyleSheetsParse)
{
    QRandomGenerator rng(20261214);
    for (const QString& text : fuzz::damagedStyleSheets(fuzz::styleSheetSeed(), 1500, rng)) {
        const auto sheet = TCSSstylesheet::CreateFromString(text);
        for (const auto& rule : sheet.rules) {
            ContextMatchesSelector(u"body div.indi span.LASTNAME", rule.selector);
            for (const auto& d : rule.declarations->items) {
                for (int i = 0; i < d.GetCount(); ++i) {
                    // The colour getters stand outside the try block, since they must return
                    // something for every token. The length and angle getters may throw
                    // TCSSConversionError, but any other exception fails the test.
                    d.GetValueAsColor(i);
                    d.GetValueAsAlpha(i);
                    try {
                        d.GetValueAsMM(i);
                        d.GetValueAsDeg(i);
                    } catch (const TCSSConversionError&) {
                    }
                }
            }
        }
    }
}

} // namespace
