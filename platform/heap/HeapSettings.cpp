// The settings of the programs' heap allocator, jemalloc, which reads this variable when
// it starts, before any allocation.
//
// Opening a family file of a million persons fills about two gigabytes with millions of
// small records within seconds. With 4 KB pages most of that time goes to faulting fresh
// pages in one at a time, so the heap asks for transparent huge pages.
//
// The pages of freed small blocks stay with the heap (no decay) until they are purged on
// the status window's debug page (F12). Giving back part of a 2 MB huge page splits it for good: the range
// is mapped in 4 KB pages from then on, even once it is empty again. After a replaced tree
// had been given back, the next file read into its place faulted some 33,000 single pages
// and took a third longer than the first. Kept, the pages of a freed tree take the next
// tree whole, without a fault.
//
// Large blocks (8 MB and more, such as a big tree's tables) live in an arena of their own,
// made at the first such block; it gives their pages back at once, whole.
//
// A free range of any size serves blocks of any size (a large active fit): the pages of a
// freed tree, or those a reading faulted in ahead on a thread (platform/HeapPrefault.h),
// take the small blocks of the next work instead of lying beside fresh pages.
//
// One arena for the rest: the program allocates almost only on its main thread, and every
// further arena (by default four per processor, one for each thread that happens to
// allocate) keeps huge pages of its own that are mostly empty, some 25 MB before any file
// is open.
#include <cstddef>
#include <initializer_list>
#include <sys/types.h>

extern "C" {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the allocator's interface
const char* malloc_conf = "thp:always,metadata_thp:always,narenas:1,lg_extent_max_active_fit:16,dirty_decay_ms:-1,muzzy_decay_ms:-1";

int mallctl(const char* name, void* oldp, std::size_t* oldlenp, void* newp, std::size_t newlen);
}

namespace {

// Arenas made from now on (the one for large blocks) give freed pages back at once.
struct LargeBlocksGivenBack {
    LargeBlocksGivenBack()
    {
        ssize_t immediately = 0;
        for (const char* name : {"arenas.dirty_decay_ms", "arenas.muzzy_decay_ms"})
            mallctl(name, nullptr, nullptr, &immediately, sizeof immediately);
    }
} g_largeBlocksGivenBack;

} // namespace
