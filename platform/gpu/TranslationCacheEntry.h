// One entry of the on-disk cache of translated shaders, as bytes.
//
// An entry holds the GLSL text it was made from, the stage, the translator
// version and the translated text, closed by a checksum of all of it. A reader
// takes the translated text only when every field is whole, the version and the
// GLSL text are the asked ones and the checksum holds; anything else (a cut
// write, another version, a hash collision of file names, random bytes) reads
// as no entry. Pure functions: no files, no GL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mtl {

struct TranslationCacheKey {
  int stage = 0;             // the translator's ShaderKind
  uint32_t version = 0;      // the translator version the text was made by
  std::string_view glsl;     // the source text as given to the translator

  // 64-bit hash of all three: the entry's file name.
  uint64_t hash() const;
};

// The bytes of an entry holding translated for key.
std::string encodeTranslationCacheEntry(const TranslationCacheKey& key, std::string_view translated);

// The translated text of bytes when they are a whole entry for key; nothing otherwise.
std::optional<std::string> decodeTranslationCacheEntry(std::string_view bytes, const TranslationCacheKey& key);

}  // namespace mtl
