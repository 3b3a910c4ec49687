/*
 * Turns one image into a font whose letters are equal cells. The property-list and file forms of
 * create load a texture and end in the texture form, which makes the object. createFontAtlas then
 * derives the grid from the texture's pixel size and writes a letter definition for each cell.
 * Cell sizes are kept in pixels and divided by the content scale factor only in those definitions.
 */
#include "engine/2d/FontCharMap.h"

#include <new>

#include "engine/2d/FontAtlas.h"
#include "engine/base/Director.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

Texture2D* loadImage(const std::string& path) {
  TextureCache* textures = Director::getInstance()->getTextureCache();
  return textures != nullptr ? textures->addImage(path) : nullptr;
}

// A missing key reads as 0. For a cell size, that later gives an atlas without letters.
int intFor(const ValueMap& dictionary, const char* key) {
  auto it = dictionary.find(key);
  return it == dictionary.end() ? 0 : it->second.asInt();
}

}  // namespace

FontCharMap* FontCharMap::create(const std::string& plistFile) {
  FileUtils* files = FileUtils::getInstance();
  const std::string path = files->fullPathForFilename(plistFile);
  const size_t slash = path.find_last_of('/');
  // For /res/fonts/digits.plist the folder is /res/fonts/, so a textureFilename of digits.png
  // becomes /res/fonts/digits.png.
  const std::string folder = (slash == std::string::npos ? path : path.substr(0, slash)) + "/";

  const ValueMap dictionary = files->getValueMapFromFile(path);
  auto name = dictionary.find("textureFilename");
  const std::string image = folder + (name == dictionary.end() ? std::string() : name->second.asString());
  Texture2D* texture = loadImage(image);
  if (texture == nullptr) return nullptr;
  return create(texture, intFor(dictionary, "itemWidth"), intFor(dictionary, "itemHeight"),
                intFor(dictionary, "firstChar"));
}

FontCharMap* FontCharMap::create(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
  Texture2D* texture = loadImage(charMapFile);
  if (texture == nullptr) return nullptr;
  return create(texture, itemWidth, itemHeight, startCharMap);
}

FontCharMap* FontCharMap::create(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
  // The atlas is cut from the texture, so there is no font without one.
  if (texture == nullptr) return nullptr;
  auto* font = new (std::nothrow) FontCharMap(texture, itemWidth, itemHeight, startCharMap);
  if (font == nullptr) return nullptr;
  font->autorelease();
  return font;
}

FontAtlas* FontCharMap::createFontAtlas() {
  auto* atlas = new (std::nothrow) FontAtlas(this);
  if (atlas == nullptr) return nullptr;

  const Size& pixels = _texture->getContentSizeInPixels();
  // An empty or negative cell would divide by zero: such a map defines nothing.
  const bool cells = _itemWidth > 0 && _itemHeight > 0;
  // The cast drops partial cells: an image 200 pixels high with cells of 32 has 6 rows, and its
  // last 8 pixels are unused.
  const int rows = cells ? static_cast<int>(pixels.height / static_cast<float>(_itemHeight)) : 0;
  const int columns = cells ? static_cast<int>(pixels.width / static_cast<float>(_itemWidth)) : 0;
  atlas->setLineHeight(static_cast<float>(_itemHeight));

  const float scale = Director::getInstance()->getContentScaleFactor();
  FontLetterDefinition definition;
  definition.textureID = 0;
  definition.offsetX = 0.0f;
  definition.offsetY = 0.0f;
  definition.validDefinition = true;
  definition.width = static_cast<float>(_itemWidth) / scale;
  definition.height = static_cast<float>(_itemHeight) / scale;
  // The advance is stored in pixels, unlike the width and height above, which are divided by the
  // scale.
  definition.xAdvance = _itemWidth;

  // Codes run on across row ends: with a first character of 48 and 10 columns, row 1, column 2
  // holds 60.
  int letter = _mapStartChar;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      definition.U = static_cast<float>(_itemWidth * column) / scale;
      definition.V = static_cast<float>(_itemHeight * row) / scale;
      atlas->addLetterDefinition(static_cast<char32_t>(letter), definition);
      ++letter;
    }
  }

  // Slot 0 matches the textureID of every definition.
  atlas->addTexture(_texture, 0);
  return atlas;
}

}  // namespace engine
