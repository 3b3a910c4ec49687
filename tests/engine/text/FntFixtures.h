// Bitmap-font descriptions in both forms, for the tests and as the fuzzer's
// seeds. The text form carries the awkward lines a reader must get right.
#pragma once

#include <string>
#include <vector>

#include "../renderer/FixtureBytes.h"

namespace halcytest {

inline std::string textFnt(const std::string& pageName) {
  return "info face=\"Sample\" size=32 bold=0 italic=0 charset=\"\" unicode=1 padding=1,2,3,4 spacing=1,1\n"
         "common lineHeight=36 base=29 scaleW=64 scaleH=64 pages=1 packed=0\n"
         "page id=0 file=\"" + pageName + "\"\n"
         "chars count=95\n"
         "char id=65 x=10 y=20 width=8 height=12 xoffset=-1 yoffset=3 xadvance=9 page=0 chnl=0\n"
         "char id=86   x=20   y=20   width=8   height=12   xoffset=0   yoffset=3   xadvance=10  page=0  chnl=0\n"
         "char id=66 x=1 y=2 width=3\n"
         "char id=70000 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=0\n"
         "char x=0 y=0 width=4 height=4\n"
         "char id=none x=0 y=0 width=4 height=4\n"
         "kerning first=86 second=65 amount=-2\n"
         "kerning first=65 second=86\n"
         "char id=67 x=30 y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=0";
}

// One glyph record of the binary form.
struct BinaryGlyph {
  uint32_t id;
  uint16_t x, y, width, height;
  int16_t xoffset, yoffset, xadvance;
};

struct BinaryKerning {
  uint32_t first, second;
  int16_t amount;
};

inline std::vector<unsigned char> binaryFnt(const std::string& pageName, uint16_t fontSize,
                                            const std::vector<BinaryGlyph>& glyphs,
                                            const std::vector<BinaryKerning>& kernings) {
  FixtureBytes file;
  file.text("BMF").u8(3);
  // Info: size, flags, charset, stretch, aa, padding (4), spacing (2), outline, name.
  file.u8(1).le32(14 + 7).le16(fontSize).u8(0).u8(0).le16(100).u8(1).u8(5).u8(6).u8(7).u8(8).u8(1).u8(1).u8(0);
  file.text("Sample").u8(0);
  // Common: line height, base, scale w/h, pages, flags, channels (4).
  file.u8(2).le32(15).le16(40).le16(30).le16(64).le16(64).le16(1).u8(0).fill(4);
  file.u8(3).le32(static_cast<uint32_t>(pageName.size() + 1)).text(pageName).u8(0);
  file.u8(4).le32(static_cast<uint32_t>(glyphs.size() * 20));
  for (const BinaryGlyph& g : glyphs) {
    file.le32(g.id).le16(g.x).le16(g.y).le16(g.width).le16(g.height);
    file.le16(static_cast<uint16_t>(g.xoffset)).le16(static_cast<uint16_t>(g.yoffset));
    file.le16(static_cast<uint16_t>(g.xadvance)).u8(0).u8(15);
  }
  file.u8(5).le32(static_cast<uint32_t>(kernings.size() * 10));
  for (const BinaryKerning& k : kernings) file.le32(k.first).le32(k.second).le16(static_cast<uint16_t>(k.amount));
  // A block type nobody knows is skipped.
  file.u8(9).le32(3).fill(3, 0xAA);
  return file.bytes;
}

inline std::vector<unsigned char> sampleBinaryFnt(const std::string& pageName) {
  return binaryFnt(pageName, 32, {{65, 10, 20, 8, 12, -1, 3, 9}, {86, 20, 20, 8, 12, 0, 3, 10}},
                   {{86, 65, -2}, {65, 86, -1}, {84, 111, -3}});
}

}  // namespace halcytest
