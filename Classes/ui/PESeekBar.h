// A horizontal slider: a stretched bar with a round knob dragged along it,
// reporting a value between 0 and maxValue.
#pragma once

#include <functional>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Color.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
namespace ui {
class Scale9Sprite;
}  // namespace ui
}  // namespace engine

class PESeekBar : public engine::Node {
 public:
  // An empty image name means "program_seek_bar.png". Autoreleased.
  static PESeekBar* create(const engine::Size& size, const std::string& barImageName);
  ~PESeekBar() override;

  // Values outside [0, maxValue] are ignored; the callback is not called.
  void setValue(float value);
  float getValue() const { return value_; }
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setBarColor(const engine::Color3B& color);
  void setKnobColor(const engine::Color3B& color);
  engine::Sprite* getKnob() const { return knob_; }
  engine::ui::Scale9Sprite* getBar() const { return bar_; }

  float maxValue = 1.0f;
  std::function<void(float)> onValueChanged;

 protected:
  PESeekBar() = default;
  bool init(const engine::Size& size, const std::string& barImageName);

 private:
  bool onTouchBegan_(engine::Touch* touch, engine::Event* event);
  void onTouchMoved_(engine::Touch* touch, engine::Event* event);
  void onTouchEnded_(engine::Touch* touch, engine::Event* event);
  void onTouchCancelled_(engine::Touch* touch, engine::Event* event);

  bool enabled_ = true;
  float value_ = 0.0f;
  engine::ui::Scale9Sprite* bar_ = nullptr;
  engine::Sprite* knob_ = nullptr;
  engine::Node* draggedNode_ = nullptr;
  engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
};
