#include "layout/template/BuiltInFrames.h"
#include "settings/Language.h"
#include "tools/cli/Cli.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tuvo-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TUVO_VERSION));
    // Files the tool writes name the program version that wrote them.
    tuvo::TuvoVersion = QStringLiteral(TUVO_VERSION);
    tuvo::RegisterBuiltInFrames();
    return tuvo::cli::run(QCoreApplication::arguments().mid(1));
}
