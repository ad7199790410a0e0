#include "platform/DesktopIntegration.h"

#include "platform/SafeReplace.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tuvo {

namespace {

const QString kXdgMime = QStringLiteral("xdg-mime");
constexpr int kProcessTimeoutMs = 30000;

} // namespace

ProcessResult runProcess(const QString& program, const QStringList& arguments)
{
    ProcessResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return result;
    result.started = true;
    process.closeWriteChannel();
    if (!process.waitForFinished(kProcessTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.out = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

QString desktopExecArgument(const QString& argument)
{
    // Two layers: the quoting of the Exec key wants a backslash before " ` $ and \, and
    // the entry's string escaping doubles every backslash; a percent sign is doubled so
    // that it is not taken for a field code.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += QStringLiteral("\\\\") + c;
        else if (c == u'\\')
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == u'%')
            quoted += QStringLiteral("%%");
        else if (c == u'\n' || c == u'\r')
            quoted += u' '; // a line break would end the key
        else
            quoted += c;
    }
    return quoted + u'"';
}

namespace {

// The program of an Exec line: bare when its path has nothing the line reserves. xdg-mime
// takes the line's first word as the program and knows no quoting, so a quoted program
// never counts as there, and another program would keep the family tree files.
QString execProgram(const QString& programPath)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    return plain.match(programPath).hasMatch() ? programPath : desktopExecArgument(programPath);
}

} // namespace

QString desktopFileText(const QString& programPath)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tuvo\n"
                          "Comment=Family tree program\n"
                          "Exec=%1 %f\n"
                          "Icon=tuvo\n"
                          "Terminal=false\n"
                          "Categories=Office;\n"
                          "MimeType=%2;\n")
        .arg(execProgram(programPath), kGedcomMimeType);
}

QString desktopFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation))
        .filePath(kDesktopFileName);
}

bool writeDesktopFile(const QString& programPath, QString* error)
{
    const QString path = desktopFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("Cannot create the folder of %1").arg(path);
        return false;
    }
    return SafeReplace::writeFile(path, desktopFileText(programPath).toUtf8(), {}, error);
}

bool desktopHasProgramFor(const QString& mimeType, const ProcessRunner& run)
{
    const ProcessResult result =
        run(kXdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!result.started)
        return true;
    return result.exitCode == 0 && !QString::fromUtf8(result.out).trimmed().isEmpty();
}

TGedAssociation queryGedAssociation(const ProcessRunner& run)
{
    const ProcessResult result =
        run(kXdgMime, {QStringLiteral("query"), QStringLiteral("default"), kGedcomMimeType});
    const QString answer = QString::fromUtf8(result.out).trimmed();
    if (!result.started || result.exitCode != 0 || answer.isEmpty())
        return TGedAssociation::None;
    return answer == kDesktopFileName ? TGedAssociation::ThisProgram : TGedAssociation::OtherProgram;
}

bool associateGedFiles(const QString& programPath, const ProcessRunner& run, QString* error)
{
    if (!writeDesktopFile(programPath, error))
        return false;
    const ProcessResult result =
        run(kXdgMime, {QStringLiteral("default"), kDesktopFileName, kGedcomMimeType});
    if (result.started && result.exitCode == 0)
        return true;
    if (error) {
        *error = result.started ? QStringLiteral("xdg-mime failed (exit code %1)").arg(result.exitCode)
                                : QStringLiteral("xdg-mime could not be started");
    }
    return false;
}

} // namespace tuvo
