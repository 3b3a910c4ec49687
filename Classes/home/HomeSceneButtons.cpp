// The buttons around the home menu: the corner button, the back button, the
// mascots and the Parents/Teachers button.
#include <algorithm>
#include <string>

#include "engine/2d/DelayTime.h"
#include "engine/2d/EaseElasticOut.h"
#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/ScaleTo.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "home/HomeSceneAssignment.h"
#include "online/PEUser.h"
#include "projects/PENoticeManager.h"
#include "settings/SettingScene.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"
#include "utils/PETimeUtils.h"

namespace {

// Builds the home menu's buttons by drawing each one into a plain node or sprite, wrapping that in
// a PEButton and placing it at an edge of the content or menu layer. The corner buttons share one
// drawing helper and one placing method. The settings button is built in one step and laid out in
// another, which finds its parts by name. Counts and the user's role are read while a button is
// built, so a later change shows only once the button is built again.
const engine::Color3B kMenuGreen(2, 182, 135);
const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kTeacherTint(250, 126, 104);
const engine::Color3B kDeveloperTint(104, 126, 250);
constexpr float kCornerSize = 86.0f;
constexpr float kSmallButtonSize = 60.0f;
// A badge on the settings button pulses while the newest notice is this fresh.
constexpr int64_t kFreshNoticeSeconds = 14 * 24 * 60 * 60;

// The round white button image, tinted, scaled to the width and anchored.
engine::Sprite* addDisc(engine::Node* parent, const engine::Color3B& color, const engine::Vec2& anchor,
                        const engine::Vec2& position) {
  // A missing image gives null and adds nothing; callers then skip the scaling, and the button is
  // still made without its disc.
  engine::Sprite* disc = createSprite("tolva_button_white.png");
  if (disc == nullptr) return nullptr;
  disc->setColor(color);
  disc->setAnchorPoint(anchor);
  disc->setPosition(position);
  parent->addChild(disc);
  return disc;
}

engine::Sprite* addIcon(engine::Node* parent, const std::string& image, const engine::Vec2& position) {
  engine::Sprite* icon = createSprite(image);
  if (icon == nullptr) return nullptr;
  // Anchored at the middle of its bottom edge, the icon grows upwards and to both sides when the
  // caller scales it afterwards.
  icon->setAnchorPoint(engine::Vec2(0.5f, 0));
  icon->setPosition(position);
  parent->addChild(icon);
  return icon;
}

// The corner button's square: the disc reaches 20 beyond its right and top
// sides, the icon stands above the caption.
engine::Node* createCornerNode(const engine::Color3B& discColor, const std::string& image, float iconHeight,
                               float iconY, const std::string& caption, const engine::Color3B* captionColor) {
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(kCornerSize, kCornerSize));
  if (engine::Sprite* disc = addDisc(node, discColor, engine::Vec2::ZERO, engine::Vec2::ZERO)) {
    // Anchored at the square's bottom left, the disc is 86 + 20 = 106 wide, which is what carries
    // it past the right and top sides.
    scaleToWidth(disc, kCornerSize + 20);
  }
  // 0.58 * 86 is about 49.9, right of the square's middle at 43 and nearer the middle of the
  // larger disc at 53.
  const float x = kCornerSize * 0.58f;
  if (engine::Sprite* icon = addIcon(node, image, engine::Vec2(x, iconY))) scaleToHeight(icon, iconHeight);
  if (engine::Label* label = PELabel::create(caption, 14, engine::Size(kCornerSize * 0.8f, 20), 1, 1)) {
    // The caption hangs from iconY by its top edge while the icon stands on the same height, so
    // moving iconY moves both together.
    label->setAnchorPoint(engine::Vec2(0.5f, 1));
    label->setPosition(x, iconY);
    if (captionColor != nullptr) label->setColor(*captionColor);
    node->addChild(label);
  }
  return node;
}

}  // namespace

void HomeScene::placeCornerButton(PEButton* button) {
  const engine::Size size = contentLayer->getContentSize();
  // The button is anchored at its middle, so half its side, 43, from the right and top edges puts
  // the square flush in the corner.
  button->setPosition(size.width - kCornerSize / 2, size.height - kCornerSize / 2);
  contentLayer->addChild(button);
  placeButton(button);
}

void HomeScene::initRecommendButton() {
  engine::Node* node = createCornerNode(kMenuGreen, "home_icon_recommend.png", 32, 35, tr("Recommended"), nullptr);
  recommendButton = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  recommendButton->onTap = [this](PEButton*) { showRecommendDialog(); };
  placeCornerButton(recommendButton);
}

void HomeScene::initAssignmentButton() {
  engine::Node* node = createCornerNode(engine::Color3B::WHITE, "home_icon_classroom.png", 40, 40,
                                        tr("Assignments"), &kDarkText);
  const int open = AppDelegate::getInstance()->getCurrentUser()->countOpenAssignments();
  // With no open assignments the badge is left out rather than showing 0.
  if (open != 0) {
    engine::Node* badge = createStatusBadge(std::to_string(open), 10);
    badge->setName(kBadgeName);
    // The content size leaves out the badge's own scale, so it is multiplied in to get the size as
    // drawn.
    const float sw = badge->getContentSize().width * badge->getScaleX();
    const float sh = badge->getContentSize().height * badge->getScaleY();
    // A badge drawn 24 by 24 goes to x = 12 - 8 = 4 and y = 86 - 12 - 4 = 70. Using half the drawn
    // size keeps the insets the same when a longer number widens the badge.
    badge->setPosition(sw / 2 - 8, kCornerSize - sh / 2 - 4);
    node->addChild(badge);
  }
  assignmentButton = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  assignmentButton->onTap = [](PEButton*) {
    engine::Director::getInstance()->replaceScene(HomeSceneAssignment::createScene());
  };
  // The same button has two uses: a tap opens the assignments, and holding it for
  // kAssignmentsHoldMillis opens the restore menu.
  assignmentButton->onSecondary = [this](PEButton* held) { showRestoreMenu(held, true); };
  assignmentButton->longPressMillis = kAssignmentsHoldMillis;
  placeCornerButton(assignmentButton);
}

void HomeScene::initBackButton() {
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(kSmallButtonSize, kSmallButtonSize));
  if (engine::Sprite* disc =
          addDisc(node, kMenuGreen, engine::Vec2(1, 1), engine::Vec2(kSmallButtonSize, kSmallButtonSize))) {
    // Hung from the square's top right corner at a height of 60 + 14 = 74, the disc spills 14
    // below the square, towards the corner the button sits in.
    scaleToHeight(disc, kSmallButtonSize + 14);
  }
  if (engine::Sprite* icon = addIcon(node, "home_icon_back.png", engine::Vec2(25, 21))) scaleToWidth(icon, 17);
  if (engine::Label* label = PELabel::create(tr("Back"), 8)) {
    label->setAnchorPoint(engine::Vec2(0.5f, 1));
    label->setPosition(25, 20.4f);
    node->addChild(label);
  }
  PEButton* button = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  button->setPosition(kSmallButtonSize / 2, kSmallButtonSize / 2);
  // The base class's version takes the handler and the finished button; the class name in front
  // picks it instead of this method.
  PEBaseScene::initBackButton([this] { goBack(); }, button);
}

void HomeScene::initBackgroundTolva() {
  const float s = AppDelegate::getInstance()->getResourceScaleFactor();
  const float h = kMenuHeight;
  const float w = kMenuWidth;
  struct Mascot {
    const char* colour;
    engine::Vec2 position;
  };
  // The order counts: a mascot's index here is its slot in mascots_, and the code after the loop
  // expects green in slot 0.
  const Mascot mascots[kMascotCount] = {
      {"green", {14, h / 2 - 110}},    {"blue", {40, h / 2 - 40}},       {"pink", {15, h / 2 + 10}},
      {"black", {29, h / 2 + 70}},     {"gray", {w - 54, h / 2 - 110}},  {"purple", {w - 74, h / 2 - 20}},
      {"orange", {w - 54, h / 2 + 40}},
  };
  for (int i = 0; i < kMascotCount; ++i) {
    engine::Sprite* sprite = createSprite(std::string("home_mascot_") + mascots[i].colour + "1.png");
    // A missing image skips its own slot without moving the later mascots up.
    if (sprite == nullptr) continue;
    // Undoes the resource scale: with a factor of 2 the sprite is drawn at 0.5.
    sprite->setScale(1 / s);
    PEButton* button = PEButton::create(sprite, engine::Vec2(0.5f, 0.5f));
    button->pressScale = 1.0f;
    // The x values in the table are therefore left edges, and the y values are middles.
    button->setAnchorPoint(engine::Vec2(0, 0.5f));
    button->setPosition(mascots[i].position);
    menuLayer->addChild(button);
    mascots_[i] = button;
  }
  // Green alone gets a tap handler here, and the high z-order draws it over its neighbours in the
  // menu layer.
  if (PEButton* green = mascots_[0]) {
    green->setLocalZOrder(1000);
    green->onTap = [this](PEButton* tapped) { tellMinutesLeft(tapped); };
  }
}

void HomeScene::initSettingsButton() {
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(kSmallButtonSize, kSmallButtonSize));
  engine::Sprite* frame = createSprite("tolva_button_white.png");
  if (frame != nullptr) {
    // The frame, icon and label get names because layoutSettingsButton looks them up to position
    // them; a part whose image is missing is simply not found there.
    frame->setName(kSettingsFrameName);
    node->addChild(frame);
  }
  engine::Sprite* icon = createSprite("program_icon_settings.png");
  if (icon != nullptr) {
    icon->setName(kSettingsIconName);
    scaleToWidth(icon, 20);
    icon->setAnchorPoint(engine::Vec2(0.5f, 0));
    node->addChild(icon);
  }
  engine::Label* label = PELabel::create(tr("Parents") + "\n" + tr("Teachers"), 8, engine::Size::ZERO, 1, 1);
  if (label != nullptr) {
    label->setName(kSettingsLabelName);
    label->setAnchorPoint(engine::Vec2(0.5f, 1));
    label->setColor(kDarkText);
    node->addChild(label);
  }

  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const int role = user->getRole();
  // Other roles keep the white frame and the dark label set above.
  if (role == PEUser::RoleDeveloper || role == PEUser::RoleTeacher) {
    const engine::Color3B& tint = role == PEUser::RoleDeveloper ? kDeveloperTint : kTeacherTint;
    if (frame != nullptr) frame->setColor(tint);
    if (icon != nullptr) icon->setColor(tint);
    if (label != nullptr) label->setColor(engine::Color3B::WHITE);
  }

  if (PENoticeManager* notices = user->getNoticeManager()) {
    const int unread = notices->countUnread(PENoticeTargetAll, "");
    if (unread != 0) {
      engine::Node* badge = createStatusBadge(std::to_string(unread), 8);
      badge->setName(kBadgeName);
      const float sw = badge->getContentSize().width * badge->getScaleX();
      const float sh = badge->getContentSize().height * badge->getScaleY();
      badge->setPosition(sw / 2 + 2, kSmallButtonSize - sh / 2 - 2);
      node->addChild(badge);
      // The limit is 14 * 86,400 = 1,209,600 seconds. A notice exactly that old no longer pulses,
      // though its badge still shows the count.
      if (static_cast<int64_t>(getCurrentTime()) - notices->getLastNoticed() < kFreshNoticeSeconds) {
        // One round lasts 1.6 + 0.4 + 0.1 + 0.9 = 3 seconds: a wait, an elastic growth to 1.25, a
        // quick return to 1 and another wait.
        badge->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(1.6f), engine::EaseElasticOut::create(engine::ScaleTo::create(0.4f, 1.25f), 0.4f),
            engine::ScaleTo::create(0.1f, 1.0f), engine::DelayTime::create(0.9f), nullptr)));
      }
    }
  }

  settingsButton = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  settingsButton->consumesTouch = true;
  settingsButton->onTap = [](PEButton*) {
    engine::Director::getInstance()->replaceScene(SettingScene::createScene());
  };
  contentLayer->addChild(settingsButton);
  // Comes last because the layout needs settingsButton set and its named children in place.
  layoutSettingsButton();
}

void HomeScene::layoutSettingsButton() {
  if (settingsButton == nullptr) return;
  const engine::Size size = contentLayer->getContentSize();
  // The position is set afresh from the layer's size before placeButton runs, so calling this
  // again does not build on an earlier shift.
  settingsButton->setPosition(size.width - kSmallButtonSize / 2, kSmallButtonSize / 2);
  engine::Node* node = settingsButton->getNode();
  if (engine::Node* frame = node->getChildByName(kSettingsFrameName)) {
    // At 74 wide and hung from the square's top left, the frame reaches 14 past the right side,
    // towards the screen corner.
    scaleToWidth(frame, kSmallButtonSize + 14);
    frame->setAnchorPoint(engine::Vec2(0, 1));
    frame->setPosition(0, kSmallButtonSize);
  }
  // The icon stands on 33 and the label hangs from 30, leaving a gap of 3 between them.
  if (engine::Node* icon = node->getChildByName(kSettingsIconName)) icon->setPosition(34, 33);
  if (engine::Node* label = node->getChildByName(kSettingsLabelName)) label->setPosition(34, 30);
  const engine::Vec2 shift = placeButton(settingsButton);
  // Only a positive shift widens the touch area: 12 gives a margin of 12, while -5 gives 0.
  settingsButton->touchMargin = std::max(0.0f, shift.x);
}
