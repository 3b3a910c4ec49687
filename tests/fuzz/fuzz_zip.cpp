/*
 * Opens the fuzzer's bytes as an archive in memory and walks up to 64 entries, reading and listing
 * by the names the archive itself supplies.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/base/ZipFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<engine::ZipFile> zip(engine::ZipFile::createWithBuffer(data, size));
  if (!zip) return 0;
  int entries = 0;
  for (std::string name = zip->getFirstFilename(); !name.empty() && entries < 64;
       name = zip->getNextFilename(), ++entries) {
    int64_t length = 0;
    unsigned char* bytes = zip->getFileData(name, &length);
    if (bytes != nullptr) halcyfuzz::touch(bytes, static_cast<size_t>(length));
    // The buffer belongs to the caller; free accepts the null of a failed read.
    std::free(bytes);
    zip->listFiles(name);
  }
  zip->listFiles("");
  return 0;
}
