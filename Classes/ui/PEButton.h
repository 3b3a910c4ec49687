// The application's one tappable control.
//
// A button wraps any content node, grows the content while pressed, plays the
// tap sound and reports a tap to its delegate and its tap callback; a right
// click or a long press reports a secondary action the same way. It takes part
// in the one-owner-per-touch record: a touch claimed by another node is
// refused, and with consumesTouch set the button claims the touches it takes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/2d/Layer.h"
#include "engine/base/Color.h"
#include "ui/PEButtonDelegate.h"

namespace engine {
class EventListenerMouse;
class EventListenerTouchOneByOne;
class EventMouse;
}  // namespace engine

class PEButton : public engine::Layer {
 public:
  // The tag of the delayed long-press action the button runs on itself.
  static constexpr int kLongPressActionTag = 0x5045;

  // The content keeps the given anchor point and so does the button, so the
  // button's position is the position of that point. Autoreleased.
  static PEButton* create(engine::Node* content, const engine::Vec2& anchor);
  // The button's position is its lower-left corner. Autoreleased.
  static PEButton* createWithNode(engine::Node* content);
  // A rounded button of the size coloured with the background colour, showing
  // the named image or else the text.
  static PEButton* createWithText(const engine::Size& size, const std::string& imageName, int fontSize,
                                  const std::string& text, const engine::Color3B& background,
                                  const engine::Color3B& textColor);
  // A white round button of the diameter with the icon in its middle.
  static PEButton* createCircle(engine::Node* icon, float diameter);

  ~PEButton() override;

  bool init(engine::Node* content);
  void setNode(engine::Node* node);
  engine::Node* getNode() const { return content_; }

  // Reports a tap from code: no sound, no animation, whatever the enabled state.
  void tap();

  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  bool isPressed() const { return pressed_; }
  int getTouchId() const { return touchId_; }

  // Whether the touch lies on the content (grown by the touch margin).
  bool canConsume_(const engine::Touch* touch) const;
  // The same, refused when a button inside this one takes the touch or when a
  // clipping layer above hides the point.
  bool canConsumeRecursively_(const engine::Touch* touch);

  PEButtonDelegate* delegate = nullptr;
  std::function<void(PEButton*)> onTap;
  std::function<void(PEButton*)> onSecondary;
  float pressScale = 1.1f;
  float touchMargin = 0.0f;
  bool consumesTouch = false;
  // 0 or less: no long press.
  int64_t longPressMillis = 0;
  bool muted = false;
  // Where the base scene shows the button.
  engine::Vec2 homePosition;

 protected:
  PEButton() = default;

 private:
  bool onTouchBegan_(engine::Touch* touch, engine::Event* event);
  void onTouchMoved_(engine::Touch* touch, engine::Event* event);
  void onTouchEnded_(engine::Touch* touch, engine::Event* event);
  void onMouseUp_(engine::EventMouse* event);
  void onLongPress_();
  void scaleContent(float scale);
  void playTapSound() const;
  void reportSecondary();

  float baseScale_ = 1.0f;
  int touchId_ = -1;
  bool pressed_ = false;
  bool enabled_ = true;
  bool selected_ = false;
  engine::Vec2 touchBeganPoint_;
  engine::Node* content_ = nullptr;
  engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
  engine::EventListenerMouse* mouseListener_ = nullptr;
};
