// The program's desktop entry and the default program for family tree files.

#include "platform/DesktopIntegration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // A plain path stands bare, as the desktop's tools read the program from it.
    EXPECT_TRUE(desktopFileText(QStringLiteral("/usr/bin/tuvo"))
                    .contains(QStringLiteral("\nExec=/usr/bin/tuvo %f\n")));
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

// Points an environment variable elsewhere for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        qputenv(name, value.toUtf8());
    }
    // Unset for the object's lifetime.
    explicit ScopedEnv(const char* name) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

void writeText(const QString& path, const QByteArray& text, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// The real tools, with every XDG folder in the test's private folder: another genealogy
// program there opens family tree files, as one may on any machine, until the user chooses
// this program. Nothing installed on the machine counts.
TEST(DesktopIntegration, AssociatesThroughTheRealXdgMime)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    ASSERT_TRUE(desktopFilePath().startsWith(test::tempRoot()));
    const QString root = test::freshFolder(QStringLiteral("xdg-system"));
    const ScopedEnv configDirs("XDG_CONFIG_DIRS", root + QStringLiteral("/config"));
    const ScopedEnv dataDirs("XDG_DATA_DIRS", root + QStringLiteral("/data"));
    // Outside a desktop session xdg-mime reads those folders itself; in a KDE session it would
    // ask the session's own service cache instead.
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP"), session("DESKTOP_SESSION"), kde("KDE_FULL_SESSION");
    writeText(root + QStringLiteral("/data/applications/other-genealogy.desktop"),
              "[Desktop Entry]\nType=Application\nName=Other Genealogy\nExec=/bin/true %f\n"
              "MimeType=application/x-gedcom;\n");
    writeText(root + QStringLiteral("/config/mimeapps.list"),
              "[Default Applications]\napplication/x-gedcom=other-genealogy.desktop\n");
    // The program must exist: the desktop ignores an entry whose program is not there.
    const QString program = root + QStringLiteral("/tools/tuvo");
    writeText(program, "#!/bin/sh\nexit 0\n", true);

    EXPECT_EQ(queryGedAssociation(&runProcess), TGedAssociation::OtherProgram);
    QString error;
    ASSERT_TRUE(associateGedFiles(program, &runProcess, &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(desktopFilePath()));
    EXPECT_EQ(queryGedAssociation(&runProcess), TGedAssociation::ThisProgram);
}

} // namespace
} // namespace tuvo
