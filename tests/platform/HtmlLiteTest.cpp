#include "platform/HtmlLite.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

struct HtmlLiteCase {
    const char16_t* plain;
    const char16_t* escaped;
};

class HtmlLiteRoundTrip : public ::testing::TestWithParam<HtmlLiteCase> {};

TEST_P(HtmlLiteRoundTrip, EscapesAndDecodesBack)
{
    const QString plain = QString::fromUtf16(GetParam().plain);
    const QString escaped = QString::fromUtf16(GetParam().escaped);
    EXPECT_EQ(escapeHtmlLite(plain), escaped);
    EXPECT_EQ(decodeHtmlLite(escaped), plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, HtmlLiteRoundTrip,
                         ::testing::Values(HtmlLiteCase{u"", u""}, HtmlLiteCase{u"Müller", u"Müller"},
                                           HtmlLiteCase{u"Smith & Sons", u"Smith &amp; Sons"},
                                           HtmlLiteCase{u"<A HREF=\"x\">", u"&lt;A HREF=&quot;x&quot;&gt;"},
                                           HtmlLiteCase{u"&amp;", u"&amp;amp;"},
                                           HtmlLiteCase{u"'single'", u"'single'"}));

TEST(HtmlLite, DecodesInOnePass)
{
    EXPECT_EQ(decodeHtmlLite(u"&amp;lt;"), u"&lt;");
    EXPECT_EQ(decodeHtmlLite(u"&amp;&amp;"), u"&&");
}

TEST(HtmlLite, LeavesOtherAmpersandsAsTheyStand)
{
    EXPECT_EQ(decodeHtmlLite(u"&nbsp; &#39; & &am &AMP; &lt"), u"&nbsp; &#39; & &am &AMP; &lt");
    EXPECT_EQ(decodeHtmlLite(u"a&"), u"a&");
}

} // namespace
} // namespace tuvo
