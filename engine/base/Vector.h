// A vector of engine objects that holds one reference to each entry.
//
// Appending retains, erasing and clearing release, and so does destruction;
// copies take their own references. Entries may repeat; a null entry is kept
// as it is, holding nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class Vector {
 public:
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  Vector() = default;
  Vector(std::initializer_list<T> list) {
    for (T object : list) pushBack(object);
  }
  Vector(const Vector& other) : _data(other._data) { retainAll(); }
  Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
  ~Vector() { clear(); }

  Vector& operator=(const Vector& other) {
    if (this != &other) {
      Vector copy(other);
      swap(copy);
    }
    return *this;
  }
  Vector& operator=(Vector&& other) noexcept {
    if (this != &other) {
      clear();
      _data = std::move(other._data);
      other._data.clear();
    }
    return *this;
  }

  void swap(Vector& other) noexcept { _data.swap(other._data); }

  void pushBack(T object) {
    if (object != nullptr) object->retain();
    _data.push_back(object);
  }
  // Removes the entry at the position and releases it; the later ones move down.
  iterator erase(const_iterator position) {
    T object = *position;
    iterator next = _data.erase(position);
    if (object != nullptr) object->release();
    return next;
  }
  // Releases every entry, the last first.
  void clear() {
    while (!_data.empty()) {
      T object = _data.back();
      _data.pop_back();
      if (object != nullptr) object->release();
    }
  }

  T at(size_t index) const { return _data.at(index); }
  T front() const { return _data.front(); }
  T back() const { return _data.back(); }
  size_t size() const { return _data.size(); }
  bool empty() const { return _data.empty(); }
  bool contains(const T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
  void reserve(size_t capacity) { _data.reserve(capacity); }

  iterator begin() { return _data.begin(); }
  iterator end() { return _data.end(); }
  const_iterator begin() const { return _data.begin(); }
  const_iterator end() const { return _data.end(); }

 private:
  void retainAll() {
    for (T object : _data) {
      if (object != nullptr) object->retain();
    }
  }

  std::vector<T> _data;
};

}  // namespace engine
