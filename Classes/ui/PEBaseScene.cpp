/*
 * Builds the layer stack of a screen and ties it to the engine's loop. init loads the sprite
 * sheet, creates the background, root and content layers through virtual hooks, then registers the
 * touch and resize listeners and the per-frame update. createScene puts a layer at the child index
 * where fromScene later looks for it, which is how the resize listener learns whether its screen
 * is running. That listener passes a resize on to AppDelegate, while a screen entered again lays
 * itself out. The listeners capture a bare this, so the destructor takes them off the dispatcher.
 */
#include "ui/PEBaseScene.h"

#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/TextureCache.h"
#include "platform/Platform.h"
#include "script/PEObject.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PETouchConsumer.h"

namespace {

constexpr int kContentZOrder = 1001;

struct SpriteSheet {
  const char* plist;
  const char* texture;
};
constexpr SpriteSheet kFullSheet{"spritesheet/spritesheet-tolva.plist", "spritesheet/spritesheet-tolva.png"};
constexpr SpriteSheet kLowSheet{"spritesheet/spritesheet-tolva-1x.plist", "spritesheet/spritesheet-tolva-1x.png"};

// The 1× sheet serves a resource scale of 1, the full one every other.
const SpriteSheet& sheetFor(float resourceScaleFactor) {
  return resourceScaleFactor == 1.0f ? kLowSheet : kFullSheet;
}

}  // namespace

PEBaseScene* PEBaseScene::getRunningBaseScene() {
  return fromScene(engine::Director::getInstance()->getRunningScene());
}

// Null for a scene with the camera alone and, through the cast, for one whose child 1 is another
// kind of node.
PEBaseScene* PEBaseScene::fromScene(engine::Scene* scene) {
  if (scene == nullptr || scene->getChildrenCount() < 2) return nullptr;
  return dynamic_cast<PEBaseScene*>(scene->getChildren().at(1));
}

engine::Scene* PEBaseScene::createScene(PEBaseScene* layer) {
  if (layer == nullptr) return nullptr;
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  // The default camera is child 0, so the layer becomes child 1.
  scene->addChild(layer);
  return scene;
}

void PEBaseScene::loadSpriteSheet() {
  const SpriteSheet& wanted = sheetFor(AppDelegate::getInstance()->getResourceScaleFactor());
  // sheetFor returns a reference to one of the two constants, so comparing addresses tells which
  // was chosen.
  const SpriteSheet& other = &wanted == &kLowSheet ? kFullSheet : kLowSheet;
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  if (cache->isSpriteFramesWithFileLoaded(wanted.plist)) return;
  // The other sheet goes first, so that the frames of one scale alone stay cached.
  cache->removeSpriteFramesFromFile(other.plist);
  cache->addSpriteFramesWithFile(wanted.plist, wanted.texture);
}

void PEBaseScene::preloadSpriteSheet(float resourceScaleFactor) {
  const SpriteSheet& wanted = sheetFor(resourceScaleFactor);
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  if (frames->isSpriteFramesWithFileLoaded(wanted.plist)) return;
  frames->preloadSpriteFramesFile(wanted.plist);
  engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
  if (textures != nullptr) textures->addImageAsync(wanted.texture, nullptr);
}

engine::Size PEBaseScene::getScreenSize() {
  const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  return view != nullptr ? view->getDesignResolutionSize() : Settings::getDesignSize();
}

PEBaseScene::~PEBaseScene() {
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  for (engine::EventListener* listener : std::initializer_list<engine::EventListener*>{
           unlockListener, backKeyListener, captureListener, resizeListener}) {
    if (listener != nullptr) dispatcher->removeEventListener(listener);
  }
  endDialog();
  captureCallback = nullptr;
  backAction = nullptr;
  // Gives back the reference setNextScene took, when replaceWithNextScene has not used it up.
  if (nextScene != nullptr) nextScene->release();
}

bool PEBaseScene::init() { return init(engine::Size::ZERO); }

bool PEBaseScene::init(const engine::Size& size) {
  if (!Layer::init()) return false;
  // Comes before the hooks below, so an override can already build nodes from the sheet's frames.
  loadSpriteSheet();
  const engine::Size screen = getScreenSize();
  setContentSize(screen);

  // The three create hooks may be overridden but must return a layer, as the result is used
  // unchecked.
  backgroundLayer = createBackgroundLayer();
  backgroundLayer->setContentSize(screen);
  addChild(backgroundLayer);

  rootLayer = createRootLayer();
  engine::Size rootSize = screen;
  rootLayer->setPosition(0, 0);
  // A window 1000 points wide gives a root 800 wide at x 100; one of 800 or less is filled from x
  // 0.
  if (screen.width > kRootWidth) {
    rootSize.width = kRootWidth;
    rootLayer->setPosition((screen.width - kRootWidth) / 2, 0);
  }
  rootLayer->setContentSize(rootSize);
  addChild(rootLayer);

  const engine::Size contentSize = size.equals(engine::Size::ZERO) ? rootSize : size;
  contentLayer = createContentLayer();
  contentLayer->setContentSize(contentSize);
  // Relative to the root: a content of 600 by 400 in a root of 800 by 600 sits at (100, 100).
  contentLayer->setPosition((rootSize.width - contentSize.width) / 2, (rootSize.height - contentSize.height) / 2);
  contentLayer->setLocalZOrder(kContentZOrder);
  rootLayer->addChild(contentLayer);
  // Where the root fills the window and the content the root, each opaque,
  // the one below is painted over whole and is not drawn.
  auto* background = dynamic_cast<engine::LayerColor*>(backgroundLayer);
  auto* root = dynamic_cast<engine::LayerColor*>(rootLayer);
  auto* content = dynamic_cast<engine::LayerColor*>(contentLayer);
  if (background != nullptr && root != nullptr) background->setCover(root);
  if (root != nullptr && content != nullptr) root->setCover(content);

  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  unlockListener = engine::EventListenerTouchOneByOne::create();
  unlockListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
    return onUnlockTouchBegan(touch, event);
  };
  dispatcher->addEventListenerWithSceneGraphPriority(unlockListener, this);

  // Every screen alive hears the resize, also those pushed under the running
  // one; only the running screen passes it on, so the shell lays the window
  // out once per resize.
  resizeListener = dispatcher->addCustomEventListener("glview_window_resized", [this](engine::EventCustom*) {
    if (getRunningBaseScene() != this) return;
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view == nullptr) return;
    const engine::Size frame = view->getFrameSize();
    AppDelegate::getInstance()->onWindowResized(frame.width, frame.height);
  });

  scheduleUpdate();
  // The pointer is static and outlives a screen, so a new one starts without the scrolling layer
  // of the last.
  PEScrollingLayer::activeScrollingLayer = nullptr;
  return true;
}

void PEBaseScene::update(float /*delta*/) {
  platform::processNativeMessages();
  // A touch consumer lasts until the next update at most, so it has to be set anew.
  setTouchConsumer(nullptr);
  PEObject::drainAutoreleasePool();
}

void PEBaseScene::onEnter() {
  Layer::onEnter();
  // Skipped on the first entry, when the count is 0. A screen that comes back after another was
  // pushed over it must catch up here, because its resize listener ignores resizes while it is not
  // running.
  if (entryCount > 0) relayout();
  ++entryCount;
}

std::string PEBaseScene::getTitle() { return tr("Programming"); }

void PEBaseScene::layoutForDesignSize() { layout(Settings::getDesignSize()); }

void PEBaseScene::layoutForFrameSize() { layout(getScreenSize()); }

void PEBaseScene::layoutForRootSize() {
  engine::Size size = getScreenSize();
  if (size.width > kRootWidth) size.width = kRootWidth;
  layout(size);
}

engine::Layer* PEBaseScene::createBackgroundLayer() { return engine::LayerColor::create(getBackgroundColor()); }

engine::Layer* PEBaseScene::createRootLayer() { return engine::LayerColor::create(getRootColor()); }

engine::Layer* PEBaseScene::createContentLayer() { return engine::LayerColor::create(getContentColor()); }

void PEBaseScene::setNextScene(engine::Scene* scene) {
  // Retaining before releasing keeps the scene alive when the one already stored is set again.
  if (scene != nullptr) scene->retain();
  if (nextScene != nullptr) nextScene->release();
  nextScene = scene;
}

bool PEBaseScene::replaceWithNextScene() {
  if (nextScene == nullptr) return false;
  engine::Director::getInstance()->replaceScene(nextScene);
  // The stored reference is dropped only once the director has the scene, and the pointer is
  // cleared so the destructor does not release it twice.
  nextScene->release();
  nextScene = nullptr;
  return true;
}

void PEBaseScene::reloadInEngineThread() {
  // Kept alive until the posted call has run, whatever happens to the screen.
  retain();
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] {
    reload();
    // Must stay last: it may drop the final reference and destroy the screen.
    release();
  });
}
