// Shares one glyph atlas among every label that uses the same font with the
// same size and style. The key names the font file (or texture) and the
// rendering parameters; the first request for a key builds the font and its
// atlas, later ones get the same atlas. Returned atlases carry no reference of
// the caller's: a caller that keeps one retains it and gives it back through
// releaseFontAtlas.
#pragma once

#include <string>

#include "engine/math/Vec2.h"

namespace engine {

class FontAtlas;
class Texture2D;
struct TTFConfig;

class FontAtlasCache {
 public:
  static FontAtlas* getFontAtlasTTF(const TTFConfig* config);
  static FontAtlas* getFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset = Vec2::ZERO);
  static FontAtlas* getFontAtlasCharMap(const std::string& plistFile);
  static FontAtlas* getFontAtlasCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
  static FontAtlas* getFontAtlasCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                        int startCharMap);

  // Gives back a caller's reference; false for an atlas the cache does not hold.
  static bool releaseFontAtlas(FontAtlas* atlas);
  // Forgets every atlas; those still held elsewhere drop their pages and tell their labels.
  static void purgeCachedData();
  static void reloadFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset = Vec2::ZERO);
  // Forgets every atlas whose key contains fontFileName.
  static void unloadFontAtlasTTF(const std::string& fontFileName);

 private:
  FontAtlasCache() = delete;
};

}  // namespace engine
