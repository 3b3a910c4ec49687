// The quests grid: locks, numbered cards and the stored scroll position.
#include "home/HomeSelectorQuest.h"

#include <memory>
#include <string>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "home/HomeSceneQuestProject.h"
#include "home/HomeSelectorCard.h"
#include "online/PEUser.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESpriteUtils.h"

namespace {

// Keeps its own copy of the quest records of one type and builds numbered cards from it, locking
// for a student those whose required stars are missing. init filters the catalogue, load turns the
// copy into buttons, and only then is the stored scroll position applied. A tap saves that
// position just before the scene is replaced. After a restore load alone runs again on the same
// grid, while a completion rebuilds the running scene.
const engine::Color3B kGreen(2, 182, 135);
constexpr float kLockedBrightness = 0.5f;
const engine::Color3B kDarkText(30, 40, 34);
constexpr int kNoteFontSize = 20;
// Above the grid's background.
constexpr int kNoteZOrder = 10;

}  // namespace

HomeSelectorQuest* HomeSelectorQuest::create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                             const engine::Size& size, PEProjectSelectorType type,
                                             const std::string& name) {
  auto* grid = new HomeSelectorQuest(rootLayer, parentLayer);
  if (!grid->init(size, type, name)) {
    delete grid;
    return nullptr;
  }
  grid->autorelease();
  return grid;
}

bool HomeSelectorQuest::init(const engine::Size& size, PEProjectSelectorType type,
                             const std::string& /*name*/) {
  if (!HomeSelector::init(size)) return false;
  selectorType = type;
  // Emptied first, so that running init again does not list the quests twice.
  quests.clear();
  for (const SelectorInfo& record : Settings::getInstance()->getSelectors()) {
    if (record.type == type) quests.push_back(record);
  }
  load();
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Comes after load, so that the cards are already placed when the container is moved. Without a
  // user or a stored offset the container stays where the layout left it.
  if (user != nullptr && user->hasQuestScrollOffset(selectorType)) {
    scrollingLayer->innerNode->setPositionY(user->getQuestScrollOffset(selectorType));
  }
  return true;
}

float HomeSelectorQuest::getItemOffset() {
  // With 3 columns, 3 cards ask for no extra room and the fourth, which starts a second row,
  // brings in the 50 points.
  return static_cast<int>(items.size()) > columns ? kExtraScroll : 0;
}

void HomeSelectorQuest::saveScrollOffset() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Without a user there is nowhere to keep the offset; the call then does nothing and the quest
  // still opens.
  if (user == nullptr || scrollingLayer == nullptr) return;
  user->setQuestScrollOffset(selectorType, scrollingLayer->innerNode->getPositionY());
}

bool HomeSelectorQuest::isLocked(const SelectorInfo& quest, const PEUser* user) {
  // Only a student can be locked out: with no user, or with another role, every quest is open
  // whatever its dependencies.
  if (user == nullptr || user->getRole() != PEUser::RoleStudent) return false;
  for (const SelectorInfo::Dependency& required : quest.dependencies) {
    // One unmet dependency is enough. If 5 and 3 stars are required and 5 and 2 collected, the
    // second fails, as 2 < 3, and the quest is locked. A quest without dependencies is open.
    if (HomeSelectorCard::collectedStars(required.name) < required.stars) return true;
  }
  return false;
}

void HomeSelectorQuest::load() {
  // load also runs on a grid that is already filled, after a restore, so the old buttons have to
  // go before new ones are added.
  removeAllItems();
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  for (const SelectorInfo& quest : quests) {
    // Counts the cards already placed, so the first is 1. A locked quest uses up its number too,
    // and unlocking it does not renumber the others.
    const int number = static_cast<int>(items.size()) + 1;
    addItem(createButton(quest, number, isLocked(quest, user)), -1);
  }
  // The extra room counts the card being placed only from the next one on,
  // so the last card is placed again to reach the whole height.
  if (!itemsByIndex.empty()) layoutItem(itemsByIndex.rbegin()->second, itemsByIndex.rbegin()->first);
  // The pointer check keeps a repeated load from stacking a second note on the first.
  if (quests.empty() && emptyNote_ == nullptr) {
    emptyNote_ = PELabel::create(tr("There are no puzzles yet."), kNoteFontSize, engine::Size::ZERO, 1, 1);
    if (emptyNote_ != nullptr) {
      emptyNote_->setColor(kDarkText);
      emptyNote_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      addChild(emptyNote_, kNoteZOrder);
    }
  }
  placeEmptyNote();
}

void HomeSelectorQuest::resize(const engine::Size& size) {
  HomeSelector::resize(size);
  // The note is placed from the content size, so this has to follow the base class's handling of
  // the new size.
  placeEmptyNote();
}

void HomeSelectorQuest::placeEmptyNote() {
  if (emptyNote_ == nullptr) return;
  const engine::Size size = getContentSize();
  emptyNote_->setPosition(size.width / 2, size.height / 2);
}

PEButton* HomeSelectorQuest::createButton(const SelectorInfo& quest, int number, bool locked) {
  engine::Node* card = createCard(quest, number, locked, HomeSelectorCard::collectedStars(quest.name));
  PEButton* button = PEButton::create(card, engine::Vec2(0.5f, 0.5f));
  button->setEnabled(!locked);
  button->onTap = [this, name = quest.name](PEButton*) {
    // The inner action may use the grid because openWhenAtRest runs it only if the grid is still
    // there. The offset must be saved before replaceScene, while this grid is still the one on
    // show.
    HomeSelectorCard::openWhenAtRest(this, [this, name] {
      saveScrollOffset();
      engine::Director::getInstance()->replaceScene(HomeSceneQuestProject::createScene({name}, false));
    });
  };
  button->longPressMillis = HomeSelectorCard::kHoldMillis;
  // A right click reaches a disabled button too; a locked quest has no menu.
  if (locked) return button;
  button->onSecondary = [this, name = quest.name, stars = quest.stars](PEButton* held) {
    // The project service may report after the grid is gone, so the callback carries a weak handle
    // beside the plain pointer and must ask it before touching a member.
    std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
    HomeSelectorCard::showMenu(
        this, held, name, stars, HomeSelectorCard::Completers::TEACHERS, [this, alive](int tag) {
          if (tag == HomeSelectorCard::kCompleteTag) {
            HomeSelectorCard::reloadRunningSceneLater();
            return;
          }
          // load removes the very button whose menu led here, so it waits for a pass of its own.
          // The handle is asked inside that pass, because the grid can still go away between the
          // report and the pass.
          engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this, alive] {
            if (!alive.expired()) load();
          });
        });
  };
  return button;
}

engine::Node* HomeSelectorQuest::createCard(const SelectorInfo& quest, int number, bool locked,
                                            int collected) {
  const float middle = HomeSelectorCard::kWidth / 2;
  engine::Node* band = nullptr;
  engine::Node* body = nullptr;
  engine::Node* card = HomeSelectorCard::createFace(kCardHeight, kGreen, &band, &body);
  if (locked) {
    // The shader is set on the band and the body one by one, so the padlock and the title, added
    // to the card itself, are not dimmed with them.
    setBrightnessShader(band, kLockedBrightness);
    setBrightnessShader(body, kLockedBrightness);
    if (engine::Sprite* padlock = createSprite("quest_icon_lock.png")) {
      scaleToWidth(padlock, 50);
      padlock->setPosition(middle, 85);
      card->addChild(padlock);
    }
  } else {
    // The star is 83 high around 72.5, so it spans 31 to 114 and stays under the band, whose lower
    // edge is at 170 - 35 = 135. The number goes 5 points below the star's centre.
    HomeSelectorCard::addShadowedImage(card, "star.png", 83, engine::Vec2(0.5f, 0.5f),
                                       engine::Vec2(middle, 72.5f), 2, 8);
    if (engine::Label* label = PELabel::create(std::to_string(number), 24, engine::Size::ZERO, 0, 0)) {
      label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      label->setPosition(middle, 67.5f);
      card->addChild(label);
    }
  }
  HomeSelectorCard::addTitle(card, quest.title, kGreen);
  // A locked card shows no medal even when its own stars are collected. Centred at 153, the medal
  // ends at 165, 5 points short of the right edge.
  if (!locked && HomeSelectorCard::earnsMedal(quest.stars, collected)) {
    HomeSelectorCard::addMedal(card, engine::Vec2(153, 112));
  }
  return card;
}
