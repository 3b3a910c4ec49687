// The tab scenes' header column: its title block, mascot and gear.
#include "home/HomeTab.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "shell/AppDelegate.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

// Builds a tab's header column: a title block hung from the top, a mascot standing near the bottom
// and a gear button inside the block. Each part is built at most once and kept in a pointer,
// through which resize moves the block and the mascot. initTitle has to succeed before
// initSettingsButton, because the gear is placed by the block's icon and moves along as the
// block's child.
const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kLightBandTitle(82, 91, 91);
constexpr float kBandHeight = 35.0f;
constexpr float kGearWidth = 22.0f;

// A nine-slice frame drawn at the image set's resolution and scaled back, so
// that its corners stay sharp.
engine::ui::Scale9Sprite* createFrame(const std::string& image, const engine::Size& size,
                                      const engine::Color3B& color) {
  engine::ui::Scale9Sprite* frame = createScale9Sprite(image);
  if (frame == nullptr) return nullptr;
  const float s = AppDelegate::getInstance()->getResourceScaleFactor();
  // With a factor of 2, a frame of 100 by 35 is laid out at 200 by 70 and drawn at half scale, so
  // it still covers 100 by 35.
  frame->setContentSize(engine::Size(size.width * s, size.height * s));
  frame->setScale(1 / s);
  frame->setColor(color);
  return frame;
}

}  // namespace

void HomeTab::initTitle(const engine::Color3B& color, const std::string& iconImage, const std::string& title,
                        const std::string& subtitle) {
  engine::Sprite* icon = createSprite(iconImage);
  // Without its icon the whole block is left out, and the gear with it; a missing frame image
  // further down costs only that frame.
  if (icon == nullptr) return;
  icon->setScale(1 / AppDelegate::getInstance()->getResourceScaleFactor());
  initTitle(color, icon, title, subtitle);
}

void HomeTab::initTitle(const engine::Color3B& color, engine::Node* icon, const std::string& title,
                        const std::string& subtitle) {
  if (titleBlock != nullptr || icon == nullptr) return;
  // The icon may arrive already scaled, as it does from the overload above, so the height it is
  // drawn at is what counts.
  const float iconHeight = icon->getContentSize().height * icon->getScaleY();
  // The width is fixed and the height left at 0, so a long subtitle wraps. Its height has to be
  // measured before the block can be sized.
  engine::Label* subtitleLabel = PELabel::create(subtitle, 14, engine::Size(kSubtitleWidth, 0), 0, 0);
  const float subtitleHeight = subtitleLabel != nullptr ? PELabel::measure(subtitleLabel).height : 0;
  // The 65 is made up of 45 above the icon, 10 between icon and subtitle and 10 below the
  // subtitle. An icon 60 high and a subtitle 34 high give a block 159 high.
  const float height = 65 + iconHeight + subtitleHeight;
  const engine::Size size = getContentSize();
  const float middle = kBlockWidth / 2;

  auto* block = engine::Node::create();
  block->setAnchorPoint(engine::Vec2(0.5f, 1));
  // The anchor is the middle of the top edge, so a taller block grows downwards and its top stays
  // put.
  block->setPosition(size.width * 0.5f, size.height - kBlockTop - topOffset);
  block->setContentSize(engine::Size(kBlockWidth, height));
  if (engine::ui::Scale9Sprite* band =
          createFrame("tolva_rect_radius8_top.png", engine::Size(kBlockWidth, kBandHeight), color)) {
    band->setAnchorPoint(engine::Vec2(0.5f, 1));
    band->setPosition(middle, height);
    block->addChild(band);
  }
  if (engine::ui::Scale9Sprite* body =
          createFrame("tolva_rect_radius8_bottom.png", engine::Size(kBlockWidth, height - kBandHeight),
                      engine::Color3B::WHITE)) {
    body->setAnchorPoint(engine::Vec2(0.5f, 0));
    body->setPosition(middle, 0);
    block->addChild(body);
  }
  icon->setAnchorPoint(engine::Vec2(0.5f, 1));
  icon->setPosition(middle, height - 45);
  icon->setTag(kIconTag);
  block->addChild(icon);
  if (engine::Label* titleLabel = PELabel::create(title, 14, engine::Size::ZERO, 0, 0)) {
    // A light band would swallow white text.
    if (color.r > 200 && color.g > 200 && color.b > 200) titleLabel->setColor(kLightBandTitle);
    titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1));
    titleLabel->setPosition(middle, height - 7);
    block->addChild(titleLabel);
  }
  if (subtitleLabel != nullptr) {
    subtitleLabel->setColor(kDarkText);
    subtitleLabel->setAnchorPoint(engine::Vec2(0.5f, 1));
    // Reads the icon's bounding box, so the icon must have its scale, anchor and position by now.
    subtitleLabel->setPosition(middle, icon->getBoundingBox().getMinY() - 10);
    block->addChild(subtitleLabel);
  }
  addChild(block);
  titleBlock = block;
}

float HomeTab::mascotY() {
  engine::Layer* root = getRootLayer();
  // A root layer shifted to the right lowers the mascot to 30; unshifted, or without a root layer,
  // it stands at 60. The shift is read at each call, so a later change shows only at the next
  // resize.
  return root != nullptr && root->getPositionX() > 0 ? 30.0f : 60.0f;
}

void HomeTab::initMascot(const std::string& imageName) {
  if (mascot != nullptr) return;
  engine::Sprite* sprite = createSprite(imageName);
  // The pointer stays null when the image is missing, so a later call can try again.
  if (sprite == nullptr) return;
  sprite->setScale(1 / AppDelegate::getInstance()->getResourceScaleFactor());
  sprite->setAnchorPoint(engine::Vec2(0.5f, 0));
  sprite->setPosition(getContentSize().width * 0.5f, mascotY());
  addChild(sprite);
  mascot = sprite;
}

PEButton* HomeTab::initSettingsButton() {
  if (settingsButton != nullptr) return settingsButton;
  if (titleBlock == nullptr) return nullptr;
  engine::Sprite* gear = createSprite("project_icon_settings.png");
  if (gear == nullptr) return nullptr;
  scaleToWidth(gear, kGearWidth);
  PEButton* button = PEButton::create(gear, engine::Vec2(0.5f, 0.5f));
  float y = 5;
  if (engine::Node* icon = titleBlock->getChildByTag(kIconTag)) {
    // The icon hangs from its top edge, so its position less its drawn height is its lower edge.
    // With the top at 114 and a height of 60 the gear goes to 59; without an icon it keeps the 5
    // set above.
    y = icon->getPositionY() - icon->getBoundingBox().size.height + 5;
  }
  button->setPosition(titleBlock->getContentSize().width - 16, y);
  button->touchMargin = 20;
  titleBlock->addChild(button);
  settingsButton = button;
  return button;
}

void HomeTab::resize(const engine::Size& size) {
  setContentSize(size);
  // Only the block itself moves: its frames, labels, icon and gear are placed in its own
  // coordinates, and its size does not depend on the column's.
  if (titleBlock != nullptr) titleBlock->setPosition(size.width * 0.5f, size.height - kBlockTop - topOffset);
  if (mascot != nullptr) mascot->setPosition(size.width * 0.5f, mascotY());
}
