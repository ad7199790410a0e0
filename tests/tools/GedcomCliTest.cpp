// tuvo-cli gedcom stats, dump, lex and duplicates.
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

namespace {

using tuvo::test::runCli;

// A file of these bytes in a folder of the test's own.
QString writtenFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = tuvo::test::freshFolder(folder) + u'/' + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

// Runs a gedcom subcommand on the file; it must succeed and print each of the lines.
void expectPrinted(const char* subcommand, const QString& path, std::initializer_list<const char*> lines)
{
    const auto r = runCli({QStringLiteral("gedcom"), QLatin1String(subcommand), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* line : lines)
        EXPECT_TRUE(r.out.contains(line)) << line << "\n" << r.out.toStdString();
}

TEST(GedcomCli, StatsCountsEveryRecordKind)
{
    expectPrinted("stats", tuvo::test::dataPath(QStringLiteral("gedcom/rec-bronte.ged")),
                  {"charset: ", "individuals: 14\n", "families: 4\n", "submitters: 1\n", "log-problems: 0\n",
                   "seconds: ", "peak-rss-mb: "});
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

TEST(GedcomCli, LexCountsLinesAndTagsWithoutATree)
{
    // Blank lines are no lines; a long form counts as its tag; the last line has no break.
    const QString path = writtenFile(QStringLiteral("gedcomlex"), QStringLiteral("lex.ged"),
                                     "0 HEAD\r\n1 CHAR UTF-8\r\n\r\n0 @I1@ INDI\n1 NAME Ann /Berg/\n1 BIRTH\n"
                                     "1 _FOO x\n1 BIRT\n0 TRLR");
    expectPrinted("lex", path,
                  {"lines: 8\n", "unknown-tags: 1\n", "distinct-tags: 6\n", "seconds: ", "peak-rss-mb: "});
}

TEST(GedcomCli, DuplicatesCountsTheCouplesTheWindowWouldList)
{
    const QString path =
        writtenFile(QStringLiteral("gedcomduplicates"), QStringLiteral("twins.ged"),
                    "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Hans /Huber/\n1 SEX M\n1 BIRT\n2 DATE 1850\n"
                    "0 @I2@ INDI\n1 NAME Hans /Huber/\n1 SEX M\n1 BIRT\n2 DATE 1851\n"
                    "0 @I3@ INDI\n1 NAME Otto /Zorn/\n1 SEX M\n0 TRLR\n");
    expectPrinted("duplicates", path,
                  {"persons: 3\n", "same-uid-couples: 0\n", "similar-couples: 1\n",
                   "search-seconds: ", "sort-seconds: ", "peak-rss-mb: "});
}

TEST(GedcomCli, UsageErrorsNameTheArgument)
{
    const struct {
        QStringList arguments;
        const char* inErrors;
    } cases[] = {
        {{"gedcom"}, "tuvo-cli: gedcom needs a subcommand: stats, dump, write, roundtrip"},
        {{"gedcom", "frob", "a.ged"}, "tuvo-cli: unknown gedcom subcommand \"frob\""},
        {{"gedcom", "stats"}, "tuvo-cli gedcom stats: needs FILE\n"},
        {{"gedcom", "dump", "a.ged", "b.ged"}, "tuvo-cli gedcom dump: unexpected argument \"b.ged\"\n"},
        {{"gedcom", "stats", "--fast", "a.ged"}, "tuvo-cli gedcom stats: unknown option --fast\n"},
        {{"gedcom", "lex"}, "tuvo-cli gedcom lex: needs FILE\n"},
        {{"gedcom", "duplicates", "a.ged", "b.ged"},
         "tuvo-cli gedcom duplicates: unexpected argument \"b.ged\"\n"},
        {{"gedcom", "write", "a.ged"}, "tuvo-cli gedcom write: needs FILE and OUT\n"},
        {{"gedcom", "write", "a.ged", "b.ged", "c.ged"},
         "tuvo-cli gedcom write: unexpected argument \"c.ged\"\n"},
        {{"gedcom", "roundtrip", "a.ged", "--charset", "latin9"},
         "tuvo-cli gedcom roundtrip: --charset takes utf8, ansi or ansel\n"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.arguments);
        EXPECT_EQ(r.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.inErrors)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("usage: tuvo-cli gedcom ")) << r.err.toStdString();
    }
}

TEST(GedcomCli, CannotReadSaysWhy)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("gedcomcli"));
    const QString locked = folder + QStringLiteral("/locked.ged");
    QFile file(locked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n0 TRLR\n");
    file.close();
    file.setPermissions(QFileDevice::Permissions());
    const QString notGedcom = folder + QStringLiteral("/notes.txt");
    QFile text(notGedcom);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("shopping list\n");
    text.close();

    struct Case {
        QString path;
        QString inErrors;
    };
    std::vector<Case> cases = {
        {folder + QStringLiteral("/none.ged"),
         QStringLiteral("cannot read ") + folder + QStringLiteral("/none.ged: no such file")},
        {folder, QStringLiteral("cannot read ") + folder + QStringLiteral(": it is a folder")},
        {notGedcom, notGedcom + QStringLiteral(": not a GEDCOM file")},
    };
    // The superuser reads whatever the permissions say.
    if (!QFileInfo(locked).isReadable())
        cases.push_back(
            {locked, QStringLiteral("cannot read ") + locked + QStringLiteral(": no permission")});
    for (const char* subcommand : {"stats", "dump"}) {
        for (const Case& c : cases) {
            const auto r = runCli({QStringLiteral("gedcom"), QLatin1String(subcommand), c.path});
            EXPECT_EQ(r.exitCode, 2) << c.path.toStdString();
            EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.inErrors)) << r.err.toStdString();
        }
    }
}

// A file cut short (a copy or a download that stopped): read as far as it goes, exit 0, and
// said plainly, with the last line and record and the import log.
TEST(GedcomCli, FileCutShortIsReportedWithWhereItStops)
{
    const QString path = tuvo::test::freshFolder(QStringLiteral("gedcomcli")) + QStringLiteral("/cut.ged");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Lee/\n0 @I2@ INDI\n1 NAME Bo");
    file.close();

    const auto stats = runCli({QStringLiteral("gedcom"), QStringLiteral("stats"), path});
    EXPECT_EQ(stats.exitCode, 0) << stats.err.toStdString();
    EXPECT_TRUE(stats.out.contains("individuals: 2\n")) << stats.out.toStdString();
    EXPECT_TRUE(stats.out.contains("log-problems: 1\nlog: ")) << stats.out.toStdString();
    EXPECT_TRUE(stats.out.contains("cut-import.log\n")) << stats.out.toStdString();
    const QString said = QString::fromUtf8(stats.err);
    EXPECT_TRUE(
        said.contains(QStringLiteral("The file ") + path
                      + QStringLiteral(" seems cut short: it ends after line 6 without its trailer line "
                                       "(TRLR). The last record read begins at line 5: @I2@ INDI\n")))
        << stats.err.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("1 problem(s) logged in "))) << stats.err.toStdString();

    for (const char* subcommand : {"dump", "roundtrip"}) {
        const auto r = runCli({QStringLiteral("gedcom"), QLatin1String(subcommand), path});
        EXPECT_EQ(r.exitCode, 0) << subcommand << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("seems cut short")) << subcommand << "\n" << r.err.toStdString();
    }

    const auto whole = runCli({QStringLiteral("gedcom"), QStringLiteral("stats"),
                               tuvo::test::dataPath(QStringLiteral("gedcom/rec-bronte.ged"))});
    EXPECT_TRUE(whole.err.isEmpty()) << whole.err.toStdString();
    EXPECT_FALSE(whole.out.contains("log: ")) << whole.out.toStdString();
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
