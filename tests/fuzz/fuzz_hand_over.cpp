#include "platform/HandOverReader.h"
#include "tests/fuzz/FuzzSupport.h"

// The bytes arrive from another process in any pieces: the first byte picks where
// the input is split, so messages cut at every place are read too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t split = data[0] % size;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  size_t length = size - 1;
  platform::HandOverReader reader;
  reader.feed(bytes, split < length ? split : length);
  if (split < length) reader.feed(bytes + split, length - split);
  for (const std::string& item : reader.items()) halcyfuzz::touch(reinterpret_cast<const unsigned char*>(item.data()), item.size());
  if (reader.state() == platform::HandOverReader::State::Complete) {
    // A complete message says again what it read.
    platform::HandOverReader again;
    std::string encoded = platform::HandOverReader::encode(reader.items());
    if (again.feed(encoded.data(), encoded.size()) != platform::HandOverReader::State::Complete ||
        again.items() != reader.items()) {
      __builtin_trap();
    }
  }
  return 0;
}
