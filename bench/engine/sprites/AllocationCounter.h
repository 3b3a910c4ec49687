// Counts the heap allocations of the whole benchmark process, so a benchmark
// can report how many its measured frames made.
#pragma once

#include <cstdint>

namespace bench {

// Allocations made through operator new since the process started.
uint64_t allocationCount();

}  // namespace bench
