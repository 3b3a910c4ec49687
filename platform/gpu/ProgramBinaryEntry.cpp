/*
 * Packs a binary format and its bytes into one string and back, using shifts so the result does
 * not depend on the machine's byte order.
 */
#include "platform/gpu/ProgramBinaryEntry.h"

namespace mtl {

namespace {
constexpr size_t kFormatBytes = 4;
}  // namespace

std::string encodeProgramBinary(const ProgramBinary& binary) {
  std::string bytes(kFormatBytes, '\0');
  // A format of 0x1234 becomes the bytes 34 12 00 00.
  for (size_t i = 0; i < kFormatBytes; ++i) bytes[i] = static_cast<char>((binary.format >> (8 * i)) & 0xFF);
  return bytes + binary.bytes;
}

std::optional<ProgramBinary> decodeProgramBinary(std::string_view bytes) {
  // A format and at least one byte of binary.
  if (bytes.size() <= kFormatBytes) return std::nullopt;
  ProgramBinary binary;
  for (size_t i = 0; i < kFormatBytes; ++i) {
    // Without unsigned char, a byte above 0x7F could sign-extend into the higher bits.
    binary.format |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  binary.bytes.assign(bytes.substr(kFormatBytes));
  return binary;
}

}  // namespace mtl
