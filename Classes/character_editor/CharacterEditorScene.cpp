/*
 * Builds the pose editor's screen: a tab bar with one tab per pose of a character, a corner
 * showing the first pose, and the editing layer of the selected tab. The tab bar drives it through
 * callbacks for adding, selecting and reordering, while each tab reports its own deletion. Leaving
 * a pose with a save to do is done in two parts: saveThen starts the save and the callback answers
 * no for now, then the finished save repeats the request. Changes go straight into the shared
 * character and are reported to the program editor where one exists.
 */
#include "character_editor/CharacterEditorScene.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "character_editor/CharacterEditorLayer.h"
#include "character_editor/PEPoseEditorParts.h"
#include "character_editor/PEPoseTabItem.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "platform/Capture.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PETabLayer.h"
#include "utils/PESpriteUtils.h"

namespace {

// Starts the layer's save; once it has finished, next runs instead of the
// layer's own continuation. False when no save was started. The layer is
// held until the end of the frame: next may take it off the screen while it
// is still inside its own callback. A layer whose tab bar went with its
// scene meanwhile has nothing to continue in.
bool saveThen(CharacterEditorLayer* layer, const std::function<void()>& next,
              const std::function<void()>& failed = {}) {
  // The callbacks are replaced only once a save has started, so a layer with nothing to save keeps
  // its own. This relies on the save finishing after saveAsync has returned, not inside it.
  if (!layer->saveAsync()) return false;
  layer->retain();
  layer->setOnSaved([layer, next] {
    layer->autorelease();
    layer->onSaveFailed = nullptr;
    // The parent is tested because the tab bar captured by next may be gone once the layer is off
    // the screen.
    if (layer->getParent() != nullptr) next();
  });
  layer->onSaveFailed = [layer, failed] {
    layer->autorelease();
    // The step waits for a save that worked: OK or the switch again.
    layer->setOnSaved(nullptr);
    if (failed && layer->getParent() != nullptr) failed();
  };
  return true;
}

void reportToProgramEditor(PECharacter* character, PEPoseImage* pose) {
  if (PEProgramEditor* editor = PEProgramEditor::getInstance()) editor->onCharacterUpdated(character, pose, true);
}

}  // namespace

CharacterEditorScene::CharacterEditorScene(PECharacter* character, std::string poseDirectory)
    : character(character), poseDirectory(std::move(poseDirectory)) {
  // Held for the life of the screen and given back in the destructor, which also runs when init
  // fails halfway.
  character->retain();
}

CharacterEditorScene::~CharacterEditorScene() {
  // The listener is made near the end of init, so a scene deleted after a failed init has none to
  // remove.
  if (touchListener != nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
  }
  character->release();
}

// Returns an autoreleased scene, or null without a character or when init fails. The failed scene
// is deleted directly, as it has not been handed to the autorelease pool yet.
CharacterEditorScene* CharacterEditorScene::create(PECharacter* character, const std::string& poseDirectory,
                                                   bool canAddPoses) {
  if (character == nullptr) return nullptr;
  auto* scene = new CharacterEditorScene(character, poseDirectory);
  if (!scene->init(canAddPoses)) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

engine::Scene* CharacterEditorScene::createScene(PECharacter* character, const std::string& poseDirectory,
                                                 bool canAddPoses) {
  // A half-built editor would show a screen without tabs that cannot be
  // left cleanly: nothing is pushed instead.
  CharacterEditorScene* layer = create(character, poseDirectory, canAddPoses);
  if (layer == nullptr) return nullptr;
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  scene->addChild(layer);
  return scene;
}

std::vector<std::string> CharacterEditorScene::helpImages(bool japanese) {
  const std::vector<std::string> names =
      japanese ? std::vector<std::string>{"help_3/lesson3-2-1-ja.png", "help_3/lesson3-1-ja-04.png",
                                          "help_3/lesson3-1-ja-05.png", "help_3/lesson3-1-ja-06.png",
                                          "help_3/lesson3-1-ja-07.png", "help_3/lesson3-1-ja-08.png"}
               : std::vector<std::string>{"help_3/lesson3-2-1.png",  "help_3/lesson3-1-03.png",
                                          "help_3/lesson3-1-04.png", "help_3/lesson3-1-05.png",
                                          "help_3/lesson3-1-06.png", "help_3/lesson3-1-07.png"};
  std::vector<std::string> paths;
  paths.reserve(names.size());
  // The names are relative to the custom folder: the first English one becomes
  // custom/help_3/lesson3-2-1.png. The order of the list is kept.
  for (const std::string& name : names) paths.push_back("custom/" + name);
  return paths;
}

// ---- Building the screen ------------------------------------------------------------

float CharacterEditorScene::cornerSide() const { return tabLayer->getTabSize() + 10; }

// The order matters: the base class comes first because it supplies the hint button and the layers
// used below, then the tab bar, the corner that is measured from it, the tabs, and last the
// callbacks and the first reload. False leaves the scene unusable, and create then deletes it.
bool CharacterEditorScene::init(bool addable) {
  canAddPoses = addable;
  engine::Size frame = Settings::getDesignSize();
  if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
    frame = view->getDesignResolutionSize();
  }
  if (!PEBaseScene::init(frame)) return false;
  if (getHintButton() != nullptr) initMovieButton();

  // A frame 459 high gets tabs of 60 and one 460 high gets tabs of 80; the icon inset follows as
  // 12 or 16.
  const float tabSize = frame.height < 460 ? 60.0f : 80.0f;
  tabLayer = PETabLayer::create(frame, PETabLayer::HORIZONTAL, tabSize);
  if (tabLayer == nullptr) return false;
  initBackButton(tabLayer);
  tabLayer->setIconInset(0.2f * tabSize);

  // The corner before the strip always shows the character's first pose.
  PEScrollingLayer* strip = tabLayer->getStrip();
  const float side = cornerSide();
  cornerNode = engine::Node::create();
  cornerNode->setContentSize(engine::Size(side, side));
  cornerNode->setLocalZOrder(strip->getLocalZOrder() + 1000);
  // Read before the strip is shifted below, so the corner stands where the strip began, 10 lower.
  cornerNode->setPosition(strip->getPosition() - engine::Vec2(0, 10));
  tabLayer->addChild(cornerNode);
  if (engine::Sprite* face = createSprite("tolva_button_white.png")) {
    // The face is scaled to 20 more than the corner's side: with a side of 90, an image 220 wide
    // is scaled by 0.5. The width test avoids a division by zero. Anchored at its lower right, the
    // face sticks out to the left and not over the strip.
    if (face->getContentSize().width > 0) face->setScale((side + 20) / face->getContentSize().width);
    face->setAnchorPoint(engine::Vec2(1, 0));
    face->setPosition(engine::Vec2(side, 0));
    cornerNode->addChild(face);
  }
  tabLayer->onTabShown = [this](PETabItem*) { showFirstPoseInCorner(); };
  strip->setContentSize(engine::Size(frame.width - side, tabSize));
  // The corner is wider than a tab, so the strip moves right by the difference: 10, as cornerSide
  // adds 10 to the tab size.
  strip->setPositionX(strip->getPositionX() + side - tabSize);

  tabLayer->setTabColor(engine::Color3B(220, 220, 220));
  if (canAddPoses) tabLayer->initAddButton([this] { return addPose(); });

  // A character without poses gets an empty one, so there is a tab to paint in. Its image is
  // marked as not existing, the mark by which addPose recognises an empty pose.
  if (character->getPoseImages().empty()) {
    PEPoseImage* pose = PEPoseImage::createWithNextId(poseDirectory);
    pose->setImageExists(false);
    character->setPoseImage(pose);
  }
  for (PEPoseImage* pose : character->getPoseImages()) tabLayer->addTab(makeTab(pose));

  tabLayer->onReorderTabs = [this](const std::vector<PETabItem*>& tabs) { reorderPoses(tabs); };
  tabLayer->onSelectTab = [this](PETabItem* item) { return selectPose(item); };
  // Comes after the tabs and callbacks are in place, so that whatever the reload shows or selects
  // already finds them set.
  tabLayer->reloadTabs();
  contentLayer->addChild(tabLayer);

  touchListener = engine::EventListenerTouchOneByOne::create();
  // Touches are watched and not consumed, so the editing layer still receives them. Only a touch
  // that began inside the shown layer is followed to its end, where it ends the tab bar's edit
  // mode.
  touchListener->setSwallowTouches(false);
  touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    PEResizableLayer* layer = tabLayer->getShownLayer();
    return layer != nullptr && isTouchInside(layer, touch);
  };
  touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { tabLayer->endEditMode(); };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener,
                                                                                               this);
  return true;
}

PEPoseTabItem* CharacterEditorScene::makeTab(PEPoseImage* pose) {
  auto* item = new PEPoseTabItem(character, pose, tabLayer, rootLayer);
  item->onDelete = [this](PEPoseTabItem* tab) { deletePose(tab); };
  return item;
}

void CharacterEditorScene::showFirstPoseInCorner() {
  // Removed before the list is tested, so a character without poses leaves the corner without an
  // icon instead of with an old one.
  cornerNode->removeChildByTag(kCornerIconTag);
  if (character->getPoseImages().empty()) return;
  const engine::Size s = cornerNode->getContentSize();
  engine::Sprite* icon = character->getPoseImages().front()->createIconSprite(0.6f * s.width, 0.6f * s.height);
  if (icon == nullptr) return;
  icon->setTag(kCornerIconTag);
  // With a side of 90 the icon is asked for at 54 by 54 and sits at (40, 50), a little up and left
  // of the middle.
  icon->setPosition(engine::Vec2(s.width / 2 - 5, s.height / 2 + 5));
  cornerNode->addChild(icon);
}

void CharacterEditorScene::initBackButton(PETabLayer* /*tabs*/) {
  PEBaseScene::initBackButton([this] { goBack(); });
}

void CharacterEditorScene::initMovieButton() {
  // The handler captures nothing, so it can only use static members such as helpImages. The
  // programming scene, if there is one, is added as a movie delegate before playback starts.
  getHintButton()->onTap = [](PEButton*) {
    const bool japanese = AppDelegate::getInstance()->getCurrentLanguage() == engine::LanguageType::JAPANESE;
    if (ProgrammingScene* programming = ProgrammingScene::sharedObject()) {
      AppDelegate::getInstance()->addMovieDelegate(programming);
    }
    platform::playMovies(helpImages(japanese), AppDelegate::getInstance());
  };
}

// Null when no layer is shown or when the shown one is not an editing layer; callers treat both as
// nothing to save.
CharacterEditorLayer* CharacterEditorScene::getEditingLayer() const {
  return dynamic_cast<CharacterEditorLayer*>(tabLayer->getShownLayer());
}

// ---- The tab bar's callbacks ------------------------------------------------------------

PETabItem* CharacterEditorScene::addPose() {
  platform::logEvent("tap_pose_editor_add:" + character->getName());
  // A copy, so the loop does not depend on the bar's own list staying unchanged during the calls
  // it makes.
  const std::vector<PETabItem*> tabs = tabLayer->tabs;
  for (PETabItem* tab : tabs) {
    if (tab == tabLayer->getSelectedTab()) {
      CharacterEditorLayer* layer = getEditingLayer();
      PETabLayer* bar = tabLayer;
      // When a save starts, no tab is returned now; once it has finished, addNewTab makes the
      // request again. If none starts, the search for empty poses goes on.
      if (layer != nullptr && layer->isEdited() && saveThen(layer, [bar] { bar->addNewTab(); })) return nullptr;
    }
    auto* poseTab = dynamic_cast<PEPoseTabItem*>(tab);
    // One empty pose at a time: while any tab's pose has no image, the user gets a notice instead
    // of another tab.
    if (poseTab != nullptr && !poseTab->getPose()->getImageExists()) {
      beginDialog(400, "", 24, tr("There is an empty pose."), 20, 0, [this](int) { endDialog(); }, {tr("OK")});
      return nullptr;
    }
  }
  PEPoseImage* pose = character->isBackdrop() ? PEPoseImage::createBackdropWithNextId(poseDirectory)
                                              : PEPoseImage::createWithNextId(poseDirectory);
  pose->canFlipX = true;
  pose->setImageExists(false);
  // The pose joins the character at once, before anything is painted; until then only its missing
  // image sets it apart.
  character->setPoseImage(pose);
  return makeTab(pose);
}

// True when the switch needs no save first. When a save starts the answer is false, and reloadTabs
// carries on with the switch after it has succeeded.
bool CharacterEditorScene::selectPose(PETabItem* item) {
  if (auto* poseTab = dynamic_cast<PEPoseTabItem*>(item)) {
    platform::logEvent("tap_pose_editor_select:" + poseTab->getPose()->getName());
  }
  CharacterEditorLayer* layer = getEditingLayer();
  // The layer of a deleted pose goes without a save.
  PETabLayer* bar = tabLayer;
  // A switch whose save failed stays on the pose it could not save.
  return layer == nullptr || layer == droppedLayer ||
         !saveThen(layer, [bar] { bar->reloadTabs(); }, [bar] { bar->selectShownAgain(); });
}

void CharacterEditorScene::reorderPoses(const std::vector<PETabItem*>& tabs) {
  // The list is emptied and refilled in tab order: dragging the third of A, B, C to the front
  // gives C, A, B. The instances are reset only afterwards, when the list is complete again, and
  // the new first pose, here C, is reported.
  character->removeAllPoseImages();
  for (PETabItem* tab : tabs) {
    if (auto* poseTab = dynamic_cast<PEPoseTabItem*>(tab)) character->setPoseImage(poseTab->getPose());
  }
  for (PEInstance* instance : character->getInstances()) instance->resetPose();
  reportToProgramEditor(character, character->getPoseImages().empty() ? nullptr : character->getPoseImages()[0]);
}

void CharacterEditorScene::deletePose(PEPoseTabItem* item) {
  // The editing layer that asks is still inside its own callback: the work
  // runs after the current event, when the layer may go.
  retain();
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this, item] {
    const auto& tabs = tabLayer->tabs;
    // The tab may have gone before this runs, for example after two requests for the same one.
    // Only the pointer is compared, and item is not used unless it is found.
    if (std::find(tabs.begin(), tabs.end(), item) != tabs.end()) {
      PEPoseImage* pose = item->getPose();
      platform::logEvent("tap_pose_editor_delete:" + pose->getName());
      pose->deleteFiles();
      character->removePoseImage(pose);
      reportToProgramEditor(character, nullptr);
      // Noted before the tab is removed and another selected, so selectPose lets this layer go
      // without saving a pose whose files were just deleted. It is cleared at the end because it
      // only serves this one switch.
      droppedLayer = getEditingLayer();
      tabLayer->removeTab(item);
      // Deleting the last pose asks for a new empty one. The list is tested again before selecting
      // because addPose may return no tab.
      if (tabLayer->tabs.empty()) tabLayer->addNewTab();
      if (!tabLayer->tabs.empty()) tabLayer->selectTab(tabLayer->tabs.front());
      tabLayer->reloadTabs();
      droppedLayer = nullptr;
    }
    // Balances the retain made before the work was queued, which kept the scene alive until now,
    // and so has to be the last use of it.
    release();
  });
}

// ---- Leaving ------------------------------------------------------------------------------

void CharacterEditorScene::goBack() {
  platform::logEvent("tap_pose_editor_back");
  CharacterEditorLayer* layer = getEditingLayer();
  // Unsaved edits are asked about first, and closing is left to the question's callback.
  if (layer != nullptr && layer->isEdited()) {
    PEPoseEditorParts::askYesNo(rootLayer, this, tr("Are you sure you want to cancel the changes?"), 1,
                                [] { engine::Director::getInstance()->popScene(); });
    return;
  }
  // While a save is still writing, the tap does nothing and the screen stays.
  if (layer == nullptr || layer->canClose()) engine::Director::getInstance()->popScene();
}

void CharacterEditorScene::update(float delta) {
  PEBaseScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

void CharacterEditorScene::reload() {
  // When the new scene cannot be built, the present one stays on the screen.
  if (engine::Scene* scene = createScene(character, poseDirectory, canAddPoses)) {
    engine::Director::getInstance()->replaceScene(scene);
  }
}

void CharacterEditorScene::relayout() {
  layoutForFrameSize();
  if (tabLayer == nullptr) return;
  tabLayer->layout(contentLayer->getContentSize());
  PEScrollingLayer* strip = tabLayer->getStrip();
  const float side = cornerSide();
  const engine::Size s = strip->getContentSize();
  const engine::Vec2 p = strip->getPosition();
  // The same shift as in init, with the strip's height serving as the tab size: for 80 and a side
  // of 90 it moves right by 10. It needs the layout call above to have put the strip back in its
  // unshifted place, or the shifts would add up.
  strip->setPositionX(p.x - s.height + side);
  strip->setContentSize(engine::Size(s.width - side, s.height));
  // Uses the position from before the shift, as init does.
  cornerNode->setPosition(engine::Vec2(p.x, p.y - 10));
}
