// The application's own on-screen keyboard. It edits a label in place: a
// blinking cursor is drawn over the label, a panel of keys lies along the
// bottom of the host layer, and the screen content slides up while the panel
// would cover the label. A key hands the text over to the system text field
// for typing with the platform's input methods. At most one keyboard is
// current at a time.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <picojson.h>

#include "engine/2d/Layer.h"
#include "engine/base/EventKeyboard.h"
#include "engine/ui/EditBoxDelegate.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
}  // namespace engine
class PEKeyboardButton;
class PEKeyboardDelegate;

class PEKeyboard : public engine::Layer, public engine::ui::EditBoxDelegate {
 public:
  // Layouts, numbered like the keyboard kinds that start with them.
  enum Layout : int { HIRAGANA = 3, KATAKANA = 4, LATIN_LOWER = 5, LATIN_UPPER = 6, NUMBER = 7 };
  // The keyboard kind of multi-line text.
  static constexpr int kMultiLine = 2;
  // The tag of the slide back after dismissal.
  static constexpr int kSlideBackActionTag = 9801;
  using ConversionTable = std::map<std::string, std::string>;

  static void open(int kind, PEKeyboardDelegate* delegate, engine::Layer* host, engine::Node* moveTarget,
                   void* userData, engine::Label* label, engine::Label* placeholder);
  // True when a keyboard was open.
  static bool dismissCurrent(float delay);
  static engine::Node* getCurrentCursor();
  static PEKeyboard* getCurrent();
  // Lets every live keyboard reporting to the delegate forget it.
  static void forgetDelegate(PEKeyboardDelegate* delegate);
  // Lets every live keyboard editing the label forget it, its delegate and the
  // nodes it was opened on, which go with the label's owner: such a keyboard
  // hides and takes no more input.
  static void forgetLabel(engine::Label* label);
  // A layout file's character grid: one row per array, "" for a gap. A missing
  // or malformed file gives no rows.
  static std::vector<std::vector<std::string>> readLayout(const std::string& path);
  // A conversion table; entries whose value is not a text are left out, and a
  // missing or malformed file gives an empty table.
  static ConversionTable readConversionTable(const std::string& path);

  ~PEKeyboard() override;

  void onDismiss(float delay);
  void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
  void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
  void editBoxReturn(engine::ui::EditBox* editBox) override;
  engine::Size getEditBoxSize() const;
  engine::Vec2 getEditBoxPosition() const;

  void createPanel(float height);
  void showJapaneseLayout(int layout);
  void showLatinLayout(int layout);
  void showNumberLayout();
  void addKeyGrid(engine::Layer* panel, int layout, float x0, float y0);
  void addKeyColumn(engine::Layer* panel, int keyboardKind, const std::vector<int>& kinds, float x, float y0);

  // Touch and key entry points, public for the listeners.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  void onTouchMoved(engine::Touch* touch, engine::Event* event);
  void onTouchEnded(engine::Touch* touch, engine::Event* event);
  void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);

  engine::Layer* getPanel() const { return m_panel; }
  engine::Sprite* getCursor() const { return m_cursor; }
  engine::ui::EditBox* getEditBox() const { return m_editBox; }
  int getCursorIndex() const { return m_cursorIndex; }
  PEKeyboardDelegate* getDelegate() const { return m_delegate; }

 private:
  PEKeyboard() = default;
  bool initForKind(int kind);
  void updateCursor();
  void rememberPositions();
  void slideContent(float panelHeight, float duration);
  void slideBack(float delay, const std::function<void()>& then);
  void setLabelText(const std::string& text);
  void insertText(int index, const std::string& text);
  void replaceBeforeCursor(int index, const std::string& text);
  void deleteBeforeCursor();
  void insertNewLine();
  void typeText(const std::string& text, int length);
  void moveCursor(int delta);
  void convertBeforeCursor(const ConversionTable& table);
  void showSystemTextField();
  void showLabelAgain();
  void removeListeners();
  void releaseKey();
  float worldHeight(const engine::Node* node) const;
  float worldBottom(const engine::Node* node) const;
  float referenceBottom(float* height) const;
  engine::Node* nodeAboveKeyboard() const;
  void textChanged();

  engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
  engine::EventListenerKeyboard* m_keyListener = nullptr;
  PEKeyboardDelegate* m_delegate = nullptr;
  engine::Layer* m_hostLayer = nullptr;
  engine::Node* m_moveTarget = nullptr;
  void* m_userData = nullptr;
  engine::Label* m_label = nullptr;
  engine::Label* m_placeholder = nullptr;
  engine::Layer* m_panel = nullptr;
  engine::Sprite* m_cursor = nullptr;
  engine::Node* m_cursorHolder = nullptr;
  engine::Vec2 m_startPosition;
  float m_referenceY = 0;
  float m_referenceHeight = 0;
  int m_cursorIndex = 0;
  int m_textLength = 0;
  int m_previousIndex = 0;
  PEKeyboardButton* m_pressedKey = nullptr;
  int m_kind = 0;
  engine::ui::EditBox* m_editBox = nullptr;
  engine::Size m_editBoxPadding;
  float m_editBoxFontSize = 0;
  ConversionTable m_dakutenMap;
  ConversionTable m_handakutenMap;
  ConversionTable m_komojiMap;

  // Guards only the current keyboard and the live set; never held while
  // dismissing or calling a delegate.
  static std::mutex lock_;
  static PEKeyboard* current_;
  static std::set<PEKeyboard*> live_;
};
