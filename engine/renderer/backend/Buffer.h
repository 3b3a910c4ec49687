#pragma once

#include <cstddef>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

// GPU memory for vertices or indices.
class Buffer : public Ref {
 public:
  // Replaces the contents from the start.
  virtual void updateData(const void* data, size_t size) = 0;
  virtual void updateSubData(const void* data, size_t offset, size_t size) = 0;
  // Kept for backends that need to refresh a buffer's copies; no caller needs it.
  virtual void usingDefaultStoredData(bool needDefaultStoredData) = 0;

  BufferUsage getUsage() const { return _usage; }
  BufferType getType() const { return _type; }
  size_t getSize() const { return _size; }

 protected:
  Buffer(size_t size, BufferType type, BufferUsage usage) : _usage(usage), _type(type), _size(size) {}

  BufferUsage _usage;
  BufferType _type;
  size_t _size;
};

}  // namespace engine::backend
