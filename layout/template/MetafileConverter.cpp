/*
 * Feeds a picture's bytes to a child process and gathers the SVG from its standard output. The
 * program path is one process-wide setting, read anew for each conversion. ConvertMetafile blocks
 * its caller until the child has ended or been killed.
 */
#include "layout/template/MetafileConverter.h"

#include "layout/template/LayoutLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

namespace tuvo {

namespace {

QString& converterProgram()
{
    static QString program;
    return program;
}

} // namespace

void SetMetafileConverter(const QString& program)
{
    converterProgram() = program;
}

QString MetafileConverter()
{
    // An empty setting selects the default, so setting an empty path restores it.
    if (!converterProgram().isEmpty())
        return converterProgram();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tuvo-cli"));
}

QByteArray ConvertMetafile(const QByteArray& bytes, const QString& what)
{
    if (bytes.size() > kMaxMetafileBytes) {
        layoutDiagnostic(QStringLiteral("Metafile too large to show: %1").arg(what));
        return {};
    }
    QProcess process;
    process.setProgram(MetafileConverter());
    process.setArguments({QStringLiteral("picture-to-svg"), QStringLiteral("-"), QStringLiteral("-")});
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kMetafileConversionMs)) {
        layoutDiagnostic(
            QStringLiteral("Metafile converter cannot be started: %1 (%2)").arg(what, process.errorString()));
        return {};
    }
    process.write(bytes);
    // The child sees end of input only after the buffered bytes are written, which happens inside
    // the waits below.
    process.closeWriteChannel();
    QByteArray svg;
    QDeadlineTimer deadline(kMetafileConversionMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()
           && svg.size() <= kMaxConvertedSvgBytes) {
        // The wait is kept at 1 ms or more, because a negative timeout would wait forever.
        process.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        svg += process.readAllStandardOutput();
    }
    // Still running means the time or the size cap ran out; the child is reaped before process is
    // destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
        layoutDiagnostic(QStringLiteral("Metafile conversion stopped: %1").arg(what));
        return {};
    }
    // Picks up output that arrived between the last read and the exit.
    svg += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || svg.isEmpty()
        || svg.size() > kMaxConvertedSvgBytes) {
        layoutDiagnostic(QStringLiteral("Metafile cannot be converted: %1").arg(what));
        return {};
    }
    return svg;
}

} // namespace tuvo
