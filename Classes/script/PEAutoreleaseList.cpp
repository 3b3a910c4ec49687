#include "script/PEAutoreleaseList.h"

#include <algorithm>

void PEAutoreleaseList::grow() {
  // A pass autoreleases a hundred thousand values and more: doubling keeps the
  // copies few.
  constexpr size_t kFirstCapacity = 1024;
  const size_t capacity = _capacity == 0 ? kFirstCapacity : _capacity * 2;
  auto** items = new PEObject*[capacity];
  std::copy(_items, _items + _size, items);
  delete[] _items;
  _items = items;
  _capacity = capacity;
}
