#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "FntFixtures.h"
#include "TextFixture.h"
#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/FontFNT.h"
#include "support/TestEnvironment.h"

namespace enginetest {
namespace {

using engine::BMFontConfiguration;
using engine::FontAtlas;
using engine::FontFNT;
using engine::FontLetterDefinition;

uint64_t pair(uint32_t first, uint32_t second) { return (static_cast<uint64_t>(first) << 32) | second; }

class BMFontTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    whitePng(folder + "sample.png", 64, 64);
  }

  void TearDown() override {
    FontFNT::purgeCachedData();
    TextTest::TearDown();
  }

  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder + name, std::ios::binary) << bytes;
    return folder + name;
  }
  std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
    return write(name, std::string(bytes.begin(), bytes.end()));
  }

  std::string folder = halcytest::makeTemporaryFolder("fnt");
};

TEST_F(BMFontTest, TextFormReadsEveryKindOfLine) {
  BMFontConfiguration* config = BMFontConfiguration::create(write("sample.fnt", halcytest::textFnt("sample.png")));
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->_fontSize, 32);
  EXPECT_EQ(config->_commonHeight, 36);
  EXPECT_EQ(config->_padding.top, 1);
  EXPECT_EQ(config->_padding.right, 2);
  EXPECT_EQ(config->_padding.bottom, 3);
  EXPECT_EQ(config->_padding.left, 4);
  EXPECT_EQ(config->getAtlasName(), folder + "sample.png");

  const auto& a = config->_fontDefDictionary.at(65);
  EXPECT_EQ(a.charID, 65u);
  EXPECT_EQ(a.rect.origin.x, 10.0f);
  EXPECT_EQ(a.rect.origin.y, 20.0f);
  EXPECT_EQ(a.rect.size.width, 8.0f);
  EXPECT_EQ(a.rect.size.height, 12.0f);
  EXPECT_EQ(a.xOffset, -1);
  EXPECT_EQ(a.yOffset, 3);
  EXPECT_EQ(a.xAdvance, 9);
  EXPECT_EQ(config->_fontDefDictionary.at(86).xAdvance, 10);  // runs of blanks between keys

  // A line cut short keeps what it had up to the first missing key.
  const auto& b = config->_fontDefDictionary.at(66);
  EXPECT_EQ(b.rect.origin.x, 1.0f);
  EXPECT_EQ(b.rect.size.width, 3.0f);
  EXPECT_EQ(b.rect.size.height, 0.0f);
  EXPECT_EQ(b.xAdvance, 0);

  // The count line is no character, and the last line has no LF.
  const std::set<unsigned int> expected{65, 66, 86, 70000};
  EXPECT_EQ(*config->getCharacterSet(), expected);
  EXPECT_EQ(config->_fontDefDictionary.count(67), 0u);
  EXPECT_EQ(config->_fontDefDictionary.count(95), 0u);

  ASSERT_EQ(config->_kerningDictionary.size(), 1u);
  EXPECT_EQ(config->_kerningDictionary.at(pair(86, 65)), -2);
  EXPECT_NE(config->description().find("Glphys:4 Kernings:1"), std::string::npos);
}

TEST_F(BMFontTest, BinaryFormReadsEveryBlock) {
  BMFontConfiguration* config =
      BMFontConfiguration::create(write("binary.fnt", halcytest::sampleBinaryFnt("sample.png")));
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->_fontSize, 32);
  EXPECT_EQ(config->_commonHeight, 40);
  EXPECT_EQ(config->_padding.top, 5);
  EXPECT_EQ(config->_padding.right, 6);
  EXPECT_EQ(config->_padding.bottom, 7);
  EXPECT_EQ(config->_padding.left, 8);
  EXPECT_EQ(config->getAtlasName(), folder + "sample.png");
  const auto& a = config->_fontDefDictionary.at(65);
  EXPECT_EQ(a.rect.origin.x, 10.0f);
  EXPECT_EQ(a.rect.size.height, 12.0f);
  EXPECT_EQ(a.xOffset, -1);
  EXPECT_EQ(a.yOffset, 3);
  EXPECT_EQ(a.xAdvance, 9);
  EXPECT_EQ(*config->getCharacterSet(), (std::set<unsigned int>{65, 86}));
  // A kerning block of 30 bytes holds three pairs.
  ASSERT_EQ(config->_kerningDictionary.size(), 3u);
  EXPECT_EQ(config->_kerningDictionary.at(pair(86, 65)), -2);
  EXPECT_EQ(config->_kerningDictionary.at(pair(84, 111)), -3);
}

TEST_F(BMFontTest, BinaryFontSizeReadsUnsignedAndTruncatedFilesKeepWhatWasRead) {
  auto bytes = halcytest::binaryFnt("sample.png", 0xFFE0, {{65, 1, 2, 3, 4, 0, 0, 5}}, {{65, 65, -1}});
  BMFontConfiguration* config = BMFontConfiguration::create(write("big.fnt", bytes));
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->_fontSize, 65504);

  // Cut inside the kerning block: the blocks before it stand, the cut one is dropped.
  bytes.resize(bytes.size() - 8 - 5);
  config = BMFontConfiguration::create(write("cut.fnt", bytes));
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->_fontDefDictionary.size(), 1u);
  EXPECT_TRUE(config->_kerningDictionary.empty());

  // A header alone is an empty font, not a failure.
  config = BMFontConfiguration::create(write("header.fnt", std::string("BMF\3")));
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(config->getCharacterSet()->empty());

  // Blocks too short for their fields leave those fields alone.
  halcytest::FixtureBytes shortBlocks;
  shortBlocks.text("BMF").u8(3).u8(1).le32(1).u8(9).u8(2).le32(1).u8(7);
  config = BMFontConfiguration::create(write("short.fnt", shortBlocks.bytes));
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->_fontSize, 0);
  EXPECT_EQ(config->_commonHeight, 0);
}

TEST_F(BMFontTest, UnreadableDescriptionsGiveNoConfiguration) {
  EXPECT_EQ(BMFontConfiguration::create(folder + "missing.fnt"), nullptr);
  EXPECT_EQ(BMFontConfiguration::create(write("empty.fnt", std::string())), nullptr);
  EXPECT_EQ(BMFontConfiguration::create(write("nul.fnt", std::string("\0info face", 10))), nullptr);
  // Text that matches no line is an empty font.
  BMFontConfiguration* config = BMFontConfiguration::create(write("junk.fnt", std::string("junk\nmore junk\n")));
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(config->getCharacterSet()->empty());
}

TEST_F(BMFontTest, AtlasPointsIntoThePageAtTheContentScale) {
  director->setContentScaleFactor(2.0f);
  FontFNT* font = FontFNT::create(write("sample.fnt", halcytest::textFnt("sample.png")), engine::Vec2(4, 8));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getOriginalFontSize(), 32);
  std::unique_ptr<FontAtlas, void (*)(FontAtlas*)> atlas(font->createFontAtlas(),
                                                          [](FontAtlas* a) { a->release(); });
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->getLineHeight(), 36.0f);
  ASSERT_NE(atlas->getTexture(0), nullptr);
  EXPECT_EQ(atlas->getTexture(0), director->getTextureCache()->addImage(folder + "sample.png"));

  FontLetterDefinition a;
  ASSERT_TRUE(atlas->getLetterDefinitionForChar(U'A', a));
  EXPECT_EQ(a.U, 5.0f + 2.0f);  // 10 / 2 + the offset of 4 pixels in points
  EXPECT_EQ(a.V, 10.0f + 4.0f);
  EXPECT_EQ(a.width, 4.0f);
  EXPECT_EQ(a.height, 6.0f);
  EXPECT_EQ(a.offsetX, -1.0f);
  EXPECT_EQ(a.offsetY, 3.0f);
  EXPECT_EQ(a.xAdvance, 9);
  EXPECT_EQ(a.textureID, 0);
  // Characters beyond 16 bits get no definition.
  EXPECT_FALSE(atlas->getLetterDefinitionForChar(static_cast<char32_t>(70000), a));

  // Another size scales the line height.
  font->setFontSize(16.0f);
  std::unique_ptr<FontAtlas, void (*)(FontAtlas*)> half(font->createFontAtlas(), [](FontAtlas* x) { x->release(); });
  EXPECT_EQ(half->getLineHeight(), 18.0f);
}

TEST_F(BMFontTest, KerningIsStoredAtTheFirstLetter) {
  FontFNT* font = FontFNT::create(write("sample.fnt", halcytest::textFnt("sample.png")));
  ASSERT_NE(font, nullptr);
  int count = -1;
  EXPECT_EQ(font->getHorizontalKerningForTextUTF32(U"", count), nullptr);
  EXPECT_EQ(count, 0);
  std::unique_ptr<int[]> va(font->getHorizontalKerningForTextUTF32(U"VAV", count));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(va[0], -2);
  EXPECT_EQ(va[1], 0);
  EXPECT_EQ(va[2], 0);
  EXPECT_EQ(font->getHorizontalKerningForChars(U'V', U'A'), -2);
  EXPECT_EQ(font->getFontMaxHeight(), 0);
}

TEST_F(BMFontTest, ConfigurationsAreCachedByTheNameAsPassed) {
  const std::string full = write("sample.fnt", halcytest::textFnt("sample.png"));
  engine::FileUtils::getInstance()->addSearchPath(folder);
  BMFontConfiguration* byPath = engine::loadBMFontConfiguration(full);
  ASSERT_NE(byPath, nullptr);
  EXPECT_EQ(engine::loadBMFontConfiguration(full), byPath);
  BMFontConfiguration* byName = engine::loadBMFontConfiguration("sample.fnt");
  ASSERT_NE(byName, nullptr);
  EXPECT_NE(byName, byPath);

  // A font keeps its configuration through a purge; the next load reads again.
  FontFNT* font = FontFNT::create(full);
  ASSERT_NE(font, nullptr);
  const uint32_t held = byPath->getReferenceCount();
  FontFNT::purgeCachedData();
  EXPECT_EQ(byPath->getReferenceCount(), held - 1);
  EXPECT_NE(engine::loadBMFontConfiguration(full), nullptr);
}

TEST_F(BMFontTest, MissingPageImageGivesNoFont) {
  const std::string fnt = write("nopage.fnt", halcytest::textFnt("absent.png"));
  EXPECT_EQ(FontFNT::create(fnt), nullptr);
  // The configuration stays cached all the same.
  EXPECT_NE(engine::loadBMFontConfiguration(fnt), nullptr);
  EXPECT_EQ(FontFNT::create(folder + "missing.fnt"), nullptr);
}

}  // namespace
}  // namespace enginetest
