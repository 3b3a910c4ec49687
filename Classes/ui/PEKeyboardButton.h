// One key of the on-screen keyboard. Its kind decides its size, colour and
// face; a character key (kind 1) types its own text, which may be several
// characters long.
#pragma once
#include <string>

#include "engine/2d/Layer.h"
#include "engine/base/Color.h"

namespace engine::ui {
class Scale9Sprite;
}  // namespace engine::ui

class PEKeyboardButton : public engine::Layer {
 public:
  enum Kind : int {
    GAP = 0,
    CHARACTER = 1,
    CURSOR_LEFT = 2,
    CURSOR_RIGHT = 3,
    DELETE = 4,
    NEW_LINE = 5,
    HIRAGANA = 6,
    KATAKANA = 7,
    DAKUTEN = 8,
    HANDAKUTEN = 9,
    KOMOJI = 10,
    LATIN_LOWER = 11,
    LATIN_UPPER = 12,
    NUMBER = 13,
    SYSTEM = 14,
    CLOSE = 15,
  };
  static constexpr float kHeight = 44;

  // Null for a kind outside the key tables. Autoreleased.
  static PEKeyboardButton* create(int kind, const std::string& text);
  bool init() override;

  int m_kind = 0;
  engine::Color3B m_color;
  std::string m_text;
  int m_length = 0;
  engine::Size m_size;
  engine::ui::Scale9Sprite* m_background = nullptr;

 protected:
  PEKeyboardButton(int kind, const std::string& text);
};
