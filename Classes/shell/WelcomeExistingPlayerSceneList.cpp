// The player list's row: one button per user folder and "Add a user", their
// orders, their places in the scrolling row and what a tap on them does.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/TransitionFade.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "home/HomeScene.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "shell/WelcomeNewPlayerScene.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESpriteUtils.h"

namespace {

// Fills the scrolling row with one button per user folder plus "Add a user", and answers taps on
// them. reloadUsers empties the row, builds the buttons and gives each a place through
// layoutUserButton; sortUsers reorders the same buttons and places them again. A button carries
// its sort keys itself: the nickname as node name, the folder time as node tag. scrollX remembers
// the row's offset across rebuilds and goes back to 0 when the keyword or the order changes. Taps
// that leave the screen are handed to the scheduler instead of being carried out inside touch
// handling.
const engine::Size kButtonSize(230, 150);
const engine::Size kDeleteSize(20, 20);
const engine::Color3B kDark(30, 40, 34);
const engine::Color3B kNewFrame(245, 245, 245);
const engine::Color3B kNewIcon(189, 189, 189);
const engine::Color3B kTeacherDelete(255, 86, 107);
const engine::Color3B kHomeFade(237, 232, 219);
// Seven seconds of holding before onSecondary opens the transfer menu; shared by the user buttons
// and "Add a user".
constexpr int64_t kLongPressMillis = 7000;
// Faster than this, in points per frame, the row is still gliding.
constexpr float kMovingSpeed = 1;

// A node of the size with the list buttons' frame filling it.
engine::Node* framedNode(const engine::Size& size) {
  auto* node = engine::Node::create();
  node->setContentSize(size);
  engine::Node* frame = createScale9SpriteOfSize("tolva_frame_selector.png", size);
  // With its anchor at the corner the frame starts at the node's origin and covers it exactly.
  frame->setAnchorPoint(engine::Vec2::ZERO);
  node->addChild(frame);
  return node;
}

// The folder's modification time in whole seconds, cut to the node tags'
// range; -1 when the folder cannot be examined.
int folderTime(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int>(static_cast<int32_t>(info.st_mtime));
}

}  // namespace

// Leaves an empty row that cannot scroll; layoutUserButton turns horizontal scrolling on again
// once the buttons need it.
void WelcomeExistingPlayerScene::clearUserButtons() {
  for (PEButton* button : userButtons) button->removeFromParent();
  userButtons.clear();
  const engine::Size size = scrollingLayer->getContentSize();
  scrollingLayer->resetScroll();
  scrollingLayer->setScrollRect(engine::Rect(0, 0, size.width, size.height));
  scrollingLayer->horizontalScrollEnabled = false;
  scrollingLayer->verticalScrollEnabled = false;
  // The inner node's origin lies on the layer's top edge, which is why buttons get negative y
  // positions.
  scrollingLayer->innerNode->setPosition(0, size.height);
}

// The keyword is matched as a case-sensitive part of the name: "an" keeps "Hanna" but not "Anna".
// An empty keyword keeps every name. Reloading with the same keyword returns to the remembered
// offset.
void WelcomeExistingPlayerScene::reloadUsers(const std::string& keyword) {
  clearUserButtons();
  if (keyword != searchKeyword) {
    searchKeyword = keyword;
    scrollX = 0;
  }
  AppDelegate* app = AppDelegate::getInstance();
  std::vector<std::string> names;
  for (const std::string& name : platform::listDirectory(app->getUserFolder(""))) {
    if (keyword.empty() || name.find(keyword) != std::string::npos) names.push_back(name);
  }
  // Entries that are no folders get no button; sortUsers lays the row out
  // again with the true number.
  const size_t count = names.size() + 1;
  for (const std::string& name : names) {
    if (!platform::isDirectory(app->getUserFolder(name))) continue;
    PEButton* button = createUserButton(kButtonSize, name);
    // The index is the number of buttons kept so far, so a skipped entry leaves no hole in the
    // row.
    if (button != nullptr && layoutUserButton(button, count, static_cast<int>(userButtons.size()))) {
      userButtons.push_back(button);
    }
  }
  PEButton* add = createNewButton(kButtonSize);
  if (add != nullptr && layoutUserButton(add, count, static_cast<int>(userButtons.size()))) {
    userButtons.push_back(add);
  }
  scrollingLayer->innerNode->setPositionX(scrollX);
}

// Compares bytes, so "Zoe" comes before "anna". Empty names go last, and "Add a user" is given no
// name when it is made. Equal names yield false both ways, as std::sort requires of its
// comparison.
bool WelcomeExistingPlayerScene::compareUserButtonsByName(const PEButton* a, const PEButton* b) {
  const std::string& first = a->getName();
  const std::string& second = b->getName();
  if (first.empty() || first == second) return false;
  if (second.empty()) return true;
  return first < second;
}

// Newest folder first. Folders changed within the same second may come out in either order, since
// std::sort is not stable.
bool WelcomeExistingPlayerScene::compareUserButtonsByDate(const PEButton* a, const PEButton* b) {
  return b->getTag() < a->getTag();
}

// Type 1 sorts by name, any other value by date. The buttons already hang in the row, so they are
// only moved, not made again.
void WelcomeExistingPlayerScene::sortUsers(int type) {
  if (type != sortType) {
    sortType = type;
    scrollX = 0;
  }
  std::sort(userButtons.begin(), userButtons.end(),
            type == 1 ? compareUserButtonsByName : compareUserButtonsByDate);
  // Runs in ascending order because each layout call overwrites the scroll area; the last,
  // rightmost button must set the final width.
  for (size_t i = 0; i < userButtons.size(); ++i)
    layoutUserButton(userButtons[i], userButtons.size(), static_cast<int>(i));
  scrollingLayer->innerNode->setPositionX(scrollX);
}

// Returns false, leaving the button unplaced and without a parent, when the index is not below the
// count.
bool WelcomeExistingPlayerScene::layoutUserButton(PEButton* button, size_t count, int index) {
  if (index < 0 || static_cast<size_t>(index) >= count) return false;
  const float w = getContentLayer()->getContentSize().width;
  const float bw = button->getContentSize().width * button->getScaleX();
  const float h = scrollingLayer->getContentSize().height;
  // Three buttons across the width leave four gaps; each is then cut by 10. With w = 1024 and bw =
  // 230 the gap is 334 / 4 - 10 = 73.5 and the pitch 303.5.
  const float gap = (w - 3 * bw) / 4 - 10;
  const float pitch = bw + gap;
  float x = 0;
  switch (count) {
    // Up to three buttons are centred as a group. From four on the row starts at the left edge:
    // with a pitch of 303.5 the centres are 151.75, 455.25, 758.75 and 1062.25, so the row ends at
    // 1214 and scrolls in a width of 1024.
    case 1:
      x = w / 2;
      break;
    case 2:
      x = index == 0 ? w / 2 - pitch / 2 : w / 2 + pitch / 2;
      break;
    case 3:
      x = index == 0 ? w / 2 - pitch : (index == 1 ? w / 2 : w / 2 + pitch);
      break;
    default:
      x = (index + 0.5f) * pitch;
      break;
  }
  button->setPosition(x, -h / 2);
  const float right = x + pitch / 2;
  scrollingLayer->setScrollRect(engine::Rect(0, 0, right, h));
  scrollingLayer->horizontalScrollEnabled = right > w;
  // Only a new button is added; sortUsers comes here with buttons that already have a parent.
  if (button->getParent() == nullptr) scrollingLayer->innerNode->addChild(button);
  return true;
}

PEButton* WelcomeExistingPlayerScene::createUserButton(const engine::Size& size,
                                                       const std::string& nickname) {
  engine::Node* node = framedNode(size);
  engine::Label* label = PELabel::create(nickname, 18, engine::Size(size.width - 20, size.height - 20), 1, 1);
  label->setColor(kDark);
  label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  label->setPosition(size.width / 2, size.height / 2);
  node->addChild(label);
  PEButton* mark = createDeleteButton(kDeleteSize, nickname);
  // On the card's top right corner, half off the card: on its face, inside
  // the frame, the mark sat among what a child taps to choose the player.
  mark->setPosition(size.width, size.height);
  mark->touchMargin = 20;
  node->addChild(mark);

  PEButton* button = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  button->onTap = [this, nickname](PEButton*) { chooseUser(nickname); };
  button->longPressMillis = kLongPressMillis;
  button->onSecondary = [this, nickname](PEButton*) { onButtonLongTappedUser(nickname); };
  // The time is read once, here; a later change to the folder shows in the date order only after a
  // reload.
  button->setTag(folderTime(AppDelegate::getInstance()->getUserFolder(nickname)));
  button->setName(nickname);
  return button;
}

PEButton* WelcomeExistingPlayerScene::createDeleteButton(const engine::Size& size,
                                                         const std::string& nickname) {
  engine::Node* icon = createSprite("block2_delete.png");
  if (icon == nullptr) {
    // Without the picture an empty node of the wanted size stands in, so the mark still has an
    // area.
    icon = engine::Node::create();
    icon->setContentSize(size);
  }
  if (Settings::getInstance()->teacherMode != 0) icon->setColor(kTeacherDelete);
  PEButton* mark = PEButton::create(icon, engine::Vec2(0.5f, 0.5f));
  const float width = icon->getContentSize().width;
  // Scales by width alone: a picture 40 wide gets 0.5 to become 20. The test avoids dividing by
  // zero.
  if (width > 0) mark->setScale(size.width / width);
  mark->onTap = [this, nickname](PEButton*) {
    scrollX = scrollingLayer->innerNode->getPositionX();
    showDeleteUserMenu(nickname);
  };
  return mark;
}

PEButton* WelcomeExistingPlayerScene::createNewButton(const engine::Size& size) {
  engine::Node* node = framedNode(size);
  // Runs before the label and the icon are added, so only the frame takes this colour.
  for (engine::Node* child : node->getChildren()) child->setColor(kNewFrame);
  engine::Label* label = PELabel::create(tr("Add a user"), 18);
  label->setColor(kDark);
  label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  label->setPosition(size.width / 2, size.height * 0.75f);
  node->addChild(label);
  if (engine::Sprite* icon = createSprite("welcome_button_new.png")) {
    const float height = icon->getContentSize().height;
    // For a card 150 high the icon becomes 45 high and is centred at 50, below the label at 112.5.
    if (height > 0) icon->setScale(size.height * 0.3f / height);
    icon->setColor(kNewIcon);
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    icon->setPosition(size.width / 2, size.height / 3);
    node->addChild(icon);
  }
  PEButton* button = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  button->onTap = [this](PEButton*) {
    scrollX = scrollingLayer->innerNode->getPositionX();
    // After the frame's touch handling, so no touch reaches a half-gone screen.
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [] { engine::Director::getInstance()->replaceScene(WelcomeNewPlayerScene::createScene()); });
  };
  button->longPressMillis = kLongPressMillis;
  // The empty nickname makes the transfer menu offer "Download" instead of "Upload".
  button->onSecondary = [this](PEButton*) { onButtonLongTappedUser(""); };
  return button;
}

// True while the row glides, or while a finger has dragged it past the tap slop in a direction it
// can scroll. A drag along a locked axis does not count, so it cannot block a tap.
bool WelcomeExistingPlayerScene::isListMoving() const {
  const engine::Vec2& speed = scrollingLayer->getVelocity();
  if (std::fabs(speed.x) > kMovingSpeed || std::fabs(speed.y) > kMovingSpeed) return true;
  if (scrollingLayer->getTouchCount() == 0) return false;
  const engine::Vec2 travel = scrollingLayer->getLastPoint() - scrollingLayer->getTouchStart();
  return (scrollingLayer->horizontalScrollEnabled && std::fabs(travel.x) > kTapSlop) ||
         (scrollingLayer->verticalScrollEnabled && std::fabs(travel.y) > kTapSlop);
}

void WelcomeExistingPlayerScene::chooseUser(const std::string& nickname) {
  scrollX = scrollingLayer->innerNode->getPositionX();
  if (isListMoving()) return;
  // Acted on after the frame's touch handling; the screen waits for it.
  retain();
  // The nickname is copied, since the button that owns the string may be gone by the time this
  // runs. Movement is checked again because the row may have started to move since the tap. The
  // release runs on both paths to balance the retain.
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this, nickname] {
    if (!isListMoving() && beginLoadingDialog(tr("Loading"))) {
      // startWithUser takes its own hold on the screen, so the release below may come before the
      // sign-in has finished.
      startWithUser(nickname, [] {
        if (engine::Scene* home = HomeScene::createScene()) {
          engine::Director::getInstance()->replaceScene(
              engine::TransitionFade::create(1.0f, home, kHomeFade));
        }
      });
    }
    release();
  });
}
