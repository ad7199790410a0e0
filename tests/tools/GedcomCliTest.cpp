// tuvo-cli gedcom stats and dump.
#include "tests/support/TestSupport.h"

namespace {

tuvo::test::ProgramRun runCli(const QStringList& arguments)
{
    return tuvo::test::runProgram(QStringLiteral(TUVO_CLI_PATH), arguments);
}

TEST(GedcomCli, StatsCountsEveryRecordKind)
{
    const auto r = runCli({QStringLiteral("gedcom"), QStringLiteral("stats"),
                           tuvo::test::dataPath(QStringLiteral("gedcom/rec-bronte.ged"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* line : {"charset: ", "individuals: 14\n", "families: 4\n", "submitters: 1\n",
                             "log-problems: 0\n", "seconds: ", "peak-rss-mb: "})
        EXPECT_TRUE(r.out.contains(line)) << line << "\n" << r.out.toStdString();
}

TEST(GedcomCli, DumpIsTheCanonicalDump)
{
    const QString path = tuvo::test::dataPath(QStringLiteral("gedcom/rec-SSMARR.GED"));
    const auto first = runCli({QStringLiteral("gedcom"), QStringLiteral("dump"), path});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("file NAME: rec-SSMARR.GED\n"));
    EXPECT_TRUE(first.out.contains("FAM#1 HUSB: INDI#1\n"));
    EXPECT_EQ(first.out, runCli({QStringLiteral("gedcom"), QStringLiteral("dump"), path}).out);
}

TEST(GedcomCli, UsageAndUnreadableFiles)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("gedcomcli"));
    EXPECT_EQ(runCli({QStringLiteral("gedcom"), QStringLiteral("stats")}).exitCode, 1);
    EXPECT_EQ(
        runCli({QStringLiteral("gedcom"), QStringLiteral("dump"), QStringLiteral("a"), QStringLiteral("b")})
            .exitCode,
        1);
    const auto missing =
        runCli({QStringLiteral("gedcom"), QStringLiteral("stats"), folder + QStringLiteral("/none.ged")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains("cannot read")) << missing.err.toStdString();
}

TEST(GedcomCli, GeneratedFilesComeBackFromARoundTrip)
{
    // Generated files hold dates of every calendar and era, undated and partial dates side
    // by side: the events and children read back must stand in the order written.
    const QString folder = tuvo::test::freshFolder(QStringLiteral("generated-roundtrip"));
    for (int seed = 1; seed <= 20; ++seed) {
        const QString file = folder + QStringLiteral("/g%1.ged").arg(seed);
        const auto generated = runCli({QStringLiteral("generate"), QStringLiteral("300"), file,
                                       QStringLiteral("--seed"), QString::number(seed)});
        ASSERT_EQ(generated.exitCode, 0) << generated.err.toStdString();
        const auto r = runCli({QStringLiteral("gedcom"), QStringLiteral("roundtrip"), file});
        EXPECT_EQ(r.exitCode, 0) << "seed " << seed << "\n" << r.out.toStdString() << r.err.toStdString();
    }
}

} // namespace
