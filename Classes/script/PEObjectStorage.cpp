/*
 * Recycles small memory blocks through shelves, one per rounded size, and falls back to the global
 * operator new and delete for other sizes. Freed blocks pile up on their shelf until an allocation
 * takes one or a periodic trim returns some. No locking is done, so callers must not overlap.
 */
#include "script/PEObjectStorage.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace {

// Under AddressSanitizer every object gets memory of its own, so a use after
// the end of an object's life is still found.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeeps = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeeps = false;
#else
constexpr bool kKeeps = true;
#endif
#else
constexpr bool kKeeps = true;
#endif

struct Shelf {
  std::vector<void*> blocks;
  // The fewest blocks the shelf held since the last give-back: those were not
  // needed.
  size_t idle = 0;
};

int trimsSinceGiveBack = 0;

constexpr size_t kShelfCount = PEObjectStorage::kLargestKept / PEObjectStorage::kGranule;

std::array<Shelf, kShelfCount>& shelves() {
  static auto* made = new std::array<Shelf, kShelfCount>();
  return *made;
}

size_t roundedSize(size_t size) {
  return (size + PEObjectStorage::kGranule - 1) / PEObjectStorage::kGranule * PEObjectStorage::kGranule;
}

bool isKept(size_t size) { return kKeeps && size > 0 && size <= PEObjectStorage::kLargestKept; }

// Sizes from 1 up to one granule share index 0, and the next granule's worth uses index 1. Size 0
// would underflow, so isKept must hold first.
Shelf& shelfFor(size_t size) { return shelves()[roundedSize(size) / PEObjectStorage::kGranule - 1]; }

}  // namespace

void* PEObjectStorage::allocate(size_t size) {
  if (!isKept(size)) return ::operator new(size);
  Shelf& shelf = shelfFor(size);
  // The full rounded size is requested because the block may later serve a larger object of the
  // same shelf.
  if (shelf.blocks.empty()) return ::operator new(roundedSize(size));
  void* memory = shelf.blocks.back();
  shelf.blocks.pop_back();
  shelf.idle = std::min(shelf.idle, shelf.blocks.size());
  return memory;
}

// The size must be the one given to allocate, or the block lands on a shelf whose objects may not
// fit it.
void PEObjectStorage::deallocate(void* memory, size_t size) {
  if (memory == nullptr) return;
  if (!isKept(size)) {
    ::operator delete(memory);
    return;
  }
  shelfFor(size).blocks.push_back(memory);
}

void PEObjectStorage::trim() {
  if (!kKeeps || ++trimsSinceGiveBack < kTrimsPerGiveBack) return;
  trimsSinceGiveBack = 0;
  for (Shelf& shelf : shelves()) {
    // The unused blocks are the oldest, at the bottom of the shelf.
    const size_t surplus = (shelf.idle + 1) / 2;
    // Half the idle blocks go, rounded up: 5 idle gives back 3, and 1 gives back 1.
    for (size_t i = 0; i < surplus; ++i) ::operator delete(shelf.blocks[i]);
    shelf.blocks.erase(shelf.blocks.begin(), shelf.blocks.begin() + static_cast<std::ptrdiff_t>(surplus));
    if (shelf.blocks.empty()) shelf.blocks.shrink_to_fit();
    // The low-water mark restarts at the present count, and allocate lowers it from there.
    shelf.idle = shelf.blocks.size();
  }
}

void PEObjectStorage::giveBackAll() {
  for (Shelf& shelf : shelves()) {
    for (void* block : shelf.blocks) ::operator delete(block);
    shelf.blocks.clear();
    shelf.blocks.shrink_to_fit();
    shelf.idle = 0;
  }
  trimsSinceGiveBack = 0;
}

size_t PEObjectStorage::keptCount() {
  size_t count = 0;
  for (const Shelf& shelf : shelves()) count += shelf.blocks.size();
  return count;
}

bool PEObjectStorage::keepsMemory() { return kKeeps; }
