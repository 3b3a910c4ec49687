// The place of a block in the interpreter's small caches that remember, per
// block, what a lookup by name found (built-ins, instance variables, locals):
// the address mixed by a multiplication so that neighbouring blocks spread.
#pragma once

#include <cstddef>
#include <cstdint>

class PEBlockCacheSlot {
 public:
  static size_t of(const void* block, size_t slots) {
    const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 56) % slots;
  }
};
