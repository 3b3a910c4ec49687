// A growable array of untyped pointers that owns nothing.
//
// The sibling of refArray for plain pointers. Appends grow the block as soon as
// it is full, so after every append there is at least one free entry.
#pragma once

#include <cstdint>

namespace engine {

struct rawArray {
  int64_t num;  // entries in use: arr[0] .. arr[num - 1]
  int64_t max;  // entries allocated
  void** arr;
};

// A capacity of 0 gives 7. The block is not zeroed.
rawArray* rawArrayNew(int64_t capacity);
// Frees the block and the structure; the caller's pointer is left as it is.
void rawArrayFree(rawArray* array);

void rawArrayDoubleCapacity(rawArray* array);
void rawArrayEnsureExtraCapacity(rawArray* array, int64_t extra);

int64_t rawArrayGetIndexOfValue(const rawArray* array, const void* value);
bool rawArrayContainsValue(const rawArray* array, const void* value);

void rawArrayInsertValueAtIndex(rawArray* array, void* value, int64_t index);
void rawArrayAppendValue(rawArray* array, void* value);
void rawArrayAppendValueWithResize(rawArray* array, void* value);
void rawArrayAppendArray(rawArray* array, const rawArray* other);
void rawArrayAppendArrayWithResize(rawArray* array, const rawArray* other);

void rawArrayRemoveAllValues(rawArray* array);
void rawArrayRemoveValueAtIndex(rawArray* array, int64_t index);
void rawArrayFastRemoveValueAtIndex(rawArray* array, int64_t index);
void rawArrayRemoveValue(rawArray* array, const void* value);
void rawArrayRemoveArray(rawArray* array, const rawArray* other);
void rawArrayFullRemoveArray(rawArray* array, const rawArray* other);

}  // namespace engine
