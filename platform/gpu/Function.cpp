/*
 * Compiles GLSL into shader objects and ties each object's life to one Function. A shader name of
 * 0 means not compiled: such a function compiles in glShader(), while one given a finished shader
 * returns it as it is.
 */
#include "platform/gpu/Function.h"

#include <atomic>

#include "platform/gpu/GlInfoLog.h"

namespace mtl {
namespace {

uint64_t nextUniqueId() {
  static std::atomic<uint64_t> lastId{0};
  // Counts up from 1 and never goes back, so a destroyed function's id is not handed out again.
  return ++lastId;
}

}  // namespace

GLuint compileShader(ShaderStage stage, const std::string& source, std::string& log) {
  GLuint shader = glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  log = glInfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
  glDeleteShader(shader);
  return 0;
}

Function::Function(std::string name, std::string source, GLuint shader, ShaderReflection reflection)
    : name_(std::move(name)),
      source_(std::move(source)),
      shader_(shader),
      reflection_(std::move(reflection)),
      uniqueId_(nextUniqueId()) {}

Function::Function(std::string name, std::string source, ShaderReflection reflection)
    : Function(std::move(name), std::move(source), 0, std::move(reflection)) {}

Function::~Function() {
  if (shader_ != 0) glDeleteShader(shader_);
}

GLuint Function::glShader() const {
  // A log left by a failed compile also marks the attempt, so later calls return 0 without
  // compiling again.
  if (shader_ == 0 && compileLog_.empty()) shader_ = compileShader(stage(), source_, compileLog_);
  return shader_;
}

}  // namespace mtl
