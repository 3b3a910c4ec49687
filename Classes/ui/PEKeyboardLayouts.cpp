// The panels of the on-screen keyboard: the layouts with their function-key
// columns and the files they are read from.
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/ui/Scale9Sprite.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "ui/PEKeyboard.h"
#include "ui/PEKeyboardButton.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

namespace {

constexpr float kHalfPitch = 26.5f;  // half of 45 + 8
constexpr float kRowHalf = 25;       // half of 44 + 6
// Must equal two row halves, or the key columns drift away from the grid rows.
constexpr float kRowPitch = 50;

using Kind = PEKeyboardButton::Kind;

const char* layoutFile(int layout) {
  switch (layout) {
    case PEKeyboard::HIRAGANA: return "keyboard/ja_hiragana.json";
    case PEKeyboard::KATAKANA: return "keyboard/ja_katakana.json";
    case PEKeyboard::LATIN_LOWER: return "keyboard/en_lower.json";
    case PEKeyboard::LATIN_UPPER: return "keyboard/en_upper.json";
    case PEKeyboard::NUMBER: return "keyboard/number.json";
    default: return nullptr;
  }
}

bool isJapanese() { return AppDelegate::getInstance()->getCurrentLanguage() == engine::LanguageType::JAPANESE; }

// The file's value, or null with a log line when it is missing or cut short.
picojson::value readJsonFile(const std::string& path) {
  const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
  bool complete = false;
  picojson::value value = text.empty() ? picojson::value() : parseJson(text, &complete);
  if (text.empty() || !complete) {
    PELog("keyboard: cannot read %s", path.c_str());
    return picojson::value();
  }
  return value;
}

}  // namespace

std::vector<std::vector<std::string>> PEKeyboard::readLayout(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  const picojson::value value = readJsonFile(path);
  if (!value.is<picojson::array>()) {
    // A null was already logged by readJsonFile; this reports a file that parsed but has the wrong
    // shape.
    if (!value.is<picojson::null>()) PELog("keyboard: %s is not a list of rows", path.c_str());
    return rows;
  }
  for (const picojson::value& row : value.get<picojson::array>()) {
    if (!row.is<picojson::array>()) continue;
    std::vector<std::string> places;
    for (const picojson::value& place : row.get<picojson::array>()) {
      // A place that is not text is dropped and later ones move left, while "" is kept and holds
      // its column: ["a", "", "b"] gives three places, ["a", 5, "b"] gives two.
      if (place.is<std::string>()) places.push_back(place.get<std::string>());
    }
    rows.push_back(std::move(places));
  }
  return rows;
}

PEKeyboard::ConversionTable PEKeyboard::readConversionTable(const std::string& path) {
  ConversionTable table;
  const picojson::value value = readJsonFile(path);
  if (!value.is<picojson::object>()) {
    if (!value.is<picojson::null>()) PELog("keyboard: %s is not a table", path.c_str());
    return table;
  }
  for (const auto& [from, to] : value.get<picojson::object>()) {
    if (to.is<std::string>()) table[from] = to.get<std::string>();
  }
  return table;
}

// Swaps the old panel for one without keys, so the show methods call it before they add keys to
// m_panel. It takes its width from m_hostLayer, which must be set by then.
void PEKeyboard::createPanel(float height) {
  if (m_panel != nullptr) m_panel->removeFromParent();
  // The pressed key may belong to the panel just removed, so the pointer must not outlive it.
  m_pressedKey = nullptr;
  const float w = m_hostLayer->getContentSize().width;
  const float f = getResourceScaleFactor();
  m_panel = engine::Layer::create();
  m_panel->setContentSize(engine::Size(w, height));
  engine::ui::Scale9Sprite* back = createScale9Sprite("keyboard_white.png");
  if (back != nullptr) {
    back->setContentSize(engine::Size(w + 6, height + 6) * f);
    back->setScale(1.0f / f);
    back->setPosition(w * 0.5f, height * 0.5f - 6);
    m_panel->addChild(back);
  }
  m_panel->setPosition(0, 0);
  addChild(m_panel);
}

// The columns fill five rows: y0 is 280 - 44 = 236, which puts keys at 211, 161, 111, 61 and 11,
// and the grid starts at the same 211. The layout picks both the character file and the kana key
// offered for switching.
void PEKeyboard::showJapaneseLayout(int layout) {
  constexpr float kHeight = 280;
  // Half of what the host is wider than the design, added to each x to keep the keys centred: 100
  // extra shifts them by 50.
  const float m = (m_hostLayer->getContentSize().width - Settings::getDesignSize().width) * 0.5f;
  const float y0 = kHeight - PEKeyboardButton::kHeight;
  createPanel(kHeight);
  addKeyGrid(m_panel, layout, 45 + m, y0);
  const int other = layout == HIRAGANA ? Kind::KATAKANA : Kind::HIRAGANA;
  addKeyColumn(m_panel, m_kind, {Kind::DAKUTEN, Kind::HANDAKUTEN, Kind::KOMOJI, other, Kind::NUMBER}, 8 + m, y0);
  addKeyColumn(m_panel, m_kind, {Kind::DELETE, Kind::NEW_LINE, Kind::CURSOR_LEFT, Kind::SYSTEM, Kind::CLOSE},
               714 + m, y0);
}

// Four rows, at 161, 111, 61 and 11. The grid starts at 90 instead of 45 to clear the left column,
// where the arrow pair is 80 wide.
void PEKeyboard::showLatinLayout(int layout) {
  constexpr float kHeight = 230;
  const float m = (m_hostLayer->getContentSize().width - Settings::getDesignSize().width) * 0.5f;
  const float y0 = kHeight - PEKeyboardButton::kHeight;
  createPanel(kHeight);
  addKeyGrid(m_panel, layout, 90 + m, y0);
  const int other = layout == LATIN_LOWER ? Kind::LATIN_UPPER : Kind::LATIN_LOWER;
  addKeyColumn(m_panel, m_kind, {other, Kind::NUMBER, Kind::CURSOR_LEFT, Kind::SYSTEM}, 8 + m, y0);
  addKeyColumn(m_panel, m_kind, {Kind::DELETE, Kind::NEW_LINE, Kind::GAP, Kind::CLOSE}, 714 + m, y0);
}

void PEKeyboard::showNumberLayout() {
  constexpr float kHeight = 130;
  const float m = (m_hostLayer->getContentSize().width - Settings::getDesignSize().width) * 0.5f;
  const float y0 = kHeight - PEKeyboardButton::kHeight;
  createPanel(kHeight);
  addKeyGrid(m_panel, NUMBER, 45 + m, y0);
  // The way back to letters depends on the language: both kana keys in Japanese, otherwise one
  // Latin key on the lower row.
  if (isJapanese()) {
    addKeyColumn(m_panel, m_kind, {Kind::HIRAGANA, Kind::KATAKANA}, 8 + m, y0);
  } else {
    addKeyColumn(m_panel, m_kind, {Kind::GAP, Kind::LATIN_LOWER}, 8 + m, y0);
  }
  addKeyColumn(m_panel, m_kind, {Kind::GAP, Kind::CURSOR_LEFT}, 549 + m, y0);
  addKeyColumn(m_panel, m_kind, {Kind::NEW_LINE, Kind::SYSTEM}, 632 + m, y0);
  addKeyColumn(m_panel, m_kind, {Kind::DELETE, Kind::CLOSE}, 714 + m, y0);
}

// Walks down from y0 and right from x0, moving half a pitch before and after each place: with x0 =
// 45, keys stand at 71.5, 124.5 and 177.5. An empty text adds no key but still advances x.
void PEKeyboard::addKeyGrid(engine::Layer* panel, int layout, float x0, float y0) {
  const char* file = layoutFile(layout);
  if (file == nullptr) return;
  float y = y0;
  for (const std::vector<std::string>& row : readLayout(file)) {
    y -= kRowHalf;
    float x = x0;
    for (const std::string& text : row) {
      x += kHalfPitch;
      if (!text.empty()) {
        PEKeyboardButton* key = PEKeyboardButton::create(Kind::CHARACTER, text);
        key->setPosition(x, y);
        panel->addChild(key);
      }
      x += kHalfPitch;
    }
    y -= kRowHalf;
  }
}

// Starts half a row above y0 and steps a full pitch, which meets the heights of addKeyGrid: for y0
// = 236, 261 - 50 = 211. y is lowered before a kind is skipped, so a gap, or a new-line key
// outside multi-line text, leaves its row empty and the keys below stay in place.
void PEKeyboard::addKeyColumn(engine::Layer* panel, int keyboardKind, const std::vector<int>& kinds, float x,
                              float y0) {
  float y = y0 + kRowHalf;
  for (int kind : kinds) {
    y -= kRowPitch;
    if (kind == Kind::GAP) continue;
    if (kind == Kind::NEW_LINE && keyboardKind != kMultiLine) continue;
    if (kind == Kind::CURSOR_LEFT) {
      // The two arrow keys share one row.
      PEKeyboardButton* right = PEKeyboardButton::create(Kind::CURSOR_RIGHT, "");
      // Placed one key width, 40, to the right of the left arrow added below, so CURSOR_LEFT in a
      // list stands for both arrows.
      right->setPosition(x + right->m_size.width, y);
      panel->addChild(right);
    }
    PEKeyboardButton* key = PEKeyboardButton::create(kind, "");
    key->setPosition(x, y);
    panel->addChild(key);
  }
}
