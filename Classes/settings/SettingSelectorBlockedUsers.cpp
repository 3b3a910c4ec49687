/*
 * Fills the grid from the current user's block store while the selector is being set up, and lets
 * the user lift a block from a tile. Each stored row becomes a tile that carries its own delete
 * button, and the username travels with that button into the confirmation menu. A Yes there
 * changes the store and then reloads the running page; no tile is taken out of the grid by hand.
 */
#include "settings/SettingSelectorBlockedUsers.h"

#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Scale9Sprite.h"
#include "online/PEUser.h"
#include "online/PEUserBlockReportManager.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kTextColor(30, 40, 34);
const engine::Size kItemSize(170, 150);
constexpr int kColumns = 4;

// Looked up anew at each use, so no pointer to the store is kept between building the grid and a
// later tap. Null when nobody is signed in, which both callers check.
PEUserBlockReportManager* blockStore() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  return user != nullptr ? user->getUserBlockReportManager() : nullptr;
}

}  // namespace

SettingSelectorBlockedUsers* SettingSelectorBlockedUsers::create(engine::Layer* rootLayer,
                                                                 engine::Layer* parentLayer,
                                                                 const engine::Size& size) {
  auto* selector = new SettingSelectorBlockedUsers(rootLayer, parentLayer);
  if (!selector->init(size)) {
    // Not yet in the autorelease pool at this point, so a failed selector is deleted directly.
    delete selector;
    return nullptr;
  }
  selector->autorelease();
  return selector;
}

bool SettingSelectorBlockedUsers::init(const engine::Size& size) {
  if (!HomeSelector::init(size)) return false;
  columns = kColumns;
  setBackgroundColor(engine::Color4B(0, 0, 0, 0));
  // With no current user the grid stays empty and init still succeeds.
  if (PEUserBlockReportManager* store = blockStore()) {
    // In the store's order, as it returns the rows.
    store->getBlockedUsers([this](const std::string& username, const std::string& nickname) {
      if (PEButton* tile = createItem(kItemSize, username, nickname)) addItem(tile, -1);
    });
  }
  return true;
}

PEButton* SettingSelectorBlockedUsers::createItem(const engine::Size& itemSize, const std::string& username,
                                                  const std::string& nickname) {
  auto* node = engine::Node::create();
  node->setContentSize(itemSize);
  // Drawn sharp at the resource scale, its corners keeping their size in points.
  if (engine::ui::Scale9Sprite* frame = createScale9SpriteOfSize("tolva_frame_selector.png", itemSize)) {
    frame->setPosition(itemSize.width / 2, itemSize.height / 2);
    node->addChild(frame);
  }
  // A nickname too large for its box is made smaller.
  engine::Label* label =
      PELabel::create(nickname, 20, engine::Size(itemSize.width * 0.8f, itemSize.height * 0.8f), 1, 1);
  if (label != nullptr) {
    label->setTextColor(engine::Color4B(kTextColor, 255));
    label->setPosition(itemSize.width / 2, itemSize.height / 2);
    node->addChild(label);
  }
  if (PEButton* remove = createDeleteButton(engine::Size(20, 20), username, nickname)) {
    // The position is the button's centre, and 10 is half its size: on a 170 by 150 tile it lands
    // at (155, 138), leaving 5 points to the right edge and 2 to the top.
    remove->setPosition(itemSize.width - 10 - 5, itemSize.height - 10 - 2);
    remove->setTag(kDeleteButtonTag);
    node->addChild(remove);
  }
  PEButton* tile = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  tile->pressScale = 1;
  return tile;
}

PEButton* SettingSelectorBlockedUsers::createDeleteButton(const engine::Size& size,
                                                          const std::string& username,
                                                          const std::string& /*nickname*/) {
  engine::Sprite* sprite = createSprite("block2_delete.png");
  // Without its image there is no button, and createItem then builds the tile without one.
  if (sprite == nullptr) return nullptr;
  scaleToWidth(sprite, size.width);
  PEButton* button = PEButton::create(sprite, engine::Vec2(0.5f, 0.5f));
  // The username is captured by value, because the tap comes long after the caller's reference may
  // have ended.
  button->onTap = [this, username](PEButton*) {
    const std::vector<DialogMenuItem> items = {{tr("Yes"), engine::Color3B(255, 0, 0), kYesTag, 0},
                                               {tr("No"), kTextColor, kNoTag, 0}};
    PEDialogBox::createMenu(
        getRootLayer(), this, "", tr("Are you sure?"), items,
        [username](engine::Ref* sender) {
          // Closes the menu before looking at the answer, so Yes and No both dismiss it.
          PEDialogBox::dismissLatest(0);
          const auto* item = dynamic_cast<engine::MenuItem*>(sender);
          // A sender that is not a menu item counts as No.
          if (item == nullptr || item->getTag() != kYesTag) return;
          if (PEUserBlockReportManager* store = blockStore()) store->unblockUser(username);
          if (PEBaseScene* page = PEBaseScene::getRunningBaseScene()) page->reload();
        },
        1, engine::Size(0, 0));
  };
  return button;
}
