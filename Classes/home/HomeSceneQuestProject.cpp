// The project list of one quest.
#include "home/HomeSceneQuestProject.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "home/HomeProjectSelectorSample.h"
#include "home/HomeSceneQuest.h"
#include "home/HomeSelectorCard.h"
#include "home/HomeTab.h"
#include "shell/AppDelegate.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"
#include "utils/PEStringUtils.h"

namespace {

const engine::Color3B kGreen(2, 182, 135);
const engine::Color3B kShadowGrey(229, 229, 229);
constexpr float kStarHeight = 83.0f;

}  // namespace

engine::Scene* HomeSceneQuestProject::createScene(const std::vector<std::string>& selectorNames, bool quiet) {
  return makeScene<HomeSceneQuestProject>(selectorNames, quiet);
}

bool HomeSceneQuestProject::init(const std::vector<std::string>& names, bool quiet) {
  if (!HomeTabScene::init() || names.empty()) return false;
  selectorNames = names;
  const SelectorInfo info = HomeSelectorCard::selectorInfo(names.front());
  tab->initMascot("mascot_green.png");
  tab->initTitle(kGreen, createHeaderIcon(info, HomeSelectorCard::collectedStars(info.name)), info.title,
                 info.description);

  const engine::Size size = contentLayer->getContentSize();
  const float headerWidth = tab->getContentSize().width;
  HomeProjectSelector* list = HomeProjectSelectorSample::create(
      rootLayer, contentLayer, engine::Size(size.width - headerWidth, size.height), selectorNames);
  if (list == nullptr) return false;
  list->setPositionX(headerWidth);
  list->reload(quiet);
  initBackButton([list, type = info.type, name = info.name] {
    list->cancelPending();
    engine::Director::getInstance()->replaceScene(HomeSceneQuest::createScene(type, name));
  });
  content = list;
  selector = list;
  return true;
}

engine::Node* HomeSceneQuestProject::createHeaderIcon(const SelectorInfo& quest, int collected) {
  if (!quest.color.empty()) {
    engine::Sprite* icon = createSprite("sample_icon_" + quest.color + ".png");
    if (icon != nullptr) icon->setScale(1 / AppDelegate::getInstance()->getResourceScaleFactor());
    return icon;
  }
  const float width = HomeSelectorCard::kWidth;
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(width, 90));
  engine::Rect starBox(width / 2 - kStarHeight / 2, 2, kStarHeight, kStarHeight);
  if (engine::Sprite* star = createSprite("star.png")) {
    scaleToHeight(star, kStarHeight);
    star->setAnchorPoint(engine::Vec2(0.5f, 0));
    star->setPosition(width / 2, 2);
    node->addChild(star);
    starBox = star->getBoundingBox();
  }
  if (engine::Sprite* shadow = createSprite("course_icon_shadow.png")) {
    shadow->setColor(kShadowGrey);
    scaleToHeight(shadow, 8);
    shadow->setAnchorPoint(engine::Vec2(0.5f, 1));
    shadow->setPosition(width / 2, starBox.getMinY() - 2);
    node->addChild(shadow);
  }
  const std::vector<std::string> words = split(quest.title, ' ', 1 << 30);
  if (words.size() >= 2) {
    if (engine::Label* number = PELabel::create(words.back(), 24, engine::Size::ZERO, 0, 0)) {
      number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      number->setPosition(width / 2, starBox.getMidY() - 5);
      node->addChild(number);
    }
  }
  if (HomeSelectorCard::earnsMedal(quest.stars, collected)) HomeSelectorCard::addMedal(node, engine::Vec2(153, 77));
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
