// Vertex and index data in GPU buffers the CPU writes directly.
//
// A dynamic buffer keeps three GPU buffers and moves to the next one at its
// first write of each frame, so the CPU never overwrites memory that one of the
// up to three frames in flight may still read. The first frame writes into the
// one made with the buffer; the second and third are made when the buffer
// first moves on to them, so a start-up makes only what its first frame writes.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/renderer/backend/Buffer.h"

namespace mtl {
class Buffer;
class Device;
}  // namespace mtl

namespace engine::backend {

class BufferMTL : public Buffer {
 public:
  static constexpr int kFrameBufferCount = 3;

  BufferMTL(const std::shared_ptr<mtl::Device>& device, std::size_t size, BufferType type, BufferUsage usage);
  ~BufferMTL() override;
  BufferMTL(const BufferMTL&) = delete;
  BufferMTL& operator=(const BufferMTL&) = delete;

  void updateData(const void* data, std::size_t size) override;
  void updateSubData(const void* data, std::size_t offset, std::size_t size) override;
  // GPU buffers keep what was written; there is nothing to refresh.
  void usingDefaultStoredData(bool) override {}

  // The buffer draws read and writes go to.
  const std::shared_ptr<mtl::Buffer>& getMTLBuffer() const { return _mtlBuffer; }

  // Called once at every frame start: each dynamic buffer moves on at its next write.
  static void resetAllFrameFlags();
  // The dynamic buffers of the process, in order of creation.
  static const std::vector<BufferMTL*>& getDynamicBuffers();

 private:
  static void registerDynamic(BufferMTL* buffer);
  static void unregisterDynamic(BufferMTL* buffer);

  void advanceFrameBuffer();

  std::shared_ptr<mtl::Device> _device;
  std::shared_ptr<mtl::Buffer> _mtlBuffer;
  std::array<std::shared_ptr<mtl::Buffer>, kFrameBufferCount> _frameBuffers;
  // The first write moves on to the buffer made first (index 0).
  int _currentIndex = kFrameBufferCount - 1;
  bool _advancedThisFrame = false;
  // What the last write from the start put there, so the same bytes written
  // again (a label re-sending its unchanged glyphs each frame) are not.
  std::size_t _wholeWriteSize = kNoWholeWrite;
  uint64_t _wholeWriteHash = 0;
  static constexpr std::size_t kNoWholeWrite = ~std::size_t{0};
};

}  // namespace engine::backend
