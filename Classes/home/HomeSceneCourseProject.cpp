// The project list of one course.
#include "home/HomeSceneCourseProject.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "home/HomeProjectSelectorSample.h"
#include "home/HomeSceneCourse.h"
#include "home/HomeSelectorCard.h"
#include "home/HomeTab.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kShadowGrey(229, 229, 229);
constexpr float kIconHeight = 50.0f;
constexpr float kHeaderIconHeight = 90.0f;

}  // namespace

engine::Scene* HomeSceneCourseProject::createScene(const std::vector<std::string>& selectorNames, bool quiet) {
  return makeScene<HomeSceneCourseProject>(selectorNames, quiet);
}

bool HomeSceneCourseProject::init(const std::vector<std::string>& names, bool quiet) {
  if (!HomeTabScene::init() || names.empty()) return false;
  selectorNames = names;
  const SelectorInfo info = HomeSelectorCard::selectorInfo(names.front());
  const int collected = HomeSelectorCard::collectedStars(info.name);
  tab->initMascot("mascot_" + info.color + ".png");
  tab->initTitle(Settings::getCourseColor(info.color), createHeaderIcon(info, collected), info.title,
                 info.description);

  const engine::Size size = contentLayer->getContentSize();
  const float headerWidth = tab->getContentSize().width;
  HomeProjectSelector* list = HomeProjectSelectorSample::create(
      rootLayer, contentLayer, engine::Size(size.width - headerWidth, size.height), selectorNames);
  if (list == nullptr) return false;
  list->setPositionX(headerWidth);
  list->reload(quiet);
  initBackButton([list] {
    list->cancelPending();
    list->saveScrollOffset();
    engine::Director::getInstance()->replaceScene(HomeSceneCourse::createScene());
  });
  content = list;
  selector = list;
  return true;
}

engine::Node* HomeSceneCourseProject::createHeaderIcon(const SelectorInfo& course, int collected) {
  const float width = HomeSelectorCard::kWidth;
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(width, kHeaderIconHeight));
  float iconBottom = 35;
  if (engine::Sprite* icon = createSprite("course_icon_" + course.color + ".png")) {
    scaleToHeight(icon, kIconHeight);
    icon->setAnchorPoint(engine::Vec2(0.5f, 0));
    icon->setPosition(width / 2, 35);
    node->addChild(icon);
  }
  float shadowBottom = iconBottom - 5;
  if (engine::Sprite* shadow = createSprite("course_icon_shadow.png")) {
    shadow->setColor(kShadowGrey);
    scaleToHeight(shadow, 8);
    shadow->setAnchorPoint(engine::Vec2(0.5f, 1));
    shadow->setPosition(width / 2, iconBottom - 5);
    node->addChild(shadow);
    shadowBottom = shadow->getBoundingBox().getMinY();
  }
  engine::Label* count =
      PELabel::create(std::to_string(collected) + "/" + std::to_string(course.stars), 14, engine::Size::ZERO, 0, 0);
  if (count != nullptr) {
    count->setColor(kDarkText);
    count->setAnchorPoint(engine::Vec2(1, 1));
    count->setPosition(155, shadowBottom);
    node->addChild(count);
    if (engine::Label* caption = PELabel::create(tr("Collected"), 9, engine::Size::ZERO, 0, 0)) {
      caption->setColor(kDarkText);
      caption->setAnchorPoint(engine::Vec2(1, 1));
      caption->setPosition(count->getBoundingBox().getMinX() - 5, count->getPositionY() - 5);
      node->addChild(caption);
    }
  }
  if (HomeSelectorCard::earnsMedal(course.stars, collected)) HomeSelectorCard::addMedal(node, engine::Vec2(17, 77));
  return node;
}

void HomeSceneCourseProject::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneCourseProject::reload() {
  selector->cancelPending();
  engine::Director::getInstance()->replaceScene(createScene(selectorNames, false));
}
