// The courses grid and its cards.
#include "home/HomeSelectorCourse.h"

#include <string>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "home/HomeSceneCourseProject.h"
#include "home/HomeSelectorCard.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kShadowGrey(229, 229, 229);
constexpr float kIconHeight = 50.0f;
constexpr float kIconY = 75.0f;

}  // namespace

HomeSelectorCourse* HomeSelectorCourse::create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                               const engine::Size& size) {
  auto* grid = new HomeSelectorCourse(rootLayer, parentLayer);
  if (!grid->init(size)) {
    delete grid;
    return nullptr;
  }
  grid->autorelease();
  return grid;
}

bool HomeSelectorCourse::init(const engine::Size& size) {
  if (!HomeSelector::init(size)) return false;
  for (const SelectorInfo& course : Settings::getInstance()->getSelectors()) {
    if (course.type != COURSE) continue;
    engine::Node* card = createCard(course, HomeSelectorCard::collectedStars(course.name));
    PEButton* button = PEButton::create(card, engine::Vec2(0.5f, 0.5f));
    button->onTap = [this, name = course.name](PEButton*) {
      HomeSelectorCard::openWhenAtRest(this, [name] {
        engine::Director::getInstance()->replaceScene(HomeSceneCourseProject::createScene({name}, false));
      });
    };
    button->longPressMillis = HomeSelectorCard::kHoldMillis;
    button->onSecondary = [this, name = course.name, stars = course.stars](PEButton* held) {
      HomeSelectorCard::showMenu(this, held, name, stars, HomeSelectorCard::Completers::TEACHERS,
                                 [](int) { HomeSelectorCard::reloadRunningSceneLater(); });
    };
    addItem(button, -1);
  }
  return true;
}

engine::Node* HomeSelectorCourse::createCard(const SelectorInfo& course, int collected) {
  const float width = HomeSelectorCard::kWidth;
  const engine::Color3B color = Settings::getCourseColor(course.color);
  engine::Node* card = HomeSelectorCard::createFace(kCardHeight, color);
  HomeSelectorCard::addTitle(card, course.title, color);

  const float s = AppDelegate::getInstance()->getResourceScaleFactor();
  // A colour without its icon keeps the icon's place, so the shadow stays put.
  float iconBottom = kIconY - kIconHeight / 2;
  if (engine::Sprite* icon = createSprite("course_icon_" + course.color + ".png")) {
    scaleToHeight(icon, kIconHeight);
    icon->setPosition(width / 2, kIconY);
    card->addChild(icon);
    iconBottom = icon->getBoundingBox().getMinY();
  }
  if (engine::Sprite* shadow = createSprite("course_icon_shadow.png")) {
    shadow->setColor(kShadowGrey);
    shadow->setScale(1 / s);
    shadow->setAnchorPoint(engine::Vec2(0.5f, 1));
    shadow->setPosition(width / 2, iconBottom - 5);
    card->addChild(shadow);
  }
  if (engine::Sprite* mascot = createSprite("mascot_face_" + course.color + ".png")) {
    mascot->setScale(1 / s);
    mascot->setAnchorPoint(engine::Vec2::ZERO);
    mascot->setPosition(5, 5);
    card->addChild(mascot);
  }
  engine::Label* count =
      PELabel::create(std::to_string(collected) + "/" + std::to_string(course.stars), 14, engine::Size::ZERO, 0, 0);
  if (count != nullptr) {
    count->setColor(kDarkText);
    count->setAnchorPoint(engine::Vec2(1, 0));
    count->setPosition(width - 10, 8);
    card->addChild(count);
    if (engine::Label* caption = PELabel::create(tr("Collected"), 9, engine::Size::ZERO, 0, 0)) {
      caption->setColor(kDarkText);
      caption->setAnchorPoint(engine::Vec2(1, 0));
      caption->setPosition(count->getBoundingBox().getMinX() - 5, count->getPositionY() + 3);
      card->addChild(caption);
    }
  }
  if (HomeSelectorCard::earnsMedal(course.stars, collected)) HomeSelectorCard::addMedal(card, engine::Vec2(17, 92));
  return card;
}
