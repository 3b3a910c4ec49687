#include "engine/2d/FontFreeType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "TextFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/StringUtils.h"
#include "support/TestEnvironment.h"
#include "support/BuildPaths.h"

namespace enginetest {
namespace {

using engine::FontFreeType;
using engine::GlyphCollection;

class FontFreeTypeTest : public TextTest {
 protected:
  FontFreeType* font(float size, bool distanceField = false, float outline = 0.0f,
                     const std::string& file = kBundleFont) {
    return FontFreeType::create(file, size, GlyphCollection::DYNAMIC, nullptr, distanceField, outline);
  }
};

struct Glyph {
  unsigned char* image = nullptr;
  long width = -1, height = -1;
  engine::Rect rect;
  int advance = -1;
};

Glyph glyphOf(FontFreeType* font, uint64_t code) {
  Glyph glyph;
  glyph.rect.origin.set(77, 77);
  glyph.image = font->getGlyphBitmap(code, glyph.width, glyph.height, glyph.rect, glyph.advance);
  return glyph;
}

TEST_F(FontFreeTypeTest, SizesTheFaceInPixelsOfTheContentScale) {
  FontFreeType* at24 = font(24);
  ASSERT_NE(at24, nullptr);
  const int lineHeight = at24->getFontMaxHeight();
  const int ascender = at24->getFontAscender();
  EXPECT_GT(lineHeight, 24);
  EXPECT_LT(lineHeight, 40);
  EXPECT_GT(ascender, 12);
  EXPECT_LE(ascender, lineHeight);
  const Glyph h24 = glyphOf(at24, U'H');

  // Size 12 at content scale 2 is 24 pixels per em, glyph for glyph.
  director->setContentScaleFactor(2.0f);
  FontFreeType* at12 = font(12);
  ASSERT_NE(at12, nullptr);
  EXPECT_EQ(at12->getFontMaxHeight(), lineHeight);
  EXPECT_EQ(at12->getFontAscender(), ascender);
  const Glyph h12 = glyphOf(at12, U'H');
  EXPECT_EQ(h12.width, h24.width);
  EXPECT_EQ(h12.height, h24.height);
  EXPECT_EQ(h12.advance, h24.advance);
  EXPECT_STREQ(at12->getFontFamily(), at24->getFontFamily());
}

TEST_F(FontFreeTypeTest, GlyphMetricsAreWholePixels) {
  FontFreeType* f = font(32);
  ASSERT_NE(f, nullptr);
  const Glyph h = glyphOf(f, U'H');
  ASSERT_NE(h.image, nullptr);
  EXPECT_GT(h.width, 10);
  EXPECT_GT(h.height, 15);
  // The cap stands on the baseline: its top is above it by about its height.
  EXPECT_LT(h.rect.origin.y, 0.0f);
  EXPECT_NEAR(-h.rect.origin.y, static_cast<float>(h.height), 2.0f);
  EXPECT_GT(h.advance, h.width);
  int inked = 0;
  for (long i = 0; i < h.width * h.height; ++i) inked += h.image[i] > 128;
  EXPECT_GT(inked, h.width * h.height / 5);
}

TEST_F(FontFreeTypeTest, SpacesAndVariationSelectorsDrawNothing) {
  FontFreeType* f = font(24);
  ASSERT_NE(f, nullptr);
  const Glyph space = glyphOf(f, U' ');
  EXPECT_EQ(space.width, 0);
  EXPECT_EQ(space.height, 0);
  EXPECT_GT(space.advance, 0);

  // Variation selectors are refused even where the font maps them, and keep
  // the rectangle's origin as it was.
  for (uint64_t code : {0xFE00ull, 0xFE0Full}) {
    const Glyph selector = glyphOf(f, code);
    EXPECT_EQ(selector.image, nullptr);
    EXPECT_EQ(selector.advance, 0);
    EXPECT_EQ(selector.rect.size.width, 0.0f);
    EXPECT_EQ(selector.rect.origin.x, 77.0f);
  }
}

TEST_F(FontFreeTypeTest, KerningIsStoredAtTheSecondLetter) {
  FontFreeType* f = font(48, false, 0.0f, kKerningFont);
  ASSERT_NE(f, nullptr);
  int count = -1;
  EXPECT_EQ(f->getHorizontalKerningForTextUTF32(U"", count), nullptr);
  EXPECT_EQ(count, 0);

  std::unique_ptr<int[]> one(f->getHorizontalKerningForTextUTF32(U"A", count));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(one[0], 0);

  const int pair = f->getHorizontalKerningForChars(U'A', U'V');
  EXPECT_LT(pair, 0);
  std::unique_ptr<int[]> av(f->getHorizontalKerningForTextUTF32(U"AVA", count));
  ASSERT_NE(av, nullptr);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(av[0], 0);
  EXPECT_EQ(av[1], pair);
  EXPECT_EQ(av[2], f->getHorizontalKerningForChars(U'V', U'A'));
  // A character the font lacks kerns with nothing.
  EXPECT_EQ(f->getHorizontalKerningForChars(U'A', 0x10FFFD), 0);
}

TEST_F(FontFreeTypeTest, OutlinedGlyphsCarryTwoChannelsInABiggerBox) {
  director->setContentScaleFactor(2.0f);
  FontFreeType* plain = font(12);
  FontFreeType* outlined = font(12, false, 2.0f);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(outlined, nullptr);
  EXPECT_FLOAT_EQ(outlined->getOutlineSize(), 4.0f);

  const Glyph p = glyphOf(plain, U'O');
  const long plainWidth = p.width, plainHeight = p.height;
  const float plainTop = -p.rect.origin.y;
  Glyph o = glyphOf(outlined, U'O');
  ASSERT_NE(o.image, nullptr);
  // The stroke of radius 4 widens the box by about 4 on every side.
  EXPECT_NEAR(o.width, plainWidth + 8, 2);
  EXPECT_NEAR(o.height, plainHeight + 8, 2);
  EXPECT_EQ(o.rect.size.width, static_cast<float>(o.width));
  // origin.y = -top + outline size, the top being the stroke's.
  EXPECT_NEAR(o.rect.origin.y, -(plainTop + 4.0f) + 4.0f, 2.0f);

  long outlineOnly = 0, glyphInk = 0;
  for (long i = 0; i < o.width * o.height; ++i) {
    if (o.image[2 * i] > 200 && o.image[2 * i + 1] == 0) ++outlineOnly;
    if (o.image[2 * i + 1] > 200) ++glyphInk;
  }
  EXPECT_GT(outlineOnly, 50);
  EXPECT_GT(glyphInk, 50);
  std::free(o.image);
}

TEST_F(FontFreeTypeTest, FilesAreReadOnceAndForgottenWithTheirLastFont) {
  const std::string folder = halcytest::makeTemporaryFolder("fonts");
  const std::string copy = folder + "copy.ttf";
  std::filesystem::copy_file(std::string(HALCY_BUILD_RESOURCES_DIR) + kBundleFont, copy);

  // Each font here is held only by the test, not by the autorelease pool.
  auto drain = [] { engine::PoolManager::getInstance()->getCurrentPool()->clear(); };
  FontFreeType* first = font(20, false, 0.0f, copy);
  ASSERT_NE(first, nullptr);
  first->retain();
  drain();
  std::filesystem::remove(copy);
  // The second font of the file reads the shared bytes, not the file.
  FontFreeType* second = font(30, true, 0.0f, copy);
  ASSERT_NE(second, nullptr);
  second->retain();
  drain();
  first->release();
  FontFreeType* third = font(16, false, 0.0f, copy);
  ASSERT_NE(third, nullptr);
  third->retain();
  drain();
  third->release();
  second->release();
  // With the last font gone the bytes are gone: the missing file now fails.
  EXPECT_EQ(font(16, false, 0.0f, copy), nullptr);
}

TEST_F(FontFreeTypeTest, AFontOutlivingTheLibraryLeavesTheNextLibrarysFilesAlone) {
  const std::string folder = halcytest::makeTemporaryFolder("restart");
  const std::string copy = folder + "copy.ttf";
  std::filesystem::copy_file(std::string(HALCY_BUILD_RESOURCES_DIR) + kBundleFont, copy);
  auto drain = [] { engine::PoolManager::getInstance()->getCurrentPool()->clear(); };

  FontFreeType* old = font(20, false, 0.0f, copy);
  ASSERT_NE(old, nullptr);
  old->retain();
  drain();
  FontFreeType::shutdownFreeType();

  FontFreeType* current = font(20, false, 0.0f, copy);
  ASSERT_NE(current, nullptr);
  current->retain();
  drain();
  // The old font's face and bytes went with the old library; letting it go
  // must not take the current font's bytes with it.
  old->release();
  std::filesystem::remove(copy);
  FontFreeType* sharing = font(24, false, 0.0f, copy);
  EXPECT_NE(sharing, nullptr);
  long w = 0, h = 0;
  engine::Rect rect;
  int advance = 0;
  EXPECT_NE(current->getGlyphBitmap(U'A', w, h, rect, advance), nullptr);
  current->release();
}

TEST_F(FontFreeTypeTest, RefusesMissingAndNonFontFiles) {
  EXPECT_EQ(font(12, false, 0.0f, "font/no-such-font.ttf"), nullptr);
  const std::string folder = halcytest::makeTemporaryFolder("notfont");
  const std::string text = folder + "text.ttf";
  FILE* out = std::fopen(text.c_str(), "w");
  std::fputs("not a font at all", out);
  std::fclose(out);
  EXPECT_EQ(font(12, false, 0.0f, text), nullptr);
}

TEST_F(FontFreeTypeTest, DistanceFieldGlyphsGrowBySixAndCenterTheContour) {
  FontFreeType* f = font(24, true);
  ASSERT_NE(f, nullptr);
  // A solid 10 x 12 block at the page's corner becomes a 16 x 18 field.
  std::vector<unsigned char> block(10 * 12, 255);
  std::vector<unsigned char> page(512 * 40, 7);
  f->renderCharAt(page.data(), static_cast<int>(page.size()), 0, 0, block.data(), 10, 12);
  auto at = [&](int x, int y) { return static_cast<int>(page[y * 512 + x]); };
  EXPECT_EQ(at(16, 0), 7);   // right of the field: untouched
  EXPECT_EQ(at(0, 18), 7);   // below it: untouched
  EXPECT_NE(at(15, 17), 7);
  // The block lies in columns 3-12 and rows 0-11 of the field.
  EXPECT_GE(at(8, 6), 190);      // deep inside
  EXPECT_LT(at(0, 6), 128);      // outside, 3 pixels left
  EXPECT_GT(at(3, 6), 128);      // first covered column
  EXPECT_LT(at(2, 6), at(3, 6));
  EXPECT_LT(at(8, 17), at(8, 12));  // farther below is lower
  EXPECT_LE(at(8, 17), 112);
}

TEST_F(FontFreeTypeTest, GlyphsAtThePageBottomAreCutAtTheBufferEnd) {
  FontFreeType* f = font(24);
  ASSERT_NE(f, nullptr);
  std::vector<unsigned char> block(10 * 12, 200);
  std::vector<unsigned char> page(512 * 512 + 64, 0);
  const int destSize = 512 * 512;
  f->renderCharAt(page.data(), destSize, 500, 505, block.data(), 10, 12);
  EXPECT_EQ(page[511 * 512 + 509], 200);
  for (size_t i = destSize; i < page.size(); ++i) ASSERT_EQ(page[i], 0) << i;
}

TEST_F(FontFreeTypeTest, PresetGlyphSetsHoldTheirCharacters) {
  struct Case {
    GlyphCollection set;
    size_t letters;
    char32_t first, last;
  } cases[] = {{GlyphCollection::NEHE, 95, U'!', U' '}, {GlyphCollection::ASCII, 189, U'"', U' '}};
  for (const Case& c : cases) {
    FontFreeType* f = FontFreeType::create(kBundleFont, 12, c.set, nullptr);
    ASSERT_NE(f, nullptr);
    std::u32string text;
    ASSERT_TRUE(engine::StringUtils::UTF8ToUTF32(f->getGlyphCollection(), text));
    EXPECT_EQ(text.size(), c.letters);
    EXPECT_EQ(text.front(), c.first);
    EXPECT_EQ(text.back(), c.last);
    EXPECT_EQ(text.find(U'\u00A0'), std::u32string::npos);
    EXPECT_EQ(text.find(U'\u00FF'), std::u32string::npos);
  }
  FontFreeType* custom = FontFreeType::create(kBundleFont, 12, GlyphCollection::CUSTOM, "abc");
  EXPECT_STREQ(custom->getGlyphCollection(), "abc");
  custom->setGlyphCollection(GlyphCollection::CUSTOM, nullptr);
  EXPECT_STREQ(custom->getGlyphCollection(), "");
  custom->setGlyphCollection(GlyphCollection::DYNAMIC);
  EXPECT_EQ(custom->getGlyphCollection(), nullptr);
}

}  // namespace
}  // namespace enginetest
