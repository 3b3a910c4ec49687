// The project list of one course.
#include "home/HomeSceneCourseProject.h"

#include "engine/base/Director.h"
#include "home/HomeSceneCourse.h"
#include "home/HomeSceneSampleProject.h"
#include "home/HomeSelectorCard.h"
#include "home/HomeTab.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"

namespace {

// Shows one course's projects under a header drawn from the course's card data: its colour, title,
// stars and medal. The first selector name decides the header, while the whole list of names goes
// to the project list and is kept so that a reload can build the same scene again. The list itself
// comes from the helper in HomeSceneSampleProject.
constexpr float kHeaderIconHeight = 90.0f;

}  // namespace

engine::Scene* HomeSceneCourseProject::createScene(const std::vector<std::string>& selectorNames,
                                                   bool quiet) {
  return makeScene<HomeSceneCourseProject>(selectorNames, quiet);
}

bool HomeSceneCourseProject::init(const std::vector<std::string>& names, bool quiet) {
  // An empty list of names is refused here because names.front() below needs at least one.
  if (!HomeTabScene::init() || names.empty()) return false;
  selectorNames = names;
  const SelectorInfo info = HomeSelectorCard::selectorInfo(names.front());
  const int collected = HomeSelectorCard::collectedStars(info.name);
  tab->initMascot("mascot_" + info.color + ".png");
  tab->initTitle(Settings::getCourseColor(info.color), createHeaderIcon(info, collected), info.title,
                 info.description);

  // The last argument builds the courses tab, the scene this one belongs under.
  HomeProjectSelector* list = HomeSceneSampleProject::addList(
      this, selectorNames, quiet, true, []() -> engine::Scene* { return HomeSceneCourse::createScene(); });
  if (list == nullptr) return false;
  content = list;
  selector = list;
  return true;
}

engine::Node* HomeSceneCourseProject::createHeaderIcon(const SelectorInfo& course, int collected) {
  const float width = HomeSelectorCard::kWidth;
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(width, kHeaderIconHeight));
  const HomeSelectorCard::Shadowed icon =
      HomeSelectorCard::addShadowedImage(node, "course_icon_" + course.color + ".png", 50,
                                         engine::Vec2(0.5f, 0), engine::Vec2(width / 2, 35), 5, 8);
  // The count is placed from the bottom of the icon's shadow, so the icon has to be added first.
  HomeSelectorCard::addCount(node, collected, course.stars, engine::Vec2(1, 1),
                             engine::Vec2(155, icon.shadowBottom), -5);
  // The medal depends on the stars collected against those the course asks for, the same two
  // numbers the count shows.
  if (HomeSelectorCard::earnsMedal(course.stars, collected))
    HomeSelectorCard::addMedal(node, engine::Vec2(17, 77));
  return node;
}

void HomeSceneCourseProject::update(float delta) {
  HomeTabScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void HomeSceneCourseProject::reload() {
  selector->cancelPending();
  // Quiet is false whatever the scene was opened with, so a reload shows "Loading".
  engine::Director::getInstance()->replaceScene(createScene(selectorNames, false));
}
