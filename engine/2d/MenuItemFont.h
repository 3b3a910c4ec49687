// A label item whose label is system-font text. Items take the class-wide
// font name and size current when they are made; each can change its own later.
#pragma once

#include <string>

#include "engine/2d/MenuItemLabel.h"

namespace engine {

class MenuItemFont : public MenuItemLabel {
 public:
  static MenuItemFont* create(const std::string& text);
  static MenuItemFont* create(const std::string& text, const Callback& callback);

  // The defaults for items made afterwards.
  static void setFontSize(int size);
  static int getFontSize();
  static void setFontName(const std::string& name);
  static const std::string& getFontName();

  bool initWithString(const std::string& text, const Callback& callback);

  // These two need the item's own Label; other labels are left alone.
  void setFontSizeObj(int size);
  int getFontSizeObj() const { return _fontSize; }
  void setFontNameObj(const std::string& name);
  const std::string& getFontNameObj() const { return _fontName; }

 protected:
  MenuItemFont() = default;

  int _fontSize = 0;
  std::string _fontName;
};

}  // namespace engine
