/*
 * Draws a byte string as one textured quad per byte, written into the texture atlas inherited from
 * AtlasNode. The init paths end in initWithTexture, which is given the text length, then store the
 * first character and call setString. That order matters because the cell of each byte is worked
 * out from the first character. setString makes room, stores the text, has updateAtlasValues write
 * positions, colours and texture coordinates, and then sets the content size and the number of
 * quads drawn. updateColor later rewrites the colours alone.
 */
#include "engine/2d/LabelAtlas.h"

#include <cstdio>
#include <new>

#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create() {
  auto* label = new (std::nothrow) LabelAtlas();
  if (label != nullptr) label->autorelease();
  return label;
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
  auto* label = new (std::nothrow) LabelAtlas();
  if (label == nullptr) return nullptr;
  if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
    // Not yet autoreleased, so a label whose init failed is deleted directly.
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& fntFile) {
  auto* label = new (std::nothrow) LabelAtlas();
  if (label == nullptr) return nullptr;
  label->initWithString(text, fntFile);
  label->autorelease();
  return label;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
  Texture2D* texture = _director->getTextureCache()->addImage(charMapFile);
  return initWithString(text, texture, itemWidth, itemHeight, startCharMap);
}

bool LabelAtlas::initWithString(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
  if (!initWithTexture(texture, itemWidth, itemHeight, static_cast<int>(text.size()))) return false;
  _mapStartChar = startCharMap;
  setString(text);
  return true;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& fntFile) {
  const std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
  const size_t slash = path.find_last_of('/');
  // The texture is looked up beside the property list: "fonts/digits.plist" gives the directory
  // "fonts/".
  const std::string directory = (slash == std::string::npos ? path : path.substr(0, slash)) + "/";
  const ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(path);
  // A missing key yields a default Value; the const map cannot be indexed with [], which would
  // insert one.
  auto read = [&dictionary](const char* key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? Value() : found->second;
  };
  const std::string textureFile = directory + read("textureFilename").asString();
  // The list gives cell sizes in pixels and the node works in points: 32 at a scale factor of 2
  // becomes 16, with any fraction dropped.
  const float scale = _director->getContentScaleFactor();
  const auto width = static_cast<int>(static_cast<float>(read("itemWidth").asInt()) / scale);
  const auto height = static_cast<int>(static_cast<float>(read("itemHeight").asInt()) / scale);
  const int firstChar = read("firstChar").asInt();
  if (initWithTexture(_director->getTextureCache()->addImage(textureFile), width, height,
                      static_cast<int>(text.size()))) {
    _mapStartChar = firstChar;
    setString(text);
  }
  return true;
}

void LabelAtlas::setString(const std::string& text) {
  // Without an atlas there are no quads to write, so just the text is kept.
  if (_textureAtlas == nullptr) {
    _string = text;
    return;
  }
  const auto length = static_cast<int64_t>(text.size());
  // Room must exist before updateAtlasValues, which writes straight through the quad array without
  // a bounds check. A text no longer than the quads in use already fits.
  if (length > _textureAtlas->getTotalQuads()) _textureAtlas->resizeCapacity(length);
  _string = text;
  updateAtlasValues();
  setContentSize(Size(static_cast<float>(length * _itemWidth), static_cast<float>(_itemHeight)));
  // A shorter text leaves the old quads in the atlas; this count keeps them from being drawn.
  _quadsToDraw = length;
}

void LabelAtlas::updateAtlasValues() {
  // A zero row length would divide by zero in the cell arithmetic below.
  if (_itemsPerRow == 0 || _textureAtlas == nullptr) return;
  Texture2D* texture = _textureAtlas->getTexture();
  const auto textureWide = static_cast<float>(texture->getPixelsWide());
  const auto textureHigh = static_cast<float>(texture->getPixelsHigh());
  // Cell sizes are in points and the texture is measured in pixels, so they are scaled up unless
  // the node ignores the factor.
  const float scale = _ignoreContentScaleFactor ? 1.0f : _director->getContentScaleFactor();
  const float cellWidth = static_cast<float>(_itemWidth) * scale;
  const float cellHeight = static_cast<float>(_itemHeight) * scale;
  const auto itemWidth = static_cast<float>(_itemWidth);
  const auto itemHeight = static_cast<float>(_itemHeight);

  const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
  V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
  noteSceneChanged();
  const size_t length = _string.size();
  for (size_t i = 0; i < length; ++i) {
    // Bytes below the first character wrap round to cells far into the map.
    const auto cell =
        static_cast<uint8_t>(static_cast<uint8_t>(_string[i]) - static_cast<uint8_t>(_mapStartChar));
    // With '0' as first character and 4 cells a row, '7' is cell 7: column 3, row 1.
    const int column = cell % _itemsPerRow;
    const int row = cell / _itemsPerRow;
    const float left = static_cast<float>(column) * cellWidth / textureWide;
    const float right = left + cellWidth / textureWide;
    const float top = static_cast<float>(row) * cellHeight / textureHigh;
    const float bottom = top + cellHeight / textureHigh;
    V3F_C4B_T2F_Quad& quad = quads[i];
    const float x0 = static_cast<float>(i) * itemWidth;
    const float x1 = static_cast<float>(i + 1) * itemWidth;
    // Texture rows count downwards while node y grows upwards, so the cell's top edge goes with y
    // = itemHeight.
    quad.tl = {{x0, itemHeight, 0}, color, {left, top}};
    quad.tr = {{x1, itemHeight, 0}, color, {right, top}};
    quad.bl = {{x0, 0, 0}, color, {left, bottom}};
    quad.br = {{x1, 0, 0}, color, {right, bottom}};
  }
  if (length > 0) {
    // The quads were written in place, so the atlas has to be told of the change and, for a longer
    // text, of the new quad count.
    _textureAtlas->setDirty(true);
    const auto total = static_cast<int64_t>(length);
    if (total > _textureAtlas->getTotalQuads()) {
      _textureAtlas->increaseTotalQuadsWith(total - _textureAtlas->getTotalQuads());
    }
  }
}

void LabelAtlas::updateColor() {
  if (_textureAtlas == nullptr) return;
  Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
  // Premultiplied colour carries the opacity in its channels: red 200 at opacity 128 becomes 100.
  if (_isOpacityModifyRGB) {
    color.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255.0f);
    color.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255.0f);
    color.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255.0f);
  }
  V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
  noteSceneChanged();
  const auto count = static_cast<int64_t>(_string.size());
  for (int64_t i = 0; i < count && i < _textureAtlas->getCapacity(); ++i) {
    quads[i].bl.colors = quads[i].br.colors = quads[i].tl.colors = quads[i].tr.colors = color;
    _textureAtlas->updateQuad(&quads[i], i);
  }
}

std::string LabelAtlas::getDescription() const {
  // The fixed words and the longest int take 43 bytes with the terminator. The text is appended
  // afterwards, so its length does not matter here.
  char head[48];
  std::snprintf(head, sizeof(head), "<LabelAtlas | Tag = %d, Label = '", getTag());
  return head + _string + "'>";
}

}  // namespace engine
