#include "layout/template/BuiltInFrames.h"
#include "platform/QtNoiseFilter.h"
#include "settings/Language.h"
#include "tools/cli/Cli.h"

#include <QGuiApplication>

#include <cstring>
#include <memory>

namespace {

// Outputs draw text and shadows with Qt's painter, which needs a GUI application; the tool never
// shows a window, so it needs no display either. The other commands stay console programs.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    const bool draws = argc >= 2
                       && (std::strcmp(argv[1], "output") == 0
                           || (argc >= 3 && std::strcmp(argv[1], "layout") == 0
                               && std::strcmp(argv[2], "preview") == 0));
    if (!draws)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    tuvo::InstallQtNoiseFilter();
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tuvo-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TUVO_VERSION));
    // Files the tool writes name the program version that wrote them.
    tuvo::TuvoVersion = QStringLiteral(TUVO_VERSION);
    tuvo::RegisterBuiltInFrames();
    return tuvo::cli::run(QCoreApplication::arguments().mid(1));
}
