/*
 * Stores retained object pointers in a C-allocated block and pairs the retain of an entry with a
 * release when it is removed. The plain appends write at num without checking max, so the
 * WithResize forms and the insert call refArrayEnsureExtraCapacity first. Lookups compare
 * addresses, not contents. A release can destroy the object at once, so a pointer taken from the
 * array needs its own retain to outlive a removal.
 */
#include "engine/base/RefArray.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/Ref.h"

namespace engine {
namespace {
constexpr int64_t kDefaultCapacity = 7;

void releaseIfSet(Ref* object) {
  if (object != nullptr) object->release();
}
}  // namespace

refArray* refArrayNew(int64_t capacity) {
  if (capacity == 0) capacity = kDefaultCapacity;
  auto* array = static_cast<refArray*>(std::malloc(sizeof(refArray)));
  array->num = 0;
  array->max = capacity;
  array->arr = static_cast<Ref**>(std::calloc(static_cast<size_t>(capacity), sizeof(Ref*)));
  return array;
}

void refArrayFree(refArray*& array) {
  if (array == nullptr) return;
  // The releases come before the block is freed, because a destructor they run may still read the
  // array.
  refArrayRemoveAllObjects(array);
  std::free(array->arr);
  std::free(array);
  array = nullptr;
}

void refArrayDoubleCapacity(refArray* array) {
  array->max *= 2;
  // Entries added by realloc are not zeroed, unlike those of the first block, so only arr[0] to
  // arr[num - 1] may be read.
  array->arr = static_cast<Ref**>(std::realloc(array->arr, static_cast<size_t>(array->max) * sizeof(Ref*)));
}

void refArrayEnsureExtraCapacity(refArray* array, int64_t extra) {
  while (array->max < array->num + extra) refArrayDoubleCapacity(array);
}

void refArrayShrink(refArray* array) {
  // Nothing to do for a full array or an empty one already cut to one entry. Otherwise num 3 with
  // max 10 gives max 3, and an empty array keeps one entry, since a capacity of 0 could not be
  // doubled. A shrunk array that holds entries has no room left, so the next plain append needs
  // refArrayEnsureExtraCapacity.
  if (array->max <= array->num || (array->num == 0 && array->max == 1)) return;
  array->max = array->num == 0 ? 1 : array->num;
  array->arr = static_cast<Ref**>(std::realloc(array->arr, static_cast<size_t>(array->max) * sizeof(Ref*)));
}

int64_t refArrayGetIndexOfObject(const refArray* array, const Ref* object) {
  for (int64_t i = 0; i < array->num; ++i) {
    if (array->arr[i] == object) return i;
  }
  return -1;
}

bool refArrayContainsObject(const refArray* array, const Ref* object) {
  return refArrayGetIndexOfObject(array, object) != -1;
}

void refArrayAppendObject(refArray* array, Ref* object) {
  object->retain();
  array->arr[array->num++] = object;
}

void refArrayAppendObjectWithResize(refArray* array, Ref* object) {
  refArrayEnsureExtraCapacity(array, 1);
  refArrayAppendObject(array, object);
}

void refArrayAppendArray(refArray* array, const refArray* other) {
  for (int64_t i = 0; i < other->num; ++i) refArrayAppendObject(array, other->arr[i]);
}

void refArrayAppendArrayWithResize(refArray* array, const refArray* other) {
  refArrayEnsureExtraCapacity(array, other->num);
  refArrayAppendArray(array, other);
}

void refArrayInsertObjectAtIndex(refArray* array, Ref* object, int64_t index) {
  refArrayEnsureExtraCapacity(array, 1);
  // With num 5 and index 2, entries 2 to 4 move up one place; at index num nothing moves and the
  // insert is an append.
  const int64_t moving = array->num - index;
  if (moving > 0) {
    std::memmove(&array->arr[index + 1], &array->arr[index], static_cast<size_t>(moving) * sizeof(Ref*));
  }
  object->retain();
  array->arr[index] = object;
  ++array->num;
}

void refArraySwapObjectsAtIndexes(refArray* array, int64_t index1, int64_t index2) {
  Ref* kept = array->arr[index1];
  array->arr[index1] = array->arr[index2];
  array->arr[index2] = kept;
}

void refArrayRemoveAllObjects(refArray* array) {
  // num drops before each release, so a destructor run by the release sees an
  // array that no longer holds the object going away.
  while (array->num > 0) {
    --array->num;
    array->arr[array->num]->release();
  }
}

void refArrayRemoveObjectAtIndex(refArray* array, int64_t index, bool releaseObj) {
  // With releaseObj false the array's reference is not dropped and becomes the caller's to
  // release.
  if (releaseObj) releaseIfSet(array->arr[index]);
  --array->num;
  const int64_t moving = array->num - index;
  if (moving > 0) {
    std::memmove(&array->arr[index], &array->arr[index + 1], static_cast<size_t>(moving) * sizeof(Ref*));
  }
}

void refArrayFastRemoveObjectAtIndex(refArray* array, int64_t index) {
  releaseIfSet(array->arr[index]);
  const int64_t last = --array->num;
  array->arr[index] = array->arr[last];
}

void refArrayFastRemoveObject(refArray* array, Ref* object) {
  const int64_t index = refArrayGetIndexOfObject(array, object);
  if (index != -1) refArrayFastRemoveObjectAtIndex(array, index);
}

void refArrayRemoveObject(refArray* array, Ref* object, bool releaseObj) {
  const int64_t index = refArrayGetIndexOfObject(array, object);
  if (index != -1) refArrayRemoveObjectAtIndex(array, index, releaseObj);
}

void refArrayRemoveArray(refArray* array, const refArray* other) {
  for (int64_t i = 0; i < other->num; ++i) refArrayRemoveObject(array, other->arr[i]);
}

void refArrayFullRemoveArray(refArray* array, const refArray* other) {
  int64_t dropped = 0;
  for (int64_t i = 0; i < array->num; ++i) {
    // Each dropped entry widens the gap that later kept entries move back across; moved pointers
    // keep the reference they already had, so nothing is retained.
    if (refArrayContainsObject(other, array->arr[i])) {
      releaseIfSet(array->arr[i]);
      ++dropped;
    } else {
      array->arr[i - dropped] = array->arr[i];
    }
  }
  array->num -= dropped;
}

}  // namespace engine
