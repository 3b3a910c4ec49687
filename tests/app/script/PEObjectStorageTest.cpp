#include <gtest/gtest.h>

#include <vector>

#include "script/PEObjectStorage.h"

namespace {

class PEObjectStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PEObjectStorage::keepsMemory()) GTEST_SKIP() << "sanitized builds keep no memory";
    PEObjectStorage::giveBackAll();
  }

  // A stretch of drains: the storage stays as it was until the last of them.
  static size_t trimStretch() {
    const size_t before = PEObjectStorage::keptCount();
    for (int i = 1; i < PEObjectStorage::kTrimsPerGiveBack; ++i) {
      PEObjectStorage::trim();
      EXPECT_EQ(PEObjectStorage::keptCount(), before);
    }
    PEObjectStorage::trim();
    return PEObjectStorage::keptCount();
  }

  static std::vector<void*> take(size_t count, size_t size) {
    std::vector<void*> blocks;
    for (size_t i = 0; i < count; ++i) blocks.push_back(PEObjectStorage::allocate(size));
    return blocks;
  }

  static void giveBack(const std::vector<void*>& blocks, size_t size) {
    for (void* block : blocks) PEObjectStorage::deallocate(block, size);
  }
};

TEST_F(PEObjectStorageTest, MemoryGivenBackIsHandedOutAgainForObjectsOfItsSizeOnly) {
  void* first = PEObjectStorage::allocate(192);
  void* second = PEObjectStorage::allocate(192);
  PEObjectStorage::deallocate(first, 192);
  PEObjectStorage::deallocate(second, 192);
  // Sizes are kept in steps of 16 bytes; the block given back last comes first.
  EXPECT_EQ(PEObjectStorage::allocate(184), second);
  void* other = PEObjectStorage::allocate(264);
  EXPECT_NE(other, first);
  EXPECT_EQ(PEObjectStorage::allocate(192), first);
  EXPECT_EQ(PEObjectStorage::keptCount(), 0u);
  giveBack({first, second}, 192);
  PEObjectStorage::deallocate(other, 264);
  // Objects larger than the storage keeps go straight back to the allocator.
  void* large = PEObjectStorage::allocate(PEObjectStorage::kLargestKept + 1);
  PEObjectStorage::deallocate(large, PEObjectStorage::kLargestKept + 1);
  EXPECT_EQ(PEObjectStorage::keptCount(), 3u);
}

TEST_F(PEObjectStorageTest, MemoryUsedDuringAStretchOfDrainsIsKeptAndWhatLayUnusedIsHalved) {
  giveBack(take(8, 64), 64);
  EXPECT_EQ(trimStretch(), 8u);
  EXPECT_EQ(trimStretch(), 4u);
  // One of the four was used: three lay unused and two of them go.
  giveBack(take(1, 64), 64);
  EXPECT_EQ(trimStretch(), 2u);
  // A busier stretch keeps all it used, however much more that is.
  giveBack(take(100, 64), 64);
  EXPECT_EQ(trimStretch(), 100u);
  for (size_t expected : {50u, 25u, 12u, 6u, 3u, 1u, 0u}) EXPECT_EQ(trimStretch(), expected);
  giveBack(take(5, 64), 64);
  PEObjectStorage::giveBackAll();
  EXPECT_EQ(PEObjectStorage::keptCount(), 0u);
}

}  // namespace
