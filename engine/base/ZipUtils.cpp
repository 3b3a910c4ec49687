#include "engine/base/ZipUtils.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/base/ByteOrder.h"

namespace engine {

namespace {

constexpr size_t kEzcHeaderBytes = 16;
constexpr uint16_t kEzcZlib = 0;
constexpr uint16_t kEzcNewestVersion = 2;
constexpr size_t kDefaultFirstBuffer = 256 * 1024;
// zlib or gzip, told apart by the stream's own header.
constexpr int kAutoDetectWindowBits = 15 + 32;
constexpr int kZlibWindowBits = 15;

// The output is full at its limit: the stream may still end without another
// byte (its trailer), or it would overflow the limit, or its input is cut.
int finishAtLimit(z_stream& stream) {
  unsigned char probe = 0;
  stream.next_out = &probe;
  stream.avail_out = 1;
  const int status = ::inflate(&stream, Z_NO_FLUSH);
  if (stream.avail_out == 0) {
    return Z_BUF_ERROR;
  }
  return status == Z_STREAM_END ? Z_OK : Z_DATA_ERROR;
}

// Inflates into a malloc buffer that starts at firstSize and doubles as it
// fills, never beyond `limit` bytes. Z_OK with the whole output, or an error
// code (Z_BUF_ERROR when the stream would exceed the limit).
int inflateGrowing(const unsigned char* in, size_t length, int windowBits, size_t firstSize, size_t limit,
                   unsigned char** out, size_t* outLength) {
  *out = nullptr;
  *outLength = 0;
  if (length > UINT_MAX || firstSize == 0) {
    return Z_DATA_ERROR;
  }
  size_t capacity = firstSize < limit ? firstSize : limit;
  auto* buffer = static_cast<unsigned char*>(std::malloc(capacity == 0 ? 1 : capacity));
  if (buffer == nullptr) {
    return Z_MEM_ERROR;
  }
  z_stream stream{};
  stream.next_in = const_cast<Bytef*>(in);
  stream.avail_in = static_cast<uInt>(length);
  if (inflateInit2(&stream, windowBits) != Z_OK) {
    std::free(buffer);
    return Z_MEM_ERROR;
  }
  int result = Z_OK;
  for (;;) {
    const size_t produced = stream.total_out;
    if (produced == capacity) {
      if (capacity >= limit) {
        result = finishAtLimit(stream);
        break;
      }
      const size_t grown = capacity > limit / 2 ? limit : capacity * 2;
      auto* larger = static_cast<unsigned char*>(std::realloc(buffer, grown));
      if (larger == nullptr) {
        result = Z_MEM_ERROR;
        break;
      }
      buffer = larger;
      capacity = grown;
    }
    const size_t space = capacity - produced;
    stream.next_out = buffer + produced;
    stream.avail_out = static_cast<uInt>(space < UINT_MAX ? space : UINT_MAX);
    const int status = ::inflate(&stream, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      break;
    }
    if (status != Z_OK) {
      // Z_BUF_ERROR with output space left means no progress is possible:
      // the input ended before the stream did. A stream asking for a preset
      // dictionary is not one we can read either.
      result = status == Z_MEM_ERROR ? Z_MEM_ERROR : Z_DATA_ERROR;
      break;
    }
  }
  const size_t produced = stream.total_out;
  inflateEnd(&stream);
  if (result != Z_OK) {
    std::free(buffer);
    return result;
  }
  *out = buffer;
  *outLength = produced;
  return Z_OK;
}

}  // namespace

bool ZipUtils::isEZCBuffer(const unsigned char* bytes, size_t length) {
  return length >= kEzcHeaderBytes && std::memcmp(bytes, "EZC", 3) == 0 &&
         (bytes[3] == '!' || bytes[3] == 'p');
}

bool ZipUtils::isGZipBuffer(const unsigned char* bytes, size_t length) {
  return length >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

int32_t ZipUtils::inflateEZCBuffer(const unsigned char* bytes, size_t length, unsigned char** out) {
  *out = nullptr;
  // Only the plain form: the enciphered "EZCp" one needs a built-in key.
  if (!isEZCBuffer(bytes, length) || bytes[3] != '!') {
    return -1;
  }
  const uint16_t compression = bytes::readBE16(bytes + 4);
  const uint16_t version = bytes::readBE16(bytes + 6);
  const uint32_t expected = bytes::readBE32(bytes + 12);
  if (compression != kEzcZlib || version > kEzcNewestVersion || expected == 0 || expected > INT32_MAX) {
    return -1;
  }
  // The buffer grows with what the stream really produces, so a header that
  // claims gigabytes costs nothing; a stream that yields more or less than
  // the header says is refused.
  unsigned char* output = nullptr;
  size_t produced = 0;
  const size_t firstSize = expected < kDefaultFirstBuffer ? expected : kDefaultFirstBuffer;
  if (inflateGrowing(bytes + kEzcHeaderBytes, length - kEzcHeaderBytes, kZlibWindowBits, firstSize, expected,
                     &output, &produced) != Z_OK) {
    return -1;
  }
  if (produced != expected) {
    std::free(output);
    return -1;
  }
  *out = output;
  return static_cast<int32_t>(expected);
}

int64_t ZipUtils::inflateMemory(const unsigned char* bytes, size_t length, unsigned char** out) {
  return inflateMemoryWithHint(bytes, length, out, kDefaultFirstBuffer);
}

int64_t ZipUtils::inflateMemoryWithHint(const unsigned char* bytes, size_t length, unsigned char** out,
                                        size_t firstBufferSize) {
  size_t produced = 0;
  if (inflateGrowing(bytes, length, kAutoDetectWindowBits, firstBufferSize, SIZE_MAX, out, &produced) !=
      Z_OK) {
    *out = nullptr;
    return 0;
  }
  return static_cast<int64_t>(produced);
}

}  // namespace engine
