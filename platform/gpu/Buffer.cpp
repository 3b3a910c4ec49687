#include "platform/gpu/Buffer.h"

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
  // The copy-write target leaves the vertex and index bindings of draws untouched.
  glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
  // Storage only: draws read what writers announced through didModifyRange,
  // and copying megabytes of zeros here would only slow the start.
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(length), nullptr, GL_DYNAMIC_DRAW);
}

Buffer::~Buffer() { glDeleteBuffers(1, &name_); }

void Buffer::didModifyRange(size_t offset, size_t length) {
  if (offset >= length_) return;
  if (length > length_ - offset) length = length_ - offset;
  glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
  glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length),
                  shadow_.get() + offset);
}

}  // namespace mtl
