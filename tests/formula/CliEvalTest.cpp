/*
 * Runs the command line program's eval command and checks its three channels: exit code, standard
 * output and standard error. A formula that can be calculated gives 0 and its value, a formula
 * error gives 2 and a wrong call gives 1. Each row of the table is one separate run through
 * runCli.
 */
#include "tests/support/TestSupport.h"

namespace {

using tuvo::test::runCli;

// An empty value is not an error: 7/0 prints a bare line and exits with 0. With --code the formula
// is printed in its canonical layout and not calculated, so a and b need no values there.
TEST(CliEval, PrintsTheValueOrTheCanonicalText)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* out;
        const char* err; // expected in standard error
    } cases[] = {
        {{"eval", "1 + 2 * 3"}, 0, "7\n", ""},
        {{"eval", "\"a\" & 1/3"}, 0, "a0.333333333333333\n", ""},
        {{"eval", "7/0"}, 0, "\n", ""},
        {{"eval", "ISERROR(NAME)"}, 0, "TRUE\n", ""},
        {{"eval", "UPPER(\"\xc3\xa9t\xc3\xa9\")"}, 0, "\xc3\xa9T\xc3\xa9\n", ""},
        {{"eval", "--", "--2"}, 0, "2\n", ""},
        {{"eval", "--code", "and(a=1,b>2)"}, 0, "AND(\r\n  a = 1,\r\n  b > 2\r\n)\r\n", ""},
        // A formula error: the message on standard error, exit 2.
        {{"eval", "NAME"}, 2, "", "tuvo-cli eval: unknown variable: NAME\n"},
        {{"eval", "1 +"}, 2, "", "tuvo-cli eval: operator or operand missing\n"},
        {{"eval", "\"a\" + 1"}, 2, "", "tuvo-cli eval: Cannot add non-numeric values\n"},
        {{"eval", "1 + 2)"}, 2, "", "tuvo-cli eval: unexpected \")\" (at character 6)\n"},
        // The value's message first, then where the parser stopped.
        {{"eval", "1 2"},
         2,
         "",
         "tuvo-cli eval: operator or operand missing\n"
         "tuvo-cli eval: unexpected numeric value: 2 (at character 3)\n"},
        {{"eval", "--code", "(1 + 2 3)"},
         2,
         "",
         "tuvo-cli eval: operator or operand missing\n"
         "tuvo-cli eval: unexpected numeric value: 3 (at character 8)\n"},
        // Usage errors name what is wrong.
        {{"eval"}, 1, "", "tuvo-cli eval: needs a FORMULA\n"},
        {{"eval", "1", "2"}, 1, "", "tuvo-cli eval: unexpected argument \"2\"\n"},
        {{"eval", "--verbose", "1"}, 1, "", "tuvo-cli eval: unknown option --verbose\n"},
    };
    for (const Case& c : cases) {
        const auto r = runCli(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << "\n"
                                          << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.out) << c.arguments.join(' ').toStdString();
        // Compares the beginning only, because the usage text follows the message of a wrong call.
        // For rows with an empty err this accepts whatever was printed.
        EXPECT_TRUE(r.err.startsWith(c.err)) << c.arguments.join(' ').toStdString() << "\n"
                                             << r.err.toStdString();
        // Exit code 1 stands for a wrong call, which must also explain the command's usage.
        if (c.exitCode == 1) {
            EXPECT_TRUE(r.err.contains("usage: tuvo-cli eval")) << r.err.toStdString();
        }
    }
}

} // namespace
