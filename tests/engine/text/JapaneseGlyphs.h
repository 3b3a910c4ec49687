// Japanese characters the bundle font can draw: hiragana, katakana, then kanji
// in code order, as many as asked for. Shared by the atlas tests and benchmarks.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace halcytest {

inline std::u32string japaneseGlyphs(const std::string& fontFile, size_t count) {
  std::u32string text;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return text;
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) == 0) {
    const char32_t ranges[][2] = {{0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x4E00, 0x9FFF}};
    for (const auto& range : ranges) {
      for (char32_t c = range[0]; c <= range[1] && text.size() < count; ++c) {
        if (FT_Get_Char_Index(face, c) != 0) text += c;
      }
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return text;
}

}  // namespace halcytest
