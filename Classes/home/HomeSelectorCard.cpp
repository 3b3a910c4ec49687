// The home grids' cards: face, medal, deferred opening and the card menu.
#include "home/HomeSelectorCard.h"

#include <memory>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "home/HomeSelector.h"
#include "online/PEUser.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kRestoreRed(255, 0, 0);
const engine::Color3B kLightBandTitle(82, 91, 91);
const engine::Color3B kShadowGrey(229, 229, 229);

// Runs the function later on the engine thread, after the callback that posted it has returned.
void post(std::function<void()> function) {
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(function));
}

}  // namespace

// Builds a card from a coloured band at the top and a body that takes the rest, so the height must
// be greater than the band's. The two pieces are children of the card; the out pointers merely
// give access to them and may be null.
engine::Node* HomeSelectorCard::createFace(float height, const engine::Color3B& bandColor,
                                           engine::Node** band, engine::Node** body) {
  auto* card = engine::Node::create();
  card->setContentSize(engine::Size(kWidth, height));
  engine::ui::Scale9Sprite* top =
      createScale9SpriteOfSize("tolva_frame_selector_top.png", engine::Size(kWidth, kBandHeight));
  top->setColor(bandColor);
  top->setAnchorPoint(engine::Vec2(0.5f, 1));
  top->setPosition(kWidth / 2, height);
  card->addChild(top);
  engine::ui::Scale9Sprite* bottom =
      createScale9SpriteOfSize("tolva_frame_selector_bottom.png", engine::Size(kWidth, height - kBandHeight));
  bottom->setAnchorPoint(engine::Vec2(0.5f, 0));
  bottom->setPosition(kWidth / 2, 0);
  card->addChild(bottom);
  if (band != nullptr) *band = top;
  if (body != nullptr) *body = bottom;
  return card;
}

// Without the image nothing is added and null is returned, so callers that go on to use the medal
// must test it.
engine::Sprite* HomeSelectorCard::addMedal(engine::Node* card, const engine::Vec2& centre) {
  engine::Sprite* medal = createSprite("quest_icon_medal.png");
  if (medal == nullptr) return nullptr;
  scaleToWidth(medal, kMedalWidth);
  medal->setPosition(centre);
  card->addChild(medal);
  return medal;
}

// The project service is asked first, with the catalogue in the settings as the fallback before
// there is a service. There, a name that is not found leaves the record at its defaults; no
// failure is reported.
SelectorInfo HomeSelectorCard::selectorInfo(const std::string& name) {
  if (PEProjectManager* projects = AppDelegate::getInstance()->getProjectManager()) {
    return projects->getSelectorInfo(name);
  }
  SelectorInfo info;
  Settings::getInstance()->findSelector(name, info);
  return info;
}

int HomeSelectorCard::collectedStars(const std::string& selectorName) {
  PEProjectDatabase* database = AppDelegate::getInstance()->getProjectDatabase();
  return database != nullptr ? database->countStarsInSelector(selectorName) : 0;
}

// Puts an image on the node with a shadow under it and returns where both ended up, so that the
// caller can place more below them.
HomeSelectorCard::Shadowed HomeSelectorCard::addShadowedImage(engine::Node* node,
                                                              const std::string& imageName, float height,
                                                              const engine::Vec2& anchor,
                                                              const engine::Vec2& position, float gap,
                                                              float shadowHeight) {
  Shadowed placed;
  // A square of the given height is assumed until the image is there, so the layout holds even
  // without it. At (100, 200) with a centred anchor and height 80 it spans 60 to 140 across and
  // 160 to 240 up; a gap of 4 and a shadow of 10 then give a shadow bottom of 146.
  placed.image = engine::Rect(position.x - height * anchor.x, position.y - height * anchor.y, height, height);
  if (engine::Sprite* image = createSprite(imageName)) {
    scaleToHeight(image, height);
    image->setAnchorPoint(anchor);
    image->setPosition(position);
    node->addChild(image);
    // The real image need not be square, so its own box takes over and the shadow is centred under
    // that.
    placed.image = image->getBoundingBox();
  }
  const float top = placed.image.getMinY() - gap;
  placed.shadowBottom = top - shadowHeight;
  if (engine::Sprite* shadow = createSprite("course_icon_shadow.png")) {
    shadow->setColor(kShadowGrey);
    // A height of 0 asks for the shadow at its own size, brought from resource pixels to points.
    if (shadowHeight > 0) {
      scaleToHeight(shadow, shadowHeight);
    } else {
      shadow->setScale(1 / AppDelegate::getInstance()->getResourceScaleFactor());
    }
    shadow->setAnchorPoint(engine::Vec2(0.5f, 1));
    shadow->setPosition(placed.image.getMidX(), top);
    node->addChild(shadow);
    placed.shadowBottom = shadow->getBoundingBox().getMinY();
  }
  return placed;
}

// Writes the count, such as "5/12", and then the caption to its left. Both share the anchor, and
// with a right-hand anchor the caption ends 5 points before the count begins, however wide the
// number is.
void HomeSelectorCard::addCount(engine::Node* node, int collected, int stars, const engine::Vec2& anchor,
                                const engine::Vec2& position, float captionRise) {
  engine::Label* count =
      PELabel::create(std::to_string(collected) + "/" + std::to_string(stars), 14, engine::Size::ZERO, 0, 0);
  if (count == nullptr) return;
  count->setColor(kDarkText);
  count->setAnchorPoint(anchor);
  count->setPosition(position);
  node->addChild(count);
  if (engine::Label* caption = PELabel::create(tr("Collected"), 9, engine::Size::ZERO, 0, 0)) {
    caption->setColor(kDarkText);
    caption->setAnchorPoint(anchor);
    caption->setPosition(count->getBoundingBox().getMinX() - 5, position.y + captionRise);
    node->addChild(caption);
  }
}

// The title changes colour just when all three channels of the band are above 200: a band of (210,
// 210, 210) gets the grey text, while (255, 255, 0) keeps the label's own colour.
engine::Node* HomeSelectorCard::addTitle(engine::Node* card, const std::string& title,
                                         const engine::Color3B& bandColor) {
  engine::Label* label = PELabel::create(title, 14, engine::Size::ZERO, 0, 0);
  if (label == nullptr) return nullptr;
  // White would vanish on a light band.
  if (bandColor.r > 200 && bandColor.g > 200 && bandColor.b > 200) label->setColor(kLightBandTitle);
  label->setAnchorPoint(engine::Vec2(0.5f, 1));
  label->setPosition(kWidth / 2, card->getContentSize().height - 7);
  card->addChild(label);
  return label;
}

// Opens a card's target, but not while the grid moves. The test is made at the tap and once more
// when the posted function runs.
void HomeSelectorCard::openWhenAtRest(HomeSelector* grid, const std::function<void()>& open) {
  if (grid->isScrolling()) return;
  std::weak_ptr<PEDialogHelper> alive = grid->getWeakHandle();
  // The scene changes outside the touch dispatch; a glide that began since
  // the tap still cancels it.
  post([grid, alive, open] {
    // The handle comes first: asking a grid that has been destroyed whether it scrolls would read
    // freed memory.
    if (alive.expired() || grid->isScrolling()) return;
    open();
  });
}

// Shows the card's popup menu and carries out the choice on the whole selector. Reported is called
// with the chosen tag after the service has answered, whether it succeeded or not, provided that
// the grid still exists.
void HomeSelectorCard::showMenu(HomeSelector* grid, PEButton* card, const std::string& selectorName,
                                int stars, Completers completers,
                                const std::function<void(int tag)>& reported) {
  if (grid->isScrolling()) return;
  const int role = AppDelegate::getInstance()->getCurrentUser()->getRole();
  // For TEACHERS every role above student may complete; otherwise it takes exactly the developer
  // role, so a higher value would not do.
  const bool mayComplete =
      completers == Completers::TEACHERS ? role > PEUser::RoleStudent : role == PEUser::RoleDeveloper;
  std::vector<DialogMenuItem> items;
  const auto button = reinterpret_cast<intptr_t>(card);
  // "Complete" makes no sense for a selector without stars. "Restore" is added regardless, so the
  // menu is not empty.
  if (mayComplete && stars > 0) items.push_back({tr("Complete"), kDarkText, kCompleteTag, button});
  items.push_back({tr("Restore"), kRestoreRed, kRestoreTag, button});
  std::weak_ptr<PEDialogHelper> alive = grid->getWeakHandle();
  PEDialogBox::createPopupMenu(
      grid->getRootLayer(), grid, items,
      [grid, alive, selectorName, reported](engine::Ref* sender) {
        // The menu is closed before the grid is tested, so it goes away even when the grid has
        // gone, and before the loading dialog opens. The list is checked because the menu may
        // already have been dismissed.
        if (!PEDialogBox::openDialogBoxes.empty()) PEDialogBox::dismissLatest(0);
        const auto* chosen = dynamic_cast<engine::Node*>(sender);
        if (chosen == nullptr || alive.expired()) return;
        const int tag = chosen->getTag();
        // Any other sender is ignored before a sound is played or a dialog is opened.
        if (tag != kCompleteTag && tag != kRestoreTag) return;
        const bool complete = tag == kCompleteTag;
        PEAudio::playEffect(complete ? "se/put.m4a" : "se/broken.m4a");
        grid->beginLoadingDialog(complete ? tr("Loading") : tr("Restoring"));
        // Whatever the outcome, the screen is rebuilt to show it.
        auto done = [grid, alive, tag, reported](PEProjectManager::Result) {
          if (alive.expired()) return;
          grid->endLoadingDialog();
          reported(tag);
        };
        PEProjectManager* projects = AppDelegate::getInstance()->getProjectManager();
        if (projects == nullptr) {
          // Run by hand, so that without a service "Loading" still closes and the caller is still
          // told.
          done(PEProjectManager::NOT_FOUND);
          return;
        }
        // Neither call below is given a selector name, so the service has to be on this one first.
        projects->setSelector(selectorName);
        if (complete) {
          projects->setProjectsAttribute("star", "3", done);
        } else {
          projects->restoreProjects(done);
        }
      },
      1, engine::Size(0, 0));
}

// The running scene is looked up when the posted function runs, not when it is posted, so after a
// scene change in between it is the new scene that reloads. With no such scene running, nothing
// happens.
void HomeSelectorCard::reloadRunningSceneLater() {
  post([] {
    if (PEBaseScene* running = PEBaseScene::getRunningBaseScene()) running->reload();
  });
}
