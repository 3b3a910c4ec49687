#include "platform/gpu/Buffer.h"

#include "platform/gpu/GlResources.h"

namespace mtl {

Buffer::Buffer(std::shared_ptr<GlResources> resources, size_t length)
    : resources_(std::move(resources)), shadow_(length, 0) {
  glGenBuffers(1, &name_);
  // The copy-write target leaves the vertex and index bindings of draws untouched.
  glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(length), shadow_.data(), GL_DYNAMIC_DRAW);
}

Buffer::~Buffer() { glDeleteBuffers(1, &name_); }

void Buffer::didModifyRange(size_t offset, size_t length) {
  if (offset >= shadow_.size()) return;
  if (length > shadow_.size() - offset) length = shadow_.size() - offset;
  glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
  glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length),
                  shadow_.data() + offset);
}

}  // namespace mtl
