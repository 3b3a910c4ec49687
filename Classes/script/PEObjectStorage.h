// The memory of pooled script objects. A free list keeps at most a thousand
// objects; an interpreter pass can make a hundred times as many values, which
// the drain at its end destroys. Their memory is kept here, by size, and the
// next pass builds its objects in it instead of asking the allocator again
// (and the system for the pages it gave back). Memory nobody asked for during
// several drains is handed back by halves, so what is kept idle follows what
// the programs use and falls to nothing once they stop.
#pragma once

#include <cstddef>

class PEObjectStorage {
 public:
  // Sizes kept, in steps of kGranule bytes; larger objects go to the allocator.
  static constexpr size_t kGranule = 16;
  static constexpr size_t kLargestKept = 512;
  // Drains over which memory must lie unused before half of it is given back.
  static constexpr int kTrimsPerGiveBack = 8;

  static void* allocate(size_t size);
  static void deallocate(void* memory, size_t size);
  // Called by every drain; every kTrimsPerGiveBack-th call gives back half of
  // the memory of each size that lay unused since the last give-back.
  static void trim();
  // Gives back all kept memory and starts counting drains afresh.
  static void giveBackAll();
  // Blocks kept for reuse, of all sizes.
  static size_t keptCount();
  // False in sanitized builds, where every object gets fresh memory.
  static bool keepsMemory();
};
