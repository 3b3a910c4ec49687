// Both forms of the bitmap-font description reader on arbitrary bytes, chosen
// as the file reader chooses them.
#include <cstring>
#include <string>

#include "engine/2d/BMFontConfiguration.h"

namespace engine {

// The page image's name is only passed through here; the engine takes it next
// to the description file, which needs the whole file service.
std::string BMFontConfiguration::pagePath(const std::string& name, const std::string& fntFile) {
  return fntFile + ":" + name;
}

}  // namespace engine

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  engine::BMFontConfiguration config;
  if (size >= 3 && std::memcmp(data, "BMF", 3) == 0) {
    config._characterSet = config.parseBinaryConfigFile(data, size, "fuzz.fnt");
  } else if (data[0] != 0) {
    config._characterSet =
        config.parseTextConfigFile(std::string(reinterpret_cast<const char*>(data), size), "fuzz.fnt");
  }
  // Every record read must be readable.
  volatile float sink = 0.0f;
  for (const auto& [id, glyph] : config._fontDefDictionary) {
    sink = sink + glyph.rect.size.width + static_cast<float>(glyph.xAdvance + id);
  }
  for (const auto& [key, amount] : config._kerningDictionary) sink = sink + static_cast<float>(key + amount);
  sink = sink + static_cast<float>(config.getAtlasName().size());
  return 0;
}
