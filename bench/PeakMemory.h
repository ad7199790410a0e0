#pragma once

// The process's peak memory and page faults (Linux), for the benchmarks that report them.
#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

#include <cstring>

namespace tuvo::bench {

// A field of /proc/self/status in kB ("VmHWM:" is the peak resident size); 0 when unknown.
inline long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

inline long peakMemoryKb()
{
    return statusKb("VmHWM:");
}

// Starts a new peak-memory period (writing 5 to clear_refs resets VmHWM).
inline void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The pages the process has faulted in so far without reading a disk.
inline long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace tuvo::bench
