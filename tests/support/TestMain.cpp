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

// Sanitizer options live in the program so that running a test binary by hand behaves
// like running it under ctest.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" TUVO_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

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
