// A growable array of engine objects that owns one reference to each entry.
//
// A plain structure with free functions, used where a list is walked by index
// while entries are removed from inside the walk (a target's timers, its running
// actions). The block comes from the C allocator and nothing reports errors:
// indexes must be in range and the plain appends need room made first.
#pragma once

#include <cstdint>

namespace engine {

class Ref;

struct refArray {
  int64_t num;  // entries in use: arr[0] .. arr[num - 1]
  int64_t max;  // entries allocated
  Ref** arr;
};

// A capacity of 0 gives 7. The entries of the block start zeroed.
refArray* refArrayNew(int64_t capacity);
// Releases every entry last first, frees the array and clears the caller's pointer.
void refArrayFree(refArray*& array);

void refArrayDoubleCapacity(refArray* array);
void refArrayEnsureExtraCapacity(refArray* array, int64_t extra);
// Fits the block to num entries (at least one).
void refArrayShrink(refArray* array);

int64_t refArrayGetIndexOfObject(const refArray* array, const Ref* object);
bool refArrayContainsObject(const refArray* array, const Ref* object);

// Retains the object and stores it at num; the caller has made room.
void refArrayAppendObject(refArray* array, Ref* object);
void refArrayAppendObjectWithResize(refArray* array, Ref* object);
void refArrayAppendArray(refArray* array, const refArray* other);
void refArrayAppendArrayWithResize(refArray* array, const refArray* other);
void refArrayInsertObjectAtIndex(refArray* array, Ref* object, int64_t index);
void refArraySwapObjectsAtIndexes(refArray* array, int64_t index1, int64_t index2);

// Releases last first, lowering num before each release; the block stays.
void refArrayRemoveAllObjects(refArray* array);
// Keeps the order: the entries after index move down one place.
void refArrayRemoveObjectAtIndex(refArray* array, int64_t index, bool releaseObj = true);
// Constant time: the last entry moves into the hole.
void refArrayFastRemoveObjectAtIndex(refArray* array, int64_t index);
void refArrayFastRemoveObject(refArray* array, Ref* object);
void refArrayRemoveObject(refArray* array, Ref* object, bool releaseObj = true);
// One occurrence per entry of the other array.
void refArrayRemoveArray(refArray* array, const refArray* other);
// Every occurrence of every entry of the other array, order kept.
void refArrayFullRemoveArray(refArray* array, const refArray* other);

}  // namespace engine
