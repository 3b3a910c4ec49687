// The driver's info log of a shader or program object. Internal to the GPU layer.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace mtl {

// Read with the parameter and log getters of the object's kind
// (glGetShaderiv and glGetShaderInfoLog, or the program ones).
template <typename GetParameter, typename GetLog>
std::string glInfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  getLog(object, length, nullptr, log.data());
  return log.c_str();
}

}  // namespace mtl
