#include "tests/support/TestSupport.h"

#include "platform/Clock.h"
#include "platform/SafeReplace.h"
#include "platform/UidSource.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QUuid>

#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace tuvo::test {

namespace {

QString& rootFolder()
{
    static QString root;
    return root;
}

std::vector<ResetFn>& resets()
{
    static std::vector<ResetFn> list;
    return list;
}

void setEnv(const char* name, const QString& value)
{
    ::setenv(name, value.toLocal8Bit().constData(), 1);
}

} // namespace

QString dataPath(const QString& relative)
{
    const QString base = QStringLiteral(TUVO_TEST_DATA_DIR);
    return relative.isEmpty() ? base : base + QLatin1Char('/') + relative;
}

QString sourcePath(const QString& relative)
{
    const QString root = QDir::cleanPath(dataPath(QStringLiteral("../..")));
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}

QString cliPath()
{
    return QStringLiteral(TUVO_CLI_PATH);
}

QString appPath()
{
    return QStringLiteral(TUVO_APP_PATH);
}

ProgramRun runCli(const QStringList& arguments)
{
    return runProgram(cliPath(), arguments);
}

QString tempRoot()
{
    return rootFolder();
}

QString freshFolder(const QString& name)
{
    const QString path = rootFolder() + QStringLiteral("/work/") + name + QLatin1Char('-')
                         + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(path);
    return path;
}

ProgramRun runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = "did not finish: " + process.errorString().toUtf8();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

bool addGlobalReset(ResetFn fn)
{
    resets().push_back(fn);
    return true;
}

void resetGlobals()
{
    installClock(std::make_unique<FixedClock>(kTestNow));
    setUidSource(std::make_unique<SequenceUidSource>(1));
    SafeReplace::clearFailureForTesting();
    for (ResetFn fn : resets())
        fn();
}

void prepareProcessEnvironment()
{
    // Before any Qt object exists, so that Qt reads these when it first looks.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tuvo-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    rootFolder() = QString::fromLocal8Bit(buffer.data());
    for (const char* sub : {"tmp", "config", "data", "cache", "work"})
        QDir().mkpath(rootFolder() + QLatin1Char('/') + QLatin1String(sub));

    setEnv("TMPDIR", rootFolder() + QStringLiteral("/tmp"));
    setEnv("XDG_CONFIG_HOME", rootFolder() + QStringLiteral("/config"));
    setEnv("XDG_DATA_HOME", rootFolder() + QStringLiteral("/data"));
    setEnv("XDG_CACHE_HOME", rootFolder() + QStringLiteral("/cache"));
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "en", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void prepareApplication()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    resetGlobals();
}

void cleanUpProcess()
{
    if (!rootFolder().isEmpty())
        QDir(rootFolder()).removeRecursively();
}

} // namespace tuvo::test
