// Translated shaders kept on disk between runs, so a start-up with a warm cache
// skips the GLSL-to-Metal translation.
//
// Entries live in one folder, one file per (stage, GLSL text, translator
// version), named by the hash of the three. A missing, corrupt or stale entry
// reads as a miss; the caller translates again and stores the result, which
// replaces the bad file atomically. Failing to write only costs the next start
// its time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mtl {

class TranslationCache {
 public:
  // Changes whenever the translator's output for the same input may change,
  // which makes every older entry stale. The SPIRV-Cross version joins it.
  static uint32_t translatorVersion();

  // A cache in that folder (made when the first entry is stored); an empty
  // folder name makes a cache that never hits and stores nothing.
  explicit TranslationCache(std::string directory);

  // The process's cache: shaders/ in the application's cache folder.
  static TranslationCache& shared();

  std::optional<std::string> load(int stage, std::string_view glsl) const;
  bool store(int stage, std::string_view glsl, std::string_view translated) const;

  // The file an entry of this key is read from and written to.
  std::string pathOf(int stage, std::string_view glsl) const;

 private:
  std::string directory_;
};

}  // namespace mtl
