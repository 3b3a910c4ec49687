// The settings menu's scrolling aids: two blinking arrows that tell of rows
// below or above the visible part and scroll by a page when tapped, and the
// page and arrow keys.
#include "engine/2d/Sprite.h"
#include "settings/SettingScene.h"
#include "ui/PEButton.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"

namespace {

const engine::Color3B kArrowColor(157, 145, 127);
const engine::Vec2 kParked(-1000, -1000);
constexpr float kArrowWidth = 10;
// How far the arrows stand off the grid's edges.
constexpr float kArrowGap = 9;
// The menu grid's arrow images: 1 points down, 3 up.
constexpr int kDownImage = 1;
constexpr int kUpImage = 3;

}  // namespace

void SettingScene::initNavigator() {
  for (const int tag : {kArrowDownTag, kArrowUpTag}) {
    engine::Sprite* arrow =
        PEMenu::createNavigatorArrow(tag == kArrowDownTag ? kDownImage : kUpImage, kArrowWidth, 0);
    if (arrow == nullptr) continue;
    arrow->setColor(kArrowColor);
    PEButton* button = PEButton::create(arrow, engine::Vec2(0.5f, 0.5f));
    button->setVisible(false);
    button->setTag(tag);
    // A tap scrolls by the grid's height as it was built, also after a resize.
    const float page = tag == kArrowDownTag ? arrowScrollHeight : -arrowScrollHeight;
    button->onTap = [this, page](PEButton*) {
      if (scrollingLayer != nullptr) scrollingLayer->scrollBy(engine::Vec2(0, page), 0.5f);
    };
    // On the root layer just above the content, under the dialogs and the
    // keyboard opened there later: on the scene itself they would be drawn
    // over both.
    rootLayer->addChild(button, contentLayer->getLocalZOrder() + 1);
  }
}

engine::Node* SettingScene::getArrow(int tag) const {
  return rootLayer != nullptr ? rootLayer->getChildByTag(tag) : nullptr;
}

void SettingScene::updateNavigator() {
  engine::Node* down = getArrow(kArrowDownTag);
  engine::Node* up = getArrow(kArrowUpTag);
  for (engine::Node* arrow : {down, up}) {
    if (arrow != nullptr) arrow->setVisible(false);
  }
  if (scrollingLayer == nullptr || !scrollingLayer->isVisible()) return;
  // The grid's box in the root layer's space: the content layer may sit
  // anywhere in the window.
  const engine::Size area = scrollingLayer->getContentSize();
  const engine::Vec2 bottom =
      rootLayer->convertToNodeSpace(scrollingLayer->convertToWorldSpace(engine::Vec2::ZERO));
  const engine::Vec2 top =
      rootLayer->convertToNodeSpace(scrollingLayer->convertToWorldSpace(engine::Vec2(0, area.height)));
  const float middle = rootLayer->getContentSize().width / 2;
  const float y = scrollingLayer->innerNode->getPositionY();
  if (down != nullptr) {
    const bool more = y < scrollingLayer->getMaxScrollY();
    down->setVisible(more);
    down->setPosition(more ? engine::Vec2(middle, bottom.y - kArrowGap) : kParked);
  }
  if (up != nullptr) {
    const bool more = y > scrollingLayer->getMinScrollY();
    up->setVisible(more);
    up->setPosition(more ? engine::Vec2(middle, top.y + kArrowGap) : kParked);
  }
}

void SettingScene::onScrolled(PEScrollingLayer*) { updateNavigator(); }

// Page Up and Down move by the grid's visible height now, which follows the
// window; the up and down arrows (and the directional pad's) by a fifth.
void SettingScene::onScrollKey(int keyCode) {
  if (scrollingLayer != nullptr)
    scrollingLayer->scrollByKey(keyCode, scrollingLayer->getContentSize().height);
}
