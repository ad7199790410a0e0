#include "platform/HeapPrefault.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// jemalloc's interface, present only when the program was linked with jemalloc; the weak
// references are null otherwise.
extern "C" {
int mallctl(const char* name, void* oldp, std::size_t* oldlenp, void* newp, std::size_t newlen)
    __attribute__((weak));
void* mallocx(std::size_t size, int flags) __attribute__((weak));
void dallocx(void* ptr, int flags) __attribute__((weak));
}

namespace tuvo {

namespace {

// jemalloc's MALLOCX_ARENA(0): the arena of the program's small and middle-sized blocks
// (without it, a block of 8 MB or more would go to the arena that gives pages back at once).
constexpr int kFirstArena = 1 << 20;
// Less than this is not worth a thread.
constexpr std::size_t kLeastBytes = std::size_t(4) << 20;
// How often the thread looks at the heap's free pages.
constexpr auto kLookEvery = std::chrono::milliseconds(1);
// The reserve is made of blocks of this size.
constexpr std::size_t kBlockBytes = std::size_t(4) << 20;

// Whether the heap keeps the pages of freed blocks and takes small blocks from a large
// free range: jemalloc without decay, and with a large active fit.
bool heapKeepsFreedPages()
{
    if (!mallctl || !mallocx || !dallocx)
        return false;
    ssize_t decay = 0;
    std::size_t length = sizeof decay;
    if (mallctl("arena.0.dirty_decay_ms", &decay, &length, nullptr, 0) != 0 || decay >= 0)
        return false;
    std::size_t fit = 0;
    length = sizeof fit;
    return mallctl("opt.lg_extent_max_active_fit", &fit, &length, nullptr, 0) == 0 && fit >= 16;
}

// The bytes of free, faulted-in pages the first arena holds.
std::size_t freePagesBytes()
{
    std::uint64_t epoch = 1;
    std::size_t length = sizeof epoch;
    mallctl("epoch", &epoch, &length, &epoch, length);
    std::size_t pages = 0;
    length = sizeof pages;
    if (mallctl("stats.arenas.0.pdirty", &pages, &length, nullptr, 0) != 0)
        return SIZE_MAX; // no figure: assume plenty, fault nothing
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

    std::size_t faulted() const { return m_faulted.load(std::memory_order_relaxed); }

private:
    void run()
    {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        std::size_t faulted = 0;
        std::vector<void*> blocks;
        std::unique_lock lock(m_mutex);
        while (!m_stop && faulted < m_total) {
            const std::size_t free = freePagesBytes();
            if (free >= m_reserve / 2) {
                m_stopped.wait_for(lock, kLookEvery, [&] { return m_stop; });
                continue;
            }
            lock.unlock();
            // Blocks of the whole reserve, held until all are taken: they take the free
            // pages first (a block freed at once would come back as the next one), the
            // rest are fresh pages faulted in here.
            for (std::size_t held = 0; held < m_reserve; held += kBlockBytes) {
                auto* block = static_cast<char*>(mallocx(kBlockBytes, kFirstArena));
                if (!block)
                    break;
                for (std::size_t at = 0; at < kBlockBytes; at += page)
                    reinterpret_cast<volatile char*>(block)[at] = 0;
                blocks.push_back(block);
            }
            for (void* block : blocks)
                dallocx(block, kFirstArena);
            const bool gotNone = blocks.empty();
            blocks.clear();
            const std::size_t after = freePagesBytes();
            faulted += after > free ? after - free : 0;
            m_faulted.store(faulted, std::memory_order_relaxed);
            if (gotNone)
                return;
            lock.lock();
        }
    }

    const std::size_t m_reserve;
    const std::size_t m_total;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false; // guarded by m_mutex
    std::atomic<std::size_t> m_faulted{0};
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

std::size_t THeapPrefault::faultedBytes() const
{
    return m_thread ? m_thread->faulted() : 0;
}

} // namespace tuvo
