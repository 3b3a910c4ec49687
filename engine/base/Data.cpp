#include "engine/base/Data.h"

#include <cstdlib>
#include <cstring>

namespace engine {

const Data Data::Null;

Data::Data(const Data& other) {
  if (other._bytes && other._size > 0) copy(other._bytes, other._size);
}

Data::Data(Data&& other) noexcept { move(other); }

Data::~Data() { clear(); }

Data& Data::operator=(const Data& other) {
  if (this == &other) return *this;
  if (other.isNull()) {
    clear();
  } else {
    copy(other._bytes, other._size);
  }
  return *this;
}

Data& Data::operator=(Data&& other) noexcept {
  if (this != &other) move(other);
  return *this;
}

int64_t Data::copy(const unsigned char* bytes, int64_t size) {
  if (size <= 0) return 0;
  if (bytes != _bytes) {
    // The new block is filled before the old one goes, so copying a part of our own
    // bytes reads memory that is still ours.
    auto* block = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    if (!block) return 0;
    std::memcpy(block, bytes, static_cast<size_t>(size));
    std::free(_bytes);
    _bytes = block;
  }
  _size = size;
  return _size;
}

void Data::fastSet(unsigned char* bytes, int64_t size) {
  _bytes = bytes;
  _size = size;
}

void Data::clear() {
  std::free(_bytes);
  _bytes = nullptr;
  _size = 0;
}

unsigned char* Data::takeBuffer(int64_t* size) {
  unsigned char* bytes = _bytes;
  if (size) *size = _size;
  _bytes = nullptr;
  _size = 0;
  return bytes;
}

void Data::move(Data& other) {
  if (_bytes != other._bytes) std::free(_bytes);
  _bytes = other._bytes;
  _size = other._size;
  other._bytes = nullptr;
  other._size = 0;
}

}  // namespace engine
