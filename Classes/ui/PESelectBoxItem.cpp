/*
 * Builds a select box row from left to right: each icon gets a cell, the label follows, and the
 * running x becomes the row's width. create holds the object itself until initRow succeeds, then
 * hands it to the autorelease pool.
 */
#include "ui/PESelectBoxItem.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "ui/PELabel.h"

namespace {

constexpr float kGap = 6;
const engine::Color3B kTextColor(30, 40, 34);

}  // namespace

PESelectBoxItem* PESelectBoxItem::create(const std::string& value, const std::vector<engine::Node*>& icons,
                                         const std::string& text, float height, float fontSize) {
  auto* item = new PESelectBoxItem();
  if (!item->initRow(value, icons, text, height, fontSize)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool PESelectBoxItem::initRow(const std::string& value, const std::vector<engine::Node*>& icons,
                              const std::string& text, float height, float fontSize) {
  if (!Layer::init()) return false;
  value_ = value;
  float x = kGap;
  for (engine::Node* icon : icons) {
    if (icon == nullptr) continue;
    const engine::Size& size = icon->getContentSize();
    // Beside a text an icon keeps its proportions within the row; alone it
    // fills the row's height.
    const float extent = text.empty() ? height : std::max({size.width, size.height, height});
    // With a text, height 30 and a 60 by 40 icon, extent is 60 and scale 26 / 60, so the icon is
    // drawn 26 wide. Its cell is still 30 wide, and the next item starts at 6 + 30 + 6 = 42.
    const float scale = (height - 4) / extent;
    icon->setScale(scale);
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float cellWidth = std::max(height, size.width * scale);
    icon->setPosition(x + cellWidth / 2, -height / 2);
    addChild(icon);
    x += cellWidth + kGap;
  }
  label_ = PELabel::create(text, static_cast<int>(fontSize));
  if (label_ == nullptr) return false;
  label_->setAnchorPoint(engine::Vec2(0, 0.5f));
  label_->setPosition(x, -height / 2);
  label_->setColor(kTextColor);
  addChild(label_);
  setAnchorPoint(engine::Vec2(0, 1));
  // The text counts as at least height wide, so an empty one widens the row too.
  setContentSize(engine::Size(x + std::max(height, PELabel::measure(label_).width) + kGap, height));
  return true;
}

std::string PESelectBoxItem::getText() const { return label_->getString(); }
