// A line of 8-bit characters drawn from a character map: a grid of equal
// cells holding consecutive character codes from a first character on. One
// quad a byte, no wrapping, no kerning; the statistics display and atlas menu
// items use it.
#pragma once

#include <string>

#include "engine/2d/AtlasNode.h"
#include "engine/2d/LabelProtocol.h"

namespace engine {

class Texture2D;

class LabelAtlas : public AtlasNode, public LabelProtocol {
 public:
  // An empty label, autoreleased; initWithString gives it its glyphs.
  static LabelAtlas* create();
  // Null when the image gives no texture.
  static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, int startCharMap);
  // From a character-map property list (texture file, cell size, first character).
  static LabelAtlas* create(const std::string& text, const std::string& fntFile);

  bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                      int startCharMap);
  bool initWithString(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                      int startCharMap);
  bool initWithString(const std::string& text, const std::string& fntFile);

  void setString(const std::string& text) override;
  const std::string& getString() const override { return _string; }

  void updateAtlasValues() override;
  void updateColor() override;
  std::string getDescription() const override;

 private:
  LabelAtlas() = default;

  std::string _string;
  int _mapStartChar = 0;
};

}  // namespace engine
