// The settings of the programs' heap allocator, jemalloc, which reads this variable when
// it starts, before any allocation.
//
// Opening a family file of a million persons fills about two gigabytes with millions of
// small records within seconds. With 4 KB pages most of that time goes to faulting fresh
// pages in one at a time, so the heap asks for transparent huge pages; unused pages are
// given back by a background thread, so that this work stays out of the reading.
//
// One arena: the program allocates almost only on its main thread, and every further arena
// (by default four per processor, one for each thread that happens to allocate) keeps huge
// pages of its own that are mostly empty, some 25 MB before any file is open.
extern "C" {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the allocator's interface
const char* malloc_conf = "thp:always,metadata_thp:always,background_thread:true,narenas:1";
}
