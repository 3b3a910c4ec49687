// A character map: one image cut into equal cells holding consecutive
// characters, row by row from the top-left cell. Made from an image file, a
// texture, or a property list naming the image and the grid.
#pragma once

#include <string>

#include "engine/2d/Font.h"

namespace engine {

class Texture2D;

class FontCharMap : public Font {
 public:
  // The property list's "textureFilename" is taken relative to its own folder.
  static FontCharMap* create(const std::string& plistFile);
  static FontCharMap* create(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
  static FontCharMap* create(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

  FontAtlas* createFontAtlas() override;
  int* getHorizontalKerningForTextUTF32(const std::u32string&, int&) const override { return nullptr; }
  int getFontMaxHeight() const override { return 0; }

 private:
  FontCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
      : _texture(texture), _mapStartChar(startCharMap), _itemWidth(itemWidth), _itemHeight(itemHeight) {}

  Texture2D* _texture = nullptr;  // not retained: the atlas retains it
  int _mapStartChar = 0;
  int _itemWidth = 0;   // pixels
  int _itemHeight = 0;  // pixels
};

}  // namespace engine
