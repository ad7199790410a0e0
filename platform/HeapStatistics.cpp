#include "platform/HeapStatistics.h"

#include <malloc.h>

#include <cstddef>

// jemalloc's control interface, present only when the program was linked with jemalloc;
// the weak reference is null otherwise.
extern "C" int mallctl(const char* name, void* oldp, std::size_t* oldlenp, void* newp, std::size_t newlen)
    __attribute__((weak));

namespace tuvo {

namespace {

// jemalloc's MALLCTL_ARENAS_ALL: the pseudo arena that stands for all of them.
constexpr const char* kPurgeAllArenas = "arena.4096.purge";

} // namespace

std::uint64_t MemoryUsed()
{
    if (mallctl) {
        // The statistics are a snapshot taken at each new epoch.
        std::uint64_t epoch = 1;
        std::size_t length = sizeof epoch;
        mallctl("epoch", &epoch, &length, &epoch, length);
        std::size_t allocated = 0;
        length = sizeof allocated;
        if (mallctl("stats.allocated", &allocated, &length, nullptr, 0) == 0)
            return allocated;
    }
    // Blocks handed out from the heap and those mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    return std::uint64_t(info.uordblks) + std::uint64_t(info.hblkhd);
}

void PurgeMemory()
{
    if (mallctl && mallctl(kPurgeAllArenas, nullptr, nullptr, nullptr, 0) == 0)
        return;
    malloc_trim(0);
}

QString formatbytes(std::int64_t n)
{
    if (n > 1048576)
        return QString::number(n / 1048576) + QStringLiteral(" MBytes");
    if (n <= 1024)
        return QString::number(n) + QStringLiteral(" Bytes");
    return QString::number(n / 1024) + QStringLiteral(" kBytes");
}

} // namespace tuvo
