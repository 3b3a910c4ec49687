// Removes compression wrappers from engine data: zlib or gzip streams in
// memory, gzip files, and the engine's EZC container (a 16-byte header and a
// zlib stream). Output buffers come from malloc and belong to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class ZipUtils {
 public:
  // At least 16 bytes starting "EZC!" or "EZCp". Only "EZC!" can be inflated:
  // the enciphered "EZCp" form is recognised and refused.
  static bool isEZCBuffer(const unsigned char* bytes, size_t length);
  static bool isGZipBuffer(const unsigned char* bytes, size_t length);
  static bool isEZCFile(const std::string& path);
  static bool isGZipFile(const std::string& path);

  // The uncompressed length, or -1 with *out null.
  static int32_t inflateEZCBuffer(const unsigned char* bytes, size_t length, unsigned char** out);
  static int32_t inflateEZCFile(const std::string& path, unsigned char** out);

  // zlib or gzip data; the output length, or 0 with *out null.
  static int64_t inflateMemory(const unsigned char* bytes, size_t length, unsigned char** out);
  static int64_t inflateMemoryWithHint(const unsigned char* bytes, size_t length, unsigned char** out,
                                       size_t firstBufferSize);

  // The bytes read from a gzip file, or -1 with *out null.
  static int32_t inflateGZipFile(const std::string& path, unsigned char** out);

  ZipUtils() = delete;
};

}  // namespace engine
