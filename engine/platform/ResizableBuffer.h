// Growable byte buffers that file reads fill without knowing the container.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Data.h"

namespace engine {

// A caller-owned container a read can size once and then fill in place.
class ResizableBuffer {
 public:
  virtual ~ResizableBuffer() = default;
  // Afterwards the buffer holds `size` bytes, unless the memory could not be had.
  virtual void resize(uint64_t size) = 0;
  virtual void* bytes() = 0;
};

template <typename T>
class ResizableBufferAdapter;

template <>
class ResizableBufferAdapter<std::string> : public ResizableBuffer {
 public:
  explicit ResizableBufferAdapter(std::string* buffer) : _buffer(buffer) {}
  void resize(uint64_t size) override { _buffer->resize(static_cast<size_t>(size)); }
  void* bytes() override { return _buffer->empty() ? nullptr : _buffer->data(); }

 private:
  std::string* _buffer;
};

// Grows the block with realloc, so the bytes keep coming from the allocator that
// Data frees them with; a failed reallocation leaves the Data as it was.
template <>
class ResizableBufferAdapter<Data> : public ResizableBuffer {
 public:
  explicit ResizableBufferAdapter(Data* buffer) : _buffer(buffer) {}
  void resize(uint64_t size) override {
    if (static_cast<uint64_t>(_buffer->getSize()) == size) return;
    void* grown = std::realloc(_buffer->getBytes(), static_cast<size_t>(size));
    if (grown == nullptr && size > 0) return;
    _buffer->fastSet(static_cast<unsigned char*>(grown), static_cast<int64_t>(size));
  }
  void* bytes() override { return _buffer->getBytes(); }

 private:
  Data* _buffer;
};

}  // namespace engine
