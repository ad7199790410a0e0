/*
 * Runs one mixed text through EscapeXml with several combinations of escapes and of treatments for
 * characters XML cannot hold, and compares the whole output each time. Because the input is the
 * same in every row, two expected texts differ only by what their settings change.
 */
#include "platform/XmlEscape.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// One text with every character some file escapes and every kind XML cannot hold: a
// control character, a lone surrogate, U+FFFF, and a pair that must stay whole.
const QString kMixed = QString::fromUtf16(u"a&<b>\"c\"\\\r\n\t\x01") + QChar(0xD800) + u'x' + QChar(0xFFFF)
                       + QString::fromUtf16(u"\U0001F600");

struct EscapeCase {
    const char* what;
    XmlEscapes escapes;
    XmlUnfit unfit;
    const char16_t* expected;
};

// Lets each EscapeCase row run as a test of its own, so one failing row does not hide the others.
class XmlEscapeCases : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(XmlEscapeCases, EscapesWhatTheFileNeeds)
{
    EXPECT_EQ(EscapeXml(kMixed, GetParam().escapes, GetParam().unfit), QString::fromUtf16(GetParam().expected))
        << GetParam().what;
}

// With no escapes set, &, < and > are still escaped; the flags add the others. The control
// character, the lone surrogate and U+FFFF become U+FFFD with Replace, vanish with Drop and pass
// through with Keep.
INSTANTIATE_TEST_SUITE_P(
    Files, XmlEscapeCases,
    ::testing::Values(
        EscapeCase{"element text of an export", {}, XmlUnfit::Replace,
                   u"a&amp;&lt;b&gt;\"c\"\\\r\n\t\uFFFD\uFFFDx\uFFFD\U0001F600"},
        EscapeCase{"attribute of an export", XmlEscape::Quote, XmlUnfit::Replace,
                   u"a&amp;&lt;b&gt;&quot;c&quot;\\\r\n\t\uFFFD\uFFFDx\uFFFD\U0001F600"},
        EscapeCase{"a map's place name", {}, XmlUnfit::Drop, u"a&amp;&lt;b&gt;\"c\"\\\r\n\tx\U0001F600"},
        EscapeCase{"layout attribute",
                   XmlEscape::Quote | XmlEscape::Return | XmlEscape::LineFeed | XmlEscape::Tab,
                   XmlUnfit::Replace, u"a&amp;&lt;b&gt;&quot;c&quot;\\&#13;&#10;&#9;\uFFFD\uFFFDx\uFFFD\U0001F600"},
        EscapeCase{"style text",
                   XmlEscape::Quote | XmlEscape::Return | XmlEscape::LineFeed | XmlEscape::Backslash, XmlUnfit::Keep,
                   u"a&amp;&lt;b&gt;&quot;c&quot;&#92;&#13;&#10;\t\x01\xD800x\uFFFF\U0001F600"}));

// Markup characters stay raw here, so the result still needs escaping before it can stand in XML.
TEST(XmlEscape, CharactersOnlyReplacesWhatXmlCannotHoldAndEscapesNothing)
{
    EXPECT_EQ(XmlCharactersOnly(kMixed),
              QString::fromUtf16(u"a&<b>\"c\"\\\r\n\t\uFFFD\uFFFDx\uFFFD\U0001F600"));
}

} // namespace
} // namespace tuvo
