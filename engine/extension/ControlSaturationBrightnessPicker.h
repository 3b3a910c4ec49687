// The square inside the hue ring: saturation falls from left to right and
// brightness rises from bottom to top; its background takes the hue's colour.
#pragma once

#include "engine/extension/Control.h"
#include "engine/extension/ControlUtils.h"

namespace engine {
class Sprite;
}

namespace engine::extension {

class ControlSaturationBrightnessPicker : public Control {
 public:
  // The square's sprites go onto the target node, at pos.
  static ControlSaturationBrightnessPicker* create(Node* target, Vec2 pos);

  virtual float getSaturation() const { return _saturation; }
  virtual float getBrightness() const { return _brightness; }
  virtual Sprite* getBackground() const { return _background; }
  virtual Sprite* getOverlay() const { return _overlay; }
  virtual Sprite* getShadow() const { return _shadow; }
  virtual Sprite* getSlider() const { return _slider; }
  virtual Vec2 getStartPos() const { return _startPos; }

  virtual bool initWithTargetAndPos(Node* target, Vec2 pos);
  // Tints the background with the fully saturated, fully bright hue.
  virtual void updateWithHSV(HSV hsv);
  virtual void updateDraggerWithHSV(HSV hsv);

  void setEnabled(bool enabled) override;
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;

  int getBoxPos() const { return _boxPos; }
  int getBoxSize() const { return _boxSize; }

 private:
  Vec2 squareCentre() const;
  void updateSliderPosition(Vec2 location);
  bool checkSliderPosition(Vec2 location);

  float _saturation = 0.0f;
  float _brightness = 0.0f;
  // The sprites belong to the target node.
  Sprite* _background = nullptr;
  Sprite* _overlay = nullptr;
  Sprite* _shadow = nullptr;
  Sprite* _slider = nullptr;
  Vec2 _startPos;
  int _boxPos = 35;
  int _boxSize = 0;
};

}  // namespace engine::extension
