/*
 * Builds a system-font Label from defaults shared by all items, and copies those defaults into the
 * item. Later changes to the defaults therefore leave existing items as they are.
 */
#include "engine/2d/MenuItemFont.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Label.h"

namespace engine {

namespace {

int s_fontSize = 32;

// A static inside a function is built on first use, so static initialisers elsewhere can already
// ask for the name.
std::string& defaultFontName() {
  static std::string name = "Marker Felt";
  return name;
}

}  // namespace

void MenuItemFont::setFontSize(int size) { s_fontSize = size; }
int MenuItemFont::getFontSize() { return s_fontSize; }
void MenuItemFont::setFontName(const std::string& name) { defaultFontName() = name; }
// The reference is to the shared string itself, so a later setFontName shows through it.
const std::string& MenuItemFont::getFontName() { return defaultFontName(); }

MenuItemFont* MenuItemFont::create(const std::string& text) { return create(text, Callback()); }

MenuItemFont* MenuItemFont::create(const std::string& text, const Callback& callback) {
  return autoreleasedAfter(new (std::nothrow) MenuItemFont(),
                           [&](MenuItemFont* item) { return item->initWithString(text, callback); });
}

bool MenuItemFont::initWithString(const std::string& text, const Callback& callback) {
  _fontName = defaultFontName();
  _fontSize = s_fontSize;
  Label* label = Label::createWithSystemFont(text, _fontName, static_cast<float>(_fontSize), Size::ZERO,
                                             TextHAlignment::LEFT, TextVAlignment::TOP);
  return initWithLabel(label, callback);
}

void MenuItemFont::setFontSizeObj(int size) {
  _fontSize = size;
  // The cast gives null for a missing label or another label type; _fontSize has then changed, but
  // nothing on screen.
  if (auto* label = dynamic_cast<Label*>(_label)) {
    label->setSystemFontSize(static_cast<float>(size));
    // A new font changes the text's extent, and Menu hit-tests and lays out by content size.
    setContentSize(label->getContentSize());
  }
}

void MenuItemFont::setFontNameObj(const std::string& name) {
  _fontName = name;
  if (auto* label = dynamic_cast<Label*>(_label)) {
    label->setSystemFontName(name);
    setContentSize(label->getContentSize());
  }
}

}  // namespace engine
