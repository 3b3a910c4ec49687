#include "engine/base/Director.h"

#include <algorithm>
#include <new>

#include "engine/2d/ActionManager.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SceneGraphView.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TransitionScene.h"
#include "engine/base/AsyncTaskPool.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Console.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/PoolManager.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/Scheduler.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/Device.h"

namespace engine {
namespace {
// Read from any thread by the engine log; written on the main thread only.
std::atomic<Director*> s_sharedDirector{nullptr};

constexpr size_t kSceneStackCapacity = 15;
constexpr int kDefaultFramesPerSecond = 60;
constexpr float kPausedInterval = 0.25f;
// The clear is queued ahead of every drawing command of the frame.
constexpr float kClearGlobalOrder = -10000.0f;
// Frames after a scene change until the memory of the scene that went is
// given back: the renderer lets a texture go once the frames in flight that
// drew it are done.
constexpr int kFramesBeforeMemoryRelease = 4;

bool isTransition(Scene* scene) { return dynamic_cast<TransitionScene*>(scene) != nullptr; }

// Replaces an owned service: the same object is ignored, the new one retained,
// the old one released.
template <class Service>
void exchange(Service*& current, Service* replacement) {
  if (current == replacement) return;
  if (replacement != nullptr) replacement->retain();
  if (current != nullptr) current->release();
  current = replacement;
}

EventCustom* makeEvent(const char* name, void* userData) {
  auto* event = new (std::nothrow) EventCustom(name);
  event->setUserData(userData);
  return event;
}
}  // namespace

// ---- Life ----

Director* Director::getInstance() {
  Director* director = s_sharedDirector.load(std::memory_order_acquire);
  if (director == nullptr) {
    director = new (std::nothrow) Director();
    // Stored before init so that code reached from init finds the director.
    s_sharedDirector.store(director, std::memory_order_release);
    director->init();
  }
  return director;
}

Director* Director::existingInstance() { return s_sharedDirector.load(std::memory_order_acquire); }

bool Director::init() {
  setDefaultValues();
  _scenesStack.reserve(kSceneStackCapacity);
  _lastUpdate = _clock();
  _console = new (std::nothrow) Console();

  _scheduler = new (std::nothrow) Scheduler();
  // Actions are stepped before any other per-frame callback.
  _actionManager = new (std::nothrow) ActionManager();
  _scheduler->scheduleUpdate(_actionManager, PRIORITY_SYSTEM, false);
  _eventDispatcher = new (std::nothrow) EventDispatcher();

  _beforeSetNextScene = makeEvent("director_before_set_next_scene", this);
  _afterSetNextScene = makeEvent("director_after_set_next_scene", this);
  _eventAfterDraw = makeEvent("director_after_draw", this);
  _eventBeforeDraw = makeEvent("director_before_draw", this);
  _eventAfterVisit = makeEvent("director_after_visit", this);
  _eventBeforeUpdate = makeEvent("director_before_update", this);
  _eventAfterUpdate = makeEvent("director_after_update", this);
  _eventProjectionChanged = makeEvent("director_projection_changed", this);
  _eventResetDirector = makeEvent("director_reset", nullptr);

  initTextureCache();
  initMatrixStack();
  _renderer = new (std::nothrow) Renderer();
  // The renderer learns of cameras and the visible area through this view.
  SceneView::setInstance(SceneGraphView::getInstance());
  return true;
}

void Director::setDefaultValues() {
  Configuration* configuration = Configuration::getInstance();
  const Value defaultFps(kDefaultFramesPerSecond);
  _animationInterval = 1.0f / configuration->getValue("engine.fps", defaultFps).asFloat();
  _oldAnimationInterval = _animationInterval;
  const Value defaultDisplayStats(false);
  _displayStats = configuration->getValue("engine.display_fps", defaultDisplayStats).asBool();

  struct ProjectionName {
    const char* name;
    Projection projection;
  };
  static constexpr ProjectionName kProjections[] = {
      {"2d", Projection::_2D}, {"3d", Projection::_3D}, {"custom", Projection::CUSTOM}};
  const Value defaultProjection("3d");
  std::string projection = configuration->getValue("engine.gl.projection", defaultProjection).asString();
  for (const ProjectionName& entry : kProjections) {
    if (projection == entry.name) _projection = entry.projection;
  }

  // Any other text leaves textures in the format their images have.
  struct PngFormatName {
    const char* name;
    backend::PixelFormat format;
  };
  static constexpr PngFormatName kPngFormats[] = {{"rgba8888", backend::PixelFormat::RGBA8888},
                                                  {"rgba4444", backend::PixelFormat::RGBA4444},
                                                  {"rgba5551", backend::PixelFormat::RGB5A1}};
  const std::string pngFormat = configuration->getValue("engine.texture.pixel_format_for_png").asString();
  for (const PngFormatName& entry : kPngFormats) {
    if (pngFormat == entry.name) Texture2D::setDefaultAlphaPixelFormat(entry.format);
  }
  const Value pvrNotPremultiplied(false);
  Image::setPVRImagesHavePremultipliedAlpha(
      configuration->getValue("engine.texture.pvrv2_has_alpha_premultiplied", pvrNotPremultiplied).asBool());
}

Director::~Director() {
  if (_runningScene != nullptr) _runningScene->release();
  if (_notificationNode != nullptr) _notificationNode->release();
  releaseStatsLabels();
  if (_scheduler != nullptr) _scheduler->release();
  if (_actionManager != nullptr) _actionManager->release();
  for (EventCustom* event :
       {_eventProjectionChanged, _eventBeforeDraw, _eventAfterDraw, _eventAfterVisit, _eventBeforeUpdate,
        _eventAfterUpdate, _eventResetDirector, _beforeSetNextScene, _afterSetNextScene}) {
    if (event != nullptr) event->release();
  }
  delete _renderer;
  delete _console;
  if (_eventDispatcher != nullptr) _eventDispatcher->release();
  Configuration::destroyInstance();
  ObjectFactory::destroyInstance();
  s_sharedDirector.store(nullptr, std::memory_order_release);
  for (Scene* scene : _scenesStack) scene->release();
}

void Director::end() { _purgeDirectorInNextLoop = true; }

void Director::restart() { _restartDirectorInNextLoop = true; }

void Director::reset() {
  const Scene* running = _runningScene;
  if (_runningScene != nullptr) {
    _runningScene->onExit();
    _runningScene->cleanup();
    _runningScene->release();
  }
  _runningScene = nullptr;
  _nextScene = nullptr;

  // Reset listeners still hear the reset: the listeners go only afterwards.
  if (_eventDispatcher != nullptr) _eventDispatcher->dispatchEvent(_eventResetDirector);
  _scheduler->unscheduleAll();
  if (_eventDispatcher != nullptr) _eventDispatcher->removeAllEventListeners();

  if (_notificationNode != nullptr) {
    _notificationNode->onExit();
    _notificationNode->cleanup();
    _notificationNode->release();
    _notificationNode = nullptr;
  }
  releaseStatsLabels();

  // A scene pushed over was exited without a cleanup: its paused actions
  // still hold its nodes, which hold the action manager back, and neither
  // would ever go.
  while (!_scenesStack.empty()) {
    Scene* scene = _scenesStack.back();
    _scenesStack.pop_back();
    if (scene != running) scene->cleanup();
    scene->release();
  }
  stopAnimation();

  // The font, animation, sprite-frame, file, task-pool, shader-program and
  // defaults caches are purged here as each of them joins the engine. The
  // sprite frames go with the renderer's textures they hold: kept, the next
  // launch in the process would find its sheets loaded and draw their
  // pieces from textures of a context that is gone.
  FontFNT::purgeCachedData();
  FontAtlasCache::purgeCachedData();
  FontFreeType::shutdownFreeType();
  AnimationCache::destroyInstance();
  SpriteFrameCache::destroyInstance();
  AsyncTaskPool::destroyInstance();
  UserDefault::destroyInstance();
  initMatrixStack();
  destroyTextureCache();
}

void Director::purgeDirector() {
  // Work posted for the main thread never sees another frame: it runs now, as
  // at the end of one, so what it holds is let go; what the reset itself posts
  // runs after it, and from then on the scheduler refuses posts, whose posters
  // let go of what they hold themselves.
  _scheduler->runPostedFunctions();
  reset();
  _scheduler->shutDown();
  if (_openGLView != nullptr) {
    // The view releases itself there.
    _openGLView->end();
    _openGLView = nullptr;
  }
  release();
}

void Director::restartDirector() {
  reset();
  initTextureCache();
  // The reset removed the actions' per-frame update with everything else.
  _scheduler->scheduleUpdate(_actionManager, PRIORITY_SYSTEM, false);
  PoolManager::getInstance()->getCurrentPool()->clear();
  startAnimation(SetIntervalReason::BY_ENGINE);
}

void Director::initTextureCache() { _textureCache = new (std::nothrow) TextureCache(); }

void Director::destroyTextureCache() {
  if (_textureCache == nullptr) return;
  _textureCache->waitForQuit();
  _textureCache->release();
  _textureCache = nullptr;
}

// ---- Services ----

void Director::setScheduler(Scheduler* scheduler) { exchange(_scheduler, scheduler); }

void Director::setActionManager(ActionManager* actionManager) { exchange(_actionManager, actionManager); }

void Director::setEventDispatcher(EventDispatcher* dispatcher) { exchange(_eventDispatcher, dispatcher); }

// ---- Frame ----

void Director::setClock(Clock clock) {
  _clock = std::move(clock);
  _lastUpdate = _clock();
}

void Director::mainLoop() {
  if (_purgeDirectorInNextLoop) {
    _purgeDirectorInNextLoop = false;
    purgeDirector();  // destroys this director
    // What the tear-down handed to the pool goes now, while the view and its
    // context are still there: at the pool's own end they are gone, and a
    // dialog's program would be freed without a context.
    PoolManager::getInstance()->getCurrentPool()->clear();
    return;
  }
  if (_restartDirectorInNextLoop) {
    _restartDirectorInNextLoop = false;
    restartDirector();
    return;
  }
  // A stopped animation draws nothing and drains nothing.
  if (_invalid) return;
  drawScene();
  PoolManager::getInstance()->getCurrentPool()->clear();
  // A scene that went is freed with its frame's pool, and its textures once
  // the frames that drew it are done: then the memory it held (a screen of
  // long texts holds a hundred megabytes) goes back to the system instead of
  // staying with the process for as long as it runs.
  if (_framesUntilMemoryRelease > 0 && --_framesUntilMemoryRelease == 0) {
    if (backend::Device* device = backend::Device::getInstance()) device->releaseFreedMemory();
  }
}

void Director::mainLoop(float dt) {
  _deltaTime = dt;
  _deltaTimePassedByCaller = true;
  mainLoop();
}

void Director::dispatch(EventCustom* event) {
  if (_eventDispatcher != nullptr) _eventDispatcher->dispatchEvent(event);
}

void Director::drawScene() {
  _renderer->beginFrame();
  calculateDeltaTime();

  // Input handlers run inside the frame: after the delta time, before the update.
  if (_openGLView != nullptr) _openGLView->pollEvents();

  if (!_paused) {
    dispatch(_eventBeforeUpdate);
    _scheduler->update(_deltaTime);
    dispatch(_eventAfterUpdate);
  }

  _renderer->clear(Renderer::CLEAR_COLOR | Renderer::CLEAR_DEPTH | Renderer::CLEAR_STENCIL, _clearColor, 1.0f,
                   0, kClearGlobalOrder);
  dispatch(_eventBeforeDraw);

  // The switch comes after this frame's update, so the new scene is drawn now
  // and its callbacks and actions first run in the next frame's update.
  if (_nextScene != nullptr) setNextScene();

  pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  // What the scene and the notification node queue is kept until it is known
  // whether it would change the screen: a frame that would draw the same
  // pixels as the last one drawn is neither drawn nor presented. Everything
  // else of the frame happens either way. A node seen by two cameras fills
  // its commands once for each: only what one camera sees can be kept for
  // later.
  const bool keepsFrame = _runningScene == nullptr || _runningScene->getCameras().size() <= 1;
  if (keepsFrame) {
    _renderer->beginRecording();
  } else {
    // Drawn as always; the next kept frame has nothing to compare with.
    _renderer->requestRedraw();
  }
  if (_runningScene != nullptr) _runningScene->stepPhysicsAndNavigation(_deltaTime);
  // Nor is the scene visited when nothing that draws has changed since the
  // last visit began: it would queue what that one queued. Changes made
  // during a visit count for the next frame, so a visit that changes
  // something is followed by another.
  const bool unchanged =
      keepsFrame && _hasVisited && sceneChanges() == _visitedChanges && !_renderer->mustDrawRecording();
  const bool visits = !unchanged || _checksUnvisitedFrames;
  if (visits) {
    // Changes by the thousand (every sprite of a game moved) leave nothing for
    // the comparison of frames to find.
    if (keepsFrame && _hasVisited) _renderer->setChangesSinceLastFrame(sceneChanges() - _visitedChanges);
    _visitedChanges = sceneChanges();
    _hasVisited = true;
    if (_runningScene != nullptr) {
      _renderer->clearDrawStats();
      if (_openGLView != nullptr) _openGLView->renderScene(_runningScene, _renderer);
    }
  }
  if (_runningScene != nullptr) dispatch(_eventAfterVisit);
  if (visits) {
    // Queued after the scene, so it is drawn above it.
    if (_notificationNode != nullptr) _notificationNode->visit(_renderer, Mat4::IDENTITY, 0);
    _renderer->render();
  }
  bool draws = true;
  if (keepsFrame) {
    // The statistics are drawn over each frame after it, wherever they are.
    _renderer->setPartialFrames(!_displayStats);
    draws = visits && _renderer->endRecording();
    // After a frame drawn without its record there is nothing to tell an
    // unnoted change by.
    if (draws && unchanged && _renderer->comparedLastRecording()) {
      ++_unmarkedChanges;
      log("Director: a frame changed what it draws without a scene change being noted");
    }
    if (draws) {
      _renderer->drawRecording();
    } else {
      _renderer->dropRecording();
    }
  }

  // The statistics count the frames drawn, over all the time that passes.
  if (_displayStats) {
    if (draws) {
      showStats();
      _renderer->render();
    } else {
      _accumDt += _deltaTime;
    }
  }
  calculateFrameRate();
  dispatch(_eventAfterDraw);
  popMatrix(MATRIX_STACK_TYPE::MODELVIEW);

  // Counted together once the frame is over, so that what listens after the
  // draw sees the three counts of the same frames.
  ++_totalFrames;
  if (visits) ++_visitedFrames;
  if (draws) {
    ++_drawnFrames;
    if (_openGLView != nullptr) _openGLView->swapBuffers();
  }
  _renderer->endFrame();
  if (_displayStats) calculateSecondsPerFrame();
}

void Director::requestRedraw() { _renderer->requestRedraw(); }

void Director::setClearColor(const Color4F& clearColor) {
  if (clearColor != _clearColor) noteSceneChanged();
  _clearColor = clearColor;
}

void Director::setDisplayStats(bool displayStats) {
  if (displayStats != _displayStats) noteSceneChanged();
  _displayStats = displayStats;
}

void Director::calculateDeltaTime() {
  if (_nextDeltaTimeZero) {
    _deltaTime = 0.0f;
    _nextDeltaTimeZero = false;
    _lastUpdate = _clock();
    return;
  }
  if (!_deltaTimePassedByCaller) {
    const auto now = _clock();
    // Whole microseconds, truncated.
    const int64_t micros =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - _lastUpdate).count() / 1000;
    _deltaTime = static_cast<float>(micros) / 1000000.0f;
    _lastUpdate = now;
  }
  // No upper bound: a stall is handed on whole unless the caller asked for 0.
  _deltaTime = std::max(_deltaTime, 0.0f);
}

void Director::calculateFrameRate() { _frameRate = 1.0f / _deltaTime; }

// ---- Animation ----

void Director::startAnimation(SetIntervalReason /*reason*/) {
  // Coming back (from an iconified window, say), the screen is drawn anew.
  if (_renderer != nullptr) _renderer->requestRedraw();
  _lastUpdate = _clock();
  _invalid = false;
  _mainThreadId = std::this_thread::get_id();
  if (Application* application = Application::getInstance()) {
    application->setAnimationInterval(_animationInterval);
  }
  _nextDeltaTimeZero = true;
}

void Director::setAnimationInterval(float interval, SetIntervalReason reason) {
  _animationInterval = interval;
  // While stopped only the value is kept; the next start hands it on.
  if (!_invalid) {
    stopAnimation();
    startAnimation(reason);
  }
}

void Director::pause() {
  if (_paused) return;
  _oldAnimationInterval = _animationInterval;
  setAnimationInterval(kPausedInterval, SetIntervalReason::BY_DIRECTOR_PAUSE);
  _paused = true;
}

void Director::resume() {
  if (!_paused) return;
  setAnimationInterval(_oldAnimationInterval, SetIntervalReason::BY_ENGINE);
  _paused = false;
  _deltaTime = 0.0f;
  _nextDeltaTimeZero = true;
}

// ---- Scenes ----

void Director::runWithScene(Scene* scene) {
  pushScene(scene);
  startAnimation(SetIntervalReason::BY_ENGINE);
}

void Director::pushScene(Scene* scene) {
  _sendCleanupToScene = false;
  scene->retain();
  _scenesStack.push_back(scene);
  _nextScene = scene;
}

void Director::replaceScene(Scene* scene) {
  // Before the first drawn frame there is nothing to replace.
  if (_runningScene == nullptr) {
    runWithScene(scene);
    return;
  }
  if (scene == _nextScene) return;

  if (_nextScene != nullptr) {
    if (_nextScene->isRunning()) _nextScene->onExit();
    _nextScene->cleanup();
    _nextScene = nullptr;
  }
  _sendCleanupToScene = true;

  // Retained first, in case the scene already is the top.
  scene->retain();
  _scenesStack.back()->release();
  _scenesStack.back() = scene;
  _nextScene = scene;
}

void Director::popScene() {
  Scene* top = _scenesStack.back();
  _scenesStack.pop_back();
  top->release();
  if (_scenesStack.empty()) {
    end();
    return;
  }
  _sendCleanupToScene = true;
  _nextScene = _scenesStack.back();
}

void Director::popToSceneStackLevel(int level) {
  if (level == 0) {
    end();
    return;
  }
  if (static_cast<size_t>(level) >= _scenesStack.size()) return;

  // The running scene gets its exit and cleanup at the switch.
  if (_scenesStack.back() == _runningScene) {
    _scenesStack.pop_back();
    _runningScene->release();
  }
  while (_scenesStack.size() > static_cast<size_t>(level)) {
    Scene* scene = _scenesStack.back();
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    _scenesStack.pop_back();
    scene->release();
  }
  _nextScene = _scenesStack.back();
  _sendCleanupToScene = true;
}

void Director::setNextScene() {
  noteSceneChanged();
  dispatch(_beforeSetNextScene);

  // Only a transition's own incoming scene has been entered by it; a scene
  // that replaces a transition before it handed over enters here.
  const auto* runningTransition = dynamic_cast<TransitionScene*>(_runningScene);
  const bool enteredByTransition =
      runningTransition != nullptr && runningTransition->getInScene() == _nextScene;
  const bool newIsTransition = isTransition(_nextScene);

  // A transition scene sends the outgoing scene's notifications itself.
  if (!newIsTransition && _runningScene != nullptr) {
    _runningScene->onExitTransitionDidStart();
    _runningScene->onExit();
    if (_sendCleanupToScene) _runningScene->cleanup();
  }

  // Retained before the release: the next scene may be the running one.
  _nextScene->retain();
  if (_runningScene != nullptr) _runningScene->release();
  _runningScene = _nextScene;
  _nextScene = nullptr;

  // ...and the incoming scene's, when it ends.
  if (!enteredByTransition) {
    _runningScene->onEnter();
    _runningScene->onEnterTransitionDidFinish();
  }

  dispatch(_afterSetNextScene);
  _framesUntilMemoryRelease = kFramesBeforeMemoryRelease;
}

void Director::setNotificationNode(Node* node) {
  // Held first, so setting the current node again does not destroy it on the way.
  if (node != nullptr) node->retain();
  if (_notificationNode != nullptr) {
    _notificationNode->onExitTransitionDidStart();
    _notificationNode->onExit();
    _notificationNode->cleanup();
    _notificationNode->release();
  }
  _notificationNode = node;
  noteSceneChanged();
  if (node == nullptr) return;
  node->onEnter();
  node->onEnterTransitionDidFinish();
}

}  // namespace engine
