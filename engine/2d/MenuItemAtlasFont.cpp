/*
 * Makes a LabelAtlas from the text and character map, then passes it to initWithLabel, which the
 * item shares with other label items.
 */
#include "engine/2d/MenuItemAtlasFont.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/LabelAtlas.h"

namespace engine {

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& text, const std::string& charMapFile,
                                             int itemWidth, int itemHeight, char startCharMap) {
  // The empty callback means that activate does nothing for such an item until setCallback
  // supplies one.
  return create(text, charMapFile, itemWidth, itemHeight, startCharMap, Callback());
}

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& text, const std::string& charMapFile,
                                             int itemWidth, int itemHeight, char startCharMap,
                                             const Callback& callback) {
  // Captures the arguments by reference, which holds only while create is still running.
  return autoreleasedAfter(new (std::nothrow) MenuItemAtlasFont(), [&](MenuItemAtlasFont* item) {
    return item->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap, callback);
  });
}

bool MenuItemAtlasFont::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                       int itemHeight, char startCharMap, const Callback& callback) {
  // The first character is an 8-bit code: characters above 127 must not turn negative.
  LabelAtlas* label = LabelAtlas::create();
  // Where char is signed, code 200 arrives as -56, and the cast turns it back into 200 before it
  // widens to int.
  label->initWithString(text, charMapFile, itemWidth, itemHeight, static_cast<unsigned char>(startCharMap));
  return initWithLabel(label, callback);
}

}  // namespace engine
