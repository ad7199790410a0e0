// tuvo-cli export and portable: the chosen persons and options, read back from the file
// written.
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace {

using tuvo::test::runCli;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ExportCli, WritesThePersonsAndDataTheOptionsLetThrough)
{
    const QString family = tuvo::test::dataPath(QStringLiteral("gedcom/export-family.ged"));
    const QString out = tuvo::test::freshFolder(QStringLiteral("exportcli")) + QStringLiteral("/out.ged");
    const struct {
        QStringList options;
        const char* persons;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {{}, "2", {"Berta /Young/", "OCCU Baker", "~a secret remark", "/photos/albert.jpg", "berta.jpg"}, {}},
        {{"--living", "name"}, "2", {"Berta /Young/", "1 SEX F", "an open remark"}, {"OCCU", "Bonn", "1990"}},
        {{"--living", "surname"}, "2", {"/Young/", "Albert /Old/"}, {"Berta", "OCCU"}},
        {{"--living", "remove"}, "1", {"Albert /Old/"}, {"Young", "CHIL"}},
        {{"--confidential"}, "2", {"an open remark", "OCCU Baker"}, {"a secret remark"}},
        {{"--no-notes"}, "2", {"OCCU Baker"}, {"remark"}},
        {{"--media", "urls"}, "2", {"https://example.org/berta.jpg"}, {"/photos/albert.jpg"}},
        {{"--media", "none"}, "2", {"Albert"}, {"albert.jpg", "berta.jpg"}},
        {{"--select", "ancestors:I2"}, "2", {"Albert", "Berta"}, {}},
        {{"--select", "descendants:@I2@"}, "1", {"Berta"}, {"Albert"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const auto r = runCli(QStringList{QStringLiteral("export"), family, out} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QByteArray("persons: ") + c.persons + '\n')) << r.out.toStdString();
        const QByteArray written = readAll(out);
        for (const char* text : c.present)
            EXPECT_TRUE(written.contains(text)) << text << "\n" << written.toStdString();
        for (const char* text : c.absent)
            EXPECT_FALSE(written.contains(text)) << text << "\n" << written.toStdString();
    }
}

TEST(ExportCli, UsageAndInputErrorsAreNamed)
{
    const QString family = tuvo::test::dataPath(QStringLiteral("gedcom/export-family.ged"));
    const struct {
        QStringList arguments;
        int exitCode;
        const char* inErrors;
    } cases[] = {
        {{"export", family}, 1, "needs FILE and OUT"},
        {{"export", family, "x.ged", "--living", "some"}, 1, "--living takes all, name, surname, remove"},
        {{"export", family, "x.ged", "--select", "cousins:I1"}, 1, "--select takes all, ancestors:ID"},
        {{"export", family, "x.ged", "--with-media"}, 1, "unknown option --with-media"},
        {{"export", family, "x.ged", "--select", "relatives:I9"}, 2, "no person I9 in"},
        {{"portable", family}, 1, "needs FILE and DIR"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.inErrors)) << r.err.toStdString();
    }
}

TEST(ExportCli, PortableCopyHoldsTheProgramFamilyAndSettings)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("portablecli"));
    const QString program = folder + QStringLiteral("/tuvo-program");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("program");
    file.close();
    const QString target = folder + QStringLiteral("/stick");
    const auto r = runCli(
        {QStringLiteral("portable"), tuvo::test::dataPath(QStringLiteral("gedcom/export-family.ged")), target,
         QStringLiteral("--program"), program, QStringLiteral("--living"), QStringLiteral("remove")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("written: export-family To Go.ged\n")) << r.out.toStdString();
    EXPECT_EQ(readAll(target + QStringLiteral("/tuvo")), "program");
    EXPECT_FALSE(readAll(target + QStringLiteral("/export-family To Go.ged")).contains("Young"));
    EXPECT_TRUE(readAll(target + QStringLiteral("/tuvo.MobileSettings"))
                    .contains("LastGedcomFile=*/export-family To Go.ged\n"));
}

} // namespace
