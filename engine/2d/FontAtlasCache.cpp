#include "engine/2d/FontAtlasCache.h"

#include <cstdio>
#include <unordered_map>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontCharMap.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/TTFConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

// Each stored atlas carries the reference it was created with.
std::unordered_map<std::string, FontAtlas*> atlasMap;

// Key prefixes are formatted into a buffer of this size; file names follow whole.
constexpr size_t kKeyPrefixSize = 255;

template <class... Args>
std::string keyPrefix(const char* format, Args... args) {
  char buffer[kKeyPrefixSize];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

std::string lookedUp(const std::string& name) { return FileUtils::getInstance()->applyFilenameLookup(name); }

// The stored atlas of key, else the one make() builds from a new font, stored
// under key; null (and nothing stored) when either step fails.
template <class MakeFont>
FontAtlas* atlasFor(const std::string& key, MakeFont makeFont) {
  auto it = atlasMap.find(key);
  if (it != atlasMap.end()) return it->second;
  Font* font = makeFont();
  if (font == nullptr) return nullptr;
  FontAtlas* atlas = font->createFontAtlas();
  if (atlas == nullptr) return nullptr;
  atlasMap[key] = atlas;
  return atlas;
}

std::string fntKey(const std::string& name, const Vec2& imageOffset) {
  return keyPrefix("%.2f %.2f ", static_cast<double>(imageOffset.x), static_cast<double>(imageOffset.y)) + name;
}

}  // namespace

FontAtlas* FontAtlasCache::getFontAtlasTTF(const TTFConfig* config) {
  if (config == nullptr) return nullptr;
  const std::string name = lookedUp(config->fontFilePath);
  // An outline and distance fields do not go together: the outline wins.
  const bool useDistanceField = config->distanceField && config->outlineSize <= 0;
  const std::string key =
      keyPrefix(useDistanceField ? "df %.2f %d " : "%.2f %d ", static_cast<double>(config->fontSize),
                config->outlineSize) +
      name;
  return atlasFor(key, [&]() -> Font* {
    return FontFreeType::create(name, config->fontSize, config->glyphs, config->customGlyphs, useDistanceField,
                                static_cast<float>(config->outlineSize));
  });
}

FontAtlas* FontAtlasCache::getFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset) {
  const std::string name = lookedUp(fontFileName);
  return atlasFor(fntKey(name, imageOffset), [&]() -> Font* { return FontFNT::create(name, imageOffset); });
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(const std::string& plistFile) {
  return atlasFor(plistFile, [&]() -> Font* { return FontCharMap::create(plistFile); });
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(Texture2D* texture, int itemWidth, int itemHeight,
                                               int startCharMap) {
  if (texture == nullptr) return nullptr;
  const std::string key = keyPrefix("name:%p_%d_%d_%d", static_cast<void*>(texture->getBackendTexture()),
                                    itemWidth, itemHeight, startCharMap);
  return atlasFor(key, [&]() -> Font* { return FontCharMap::create(texture, itemWidth, itemHeight, startCharMap); });
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                               int startCharMap) {
  const std::string key = keyPrefix("%d %d %d ", itemWidth, itemHeight, startCharMap) + charMapFile;
  return atlasFor(key,
                  [&]() -> Font* { return FontCharMap::create(charMapFile, itemWidth, itemHeight, startCharMap); });
}

bool FontAtlasCache::releaseFontAtlas(FontAtlas* atlas) {
  if (atlas == nullptr) return false;
  for (auto it = atlasMap.begin(); it != atlasMap.end(); ++it) {
    if (it->second != atlas) continue;
    if (atlas->getReferenceCount() == 1) atlasMap.erase(it);
    atlas->release();
    return true;
  }
  return false;
}

void FontAtlasCache::purgeCachedData() {
  // The cache is emptied first: labels told of a purge give their reference
  // back and at once ask for a new atlas, which must land in the new cache
  // and keep the reference it was created with.
  std::unordered_map<std::string, FontAtlas*> atlases;
  atlases.swap(atlasMap);
  for (const auto& entry : atlases) {
    FontAtlas* atlas = entry.second;
    // Atlases that labels still hold lose their pages; the labels hear of it.
    // The cache's own reference keeps the atlas alive until that is done.
    if (atlas->getReferenceCount() != 1) atlas->purgeTexturesAtlas();
    atlas->release();
  }
}

void FontAtlasCache::reloadFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset) {
  const std::string key = fntKey(fontFileName, imageOffset);
  auto it = atlasMap.find(key);
  if (it != atlasMap.end()) {
    it->second->release();
    atlasMap.erase(it);
  }
  FontFNT::reloadBMFontResource(fontFileName);
  FontFNT* font = FontFNT::create(fontFileName, imageOffset);
  if (font == nullptr) return;
  if (FontAtlas* atlas = font->createFontAtlas()) atlasMap[key] = atlas;
}

void FontAtlasCache::unloadFontAtlasTTF(const std::string& fontFileName) {
  for (auto it = atlasMap.begin(); it != atlasMap.end();) {
    if (it->first.find(fontFileName) != std::string::npos) {
      it->second->release();
      it = atlasMap.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
