#pragma once

#include <cstddef>
#include <memory>

// Fresh memory costs a page fault and the clearing of its page when it is first written.
// Work that fills much memory in a short time (reading a large family file) can have a
// thread of its own take that cost ahead: while the work runs, the thread keeps a reserve
// of free pages in the heap that are faulted in already (it allocates a block, writes a
// byte of every page and frees it again, whenever the heap's free pages run low), so the
// work's blocks come from pages that are there instead of faulting them in one by one.
// What is left of the reserve at the end is a few megabytes the heap keeps for later.
//
// Only with a heap that keeps freed pages and takes small blocks from them (the programs'
// jemalloc with the settings of platform/heap/HeapSettings.cpp); with any other heap it
// does nothing.
namespace tuvo {

class THeapPrefault {
public:
    // Starts keeping a reserve of about reserveBytes until stop() or until totalBytes are
    // faulted in; nothing when either is below a few megabytes or no thread can be had.
    THeapPrefault(std::size_t reserveBytes, std::size_t totalBytes);
    // Stops the thread and waits for it.
    ~THeapPrefault();
    THeapPrefault(const THeapPrefault&) = delete;
    THeapPrefault& operator=(const THeapPrefault&) = delete;

    // Whether a thread keeps the reserve (false with another heap).
    bool running() const { return m_thread != nullptr; }
    // The bytes the thread has faulted in so far.
    std::size_t faultedBytes() const;

private:
    class Thread;
    std::unique_ptr<Thread> m_thread;
};

} // namespace tuvo
