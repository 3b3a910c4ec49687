// A label item whose label is fixed-cell text from a character-map image.
#pragma once

#include <string>

#include "engine/2d/MenuItemLabel.h"

namespace engine {

class MenuItemAtlasFont : public MenuItemLabel {
 public:
  // Forwards to the form below with an empty callback.
  static MenuItemAtlasFont* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                   int itemHeight, char startCharMap);
  // One cell of the image measures itemWidth by itemHeight, and startCharMap is the first
  // character of the map.
  static MenuItemAtlasFont* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                   int itemHeight, char startCharMap, const Callback& callback);

  bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                      char startCharMap, const Callback& callback);

 protected:
  // Protected, so outside code gets items through create, which also runs initWithString.
  MenuItemAtlasFont() = default;
};

}  // namespace engine
