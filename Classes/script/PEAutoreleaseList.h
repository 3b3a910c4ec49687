// The objects waiting for the autorelease set's drain, in the order they were
// autoreleased. A plain array that grows out of line: an append, which nearly
// every value a block makes pays, is a compare and two stores, with nothing of
// the growing kept in the code around it.
#pragma once

#include <cstddef>

class PEObject;

class PEAutoreleaseList {
 public:
  // Made at compile time and never destroyed (it has no destructor), so it is
  // usable before any code runs and by objects let go of while the process
  // ends.
  constexpr PEAutoreleaseList() = default;

  void push(PEObject* object) {
    if (_size == _capacity) [[unlikely]] grow();
    _items[_size++] = object;
  }
  void pop() { --_size; }
  PEObject* back() const { return _items[_size - 1]; }
  bool empty() const { return _size == 0; }
  size_t size() const { return _size; }
  PEObject* const* begin() const { return _items; }
  PEObject* const* end() const { return _items + _size; }
  // Keeps the storage for the next pass.
  void clear() { _size = 0; }

 private:
  [[gnu::noinline]] void grow();

  PEObject** _items = nullptr;
  size_t _size = 0;
  size_t _capacity = 0;
};
