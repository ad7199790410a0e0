#include "layout/template/BuiltInFrames.h"
#include "settings/Language.h"
#include "tools/cli/Cli.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Outputs draw text and shadows with Qt's painter, which needs a GUI application; the tool
    // never shows a window, so it needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tuvo-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TUVO_VERSION));
    // Files the tool writes name the program version that wrote them.
    tuvo::TuvoVersion = QStringLiteral(TUVO_VERSION);
    tuvo::RegisterBuiltInFrames();
    return tuvo::cli::run(QCoreApplication::arguments().mid(1));
}
