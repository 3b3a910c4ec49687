// The payload of a program entry of the program binary cache, as bytes: the
// driver's binary format (four bytes, least significant first), then the
// driver's binary. Pure functions: no files, no GL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mtl {

struct ProgramBinary {
  uint32_t format = 0;
  std::string bytes;
};

std::string encodeProgramBinary(const ProgramBinary& binary);
// The binary of bytes, or nothing when they hold no format and binary.
std::optional<ProgramBinary> decodeProgramBinary(std::string_view bytes);

}  // namespace mtl
