/*
 * Reads bracketed prefix filters such as (&(a=b)(c=d)) into a TFilter tree, then checks its fields
 * and the two texts made from it: AsString, which gives the filter notation back, and GetAsSQL.
 * Broken input shows in the result itself: the filter stays fcUNASSIGNED or keeps a part of what
 * was read.
 */
#include "formula/LDAPfilter.h"
#include "tests/support/TestSupport.h"

namespace tuvo {
namespace {

std::unique_ptr<TFilter> parsed(const char* text)
{
    auto filter = std::make_unique<TFilter>();
    filter->SetAsString(QString::fromUtf8(text));
    return filter;
}

TEST(LDAPfilter, PrintsBackAndConvertsToSql)
{
    const char* text = "(&(a=b)(|(c~=d)(!(e>=f))))";
    TFilter filter;
    filter.SetAsString(QString::fromUtf8(text));
    EXPECT_EQ(filter.filtercomp, fcAND);
    EXPECT_EQ(filter.AsString(), QString::fromUtf8(text));
    EXPECT_EQ(filter.GetAsSQL(), QStringLiteral("( a=\"b\" AND ( c LIKE \"d\" OR  NOT ( e>=\"f\" )))"));
}

TEST(LDAPfilter, Comparisons)
{
    // The first comparison sign splits the text, so (a=b=c) has the value b=c. An empty attribute
    // is accepted, but an empty value or missing outer brackets leave the fields unset. In SQL a
    // quote inside a value is doubled.
    struct Case {
        const char* text;
        TFilterComp comp;
        const char* attribute;
        const char* value;
        const char* sql;
    } cases[] = {
        {"(LOCATIONUSE[X]>=1)", fcGREATEROREQUAL, "LOCATIONUSE[X]", "1", " LOCATIONUSE[X]>=\"1\" "},
        {"(a=b=c)", fcEQUALS, "a", "b=c", " a=\"b=c\""},
        {"(a<=b)", fcLESSOREQUAL, "a", "b", " a<=\"b\" "},
        {"(a~=say \"hi\")", fcAPPROXIMATE, "a", "say \"hi\"", " a LIKE \"say \"\"hi\"\"\""},
        {"(=b)", fcEQUALS, "", "b", " =\"b\""},
        {"(a=)", fcUNASSIGNED, "", "", ""},
        {"(ab)", fcUNASSIGNED, "", "", ""},
        {"a=b", fcUNASSIGNED, "", "", ""},
        {"()", fcUNASSIGNED, "", "", ""},
        {"", fcUNASSIGNED, "", "", ""},
    };
    for (const Case& c : cases) {
        const auto owned = parsed(c.text);
        const TFilter& f = *owned;
        EXPECT_EQ(f.filtercomp, c.comp) << c.text;
        EXPECT_EQ(f.simple_attributetype, QString::fromUtf8(c.attribute)) << c.text;
        EXPECT_EQ(f.simple_attributevalue, QString::fromUtf8(c.value)) << c.text;
        EXPECT_EQ(f.GetAsSQL(), QString::fromUtf8(c.sql)) << c.text;
    }
}

TEST(LDAPfilter, BrokenTextsKeepWhatWasParsed)
{
    const auto open = parsed("(&(a=b)(c=d)"); // the last group misses its bracket
    EXPECT_EQ(open->filtercomp, fcAND);
    // Stops the test here on an empty list, before GetItem(0) is used.
    ASSERT_EQ(open->filterlist.Count(), 1);
    EXPECT_EQ(open->filterlist.GetItem(0)->AsString(), QStringLiteral("(a=b)"));

    // A NOT without a sub-filter prints and converts to nothing.
    for (const char* text : {"(!)", "(!x)"}) {
        const auto owned = parsed(text);
        const TFilter& f = *owned;
        EXPECT_EQ(f.filtercomp, fcNOT) << text;
        EXPECT_EQ(f.AsString(), QString()) << text;
        EXPECT_EQ(f.GetAsSQL(), QString()) << text;
    }
    // The stray x ends the list: (a=b) stays, (c=d) is dropped, and the printed text is closed
    // again.
    EXPECT_EQ(parsed("(|(a=b)x(c=d))")->AsString(), QStringLiteral("(|(a=b))"));
}

TEST(LDAPfilter, DeepNestingStopsParsing)
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("(&");
    text += QStringLiteral("(a=b)") + QString(5000, QLatin1Char(')'));
    TFilter filter;
    filter.SetAsString(text);
    // The brackets are balanced, so it is the depth of 5000 that stops the reading: the outermost
    // AND stands, the innermost comparison is not reached.
    EXPECT_EQ(filter.filtercomp, fcAND);
    EXPECT_FALSE(filter.AsString().contains(QLatin1String("a=b")));
}

} // namespace
} // namespace tuvo
