#include "tests/support/TestSupport.h"

#include <QFile>

namespace {

using tuvo::test::runCli;

struct UsageCase {
    QStringList arguments;
    int exitCode;
    const char* inOutput; // expected on standard output
    const char* inErrors; // expected on standard error
};

TEST(Cli, UsageAndExitCodes)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("cli"));
    const QString notAFolder = folder + QStringLiteral("/file");
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const UsageCase cases[] = {
        {{QStringLiteral("--help")}, 0, "generate PERSONS OUT", ""},
        {{}, 1, "", "usage: tuvo-cli COMMAND"},
        {{QStringLiteral("frobnicate")}, 1, "", "unknown command \"frobnicate\""},
        {{QStringLiteral("generate")}, 1, "", "usage: tuvo-cli generate"},
        {{QStringLiteral("generate"), QStringLiteral("many"), QStringLiteral("x.ged")}, 1, "", "PERSONS must be"},
        {{QStringLiteral("generate"), QStringLiteral("5"), QStringLiteral("x.ged"), QStringLiteral("--seed")},
         1, "", "--seed needs"},
        {{QStringLiteral("generate"), QStringLiteral("5"), notAFolder + QStringLiteral("/x.ged")}, 2, "",
         "cannot write"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.inOutput)) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.inErrors)) << r.err.toStdString();
    }
}

TEST(Cli, GenerateWritesTheFileAndItsCounts)
{
    const QString path = tuvo::test::freshFolder(QStringLiteral("cli")) + QStringLiteral("/out.ged");
    const auto r = runCli({QStringLiteral("generate"), QStringLiteral("120"), path,
                                QStringLiteral("--seed"), QStringLiteral("9")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("individuals: 120\n"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("0 HEAD\r\n"));
    EXPECT_TRUE(bytes.endsWith("0 TRLR\r\n"));
    EXPECT_TRUE(r.out.contains(QByteArray("bytes: ") + QByteArray::number(bytes.size()) + "\n"));
}

} // namespace
