#include "platform/HeapPrefault.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

// jemalloc's interface, present only when the program was linked with jemalloc; the weak
// references are null otherwise.
extern "C" {
int mallctl(const char* name, void* oldp, std::size_t* oldlenp, void* newp, std::size_t newlen)
    __attribute__((weak));
void* mallocx(std::size_t size, int flags) __attribute__((weak));
std::size_t xallocx(void* ptr, std::size_t size, std::size_t extra, int flags) __attribute__((weak));
std::size_t nallocx(std::size_t size, int flags) __attribute__((weak));
void dallocx(void* ptr, int flags) __attribute__((weak));
}

namespace tuvo {

namespace {

// jemalloc's MALLOCX_ARENA(0): the arena of the program's small and middle-sized blocks
// (without it, a block of 8 MB or more would go to the arena that gives pages back at once).
constexpr int kFirstArena = 1 << 20;
// Less than this is not worth a thread.
constexpr std::size_t kLeastBytes = std::size_t(4) << 20;
// How often the thread looks at the pages the heap has handed out.
constexpr auto kLookEvery = std::chrono::milliseconds(1);
// The pages are taken from blocks of this size (one of the heap's sizes, which are a
// step apart below it), a step at a time.
constexpr std::size_t kBlockBytes = std::size_t(16) << 20;
constexpr std::size_t kStepBytes = std::size_t(4) << 20;

// Whether the heap keeps the pages of freed blocks and takes small blocks from a large
// free range: jemalloc without decay, and with a large active fit.
bool heapKeepsFreedPages()
{
    if (!mallctl || !mallocx || !xallocx || !nallocx || !dallocx)
        return false;
    ssize_t decay = 0;
    std::size_t length = sizeof decay;
    if (mallctl("arena.0.dirty_decay_ms", &decay, &length, nullptr, 0) != 0 || decay >= 0)
        return false;
    std::size_t fit = 0;
    length = sizeof fit;
    return mallctl("opt.lg_extent_max_active_fit", &fit, &length, nullptr, 0) == 0 && fit >= 16;
}

// The bytes of the pages the first arena has handed out (in blocks or in runs of small
// blocks); SIZE_MAX when the heap does not say.
std::size_t activeBytes()
{
    std::uint64_t epoch = 1;
    std::size_t length = sizeof epoch;
    mallctl("epoch", &epoch, &length, &epoch, length);
    std::size_t pages = 0;
    length = sizeof pages;
    if (mallctl("stats.arenas.0.pactive", &pages, &length, nullptr, 0) != 0)
        return SIZE_MAX;
    return pages * std::size_t(sysconf(_SC_PAGESIZE));
}

} // namespace

class THeapPrefault::Thread {
public:
    Thread(std::size_t reserve, std::size_t total)
        : m_reserve(reserve), m_total(total), m_thread([this] { run(); })
    {
    }
    ~Thread()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_stopped.notify_one();
        m_thread.join();
    }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

private:
    // The thread stays the reserve ahead of what the heap handed out since it started: the
    // heap's free pages are no measure, as the work's own freed blocks leave some there
    // that its next blocks may not fit.
    void run()
    {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        const std::size_t atStart = activeBytes();
        if (atStart == SIZE_MAX)
            return;
        std::size_t faulted = 0;
        char* block = nullptr;
        std::size_t size = 0; // of block
        std::unique_lock lock(m_mutex);
        while (!m_stop && faulted < m_total) {
            const std::size_t active = activeBytes();
            if (active == SIZE_MAX)
                break;
            const std::size_t ours = block ? size : 0;
            const std::size_t used = active > atStart + ours ? active - atStart - ours : 0;
            if (faulted >= used + m_reserve) {
                m_stopped.wait_for(lock, kLookEvery, [&] { return m_stop; });
                continue;
            }
            lock.unlock();
            if (!block) {
                block = static_cast<char*>(mallocx(kBlockBytes, kFirstArena));
                if (!block)
                    return;
                size = nallocx(kBlockBytes, kFirstArena);
            }
            // The block's last step of pages is written and cut off: the block shrinks in
            // place, and those pages go to the heap's free pages (a block freed whole could
            // come back as the next block). The last step goes with the block.
            const std::size_t smaller = size > kStepBytes ? nallocx(size - kStepBytes, kFirstArena) : 0;
            for (std::size_t at = smaller; at < size; at += page)
                reinterpret_cast<volatile char*>(block)[at] = 0;
            if (smaller == 0 || smaller >= size || xallocx(block, smaller, 0, kFirstArena) != smaller) {
                dallocx(block, kFirstArena);
                block = nullptr;
                faulted += size;
            } else {
                faulted += size - smaller;
                size = smaller;
            }
            lock.lock();
        }
        if (block)
            dallocx(block, kFirstArena);
    }

    const std::size_t m_reserve;
    const std::size_t m_total;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false; // guarded by m_mutex
    std::thread m_thread;
};

THeapPrefault::THeapPrefault(std::size_t reserveBytes, std::size_t totalBytes)
{
    if (reserveBytes < kLeastBytes || totalBytes < kLeastBytes || !heapKeepsFreedPages())
        return;
    try {
        m_thread = std::make_unique<Thread>(reserveBytes, totalBytes);
    } catch (const std::system_error&) {
        // No thread to be had: the work faults its pages itself.
    }
}

THeapPrefault::~THeapPrefault() = default;

} // namespace tuvo
