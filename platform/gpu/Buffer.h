// A vertex or index buffer: a GL buffer behind a CPU copy.
//
// Metal's shared buffers are written through `contents`; GL needs an upload, so
// writers announce what they changed with didModifyRange, which sends those bytes
// (and makes the GL storage as far as they reach).
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace mtl {

class GlResources;

class Buffer {
 public:
  Buffer(std::shared_ptr<GlResources> resources, size_t length);
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  size_t length() const { return length_; }
  void* contents() { return shadow_.get(); }
  // Sends bytes [offset, offset + length) of contents to the GPU; a range past the
  // end is cut at the end.
  void didModifyRange(size_t offset, size_t length);

  GLuint glBuffer() const { return name_; }

 private:
  struct Free {
    void operator()(uint8_t* bytes) const;
  };

  std::shared_ptr<GlResources> resources_;
  size_t length_ = 0;
  // Zeroed by the system: a large copy costs no page until it is written.
  std::unique_ptr<uint8_t[], Free> shadow_;
  GLuint name_ = 0;
  // Bytes of GL storage made so far, from the front of the buffer.
  size_t storage_ = 0;
  static constexpr size_t kFirstStorage = 64 * 1024;
};

}  // namespace mtl
