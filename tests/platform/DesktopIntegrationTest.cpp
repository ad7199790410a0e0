// The program's desktop entry and the default program for family tree files.

#include "platform/DesktopIntegration.h"

#include <QFile>
#include <QStandardPaths>

#include "tests/support/TestSupport.h"

namespace tuvo {
namespace {

TEST(DesktopIntegration, ExecArgumentsSurviveAnyPath)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/tuvo", R"("/usr/bin/tuvo")"},
        {"/opt/my tools/tuvo", R"("/opt/my tools/tuvo")"},
        {R"(/opt/a"b$c`d\e/tuvo)", R"("/opt/a\\"b\\$c\\`d\\\\e/tuvo")"},
        {"/opt/100%/tuvo", R"("/opt/100%%/tuvo")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
    EXPECT_TRUE(desktopFileText(QStringLiteral("/opt/my tools/tuvo"))
                    .contains(QStringLiteral("\nExec=\"/opt/my tools/tuvo\" %f\n")));
}

TEST(DesktopIntegration, StatesFromXdgMime)
{
    const struct {
        bool started;
        int exitCode;
        QByteArray out;
        TGedAssociation state;
    } cases[] = {
        {true, 0, "tuvo.desktop\n", TGedAssociation::ThisProgram},
        {true, 0, "org.gramps_project.Gramps.desktop\n", TGedAssociation::OtherProgram},
        {true, 0, "\n", TGedAssociation::None},
        {true, 4, "tuvo.desktop\n", TGedAssociation::None},
        {false, -1, {}, TGedAssociation::None},
    };
    for (const auto& c : cases) {
        QStringList seen;
        const auto state = queryGedAssociation([&](const QString& program, const QStringList& arguments) {
            seen = QStringList{program} + arguments;
            return ProcessResult{c.started, c.exitCode, c.out};
        });
        EXPECT_EQ(state, c.state) << c.out.toStdString();
        EXPECT_EQ(seen, (QStringList{"xdg-mime", "query", "default", "application/x-gedcom"}));
    }
}

// The real tools, with the XDG folders in the test's private folder.
TEST(DesktopIntegration, AssociatesThroughTheRealXdgMime)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    ASSERT_TRUE(desktopFilePath().startsWith(test::tempRoot()));
    EXPECT_NE(queryGedAssociation(&runProcess), TGedAssociation::ThisProgram);
    QString error;
    ASSERT_TRUE(associateGedFiles(QStringLiteral("/opt/my tools/tuvo"), &runProcess, &error))
        << error.toStdString();
    EXPECT_TRUE(QFile::exists(desktopFilePath()));
    EXPECT_EQ(queryGedAssociation(&runProcess), TGedAssociation::ThisProgram);
}

} // namespace
} // namespace tuvo
