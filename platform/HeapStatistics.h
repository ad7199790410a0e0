#pragma once

#include <QString>

#include <cstdint>

// What the program's own heap holds, for the diagnostics of the status window. Programs
// allocate through jemalloc; test programs and sanitizer builds through the system's
// allocator. Both are asked at run time, so one library serves either.
namespace tuvo {

// The bytes of every block the program has allocated and not freed (not the process's
// working set): jemalloc's allocated-bytes statistic, else the system allocator's count.
std::uint64_t MemoryUsed();

// Gives the heap's unused pages back to the system; a failure is of no consequence.
void PurgeMemory();

// The figure as text: above 1,048,576 bytes whole "MBytes", up to 1024 "Bytes", otherwise
// whole "kBytes" (binary units, cut toward zero).
QString formatbytes(std::int64_t n);

} // namespace tuvo
