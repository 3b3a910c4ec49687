// A colour chosen on a panel: a hue ring around a saturation and brightness
// square. The chosen colour is the node colour; the HSV colour beside it is
// the source of every colour the pickers produce.
#pragma once

#include "engine/extension/Control.h"
#include "engine/extension/ControlUtils.h"

namespace engine {
class Sprite;
}

namespace engine::extension {

class ControlHuePicker;
class ControlSaturationBrightnessPicker;

class ControlColourPicker : public Control {
 public:
  // The sprite sheet that holds every image of the panel.
  static constexpr const char* kSpriteSheet = "extensions/ControlColourPickerSpriteSheet.plist";

  // The object even when its panel could not be built.
  static ControlColourPicker* create();

  ControlColourPicker() = default;
  ~ControlColourPicker() override;

  bool init() override;

  virtual ControlSaturationBrightnessPicker* getColourPicker() const { return _colourPicker; }
  virtual void setColourPicker(ControlSaturationBrightnessPicker* picker);
  virtual ControlHuePicker* getHuePicker() const { return _huePicker; }
  virtual void setHuePicker(ControlHuePicker* picker);
  virtual Sprite* getBackground() const { return _background; }
  virtual void setBackground(Sprite* background);

  // Moves both draggers to the colour; no event is sent.
  void setColor(const Color3B& colour) override;
  void setEnabled(bool enabled) override;
  // The panel itself claims no touches; its pickers do.
  bool onTouchBegan(Touch* touch, Event* event) override;

  const HSV& getHSV() const { return _hsv; }

  void hueSliderValueChanged(Ref* sender, ControlEvent event);
  void colourSliderValueChanged(Ref* sender, ControlEvent event);

 private:
  void applyHSV();

  HSV _hsv;
  ControlSaturationBrightnessPicker* _colourPicker = nullptr;  // retained
  ControlHuePicker* _huePicker = nullptr;                      // retained
  Sprite* _background = nullptr;                               // retained
};

}  // namespace engine::extension
