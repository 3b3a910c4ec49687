// The ZipUtils functions that take a file: the EZC and gzip tests and the EZC
// reader read through FileUtils, so a resource name resolves as for any other
// resource; the gzip reader lets zlib read the file in pieces.
#include <zlib.h>

#include <climits>
#include <cstdlib>

#include "engine/base/ZipUtils.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

constexpr unsigned kGZipFirstRead = 512 * 1024;

}  // namespace

bool ZipUtils::isEZCFile(const std::string& path) {
  const Data data = FileUtils::getInstance()->getDataFromFile(path);
  return !data.isNull() && isEZCBuffer(data.getBytes(), static_cast<size_t>(data.getSize()));
}

bool ZipUtils::isGZipFile(const std::string& path) {
  const Data data = FileUtils::getInstance()->getDataFromFile(path);
  return !data.isNull() && isGZipBuffer(data.getBytes(), static_cast<size_t>(data.getSize()));
}

int32_t ZipUtils::inflateEZCFile(const std::string& path, unsigned char** out) {
  *out = nullptr;
  const Data data = FileUtils::getInstance()->getDataFromFile(path);
  if (data.isNull()) {
    return -1;
  }
  return inflateEZCBuffer(data.getBytes(), static_cast<size_t>(data.getSize()), out);
}

int32_t ZipUtils::inflateGZipFile(const std::string& path, unsigned char** out) {
  *out = nullptr;
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    return -1;
  }
  unsigned bufferSize = kGZipFirstRead;
  size_t total = bufferSize;
  auto* output = static_cast<unsigned char*>(std::malloc(total));
  if (output == nullptr) {
    gzclose(file);
    return -1;
  }
  size_t read = 0;
  for (;;) {
    const int count = gzread(file, output + read, bufferSize);
    if (count < 0 || read + static_cast<size_t>(count) > INT32_MAX) {
      std::free(output);
      gzclose(file);
      return -1;
    }
    if (count == 0) {
      break;
    }
    read += static_cast<size_t>(count);
    if (static_cast<unsigned>(count) < bufferSize) {
      break;
    }
    bufferSize *= 2;
    total += bufferSize;
    auto* larger = static_cast<unsigned char*>(std::realloc(output, total));
    if (larger == nullptr) {
      std::free(output);
      gzclose(file);
      return -1;
    }
    output = larger;
  }
  gzclose(file);
  *out = output;
  return static_cast<int32_t>(read);
}

}  // namespace engine
