#pragma once

#include <cstdint>
#include <string>

namespace engine::backend {

// Reflection of one uniform, filled by the backend from the compiled shader.
struct UniformInfo {
  // Basic types the uniform conversion distinguishes; samplers and the rest
  // carry other values.
  static constexpr uint32_t kFloat = 0;
  static constexpr uint32_t kInteger = 1;
  static constexpr uint32_t kBoolean = 2;

  int32_t count = 0;      // Array size; 1 for a plain uniform.
  int32_t location = -1;  // Byte offset in the stage's uniform buffer.
  uint32_t type = 0;
  bool isArray = false;
  uint32_t size = 0;  // Bytes the uniform takes in the buffer.
  uint32_t bufferOffset = 0;
  bool isMatrix = false;
  // The shader keeps 3-component vectors and 3x3 matrices in 16-byte rows, so
  // tightly packed data must be padded before it is copied.
  bool needConvert = false;
};

struct AttributeBindInfo {
  std::string attributeName;
  int32_t location = -1;
  int32_t size = 0;
  uint32_t type = 0;
};

}  // namespace engine::backend
