// The courses grid and its cards.
#include "home/HomeSelectorCourse.h"

#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "home/HomeSceneCourseProject.h"
#include "home/HomeSelectorCard.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "ui/PEButton.h"
#include "utils/PESpriteUtils.h"

// Fills a grid with one button per catalogue record of the course type, in catalogue order. create
// runs init and hands back an autoreleased grid; init builds each face through the static
// createCard, wraps it in a button and wires the tap and the menu to the shared card helpers. Star
// counts are read while the cards are built, so the menu's callback has the running scene rebuilt
// to show new ones.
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
    // The name is captured by value, because the tap comes long after the loop and its record
    // reference are gone. The inner action needs only the name, as replacing the scene does not
    // touch the grid.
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

  // A colour without its icon keeps the icon's place, so the shadow stays put.
  HomeSelectorCard::addShadowedImage(card, "course_icon_" + course.color + ".png", 50,
                                     engine::Vec2(0.5f, 0.5f), engine::Vec2(width / 2, 75), 5, 0);
  if (engine::Sprite* mascot = createSprite("mascot_face_" + course.color + ".png")) {
    // A resource factor of 2 gives a scale of 0.5, so content 60 wide takes up 30 on the card.
    mascot->setScale(1 / AppDelegate::getInstance()->getResourceScaleFactor());
    mascot->setAnchorPoint(engine::Vec2::ZERO);
    mascot->setPosition(5, 5);
    card->addChild(mascot);
  }
  HomeSelectorCard::addCount(card, collected, course.stars, engine::Vec2(1, 0), engine::Vec2(width - 10, 8),
                             3);
  // With 10 stars asked for, 9 collected leave the medal out and 10 add it. Centred at 17 and 24
  // wide, it spans 5 to 29, clear of the card's left edge.
  if (HomeSelectorCard::earnsMedal(course.stars, collected))
    HomeSelectorCard::addMedal(card, engine::Vec2(17, 92));
  return card;
}
