// The application's text field: a rounded box showing one label of text (or a
// grey placeholder while it is empty) with an edit icon at its right. A touch
// opens the on-screen keyboard on the label, and the text scrolls inside the
// box so the cursor stays visible. When the keyboard goes, the text is
// trimmed, checked against a maximum length and handed to the owner.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/2d/Node.h"
#include "ui/PEKeyboardDelegate.h"
#include "ui/PEScrollingLayerDelegate.h"

namespace engine {
class Label;
class Layer;
}  // namespace engine
class PEScrollingLayer;

class PEInputBox : public engine::Node, public PEKeyboardDelegate, public PEScrollingLayerDelegate {
 public:
  static constexpr int kEditIconTag = 2001;

  static PEInputBox* create(engine::Layer* host, engine::Node* moveTarget, const engine::Size& size, int fontSize,
                            const std::string& text, engine::Node* background);
  // Not yet initialised: the caller calls init.
  static PEInputBox* createEmpty();
  // White space and ideographic spaces removed from both ends.
  static std::string trimText(const std::string& text);
  // A keyboard still open on the box forgets it: the box's label, field and
  // cursor go now.
  ~PEInputBox() override;

  bool init(engine::Layer* host, engine::Node* moveTarget, const engine::Size& size, int fontSize,
            const std::string& text, engine::Node* background);
  void onKeyboardTextChanged(void* userData, engine::Label* label) override;
  void onKeyboardCursorMoved(void* userData, engine::Label* label, int previousIndex, int index) override;
  void onDismissKeyboard(void* userData, engine::Label* label) override;
  engine::Node* getNodeAboveKeyboard() override;
  engine::Node* getNodeKeptInWindow() override { return keptInWindow; }
  bool onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;

  void setText(const std::string& text);
  std::string getText() const;
  void setPlaceholder(const std::string& text);
  void setEnabled(bool enabled, uint8_t disabledOpacity);
  void setTextMargins(float left, float right);
  void setTextVerticalMargins(float top, float bottom);
  void setTextVerticalAlignment(int alignment);
  void openKeyboard();

  engine::Label* getTextLabel() const { return textLabel_; }
  engine::Label* getPlaceholderLabel() const { return placeholderLabel_; }
  PEScrollingLayer* getScrollingArea() const { return scrollingArea_; }
  engine::Node* getEditIcon() const { return editIcon_; }
  engine::Node* getBackground() const { return background_; }

  int keyboardKind = 1;
  std::function<void()> onKeyboardDismissed;
  std::function<void()> onTap;
  // Told after every change the keyboard makes to the text.
  std::function<void(PEInputBox*)> onTextChanged;
  bool trimOnDismiss = true;
  // 0 or less: no limit.
  int maxLength = 0;
  // What the on-screen keyboard keeps in view above itself: the box's own
  // text area when null, or a larger node holding the box and what must stay
  // usable while typing (a dialog's OK). It lives as long as the box does.
  engine::Node* visibleArea = nullptr;
  // A node whose top stays inside the window while the keyboard is up (the
  // dialog holding the box, with its title), when the kept area and it do not
  // both fit above the keyboard. It lives as long as the box does.
  engine::Node* keptInWindow = nullptr;
  // Free text for the owner; the box never reads it.
  std::string tagText;
  bool enabled = true;

 protected:
  PEInputBox() = default;

 private:
  void updatePlaceholder();
  void showTooLong();

  PEScrollingLayer* scrollingArea_ = nullptr;
  engine::Label* textLabel_ = nullptr;
  engine::Label* placeholderLabel_ = nullptr;
  engine::Layer* host_ = nullptr;
  engine::Node* moveTarget_ = nullptr;
  engine::Node* editIcon_ = nullptr;
  engine::Node* background_ = nullptr;
  float textTop_ = 0;
  int verticalAlignment_ = 1;
};
