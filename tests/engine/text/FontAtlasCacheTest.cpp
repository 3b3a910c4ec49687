/*
 * Checks that the cache hands out one shared atlas per key and drops it at the right time. Keys
 * are built from the font's size, outline, distance-field flag and file, or from the file or
 * texture and its parameters for bitmap fonts and character maps. The cache owns a reference and
 * returns atlases without adding one for the caller, so tests that need an atlas to outlive an
 * unload or a purge retain it through the fixture. Sharing is judged by comparing pointers, and
 * ownership by reading reference counts.
 */
#include "engine/2d/FontAtlasCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "FntFixtures.h"
#include "TextFixture.h"
#include "engine/2d/Font.h"
#include "engine/2d/Label.h"
#include "engine/2d/TTFConfig.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Value.h"
#include "support/TestEnvironment.h"

namespace enginetest {
namespace {

using engine::FontAtlas;
using engine::FontAtlasCache;
using engine::TTFConfig;

// The defaults describe a plain atlas of the bundled font, so a test spells out just the part of
// the key it varies.
TTFConfig config(float size, int outline = 0, bool distanceField = false, const std::string& file = kBundleFont) {
  TTFConfig made;
  made.fontFilePath = file;
  made.fontSize = size;
  made.outlineSize = outline;
  made.distanceField = distanceField;
  return made;
}

// The pointer is borrowed: it stays valid while the cache or another owner holds the atlas.
FontAtlas* ttf(const TTFConfig& c) { return FontAtlasCache::getFontAtlasTTF(&c); }

class FontAtlasCacheTest : public TextTest {
 protected:
  // The purge comes first, so the cache's references are gone when the test gives up its own. The
  // base fixture goes last, because destroying atlases may still need what it set up.
  void TearDown() override {
    FontAtlasCache::purgeCachedData();
    for (FontAtlas* atlas : held) atlas->release();
    TextTest::TearDown();
  }

  // Keeps an atlas as a label would.
  FontAtlas* hold(FontAtlas* atlas) {
    atlas->retain();
    held.push_back(atlas);
    return atlas;
  }

  // One owned reference per entry, given back in TearDown.
  std::vector<FontAtlas*> held;
};

TEST_F(FontAtlasCacheTest, TrueTypeAtlasesAreSharedBySizeOutlineAndDistanceField) {
  FontAtlas* plain = ttf(config(24));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ttf(config(24)), plain);
  // Sizes are keyed to two decimals.
  EXPECT_EQ(ttf(config(24.001f)), plain);
  // 24.001 is written as 24.00 in the key and shares the atlas, while 24.01 differs in the second
  // decimal and gets its own.
  EXPECT_NE(ttf(config(24.01f)), plain);

  FontAtlas* outlined = ttf(config(24, 1));
  ASSERT_NE(outlined, nullptr);
  EXPECT_NE(outlined, plain);
  // An outline turns distance fields off, and the key says so.
  EXPECT_EQ(ttf(config(24, 1, true)), outlined);

  FontAtlas* field = ttf(config(24, 0, true));
  ASSERT_NE(field, nullptr);
  EXPECT_NE(field, plain);
  EXPECT_EQ(plain->getReferenceCount(), 1u);  // handed out without a reference
}

TEST_F(FontAtlasCacheTest, KeysNameTheSizeOutlineAndLookedUpFile) {
  // The atlases are held so that unloading one does not free it. Otherwise a replacement could be
  // allocated at the same address, and comparing pointers would not tell the two apart.
  FontAtlas* plain = hold(ttf(config(24)));
  FontAtlas* field = hold(ttf(config(24, 0, true)));
  FontAtlas* outlined = hold(ttf(config(24, 1)));

  // Only the distance-field atlas has its key start with "df ".
  FontAtlasCache::unloadFontAtlasTTF(std::string("df 24.00 0 ") + kBundleFont);
  // Unloading one key must leave the other entries alone, so these lookups return the same
  // pointers, while the unloaded key builds a new atlas.
  EXPECT_EQ(ttf(config(24)), plain);
  EXPECT_EQ(ttf(config(24, 1)), outlined);
  EXPECT_NE(ttf(config(24, 0, true)), field);

  FontAtlasCache::unloadFontAtlasTTF(std::string("24.00 1 ") + kBundleFont);
  EXPECT_NE(ttf(config(24, 1)), outlined);
  EXPECT_EQ(ttf(config(24)), plain);
  FontAtlasCache::unloadFontAtlasTTF(std::string("24.00 0 ") + kBundleFont);
  EXPECT_NE(ttf(config(24)), plain);
}

TEST_F(FontAtlasCacheTest, NamesMappedByTheLookupShareTheMappedFilesAtlas) {
  engine::ValueMap lookup;
  lookup["alias.ttf"] = engine::Value(kBundleFont);
  lookup["other.ttf"] = engine::Value(kBundleFont);
  engine::FileUtils::getInstance()->setFilenameLookup(lookup);
  // The aliases are resolved to the real file before the key is made, so three names lead to one
  // entry.
  FontAtlas* direct = ttf(config(20));
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(ttf(config(20, 0, false, "alias.ttf")), direct);
  EXPECT_EQ(ttf(config(20, 0, false, "other.ttf")), direct);
}

TEST_F(FontAtlasCacheTest, FailuresStoreNothingAndMayBeRetried) {
  // A missing file of each kind gives null, and so does a null configuration. Callers must test
  // the result before using it.
  EXPECT_EQ(ttf(config(24, 0, false, "font/none.ttf")), nullptr);
  EXPECT_EQ(FontAtlasCache::getFontAtlasTTF(nullptr), nullptr);
  EXPECT_EQ(FontAtlasCache::getFontAtlasFNT("none.fnt"), nullptr);
  EXPECT_EQ(FontAtlasCache::getFontAtlasCharMap("none.plist"), nullptr);
  EXPECT_EQ(FontAtlasCache::getFontAtlasCharMap("none.png", 8, 8, 32), nullptr);
}

TEST_F(FontAtlasCacheTest, ReleasingGivesBackOnlyReferencesTheCacheKnows) {
  FontAtlas* atlas = hold(ttf(config(24)));
  // One reference belongs to the cache and one to the test.
  ASSERT_EQ(atlas->getReferenceCount(), 2u);
  atlas->retain();  // a second label
  // The count goes from 3 back to 2. The entry stays because others still use the atlas, so the
  // next lookup finds it.
  EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(atlas));
  EXPECT_EQ(atlas->getReferenceCount(), 2u);
  EXPECT_EQ(ttf(config(24)), atlas);

  // This atlas shares the cached one's font but was not made by the cache. The cache recognises
  // atlases and not fonts, so it refuses and leaves the count alone, and the test must release the
  // atlas itself.
  auto* other = new FontAtlas(atlas->getFont());
  EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(other));
  EXPECT_EQ(other->getReferenceCount(), 1u);
  other->release();
  EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(nullptr));
}

// A font is kept alive only by its atlas, so a font whose count falls back to
// the test's own reference shows that its atlas was destroyed.
TEST_F(FontAtlasCacheTest, PurgeWithLiveLabelsLeavesNoAtlasBehind) {
  const TTFConfig shared = config(24);
  std::vector<engine::Label*> labels;
  for (int i = 0; i < 2; ++i) {
    engine::Label* label = engine::Label::createWithTTF(shared, "abc");
    ASSERT_NE(label, nullptr);
    label->retain();
    labels.push_back(label);
  }
  FontAtlas* before = labels[0]->getFontAtlas();
  ASSERT_EQ(labels[1]->getFontAtlas(), before);
  engine::Font* purgedFont = before->getFont();
  // With this reference the font outlives its atlas, so its count can still be read after the
  // purge.
  purgedFont->retain();
  // Labels come from createWithTTF autoreleased. Clearing the pool drops those pending references,
  // so that the counts below reflect real owners.
  engine::PoolManager::getInstance()->getCurrentPool()->clear();

  FontAtlasCache::purgeCachedData();
  EXPECT_EQ(purgedFont->getReferenceCount(), 1u) << "the purged atlas is destroyed";
  // The labels moved to one new atlas, which the cache holds and shares.
  FontAtlas* after = labels[0]->getFontAtlas();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(labels[1]->getFontAtlas(), after);
  EXPECT_EQ(ttf(shared), after);
  // The same probe for the replacement atlas, which has the labels and the cache as owners.
  engine::Font* newFont = after->getFont();
  newFont->retain();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();

  // The labels go first and the purge takes the cache's reference after them. If either kept one,
  // the font would still count 2.
  for (engine::Label* label : labels) label->release();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  FontAtlasCache::purgeCachedData();
  EXPECT_EQ(newFont->getReferenceCount(), 1u) << "the atlas made at the purge is destroyed with its labels";
  purgedFont->release();
  newFont->release();
}

TEST_F(FontAtlasCacheTest, PurgeEmptiesHeldAtlasesAndTellsTheirLabels) {
  FontAtlas* atlas = hold(ttf(config(24)));
  // Fills the atlas, so that the purge has definitions and pixels to clear.
  ASSERT_TRUE(atlas->prepareLetterDefinitions(U"abc"));
  std::vector<std::pair<std::string, void*>> heard;
  for (const char* name : {FontAtlas::CMD_PURGE_FONTATLAS, FontAtlas::CMD_RESET_FONTATLAS}) {
    director->getEventDispatcher()->addCustomEventListener(name, [&heard](engine::EventCustom* event) {
      heard.emplace_back(event->getEventName(), event->getUserData());
    });
  }
  FontAtlasCache::purgeCachedData();

  // The cache has let go, and the test's own reference is what remains.
  EXPECT_EQ(atlas->getReferenceCount(), 1u);
  EXPECT_TRUE(atlas->_letterDefinitions.empty());
  // One blank page again.
  ASSERT_NE(page(atlas, 0), nullptr);
  for (unsigned char pixel : page(atlas, 0)->pixels) ASSERT_EQ(pixel, 0);
  EXPECT_EQ(atlas->getTexture(1), nullptr);
  // One purge event, then one reset event. The purge event carries the atlas as user data, which
  // lets a listener tell whether its own atlas is meant.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].first, "__engine_PURGE_FONTATLAS");
  EXPECT_EQ(heard[1].first, "__engine_RESET_FONTATLAS");
  EXPECT_EQ(heard[0].second, atlas);

  // The cache no longer knows it, and builds a new one on request.
  EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(atlas));
  EXPECT_NE(ttf(config(24)), atlas);
  // It still renders what its labels ask for next.
  EXPECT_TRUE(atlas->prepareLetterDefinitions(U"abc"));
}

TEST_F(FontAtlasCacheTest, BitmapAndCharacterMapAtlasesAreKeyedByFileAndParameters) {
  const std::string folder = halcytest::makeTemporaryFolder("cachefnt");
  whitePng(folder + "sample.png", 64, 64);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the cache reads it.
  std::ofstream(folder + "sample.fnt") << halcytest::textFnt("sample.png");

  FontAtlas* fnt = FontAtlasCache::getFontAtlasFNT(folder + "sample.fnt");
  ASSERT_NE(fnt, nullptr);
  EXPECT_EQ(FontAtlasCache::getFontAtlasFNT(folder + "sample.fnt"), fnt);
  // The image offset is part of the key, so the same file with another offset is a separate atlas.
  EXPECT_NE(FontAtlasCache::getFontAtlasFNT(folder + "sample.fnt", engine::Vec2(2, 0)), fnt);

  FontAtlas* grid = FontAtlasCache::getFontAtlasCharMap(folder + "sample.png", 8, 8, 32);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(FontAtlasCache::getFontAtlasCharMap(folder + "sample.png", 8, 8, 32), grid);
  // The first character is part of the key as well: the same grid starting at 33 maps each cell to
  // a different letter.
  EXPECT_NE(FontAtlasCache::getFontAtlasCharMap(folder + "sample.png", 8, 8, 33), grid);

  engine::Texture2D* texture = director->getTextureCache()->addImage(folder + "sample.png");
  // An atlas asked for by texture has its own key, even when the texture was loaded from the file
  // used above.
  FontAtlas* byTexture = FontAtlasCache::getFontAtlasCharMap(texture, 8, 8, 32);
  ASSERT_NE(byTexture, nullptr);
  EXPECT_NE(byTexture, grid);
  EXPECT_EQ(FontAtlasCache::getFontAtlasCharMap(texture, 8, 8, 32), byTexture);
  EXPECT_NE(FontAtlasCache::getFontAtlasCharMap(texture, 16, 8, 32), byTexture);

  // A reload replaces the bitmap atlas under its key.
  hold(fnt);
  // The test's reference keeps the old atlas alive through the reload, so the new one cannot take
  // its address and the old count can be read at the end.
  FontAtlasCache::reloadFontAtlasFNT(folder + "sample.fnt");
  FontAtlas* reloaded = FontAtlasCache::getFontAtlasFNT(folder + "sample.fnt");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_NE(reloaded, fnt);
  EXPECT_EQ(fnt->getReferenceCount(), 1u);
}

}  // namespace
}  // namespace enginetest
