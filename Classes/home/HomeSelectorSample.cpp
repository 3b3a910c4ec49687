// The samples grid and the cards it shares with the school subjects.
#include "home/HomeSelectorSample.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "home/HomeSceneSampleProject.h"
#include "home/HomeSceneSchool.h"
#include "home/HomeSelectorCard.h"
#include "online/PEUser.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "utils/PESpriteUtils.h"

namespace {

// Builds the cards of the sample and collaboration lists and folds the school lists into one card
// that leads to their own scene. init walks the catalogue once; createCategoryItem takes the plain
// button that createItem makes and adds the tap and the menu. The school subjects grid uses the
// same static method, passing itself as the grid. Medals are decided while the cards are built, so
// the menu's callback rebuilds the running scene.
const engine::Color3B kGreen(2, 182, 135);

}  // namespace

HomeSelectorSample* HomeSelectorSample::create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                               const engine::Size& size) {
  auto* grid = new HomeSelectorSample(rootLayer, parentLayer);
  if (!grid->init(size)) {
    delete grid;
    return nullptr;
  }
  grid->autorelease();
  return grid;
}

bool HomeSelectorSample::init(const engine::Size& size) {
  if (!HomeSelector::init(size)) return false;
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Set at the first school record. The order sample, school, school, sample gives three cards,
  // with the School card second.
  bool schoolShown = false;
  for (const SelectorInfo& category : Settings::getInstance()->getSelectors()) {
    switch (category.type) {
      case SAMPLE:
        addItem(createCategoryItem(this, category, false), -1);
        break;
      case COLLABORATION:
        // Left out without a current user as well as for one who is not allowed; the last argument
        // asks for the badge.
        if (user != nullptr && user->isAllowTieUp()) addItem(createCategoryItem(this, category, true), -1);
        break;
      case SCHOOL: {
        // Every school subject sits behind the one card.
        if (schoolShown) break;
        schoolShown = true;
        // Made with createItem directly, since the card stands for several lists: it has no single
        // name or star count that a medal or a menu could work with.
        PEButton* school = createItem(tr("School"), "sample_icon_school.png", false, false);
        school->onTap = [this](PEButton*) {
          HomeSelectorCard::openWhenAtRest(this, [] {
            engine::Director::getInstance()->replaceScene(HomeSceneSchool::createScene(false));
          });
        };
        addItem(school, -1);
        break;
      }
      default:
        break;
    }
  }
  return true;
}

PEButton* HomeSelectorSample::createItem(const std::string& title, const std::string& iconName, bool medal,
                                         bool special) {
  const float middle = HomeSelectorCard::kWidth / 2;
  engine::Node* card = HomeSelectorCard::createFace(kCardHeight, kGreen);
  HomeSelectorCard::addTitle(card, title, kGreen);
  if (engine::Sprite* icon = createSprite(iconName)) {
    icon->setScale(1 / AppDelegate::getInstance()->getResourceScaleFactor());
    icon->setPosition(middle, 57.5f);
    card->addChild(icon);
  }
  // 5 points in from the right edge and 5 below the band, in a 24 × 36 box.
  if (medal) {
    // Comes to x = 170 - 12 - 5 = 153 and y = 150 - 35 - 18 - 5 = 92.
    HomeSelectorCard::addMedal(card,
                               engine::Vec2(HomeSelectorCard::kWidth - HomeSelectorCard::kMedalWidth / 2 - 5,
                                            kCardHeight - HomeSelectorCard::kBandHeight - 36.0f / 2 - 5));
  }
  // The badge straddles the card's top edge and overhangs its left edge.
  if (special) {
    if (engine::Node* badge = createStatusBadge(tr("Special content"), 7)) {
      // The content size leaves out the badge's own scale, so the width is multiplied by it. A
      // badge drawn 100 wide is placed at 50 - 10 = 40, which puts its left edge 10 points outside
      // the card.
      badge->setPosition(badge->getContentSize().width * badge->getScaleX() / 2 - 10, kCardHeight);
      card->addChild(badge);
    }
  }
  return PEButton::create(card, engine::Vec2(0.5f, 0.5f));
}

PEButton* HomeSelectorSample::createCategoryItem(HomeSelector* grid, const SelectorInfo& category,
                                                 bool special) {
  const bool medal =
      HomeSelectorCard::earnsMedal(category.stars, HomeSelectorCard::collectedStars(category.name));
  PEButton* button = createItem(category.title, "sample_icon_" + category.color + ".png", medal, special);
  // The grid comes in as a parameter because two kinds of grid share this method. It has to be the
  // one the button is added to, since its scrolling decides whether the tap opens anything.
  button->onTap = [grid, name = category.name](PEButton*) {
    HomeSelectorCard::openWhenAtRest(grid, [name] {
      engine::Director::getInstance()->replaceScene(HomeSceneSampleProject::createScene({name}, false));
    });
  };
  button->longPressMillis = HomeSelectorCard::kHoldMillis;
  button->onSecondary = [grid, name = category.name, stars = category.stars](PEButton* held) {
    // Completing is offered to developers here, where courses and quests pass TEACHERS. The tag is
    // ignored, as both choices end in the same rebuild.
    HomeSelectorCard::showMenu(grid, held, name, stars, HomeSelectorCard::Completers::DEVELOPERS,
                               [](int) { HomeSelectorCard::reloadRunningSceneLater(); });
  };
  return button;
}
