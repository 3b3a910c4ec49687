// The free list of one pooled script object class. The interpreter makes a value
// for nearly every block it evaluates; reusing objects keeps that allocation-free.
#pragma once

#include <cstddef>
#include <span>

template <class T>
class PEObjectPool {
 public:
  // Objects constructed at once when a take finds the list empty.
  static constexpr size_t kRefillCount = 100;
  // Objects kept on the list at most; the idle memory stays bounded.
  static constexpr size_t kCapacity = 1000;

  // Pops the most recently freed object (refilling first when empty) and marks it in use.
  static T* obtain() {
    if (s_count == 0) [[unlikely]] refill();
    T* object = s_slots[--s_count];
    object->markInUse();
    return object;
  }

  // Keeps an unreferenced object for reuse; false when the list is full and the
  // caller must delete it.
  static bool putBack(T* object) {
    if (s_count >= kCapacity) [[unlikely]] return false;
    s_slots[s_count++] = object;
    return true;
  }

  static size_t freeCount() { return s_count; }
  static std::span<T* const> freeObjects() { return {s_slots, s_count}; }

 private:
  // Out of line: a take and a give back are a load and a store each, with
  // nothing to keep aside for a refill that comes once in a hundred takes.
  [[gnu::noinline]] static void refill() {
    for (size_t i = 0; i < kRefillCount; ++i) s_slots[s_count++] = new T();
  }

  // A fixed array rather than a growing one: the list never holds more than
  // its capacity, and, zero-initialised, it needs no construction or
  // first-use guard and outlives every object let go of while the process
  // ends. Objects on the list live until the process ends.
  static inline constinit T* s_slots[kCapacity] = {};
  static inline constinit size_t s_count = 0;
};
