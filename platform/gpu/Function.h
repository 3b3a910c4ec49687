// One entry point of a library: a compiled GL shader stage and what it exposes.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gpu/ShaderReflection.h"

namespace mtl {

class Function {
 public:
  // Takes ownership of the compiled GL shader object.
  Function(std::string name, GLuint shader, ShaderReflection reflection);
  ~Function();
  Function(const Function&) = delete;
  Function& operator=(const Function&) = delete;

  const std::string& name() const { return name_; }
  ShaderStage stage() const { return reflection_.stage; }
  const ShaderReflection& reflection() const { return reflection_; }
  GLuint glShader() const { return shader_; }
  // Distinguishes functions for the program cache, even when addresses are reused.
  uint64_t uniqueId() const { return uniqueId_; }

 private:
  std::string name_;
  GLuint shader_;
  ShaderReflection reflection_;
  uint64_t uniqueId_;
};

}  // namespace mtl
