#include "platform/gpu/Function.h"

#include <atomic>

namespace mtl {

Function::Function(std::string name, GLuint shader, ShaderReflection reflection)
    : name_(std::move(name)), shader_(shader), reflection_(std::move(reflection)) {
  static std::atomic<uint64_t> lastId{0};
  uniqueId_ = ++lastId;
}

Function::~Function() { glDeleteShader(shader_); }

}  // namespace mtl
