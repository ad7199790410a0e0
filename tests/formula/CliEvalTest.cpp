#include "tests/support/TestSupport.h"

namespace {

using tuvo::test::runCli;

TEST(CliEval, PrintsTheValueOrTheCanonicalText)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* out;
    } cases[] = {
        {{"eval", "1 + 2 * 3"}, 0, "7\n"},
        {{"eval", "\"a\" & 1/3"}, 0, "a0.333333333333333\n"},
        {{"eval", "NAME"}, 0, "#ERROR unknown variable: NAME\n"},
        {{"eval", "1 +"}, 0, "#ERROR operator or operand missing\n"},
        {{"eval", "7/0"}, 0, "\n"},
        {{"eval", "UPPER(\"\xc3\xa9t\xc3\xa9\")"}, 0, "\xc3\xa9T\xc3\xa9\n"},
        {{"eval", "--", "--2"}, 0, "2\n"},
        {{"eval", "--code", "and(a=1,b>2)"}, 0, "AND(\r\n  a = 1,\r\n  b > 2\r\n)\r\n"},
        {{"eval"}, 1, ""},
        {{"eval", "1", "2"}, 1, ""},
        {{"eval", "--verbose", "1"}, 1, ""},
    };
    for (const Case& c : cases) {
        const auto r = runCli(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << "\n"
                                          << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.out) << c.arguments.join(' ').toStdString();
        if (c.exitCode == 1) {
            EXPECT_TRUE(r.err.contains("usage: tuvo-cli eval")) << r.err.toStdString();
        }
    }
}

} // namespace
