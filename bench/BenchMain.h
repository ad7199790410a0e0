#pragma once

// The end of a benchmark program's main: the command line, then every registered benchmark.
#include <benchmark/benchmark.h>

#include <QByteArray>

namespace tuvo::bench {

// Programs that need a GUI application run it offscreen, as the tests do.
inline void offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}

inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tuvo::bench
