#include "tools/cli/Cli.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tuvo-cli"));
    return tuvo::cli::run(QCoreApplication::arguments().mid(1));
}
