/*
 * Implements the array as a malloc'd header pointing to a separate block that grows by doubling.
 * The appends and the insert rely on num being below max on entry and leave it so, which lets an
 * append write first and grow afterwards. Removals change num and move pointers but do not shrink
 * the block or touch what the pointers refer to. Indexes are used as given, with no range check.
 */
#include "engine/base/RawArray.h"

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {
constexpr int64_t kDefaultCapacity = 7;
}

rawArray* rawArrayNew(int64_t capacity) {
  // Doubling zero gives zero, so a block that began with no entries could not grow.
  if (capacity == 0) capacity = kDefaultCapacity;
  auto* array = static_cast<rawArray*>(std::malloc(sizeof(rawArray)));
  array->num = 0;
  array->max = capacity;
  array->arr = static_cast<void**>(std::malloc(static_cast<size_t>(capacity) * sizeof(void*)));
  return array;
}

void rawArrayFree(rawArray* array) {
  if (array == nullptr) return;
  array->num = 0;
  std::free(array->arr);
  std::free(array);
}

void rawArrayDoubleCapacity(rawArray* array) {
  // The realloc may move the block, so pointers into arr taken earlier must not be used
  // afterwards.
  array->max *= 2;
  array->arr = static_cast<void**>(std::realloc(array->arr, static_cast<size_t>(array->max) * sizeof(void*)));
}

void rawArrayEnsureExtraCapacity(rawArray* array, int64_t extra) {
  while (array->max < array->num + extra) rawArrayDoubleCapacity(array);
}

int64_t rawArrayGetIndexOfValue(const rawArray* array, const void* value) {
  for (int64_t i = 0; i < array->num; ++i) {
    if (array->arr[i] == value) return i;
  }
  return -1;
}

bool rawArrayContainsValue(const rawArray* array, const void* value) {
  return rawArrayGetIndexOfValue(array, value) != -1;
}

void rawArrayInsertValueAtIndex(rawArray* array, void* value, int64_t index) {
  // One entry must stay free after the insertion: with num 6 and max 7 the block grows to 14
  // first.
  if (array->num + 1 == array->max) rawArrayDoubleCapacity(array);
  const int64_t moving = array->num - index;
  if (moving > 0) {
    std::memmove(&array->arr[index + 1], &array->arr[index], static_cast<size_t>(moving) * sizeof(void*));
  }
  array->arr[index] = value;
  ++array->num;
}

void rawArrayAppendValue(rawArray* array, void* value) {
  array->arr[array->num++] = value;
  // Growing right after the append keeps one free entry for the next insertion.
  if (array->num >= array->max) rawArrayDoubleCapacity(array);
}

void rawArrayAppendValueWithResize(rawArray* array, void* value) {
  rawArrayEnsureExtraCapacity(array, 1);
  rawArrayAppendValue(array, value);
}

void rawArrayAppendArray(rawArray* array, const rawArray* other) {
  for (int64_t i = 0; i < other->num; ++i) rawArrayAppendValue(array, other->arr[i]);
}

void rawArrayAppendArrayWithResize(rawArray* array, const rawArray* other) {
  rawArrayEnsureExtraCapacity(array, other->num);
  rawArrayAppendArray(array, other);
}

void rawArrayRemoveAllValues(rawArray* array) { array->num = 0; }

void rawArrayRemoveValueAtIndex(rawArray* array, int64_t index) {
  --array->num;
  // num is already lowered here: removing index 1 of 4 entries leaves num 3 and moves 3 - 1 = 2
  // pointers.
  const int64_t moving = array->num - index;
  if (moving > 0) {
    std::memmove(&array->arr[index], &array->arr[index + 1], static_cast<size_t>(moving) * sizeof(void*));
  }
}

void rawArrayFastRemoveValueAtIndex(rawArray* array, int64_t index) {
  const int64_t last = --array->num;
  array->arr[index] = array->arr[last];
}

void rawArrayRemoveValue(rawArray* array, const void* value) {
  const int64_t index = rawArrayGetIndexOfValue(array, value);
  if (index != -1) rawArrayRemoveValueAtIndex(array, index);
}

void rawArrayRemoveArray(rawArray* array, const rawArray* other) {
  for (int64_t i = 0; i < other->num; ++i) rawArrayRemoveValue(array, other->arr[i]);
}

void rawArrayFullRemoveArray(rawArray* array, const rawArray* other) {
  int64_t dropped = 0;
  // Compacts in one pass: with a, b, c, b and b to remove, c is written at 2 - 1 = 1 and num ends
  // at 4 - 2 = 2.
  for (int64_t i = 0; i < array->num; ++i) {
    if (rawArrayContainsValue(other, array->arr[i])) {
      ++dropped;
    } else {
      array->arr[i - dropped] = array->arr[i];
    }
  }
  array->num -= dropped;
}

}  // namespace engine
