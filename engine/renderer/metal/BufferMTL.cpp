#include "engine/renderer/metal/BufferMTL.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>

#include "engine/renderer/backend/ContentGeneration.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/Device.h"

namespace engine::backend {

namespace {

// CPU-visible shared storage: contents are written directly.
constexpr uint32_t kSharedStorage = 0;

std::vector<BufferMTL*>& dynamicBuffers() {
  static std::vector<BufferMTL*> buffers;
  return buffers;
}

}  // namespace

BufferMTL::BufferMTL(const std::shared_ptr<mtl::Device>& device, std::size_t size, BufferType type,
                     BufferUsage usage)
    : Buffer(size, type, usage) {
  if (usage == BufferUsage::DYNAMIC) {
    _device = device;
    if (device) {
      _frameBuffers[0] = device->newBuffer(size, kSharedStorage);
    }
    _mtlBuffer = _frameBuffers[0];
    registerDynamic(this);
  } else if (device) {
    _mtlBuffer = device->newBuffer(size, kSharedStorage);
  }
}

BufferMTL::~BufferMTL() {
  if (_usage == BufferUsage::DYNAMIC) {
    unregisterDynamic(this);
  }
}

void BufferMTL::updateData(const void* data, std::size_t size) { updateSubData(data, 0, size); }

void BufferMTL::updateSubData(const void* data, std::size_t offset, std::size_t size) {
  // Bytes the buffer already holds from its start need not be written again:
  // an upload would only count as a change of what the next frame shows.
  const uint64_t hash = offset == 0 && data != nullptr ? XXH3_64bits(data, size) : 0;
  if (offset == 0 && data != nullptr && _mtlBuffer && size == _wholeWriteSize && hash == _wholeWriteHash) {
    // Later writes of this frame go on into the copy that holds these bytes.
    if (_usage == BufferUsage::DYNAMIC) _advancedThisFrame = true;
    return;
  }
  advanceFrameBuffer();
  if (!_mtlBuffer || !data) {
    _wholeWriteSize = kNoWholeWrite;
    return;
  }
  std::memcpy(static_cast<char*>(_mtlBuffer->contents()) + offset, data, size);
  _wholeWriteSize = offset == 0 ? size : kNoWholeWrite;
  _wholeWriteHash = hash;
  noteContentChanged();
  // Our GPU layer keeps a CPU copy behind contents; only the announced range
  // reaches the GPU.
  _mtlBuffer->didModifyRange(offset, size);
}

void BufferMTL::advanceFrameBuffer() {
  if (_usage != BufferUsage::DYNAMIC || _advancedThisFrame) {
    return;
  }
  _currentIndex = (_currentIndex + 1) % kFrameBufferCount;
  auto& next = _frameBuffers[static_cast<std::size_t>(_currentIndex)];
  if (!next && _device) {
    next = _device->newBuffer(_size, kSharedStorage);
  }
  _mtlBuffer = next;
  _advancedThisFrame = true;
}

void BufferMTL::resetAllFrameFlags() {
  for (BufferMTL* buffer : dynamicBuffers()) {
    buffer->_advancedThisFrame = false;
  }
}

const std::vector<BufferMTL*>& BufferMTL::getDynamicBuffers() { return dynamicBuffers(); }

void BufferMTL::registerDynamic(BufferMTL* buffer) { dynamicBuffers().push_back(buffer); }

void BufferMTL::unregisterDynamic(BufferMTL* buffer) {
  auto& buffers = dynamicBuffers();
  const auto found = std::find(buffers.begin(), buffers.end(), buffer);
  if (found != buffers.end()) {
    buffers.erase(found);
  }
}

}  // namespace engine::backend
