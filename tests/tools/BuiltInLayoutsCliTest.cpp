#include "tests/support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

// Every built-in design, drawn for a real family through the command line, gives files that
// the standard checkers accept and that carry the family's names.
namespace {

using tuvo::test::ProgramRun;
using tuvo::test::runCli;
using tuvo::test::runProgram;

struct BuiltInDesignCase {
    const char* design;
    const char* kind;
    const char* person;
    const char* expected;
};

void checkDesign(const BuiltInDesignCase& c, const QString& folder, const char* secondFormat)
{
    const QString family = tuvo::test::dataPath(QStringLiteral("gedcom/rec-bronte.ged"));
    const QString base = QDir(folder).filePath(QString::fromUtf8(c.design).replace(QLatin1Char(' '), QLatin1Char('_'))
                                               + QLatin1Char('-') + QString::fromUtf8(c.kind));
    for (const char* ext : {".pdf", secondFormat}) {
        const ProgramRun run = runCli({QStringLiteral("output"), QString::fromUtf8(c.kind), family,
                                       QStringLiteral("--person"), QString::fromUtf8(c.person),
                                       QStringLiteral("--layout"), QString::fromUtf8(c.design),
                                       QStringLiteral("--out"), base + QLatin1String(ext)});
        ASSERT_EQ(run.exitCode, 0) << c.design << ext << run.err.toStdString();
    }
    EXPECT_EQ(runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), base + ".pdf"}).exitCode, 0)
        << c.design;
    const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {base + ".pdf", QStringLiteral("-")});
    EXPECT_TRUE(text.out.contains(c.expected)) << c.design << text.out.toStdString();
    const ProgramRun lint =
        runProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), base + QLatin1String(secondFormat)});
    EXPECT_EQ(lint.exitCode, 0) << c.design << lint.err.toStdString();
}

TEST(BuiltInLayoutsCli, EveryChartDesignDrawsATree)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("builtin-charts"));
    const BuiltInDesignCase cases[] = {
        {"Standard", "AncestorsTree", "@I0005@", "Patrick"},
        {"Standard V1.0", "AncestorsTree", "@I0005@", "Patrick"},
        {"Color", "AncestorsTree", "@I0005@", "Patrick"},
        {"Condensed", "DescendantsTree", "@I0001@", "Charlotte"},
        {"Glow", "AncestorsTree", "@I0005@", "Patrick"},
        {"Hamburg by Night", "AncestorsTree", "@I0005@", "Patrick"},
        {"Pinned", "AncestorsTree", "@I0005@", "Patrick"},
        {"Tahiti", "AncestorsTree", "@I0005@", "Patrick"},
    };
    for (const BuiltInDesignCase& c : cases)
        checkDesign(c, folder, ".svg");
}

TEST(BuiltInLayoutsCli, EveryReportDesignWritesAList)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("builtin-reports"));
    const BuiltInDesignCase cases[] = {
        {"Standard", "IndividualList", "@I0005@", "Charlotte"},
        {"Standard V1.0", "IndividualList", "@I0005@", "Charlotte"},
        {"Color", "IndividualList", "@I0005@", "Charlotte"},
        {"Hamburg by Night", "IndividualList", "@I0005@", "Charlotte"},
    };
    for (const BuiltInDesignCase& c : cases)
        checkDesign(c, folder, ".html");
}

} // namespace
