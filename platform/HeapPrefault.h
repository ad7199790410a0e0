#pragma once

#include <cstddef>
#include <memory>

// Fresh memory costs a page fault and the clearing of its page when it is first written.
// Work that fills much memory in a short time (reading a large family file) can have a
// thread of its own take that cost ahead: while the work runs, the thread writes a byte of
// every page of a block of its own, a step at a time from the block's end, and cuts each
// step off the block into the heap's free pages, staying a reserve ahead of the pages the
// heap has handed out since it started. The work's blocks then come from pages that are
// there instead of being faulted in one by one on its own thread. What is left of the
// reserve at the end stays with the heap for later blocks.
//
// Only with a heap that keeps freed pages and takes small blocks from any free range (the
// programs' jemalloc with the settings of platform/heap/HeapSettings.cpp); with any other
// heap it does nothing.
namespace tuvo {

class THeapPrefault {
public:
    // Starts keeping a reserve of about reserveBytes until the object goes or totalBytes
    // are faulted in; nothing when either is below a few megabytes or no thread can be had.
    THeapPrefault(std::size_t reserveBytes, std::size_t totalBytes);
    // Stops the thread and waits for it.
    ~THeapPrefault();
    THeapPrefault(const THeapPrefault&) = delete;
    THeapPrefault& operator=(const THeapPrefault&) = delete;

private:
    class Thread;
    std::unique_ptr<Thread> m_thread;
};

} // namespace tuvo
