#include "model/NameTexts.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(NameTexts, PlainAndHtml)
{
    struct Case {
        QString name, plain, html;
    };
    const Case cases[] = {
        {"Johann _Fritz_", "Johann Fritz", "Johann <u>Fritz</u>"},
        {"A _B_ C _D_", "A B C D", "A <u>B</u> C <u>D</u>"},
        {"(_Fritz_) Ka_rl-_Max_", "(Fritz) Ka_rl-Max", "(<u>Fritz</u>) Ka_rl-<u>Max</u>"},
        // Underscores that enclose no whole word are part of the name.
        {"_Fritz", "_Fritz", "_Fritz"},
        {"1721_22 ___ a_b_", "1721_22 ___ a_b_", "1721_22 ___ a_b_"},
        {"_Mary_Ann_ Lee", "Mary_Ann Lee", "<u>Mary_Ann</u> Lee"},
        {"Tom & \"Jerry\" <x>", "Tom & \"Jerry\" <x>", "Tom &amp; &quot;Jerry&quot; &lt;x&gt;"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameToPlain(c.name), c.plain) << c.name.toStdString();
        EXPECT_EQ(NameToHtml(c.name), c.html) << c.name.toStdString();
    }
}

TEST(NameTexts, RichFormAndBack)
{
    struct Case {
        QString name;
        QList<TUnderlineRange> ranges;
        QString back; // RichToName of the rich form
    };
    const Case cases[] = {
        {"Johann _Friedrich_ Wilhelm", {{7, 9}}, "Johann _Friedrich_ Wilhelm"},
        {"_Anna_ Maria _Luise_", {{0, 4}, {11, 5}}, "_Anna_ Maria _Luise_"},
        {"_Anna_ Maria _Luise", {{0, 4}}, "_Anna_ Maria _Luise"},
        {"__Anna", {}, "__Anna"}, // an empty stretch marks nothing
        {"Anna", {}, "Anna"},
    };
    for (const Case& c : cases) {
        const TRichName rich = NameToRich(c.name);
        EXPECT_EQ(rich.text, NameToPlain(c.name));
        EXPECT_EQ(rich.underlined, c.ranges) << c.name.toStdString();
        EXPECT_EQ(RichToName(rich.text, rich.underlined), c.back) << c.name.toStdString();
    }
    EXPECT_EQ(RichToName("ab", {{-5, 100}}), "_ab_"); // ranges beyond the text are cut
}

TEST(NameTexts, CallNameUnderlineTogglesTheWordsTheSelectionTouches)
{
    using Ranges = QList<TUnderlineRange>;
    struct Case {
        QString text;
        Ranges underlined;
        int selStart, selLength;
        bool done;
        int start, length; // the selection afterwards
        Ranges after;
    };
    const Case cases[] = {
        // caret inside a name, then the second click on the underlined name
        {"Johann Friedrich Wilhelm", {}, 9, 0, true, 7, 9, {{7, 9}}},
        {"Johann Friedrich Wilhelm", {{7, 9}}, 9, 0, true, 7, 9, {}},
        {"Johann Friedrich Wilhelm", {{7, 9}}, 0, 0, true, 0, 6, {{0, 6}, {7, 9}}},
        // a name partly underlined is underlined whole
        {"Friedrich", {{0, 4}}, 6, 0, true, 0, 9, {{0, 9}}},
        // a selection widens to the words it touches; a trailing delimiter is dropped
        {"Ann Eve Lou", {}, 1, 5, true, 0, 7, {{0, 7}}},
        {"Ann Eve", {}, 0, 4, true, 0, 3, {{0, 3}}},
        {"Ann Eve", {}, 3, 2, true, 4, 3, {{4, 3}}},
        // a character above 255 is part of the word
        {QString::fromUtf8("Ann\u2014Eve"), {}, 1, 0, true, 0, 7, {{0, 7}}},
        // nothing: empty text, caret at the end, a caret just before a delimiter
        {"", {}, 0, 0, false, 0, 0, {}},
        {"Ann", {}, 3, 0, false, 3, 0, {}},
        {"Ann  Eve", {{5, 3}}, 3, 0, false, 3, 0, {{5, 3}}},
    };
    for (const Case& c : cases) {
        const TUnderlineEdit edit = Underlinefunc(c.text, c.selStart, c.selLength, c.underlined);
        const std::string what = c.text.toStdString() + " @" + std::to_string(c.selStart);
        EXPECT_EQ(edit.done, c.done) << what;
        EXPECT_EQ(edit.selStart, c.start) << what;
        EXPECT_EQ(edit.selLength, c.length) << what;
        EXPECT_EQ(edit.underlined, c.after) << what;
    }
    // Each delimiter ends a word, on either side of the caret.
    for (QChar d : QStringView(u" (),-[]")) {
        const QString text = QStringLiteral("Ann") + d + QStringLiteral("Eve");
        EXPECT_EQ(Underlinefunc(text, 5, 0, {}).underlined, Ranges({{4, 3}})) << text.toStdString();
        EXPECT_EQ(Underlinefunc(text, 0, 0, {}).underlined, Ranges({{0, 3}})) << text.toStdString();
    }
}

TEST(NameTexts, HtmlToPlain)
{
    struct Case {
        QString html, plain;
    };
    const Case cases[] = {
        {"a<b>b</b><br>c", "ab\r\nc"},
        {"text</p>", "text"},
        {"a < b", "a < b"},
        {"x<i>y<z", "xy<z"},
        {"<BR>", ""},
        {"Tom &amp; Jerry &lt;3 &quot;x&quot; &gt; &nbsp;", "Tom & Jerry <3 \"x\" > &nbsp;"},
        {"&amp;lt;", "&lt;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTMLtoPlain(c.html), c.plain) << c.html.toStdString();
}

TEST(NameTexts, DegreeTexts)
{
    EXPECT_EQ(DegToStr(53.55f), QString::fromUtf8("53° 33' 0\""));
    EXPECT_EQ(DegToStr(9.99999f), QString::fromUtf8("10° 0' 0\""));
    EXPECT_EQ(DegToStr(-12.5f), QString::fromUtf8("-12° 30' 0\""));
    EXPECT_EQ(DegToStr(-1000.0f), QString());

    struct Case {
        QString text;
        double value;
    };
    const Case cases[] = {
        {QString::fromUtf8("53° 33'"), 53.55},
        {"53.55", 53.55},
        {" 53.55 ", 53.55},
        {"", -1000},
        {"  ", -1000},
        {"north", -1000},
        {"53,55x", -1000},
        {"53,55", 53.55}, // a decimal comma, whatever the locale
        {" -7,5 ", -7.5},
        {"1,234.5", -1000}, // no group separators
        {QString::fromUtf8("10° 0' 36,5\""), 10.01014},
        {QString::fromUtf8("-12° 30'"), 12.5},
        {QString::fromUtf8("10° 0' 36\""), 10.01},
        {QString::fromUtf8("10° x' 36"), 10.01},
        {QString::fromUtf8("10°"), 10},
        {QString::fromUtf8("x° 30'"), -1000},
        {QString::fromUtf8("° 30'"), -1000},
        {"1.234567", 1.23457},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(StrToDeg(c.text), c.value) << c.text.toStdString();
}

} // namespace
} // namespace tuvo
