// The main of the online map's browser tests: the browser needs its shared graphics
// contexts before the application object, and runs without its sandbox under root (a
// container has no user namespaces for it).

#include "platform/QtNoiseFilter.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

int main(int argc, char** argv)
{
    tuvo::test::prepareProcessEnvironment();
    tuvo::InstallQtNoiseFilter();
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QApplication app(argc, argv);
        tuvo::test::prepareApplication();
        result = RUN_ALL_TESTS();
    }
    tuvo::test::cleanUpProcess();
    return result;
}
