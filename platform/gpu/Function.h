// One entry point of a library: a GL shader stage, its source and what it exposes.
//
// A function whose source the driver compiled on an earlier run is compiled only
// when a program needs its shader object: on a warm start its program comes as the
// driver's binary (ProgramBinaryCache) and the GLSL compiler is never started.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gpu/ShaderReflection.h"

namespace mtl {

class Function {
 public:
  // A function of the given compiled GL shader object, which it takes over.
  Function(std::string name, std::string source, GLuint shader, ShaderReflection reflection);
  // A function compiled at its first glShader().
  Function(std::string name, std::string source, ShaderReflection reflection);
  ~Function();
  Function(const Function&) = delete;
  Function& operator=(const Function&) = delete;

  const std::string& name() const { return name_; }
  ShaderStage stage() const { return reflection_.stage; }
  const ShaderReflection& reflection() const { return reflection_; }
  const std::string& source() const { return source_; }
  // The compiled shader object, compiled now if it was not yet; 0 when the
  // source does not compile (compileLog() says why).
  GLuint glShader() const;
  bool isCompiled() const { return shader_ != 0; }
  const std::string& compileLog() const { return compileLog_; }
  // Distinguishes functions for the program cache, even when addresses are reused.
  uint64_t uniqueId() const { return uniqueId_; }

 private:
  std::string name_;
  std::string source_;
  mutable GLuint shader_;
  mutable std::string compileLog_;
  ShaderReflection reflection_;
  uint64_t uniqueId_;
};

// Compiles source as a shader of the stage: the shader object, or 0 with the
// driver's log in log.
GLuint compileShader(ShaderStage stage, const std::string& source, std::string& log);

}  // namespace mtl
