// The project's watermark: a small outlined text in the stage's top-left
// corner that stays above the pen drawings and the text prompt.
#include "engine/2d/Label.h"
#include "stage/PEStage.h"
#include "ui/PELabel.h"

namespace {

constexpr const char* kWatermarkName = "watermark";
constexpr int kWatermarkZ = 5;
constexpr int kWatermarkFontSize = 8;
constexpr float kWatermarkMargin = 4.0f;
constexpr uint8_t kWatermarkOpacity = 200;

}  // namespace

void PEStage::setWatermark(const std::string& text) {
  if (auto* label = dynamic_cast<engine::Label*>(getChildByName(kWatermarkName))) {
    label->setString(text);
    return;
  }
  if (text.empty()) return;
  engine::Label* label = PELabel::create(text, kWatermarkFontSize, engine::Size::ZERO, 0, 0);
  label->enableOutline(engine::Color4B(30, 40, 34, 255), 1);
  label->setTextColor(engine::Color4B::WHITE);
  label->setAnchorPoint(engine::Vec2(0, 1));
  label->setPosition(engine::Vec2(kWatermarkMargin, getContentSize().height - kWatermarkMargin));
  label->setOpacity(kWatermarkOpacity);
  label->setName(kWatermarkName);
  addChild(label, kWatermarkZ);
}
