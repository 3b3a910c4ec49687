/*
 * Checks how a character map cuts a texture into a grid of equal cells and defines one letter for
 * each whole cell, counting up from a first character. Each font comes from FontCharMap::create,
 * either from a texture, an image file or a property list; createFontAtlas then turns it into an
 * atlas whose definitions are read back by code point. The atlases are reference counted, so own()
 * wraps them in handles that release them when the test ends.
 */
#include "engine/2d/FontCharMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TextFixture.h"
#include "engine/base/Value.h"
#include "support/TestEnvironment.h"

namespace enginetest {
namespace {

using engine::FontAtlas;
using engine::FontCharMap;
using engine::FontLetterDefinition;

using AtlasHandle = std::unique_ptr<FontAtlas, void (*)(FontAtlas*)>;

// The deleter drops one reference instead of deleting the object. A null atlas gives an empty
// handle, which a test can still compare with nullptr.
AtlasHandle own(FontAtlas* atlas) {
  return AtlasHandle(atlas, [](FontAtlas* a) {
    if (a != nullptr) a->release();
  });
}

using FontCharMapTest = TextTest;

TEST_F(FontCharMapTest, CellsRunRowByRowFromTheFirstCharacter) {
  AtlasHandle atlas = own(FontCharMap::create(whiteTexture(160, 64), 16, 32, '0')->createFontAtlas());
  // 160 / 16 is 10 columns and 64 / 32 is 2 rows, so the 20 cells cover codes 48 to 67. The codes
  // just outside, 47 and 68, must not be found.
  EXPECT_EQ(atlas->_letterDefinitions.size(), 20u);
  EXPECT_EQ(atlas->getLineHeight(), 32.0f);
  FontLetterDefinition d;
  EXPECT_FALSE(atlas->getLetterDefinitionForChar(U'0' - 1, d));
  EXPECT_FALSE(atlas->getLetterDefinitionForChar(U'0' + 20, d));
  ASSERT_TRUE(atlas->getLetterDefinitionForChar(U':', d));  // 58: column 0 of row 1
  EXPECT_EQ(d.U, 0.0f);
  EXPECT_EQ(d.V, 32.0f);
  ASSERT_TRUE(atlas->getLetterDefinitionForChar(U'3', d));
  EXPECT_EQ(d.U, 48.0f);
  EXPECT_EQ(d.V, 0.0f);
  EXPECT_EQ(d.width, 16.0f);
  EXPECT_EQ(d.xAdvance, 16);
  EXPECT_EQ(d.offsetX, 0.0f);
  EXPECT_NE(atlas->getTexture(0), nullptr);
  int letters = 0;
  EXPECT_EQ(atlas->getFont()->getHorizontalKerningForTextUTF32(U"01", letters), nullptr);
}

TEST_F(FontCharMapTest, PartialCellsAndEmptyCellsDefineNothing) {
  // 170 / 16 leaves 10 pixels over and 63 / 32 leaves 31, so both sheets keep one row of 10 whole
  // cells. A zero or negative cell size still yields an atlas, but one without letters.
  struct Case {
    int width, height, itemWidth, itemHeight;
    size_t letters;
  } cases[] = {{170, 32, 16, 32, 10}, {160, 63, 16, 32, 10}, {160, 64, 0, 32, 0}, {160, 64, 16, -4, 0}};
  for (const Case& c : cases) {
    AtlasHandle atlas =
        own(FontCharMap::create(whiteTexture(c.width, c.height), c.itemWidth, c.itemHeight, 'a')->createFontAtlas());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->_letterDefinitions.size(), c.letters) << c.width << "x" << c.height;
  }
  // The cast picks the texture overload. Without a texture there is no font at all, so nothing to
  // call createFontAtlas on.
  EXPECT_EQ(FontCharMap::create(static_cast<engine::Texture2D*>(nullptr), 16, 16, 0), nullptr);
}

TEST_F(FontCharMapTest, ContentScaleDividesPositionsAndSizesButNotTheAdvance) {
  director->setContentScaleFactor(2.0f);
  AtlasHandle atlas = own(FontCharMap::create(whiteTexture(160, 64), 16, 32, '0')->createFontAtlas());
  FontLetterDefinition d;
  // ';' is 59, so index 11: its pixel corner (16, 32) becomes (8, 16) at scale 2. The advance and
  // the line height stay in pixels.
  ASSERT_TRUE(atlas->getLetterDefinitionForChar(U';', d));  // row 1, column 1
  EXPECT_EQ(d.width, 8.0f);
  EXPECT_EQ(d.height, 16.0f);
  EXPECT_EQ(d.U, 8.0f);
  EXPECT_EQ(d.V, 16.0f);
  EXPECT_EQ(d.xAdvance, 16);
  EXPECT_EQ(atlas->getLineHeight(), 32.0f);
}

TEST_F(FontCharMapTest, PropertyListNamesTheImageBesideItself) {
  const std::string folder = halcytest::makeTemporaryFolder("charmap");
  whitePng(folder + "digits.png", 100, 20);
  engine::ValueMap map;
  map["textureFilename"] = engine::Value("digits.png");
  map["itemWidth"] = engine::Value(10);
  map["itemHeight"] = engine::Value(20);
  map["firstChar"] = engine::Value(48);
  ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(map, folder + "digits.plist"));

  FontCharMap* font = FontCharMap::create(folder + "digits.plist");
  ASSERT_NE(font, nullptr);
  AtlasHandle atlas = own(font->createFontAtlas());
  EXPECT_EQ(atlas->_letterDefinitions.size(), 10u);
  // Equal pointers show that the bare file name was resolved against the list's own folder and
  // loaded through the shared cache.
  EXPECT_EQ(atlas->getTexture(0), director->getTextureCache()->addImage(folder + "digits.png"));

  // From a file name with the grid given.
  AtlasHandle fromFile = own(FontCharMap::create(folder + "digits.png", 20, 20, 'A')->createFontAtlas());
  EXPECT_EQ(fromFile->_letterDefinitions.size(), 5u);

  EXPECT_EQ(FontCharMap::create(folder + "missing.plist"), nullptr);
  EXPECT_EQ(FontCharMap::create(folder + "missing.png", 10, 10, 0), nullptr);
}

}  // namespace
}  // namespace enginetest
