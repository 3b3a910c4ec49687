// A value read and written by several threads, each access under the value's
// own lock; reads hand out a copy.
#pragma once

#include <mutex>
#include <utility>

namespace engine::network {

template <class T>
class LockedValue {
 public:
  explicit LockedValue(T initial = T()) : _value(std::move(initial)) {}

  T get() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _value;
  }

  void set(T value) {
    std::lock_guard<std::mutex> lock(_mutex);
    _value = std::move(value);
  }

 private:
  mutable std::mutex _mutex;
  T _value;
};

}  // namespace engine::network
