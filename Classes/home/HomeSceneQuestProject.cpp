// The project list of one quest.
#include "home/HomeSceneQuestProject.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "home/HomeSceneQuest.h"
#include "home/HomeSceneSampleProject.h"
#include "home/HomeSelectorCard.h"
#include "home/HomeTab.h"
#include "shell/AppDelegate.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"
#include "utils/PEStringUtils.h"

namespace {

// Shows the projects of the quest named first, under a header that init builds from that quest's
// settings and collected stars. The list itself, its loading and its back button come from
// HomeSceneSampleProject::addList, and the result is kept in content and selector so that reload
// can stop its requests before replacing the scene.
const engine::Color3B kGreen(2, 182, 135);
constexpr float kStarHeight = 83.0f;

}  // namespace

engine::Scene* HomeSceneQuestProject::createScene(const std::vector<std::string>& selectorNames, bool quiet) {
  return makeScene<HomeSceneQuestProject>(selectorNames, quiet);
}

bool HomeSceneQuestProject::init(const std::vector<std::string>& names, bool quiet) {
  // The empty check must come before names.front(), which is undefined on an empty vector.
  if (!HomeTabScene::init() || names.empty()) return false;
  selectorNames = names;
  const SelectorInfo info = HomeSelectorCard::selectorInfo(names.front());
  tab->initMascot("mascot_green.png");
  tab->initTitle(kGreen, createHeaderIcon(info, HomeSelectorCard::collectedStars(info.name)), info.title,
                 info.description);

  // Back does not store the scroll position here. The type and name are copied into the callback
  // because info is gone by the time the button is tapped.
  HomeProjectSelector* list = HomeSceneSampleProject::addList(
      this, selectorNames, quiet, false, [type = info.type, name = info.name]() -> engine::Scene* {
        return HomeSceneQuest::createScene(type, name);
      });
  if (list == nullptr) return false;
  content = list;
  selector = list;
  return true;
}

engine::Node* HomeSceneQuestProject::createHeaderIcon(const SelectorInfo& quest, int collected) {
  if (!quest.color.empty()) {
    engine::Sprite* icon = createSprite("sample_icon_" + quest.color + ".png");
    // Undoes the resource scale: with a factor of 2 the icon is scaled to 0.5.
    if (icon != nullptr) icon->setScale(1 / AppDelegate::getInstance()->getResourceScaleFactor());
    return icon;
  }
  const float width = HomeSelectorCard::kWidth;
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(width, 90));
  const engine::Rect starBox =
      HomeSelectorCard::addShadowedImage(node, "star.png", kStarHeight, engine::Vec2(0.5f, 0),
                                         engine::Vec2(width / 2, 2), 2, 8)
          .image;
  const std::vector<std::string> words = split(quest.title, ' ', 1 << 30);
  // A title such as "Quest 12" puts 12 on the star; a title of one word has no number to show and
  // leaves the star blank.
  if (words.size() >= 2) {
    if (engine::Label* number = PELabel::create(words.back(), 24, engine::Size::ZERO, 0, 0)) {
      number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      // The number is placed from the drawn star's box, so it follows the star if kStarHeight
      // changes.
      number->setPosition(width / 2, starBox.getMidY() - 5);
      node->addChild(number);
    }
  }
  if (HomeSelectorCard::earnsMedal(quest.stars, collected))
    HomeSelectorCard::addMedal(node, engine::Vec2(153, 77));
  return node;
}

void HomeSceneQuestProject::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneQuestProject::reload() {
  selector->cancelPending();
  engine::Director::getInstance()->replaceScene(createScene(selectorNames, false));
}
