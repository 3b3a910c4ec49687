// The home menu's creation, its tiles and badges, and its layout.
#include "home/HomeScene.h"

#include <map>

#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "home/HomeSceneCourse.h"
#include "home/HomeSceneMine.h"
#include "home/HomeSceneQuest.h"
#include "home/HomeSceneSample.h"
#include "online/PEUser.h"
#include "projects/PEProjectDatabase.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"
#include "utils/PETimeUtils.h"

namespace {

// Builds the home menu and reacts to its tiles. createScene() wraps a new menu in a scene; init()
// makes the centred menu layer, and initTolva() then fills in the status area, the buttons around
// the menu, the tiles and finally the badges, which need the finished tiles. The tiles are kept in
// tiles_ by their enum value, and an entry stays null when its button could not be made. Most taps
// replace the scene, so returning to the menu means building a new one. relayout() moves the
// existing parts when the window size changes.
const engine::Color3B kMenuGreen(2, 182, 135);
const engine::Color3B kDarkText(30, 40, 34);
constexpr float kTileHeight = 152.0f;
constexpr float kTileBandHeight = 35.0f;

struct TileShape {
  float width;
  float iconHeight;
};
// Icons are scaled to the given height whatever their image size, so both tile kinds keep their
// proportions.
constexpr TileShape kWideTile{300.0f, 88.0f};
constexpr TileShape kNarrowTile{140.0f, 83.0f};

// A tile: a green band on top with the caption, a white body with the icon.
// Nine-slice frames are built at the resource scale and scaled back, so their
// corners stay sharp.
PEButton* createMenuButton(const TileShape& shape, const std::string& image, const std::string& caption) {
  const float w = shape.width;
  const float h = kTileHeight;
  // At a factor of 2 the wide band is built 600 by 70 and drawn at half size, which gives 300 by
  // 35 design points.
  const float s = AppDelegate::getInstance()->getResourceScaleFactor();
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(w, h));
  node->setCascadeOpacityEnabled(true);
  if (engine::ui::Scale9Sprite* band = createScale9Sprite("tolva_frame_selector_top.png")) {
    band->setContentSize(engine::Size(w * s, kTileBandHeight * s));
    band->setColor(kMenuGreen);
    band->setScale(1 / s);
    band->setAnchorPoint(engine::Vec2(0.5f, 1));
    band->setPosition(w / 2, h);
    node->addChild(band);
  }
  if (engine::ui::Scale9Sprite* body = createScale9Sprite("tolva_frame_selector_bottom.png")) {
    // The body takes what the band leaves: 152 - 35 = 117 points.
    body->setContentSize(engine::Size(w * s, (h - kTileBandHeight) * s));
    body->setColor(engine::Color3B::WHITE);
    body->setScale(1 / s);
    body->setAnchorPoint(engine::Vec2(0.5f, 0));
    body->setPosition(w / 2, 0);
    node->addChild(body);
  }
  if (engine::Sprite* icon = createSprite(image)) {
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float height = icon->getContentSize().height;
    // An image 176 high gets scale 0.5 on a wide tile. The test avoids a division by zero for an
    // empty image, which then keeps its own scale.
    if (height > 0) icon->setScale(shape.iconHeight / height);
    // Centred in the white body, at 58.5 from the tile's bottom, not in the whole tile.
    icon->setPosition(w / 2, (h - kTileBandHeight) / 2);
    node->addChild(icon);
  }
  if (engine::Label* label = PELabel::create(caption, 14, engine::Size::ZERO, 0, 0)) {
    label->setAnchorPoint(engine::Vec2(0.5f, 1));
    label->setColor(engine::Color3B::WHITE);
    label->setPosition(w / 2, h - 7);
    node->addChild(label);
  }
  return PEButton::create(node, engine::Vec2(0.5f, 0.5f));
}

PEButton* createWideMenuButton(const std::string& image, const std::string& caption) {
  return createMenuButton(kWideTile, image, caption);
}

PEButton* createNarrowMenuButton(const std::string& image, const std::string& caption) {
  return createMenuButton(kNarrowTile, image, caption);
}

// Whether the list of own works offers special content whose time window
// holds now; a window edge of 0 is open.
bool hasCurrentCollaborationLesson() {
  const std::map<std::string, SelectorInfo> selectors = Settings::getInstance()->getSelectorMap();
  const auto found = selectors.find("projects");
  if (found == selectors.end()) return false;
  const int64_t now = static_cast<int64_t>(getCurrentTime());
  for (const SelectorInfo::UnzipEntry& lesson : found->second.unzip) {
    if (!lesson.collaboration) continue;
    // Both edges are inclusive, and each is tested alone: a start of 100 with an end of 0 holds
    // from 100 onwards without limit.
    if ((lesson.startAt == 0 || lesson.startAt <= now) && (lesson.endAt == 0 || lesson.endAt >= now)) return true;
  }
  return false;
}

void addSpecialContentBadge(PEButton* tile) {
  if (tile == nullptr) return;
  engine::Node* badge = createStatusBadge(tr("Special content"), 7);
  badge->setName(HomeScene::kBadgeName);
  // The badge straddles the tile's top edge and sticks out to the left: if anchored at its middle,
  // one 80 wide is centred at 30 and covers -10 to 70.
  badge->setPosition(badge->getContentSize().width / 2 - 10, kTileHeight);
  tile->getNode()->addChild(badge);
}

}  // namespace

engine::Scene* HomeScene::createScene() {
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  auto* layer = new HomeScene();
  // On success the scene's child list keeps the layer alive; on failure it was never autoreleased,
  // so it is deleted directly.
  if (layer->init()) {
    layer->autorelease();
    scene->addChild(layer);
  } else {
    delete layer;
  }
  return scene;
}

HomeScene::~HomeScene() {
  // The list dialog's dismissal reaches the menu's own fields and its loading
  // box: it runs here, while the menu is still whole, not from the base
  // scene's tear-down.
  endDialog();
}

bool HomeScene::init() {
  if (!PEBaseScene::init()) return false;
  const engine::Size size = contentLayer->getContentSize();
  // Must exist before initTolva(), because the tiles and the title are added to it.
  menuLayer = engine::Layer::create();
  menuLayer->setLocalZOrder(100);
  menuLayer->setContentSize(engine::Size(kMenuWidth, kMenuHeight));
  // In a content area of 1024 by 768 the layer's corner lies at 112, 168.5. relayout() repeats
  // this sum.
  menuLayer->setPosition((size.width - kMenuWidth) / 2, (size.height - kMenuHeight) / 2);
  contentLayer->addChild(menuLayer);
  return initTolva();
}

void HomeScene::showStarCount() {
  PEProjectDatabase* projects = AppDelegate::getInstance()->getProjectDatabase();
  // Without a project database the status area shows 0. The id range leaves out works with ids
  // above the shipped ones.
  setStatusNumber(projects != nullptr ? projects->countStarsInRange(0, kLastShippedProjectId) : 0);
}

void HomeScene::onEnter() {
  PEBaseScene::onEnter();
  showStarCount();
}

bool HomeScene::initTolva() {
  unlockGestureEnabled = true;
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  setStatusTitle(user->getNickname());
  showStarCount();

  // Only one of the two corner buttons is asked for, so code that handles both must allow for a
  // null one, as relayout() does.
  if (user->hasClassroom()) {
    initAssignmentButton();
  } else {
    initRecommendButton();
  }
  initBackButton();
  initBackgroundTolva();
  initSettingsButton();
  addTiles();
  // Looks the tiles up in tiles_, so it has to follow addTiles().
  addSpecialContentBadges();
  return true;
}

void HomeScene::addTiles() {
  const float w = kMenuWidth;
  const float h = kMenuHeight;
  // The upper row's bottom edge lies 20 below the middle, the lower row's top
  // edge 40 below it; the narrow tiles line up with the wide tiles' edges.
  const float upperY = h / 2 - 20 + kTileHeight / 2;
  // With a menu height of 431, upperY is 271.5 and lowerY 99.5. The upper tiles then end at 195.5
  // and the lower ones begin at 175.5, a gap of 20.
  const float lowerY = h / 2 - 40 - kTileHeight / 2;
  struct Placement {
    Tile tile;
    bool wide;
    const char* image;
    std::string caption;
    engine::Vec2 centre;
  };
  // Positions are tile centres. The wide tiles cover 90 to 390 and 410 to 710; the narrow ones
  // start at 90 and end at 710 too, with gaps of 20 between them. A changed tile width needs new
  // centres here.
  const Placement placements[] = {
      {NEW_WORK, true, "home_icon_new.png", tr("New work"), {w / 2 - 160, upperY}},
      {MY_STUFF, true, "home_icon_mystuff.png", tr("My stuff"), {w / 2 + 160, upperY}},
      {REWARDS, false, "home_icon_course.png", tr("Rewards"), {160, lowerY}},
      {PUT_TOGETHER, false, "home_icon_sample.png", tr("Put together"), {320, lowerY}},
      {SHARED_WORKS, false, "home_icon_shared.png", tr("Shared works"), {480, lowerY}},
      {PUZZLE, false, "home_icon_quest.png", tr("Puzzle"), {640, lowerY}},
  };
  for (const Placement& placement : placements) {
    PEButton* tile = placement.wide ? createWideMenuButton(placement.image, placement.caption)
                                    : createNarrowMenuButton(placement.image, placement.caption);
    // A tile that could not be made is left out and its entry stays null, which is why the
    // handlers below test each one.
    if (tile == nullptr) continue;
    tile->setPosition(placement.centre);
    menuLayer->addChild(tile);
    tiles_[placement.tile] = tile;
  }
  if (PEButton* newWork = tiles_[NEW_WORK]) {
    newWork->onTap = [this](PEButton*) { showNewWorkDialog(); };
    // The long press offers Restore for the shipped works; false selects that menu and not the one
    // for assignments.
    newWork->onSecondary = [this](PEButton* held) { showRestoreMenu(held, false); };
    newWork->longPressMillis = kNewWorkHoldMillis;
  }
  if (PEButton* mine = tiles_[MY_STUFF]) {
    mine->onTap = [](PEButton*) { engine::Director::getInstance()->replaceScene(HomeSceneMine::createScene(false)); };
  }
  if (PEButton* rewards = tiles_[REWARDS]) {
    rewards->onTap = [](PEButton*) { engine::Director::getInstance()->replaceScene(HomeSceneCourse::createScene()); };
  }
  if (PEButton* samples = tiles_[PUT_TOGETHER]) {
    samples->onTap = [](PEButton*) {
      engine::Director::getInstance()->replaceScene(HomeSceneSample::createScene(false));
    };
  }
  if (PEButton* puzzle = tiles_[PUZZLE]) {
    puzzle->onTap = [](PEButton*) {
      engine::Director::getInstance()->replaceScene(HomeSceneQuest::createScene(QUEST, ""));
    };
  }
  if (PEButton* shared = tiles_[SHARED_WORKS]) {
    // Decided once while the menu is built. A change of the parental controls rebuilds the menu,
    // and with it this state and the refusal button.
    shared->setEnabled(AppDelegate::getInstance()->mayCurrentUserShare());
    shared->onTap = [this](PEButton*) { openSharedWorks(); };
    // A dimmed tile takes no touches; a clear button over it answers the
    // child's tap with the reason, so that the tap is never met with nothing.
    if (!shared->isEnabled()) {
      auto* area = engine::Node::create();
      area->setContentSize(shared->getContentSize());
      sharedWorksRefusal_ = PEButton::create(area, engine::Vec2(0.5f, 0.5f));
      // The button has nothing to draw, so it needs no press effect.
      sharedWorksRefusal_->pressScale = 1.0f;
      sharedWorksRefusal_->setPosition(shared->getPosition());
      sharedWorksRefusal_->onTap = [this](PEButton*) { explainSharedWorksRefusal(); };
      // One level above the tile in the same parent, so it covers the tile exactly and takes the
      // tap.
      menuLayer->addChild(sharedWorksRefusal_, shared->getLocalZOrder() + 1);
    }
  }

  titleLabel_ = PELabel::create(tr("Menu"), 18, engine::Size::ZERO, 0, 0);
  if (titleLabel_ != nullptr) {
    titleLabel_->setColor(kDarkText);
    titleLabel_->setAnchorPoint(engine::Vec2(0.5f, 0));
    // The upper row ends at 347.5, so the title's bottom edge lies at 377.5, within the 431 points
    // of the menu.
    titleLabel_->setPosition(w / 2, upperY + kTileHeight / 2 + 30);
    menuLayer->addChild(titleLabel_);
  }
}

void HomeScene::addSpecialContentBadges() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // The user's choice is read only once it is known to exist and a collaboration selector is
  // configured.
  const bool special = user->hasAllowTieUp() && Settings::getInstance()->hasSelectorType(COLLABORATION) &&
                       user->isAllowTieUp();
  if (!special) return;
  addSpecialContentBadge(tiles_[PUT_TOGETHER]);
  // New work needs a lesson whose window holds at this moment, whereas Put together is marked
  // whenever special content is allowed.
  if (hasCurrentCollaborationLesson()) addSpecialContentBadge(tiles_[NEW_WORK]);
}

// The nickname, badges and sharing state are read while building, so a new scene is what brings
// them up to date.
void HomeScene::reload() { engine::Director::getInstance()->replaceScene(createScene()); }

void HomeScene::relayout() {
  // Runs before the content size is read, since the positions below depend on it.
  layoutForRootSize();
  const engine::Size size = contentLayer->getContentSize();
  for (PEButton* corner : {recommendButton, assignmentButton}) {
    if (corner == nullptr) continue;
    const engine::Size own = corner->getContentSize();
    // Button positions are centres, so half the button's own size is taken off to sit flush in the
    // top right corner: a 200 by 60 button in 1024 by 768 goes to 924, 738.
    corner->setPosition(size.width - own.width / 2, size.height - own.height / 2);
    placeButton(corner);
  }
  layoutSettingsButton();
  menuLayer->setContentSize(engine::Size(kMenuWidth, kMenuHeight));
  // Tiles, title and refusal button are placed relative to this layer, so moving it moves them
  // all.
  menuLayer->setPosition((size.width - kMenuWidth) / 2, (size.height - kMenuHeight) / 2);
}
