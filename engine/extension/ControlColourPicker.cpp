/*
 * Builds a colour panel from one batched sprite sheet and keeps a single HSV value in step with
 * the two pickers on it. Control runs two ways: setColor pushes a colour down to the pickers,
 * while a drag in a picker raises VALUE_CHANGED, whose handler here copies the changed components
 * into _hsv, derives the node colour from it and sends VALUE_CHANGED on. The picker calls used to
 * push values down send no event, so a handler can make them without looping. Since create hands
 * out the object even when init stopped halfway, setColor and setEnabled check the picker
 * pointers.
 */
#include "engine/extension/ControlColourPicker.h"

#include <new>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/extension/ControlHuePicker.h"
#include "engine/extension/ControlSaturationBrightnessPicker.h"
#include "engine/extension/RetainedField.h"

namespace engine::extension {
namespace {

constexpr const char* kPanelBackground = "menuColourPanelBackground.png";
// Every image of the panel fits in one batch.
constexpr int64_t kBatchCapacity = 29;
// Where the ring and the square sit from the panel's bottom-left corner; the
// numbers belong to the images of the sprite sheet.
const Vec2 kHuePickerOffset(8.0f, 8.0f);
const Vec2 kSquareOffset(28.0f, 28.0f);

// Truncates rather than rounds, so 0.5 gives 127; components must lie between 0 and 1 to fit a
// byte.
Color3B toBytes(const RGBA& colour) {
  return Color3B(static_cast<uint8_t>(colour.r * 255.0), static_cast<uint8_t>(colour.g * 255.0),
                 static_cast<uint8_t>(colour.b * 255.0));
}

}  // namespace

ControlColourPicker* ControlColourPicker::create() {
  auto* picker = new (std::nothrow) ControlColourPicker();
  if (picker == nullptr) return nullptr;
  // The program editor shows the panel even when its images are missing.
  picker->init();
  picker->autorelease();
  return picker;
}

ControlColourPicker::~ControlColourPicker() {
  releaseRetained(_colourPicker);
  releaseRetained(_huePicker);
  releaseRetained(_background);
}

void ControlColourPicker::setColourPicker(ControlSaturationBrightnessPicker* picker) {
  assignRetained(_colourPicker, picker);
}
void ControlColourPicker::setHuePicker(ControlHuePicker* picker) { assignRetained(_huePicker, picker); }
void ControlColourPicker::setBackground(Sprite* background) { assignRetained(_background, background); }

bool ControlColourPicker::init() {
  if (!Control::init()) return false;
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile(kSpriteSheet);
  // The sheet's frames share its texture; the batch node draws them all at once.
  SpriteFrame* panelFrame = cache->getSpriteFrameByName(kPanelBackground);
  if (panelFrame == nullptr) return false;
  auto* batch = SpriteBatchNode::createWithTexture(panelFrame->getTexture(), kBatchCapacity);
  if (batch == nullptr) return false;
  addChild(batch);

  _hsv = HSV{0.0, 0.0, 0.0};
  setBackground(
      ControlUtils::addSpriteToTargetWithPosAndAnchor(kPanelBackground, batch, Vec2::ZERO, Vec2(0.5f, 0.5f)));
  if (_background == nullptr) return false;

  const Size panelSize = _background->getContentSize();
  // The background is anchored at its centre, so half its size is taken off to reach the corner
  // the offsets count from. A 200 by 200 panel at the origin has its corner at (-100, -100), which
  // puts the ring at (-92, -92).
  const Vec2 corner = _background->getPosition() - Vec2(panelSize.width * 0.5f, panelSize.height * 0.5f);
  setHuePicker(ControlHuePicker::create(batch, corner + kHuePickerOffset));
  setColourPicker(ControlSaturationBrightnessPicker::create(batch, corner + kSquareOffset));
  // Both pickers must exist before a handler is registered, because the hue handler uses both
  // pointers unchecked.
  if (_huePicker == nullptr || _colourPicker == nullptr) return false;
  _huePicker->addTargetWithActionForControlEvents(
      this, controlHandler(&ControlColourPicker::hueSliderValueChanged), EventType::VALUE_CHANGED);
  _colourPicker->addTargetWithActionForControlEvents(
      this, controlHandler(&ControlColourPicker::colourSliderValueChanged), EventType::VALUE_CHANGED);

  _huePicker->setHue(static_cast<float>(_hsv.h));
  _colourPicker->updateWithHSV(_hsv);
  _colourPicker->updateDraggerWithHSV(_hsv);
  addChild(_huePicker);
  addChild(_colourPicker);
  setContentSize(panelSize);
  return true;
}

void ControlColourPicker::setColor(const Color3B& colour) {
  Control::setColor(colour);
  // Bytes are scaled to 0..1 first; (255, 128, 0) becomes a hue of about 30 with saturation and
  // brightness 1.
  _hsv = ControlUtils::HSVfromRGB(RGBA{colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, 1.0});
  if (_huePicker != nullptr) _huePicker->setHue(static_cast<float>(_hsv.h));
  if (_colourPicker != nullptr) {
    _colourPicker->updateWithHSV(_hsv);
    _colourPicker->updateDraggerWithHSV(_hsv);
  }
}

void ControlColourPicker::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  if (_huePicker != nullptr) _huePicker->setEnabled(enabled);
  if (_colourPicker != nullptr) _colourPicker->setEnabled(enabled);
}

void ControlColourPicker::applyHSV() {
  // Calls the base class directly: this class's own setColor would derive _hsv again from the
  // truncated bytes and move the draggers in the middle of a drag.
  Control::setColor(toBytes(ControlUtils::RGBfromHSV(_hsv)));
  sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlColourPicker::hueSliderValueChanged(Ref* sender, ControlEvent /*event*/) {
  _hsv.h = static_cast<ControlHuePicker*>(sender)->getHue();
  applyHSV();
  _huePicker->setHue(static_cast<float>(_hsv.h));
  // The square takes the new hue; its dragger stays where it is.
  _colourPicker->updateWithHSV(_hsv);
}

void ControlColourPicker::colourSliderValueChanged(Ref* sender, ControlEvent /*event*/) {
  auto* square = static_cast<ControlSaturationBrightnessPicker*>(sender);
  // The hue is left as it was, so it survives a drag down to black, where the node colour no
  // longer shows it.
  _hsv.s = square->getSaturation();
  _hsv.v = square->getBrightness();
  applyHSV();
}

bool ControlColourPicker::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return false; }

}  // namespace engine::extension
