/*
 * Builds a single key from one row of a static table: the constructor copies the width, colour and
 * face chosen by the kind, and init turns them into a stretched background with an image or a
 * label centred on it. Keys are made through create, which checks the kind against the table's
 * size before the constructor uses it as an index.
 */
#include "ui/PEKeyboardButton.h"

#include <array>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Scale9Sprite.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"
#include "utils/PEStringUtils.h"

namespace {

struct KeyLook {
  float width;
  engine::Color3B color;
  // An image when the name ends in .png, otherwise text drawn as a label; character keys show
  // their own text instead.
  const char* face;
};

const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kBlue(87, 205, 236);
const engine::Color3B kGreen(2, 182, 135);
const engine::Color3B kRed(250, 87, 109);
const engine::Color3B kTextColor(30, 40, 34);

// The key tables, one entry per kind. The close key reads "OK" in every language.
const std::array<KeyLook, 16>& keyLooks() {
  // Indexed by kind, so the rows must stay in the order of the Kind enum: DELETE is 4 and takes
  // the fifth row, red and 78 wide.
  static const std::array<KeyLook, 16> looks = {{
      {0, kWhite, ""},
      {45, kWhite, ""},
      {40, kBlue, "keyboard_arrow_left.png"},
      {40, kBlue, "keyboard_arrow_right.png"},
      {78, kRed, "keyboard_backspace.png"},
      {78, kBlue, "keyboard_return.png"},
      {45, kGreen, "keyboard_hiragana.png"},
      {45, kGreen, "keyboard_katakana.png"},
      {45, kBlue, "keyboard_dakuten.png"},
      {45, kBlue, "keyboard_handakuten.png"},
      {45, kBlue, "keyboard_komoji.png"},
      {45, kGreen, "Aa"},
      {45, kGreen, "Aa"},
      {45, kGreen, "keyboard_number.png"},
      {78, kBlue, "keyboard_system.png"},
      {78, kGreen, "OK"},
  }};
  return looks;
}

}  // namespace

PEKeyboardButton::PEKeyboardButton(int kind, const std::string& text) : m_kind(kind) {
  const KeyLook& look = keyLooks()[static_cast<size_t>(kind)];
  m_color = look.color;
  m_size = engine::Size(look.width, kHeight);
  if (kind == CHARACTER) {
    m_text = text;
    m_length = utf8Length(text);
  } else {
    // m_length stays 0 here, because this text is a face and not something to type.
    m_text = look.face;
  }
}

PEKeyboardButton* PEKeyboardButton::create(int kind, const std::string& text) {
  if (kind < 0 || kind >= static_cast<int>(keyLooks().size())) return nullptr;
  auto* key = new PEKeyboardButton(kind, text);
  if (!key->init()) {
    delete key;
    return nullptr;
  }
  key->autorelease();
  return key;
}

bool PEKeyboardButton::init() {
  if (!Layer::init()) return false;
  setContentSize(m_size);
  setAnchorPoint(engine::Vec2(0, 0));
  const float f = getResourceScaleFactor();
  m_background = createScale9Sprite("keyboard_white.png");
  if (m_background != nullptr) {
    m_background->setColor(m_color);
    // The size is multiplied by f below, so the key still covers m_size: with f = 2, 45 by 44
    // becomes 90 by 88 at half scale.
    m_background->setScale(1.0f / f);
    m_background->setAnchorPoint(engine::Vec2(0, 0));
    m_background->setContentSize(m_size * f);
    m_background->setPosition(0, 0);
    addChild(m_background);
  }
  const engine::Vec2 centre(m_size.width * 0.5f, m_size.height * 0.5f);
  if (endsWith(m_text, ".png")) {
    engine::Sprite* face = createSprite(m_text);
    if (face != nullptr) {
      face->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      face->setPosition(centre);
      face->setScale(1.0f / f);
      addChild(face);
    }
  } else {
    engine::Label* face = PELabel::create(m_text, static_cast<int>(kHeight * 0.5f));
    face->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    face->setPosition(centre);
    // Dark letters on white keys, white letters on coloured ones such as OK.
    face->setColor(m_color == kWhite ? kTextColor : engine::Color3B::WHITE);
    addChild(face);
  }
  return true;
}
