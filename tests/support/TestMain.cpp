// The main of every test program: one Qt application object for the whole run, created
// after the process environment is fixed (see TestSupport.h).

#include "tests/support/TestSupport.h"

#if defined(TUVO_TEST_APP_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(TUVO_TEST_APP_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    tuvo::test::prepareProcessEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        TestApplication app(argc, argv);
        tuvo::test::prepareApplication();
        result = RUN_ALL_TESTS();
    }
    tuvo::test::cleanUpProcess();
    return result;
}
