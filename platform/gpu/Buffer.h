// A vertex or index buffer: a GL buffer behind a CPU copy.
//
// Metal's shared buffers are written through `contents`; GL needs an upload, so
// writers announce what they changed with didModifyRange, which sends those bytes.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mtl {

class GlResources;

class Buffer {
 public:
  Buffer(std::shared_ptr<GlResources> resources, size_t length);
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  size_t length() const { return shadow_.size(); }
  void* contents() { return shadow_.data(); }
  // Sends bytes [offset, offset + length) of contents to the GPU; a range past the
  // end is cut at the end.
  void didModifyRange(size_t offset, size_t length);

  GLuint glBuffer() const { return name_; }

 private:
  std::shared_ptr<GlResources> resources_;
  std::vector<uint8_t> shadow_;
  GLuint name_ = 0;
};

}  // namespace mtl
