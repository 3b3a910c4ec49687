// The free list of one pooled script object class. The interpreter makes a value
// for nearly every block it evaluates; reusing objects keeps that allocation-free.
#pragma once

#include <cstddef>
#include <vector>

#include "script/PENeverDestroyed.h"

template <class T>
class PEObjectPool {
 public:
  // Objects constructed at once when a take finds the list empty.
  static constexpr size_t kRefillCount = 100;
  // Objects kept on the list at most; the idle memory stays bounded.
  static constexpr size_t kCapacity = 1000;

  // Pops the most recently freed object (refilling first when empty) and marks it in use.
  static T* obtain() {
    std::vector<T*>& free = s_free.value;
    if (free.empty()) [[unlikely]] refill(free);
    T* object = free.back();
    free.pop_back();
    object->markInUse();
    return object;
  }

  // Keeps an unreferenced object for reuse; false when the list is full and the
  // caller must delete it.
  static bool putBack(T* object) {
    std::vector<T*>& free = s_free.value;
    if (free.size() >= kCapacity) return false;
    free.push_back(object);
    return true;
  }

  static size_t freeCount() { return s_free.value.size(); }
  static const std::vector<T*>& freeObjects() { return s_free.value; }

 private:
  static void refill(std::vector<T*>& free) {
    for (size_t i = 0; i < kRefillCount; ++i) free.push_back(new T());
  }

  // Objects on the list live until the process ends, like the list itself.
  static inline constinit PENeverDestroyed<std::vector<T*>> s_free;
};
