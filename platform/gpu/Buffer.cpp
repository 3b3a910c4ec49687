#include "platform/gpu/Buffer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/gpu/GlResources.h"

namespace mtl {

void Buffer::Free::operator()(uint8_t* bytes) const { std::free(bytes); }

Buffer::Buffer(std::shared_ptr<GlResources> resources, size_t length)
    : resources_(std::move(resources)),
      length_(length),
      shadow_(static_cast<uint8_t*>(std::calloc(length == 0 ? 1 : length, 1))) {
  if (!shadow_) throw std::bad_alloc();
  glGenBuffers(1, &name_);
  // Binding makes the object; its storage comes with the first bytes sent.
  glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
}

Buffer::~Buffer() { glDeleteBuffers(1, &name_); }

void Buffer::didModifyRange(size_t offset, size_t length) {
  if (offset >= length_) return;
  if (length > length_ - offset) length = length_ - offset;
  // The copy-write target leaves the vertex and index bindings of draws untouched.
  glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
  if (offset + length > storage_) {
    // The GL storage grows with the bytes written, in doublings, so a start
    // that draws a few hundred vertices does not make (and the driver clear)
    // megabytes for them. The new storage takes everything written so far
    // from the copy; draws already made keep reading the old one.
    size_t grown = storage_ == 0 ? kFirstStorage : storage_;
    while (grown < offset + length) grown *= 2;
    storage_ = std::min(grown, length_);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(storage_), shadow_.get(), GL_DYNAMIC_DRAW);
    return;
  }
  glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length),
                  shadow_.get() + offset);
}

}  // namespace mtl
