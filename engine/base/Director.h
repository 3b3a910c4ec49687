// The process-wide owner of the frame.
//
// Each mainLoop() draws one frame: it measures the time since the previous
// one, runs the scheduler, switches to the next scene, draws through the
// renderer and drains the autorelease pool, announcing each phase as a named
// custom event. It keeps the stack of scenes and owns the engine's shared
// services. Main thread only; other threads reach it to post work to its
// scheduler.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class ActionManager;
class Console;
class EventCustom;
class EventDispatcher;
class GLView;
class LabelAtlas;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Selects one of the director's matrix stacks; other values select none.
enum class MATRIX_STACK_TYPE {
  MODELVIEW = 0,
  PROJECTION = 1,
  TEXTURE = 2,
};

class Director : public Ref {
 public:
  // Who changes the frame interval; the reason does not change what happens.
  enum class SetIntervalReason {
    BY_GAME = 0,
    BY_ENGINE = 1,
    BY_DIRECTOR_PAUSE = 4,
  };

  // How the scene is projected onto the window.
  enum class Projection {
    _2D = 0,  // orthographic, one unit per point
    _3D = 1,  // perspective; the plane z = 0 still shows one unit per point
    // The caller sets the matrices; only the projection-changed event is sent.
    CUSTOM = 2,
  };

  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // The director, created and initialised on the first call. Main thread only.
  static Director* getInstance();
  // The director when one exists, else null; never creates one. Any thread.
  static Director* existingInstance();

  ~Director() override;

  // ---- Life ----
  // Both take effect in the next mainLoop(): end destroys the director,
  // restart resets it and starts the animation again without a scene.
  void end();
  void restart();
  // Drops every scene, listener, schedule and cache; the services survive.
  void reset();

  // ---- Frame ----
  void mainLoop();
  // Uses dt for this and, from now on, every frame instead of measuring.
  void mainLoop(float dt);
  // Makes the next frame's delta time 0, so long work on the main thread is
  // not handed to animations and timers.
  void setNextDeltaTimeZero(bool nextDeltaTimeZero) { _nextDeltaTimeZero = nextDeltaTimeZero; }
  // The time source of the delta time; tests step it by hand.
  void setClock(Clock clock);

  float getDeltaTime() const { return _deltaTime; }
  float getFrameRate() const { return _frameRate; }
  uint32_t getTotalFrames() const { return _totalFrames; }
  // The frames drawn and presented: a frame that would show nothing new is not.
  uint32_t getDrawnFrames() const { return _drawnFrames; }
  // The frames whose scene was visited. A frame after which nothing that
  // draws has changed (see SceneChanges.h) is not: its visit would queue the
  // commands of the last one.
  uint32_t getVisitedFrames() const { return _visitedFrames; }
  // While on, the frames that would not be visited are visited anyway and
  // compared with the last one drawn; one that would draw something else is
  // drawn and counted, as a change that raised no mark. For tests.
  void setChecksUnvisitedFrames(bool checks) { _checksUnvisitedFrames = checks; }
  uint32_t getUnmarkedChanges() const { return _unmarkedChanges; }
  // The next frame is drawn whatever it holds (the window was exposed, say).
  void requestRedraw();
  Scene* getRunningScene() const { return _runningScene; }
  bool isPaused() const { return _paused; }
  bool isValid() const { return !_invalid; }
  float getAnimationInterval() const { return _animationInterval; }
  std::thread::id getMainThreadId() const { return _mainThreadId; }

  // ---- Services ----
  Scheduler* getScheduler() const { return _scheduler; }
  void setScheduler(Scheduler* scheduler);
  ActionManager* getActionManager() const { return _actionManager; }
  void setActionManager(ActionManager* actionManager);
  EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
  void setEventDispatcher(EventDispatcher* dispatcher);
  Renderer* getRenderer() const { return _renderer; }
  Console* getConsole() const { return _console; }
  TextureCache* getTextureCache() const { return _textureCache; }

  // Installs the window: frames render into it and events start flowing.
  void setOpenGLView(GLView* view);
  GLView* getOpenGLView() const { return _openGLView; }

  // ---- Window ----
  // Applies the whole window as the viewport; the window calls it when it
  // moves or changes size.
  void setViewport();
  // The window size in points: the view's design resolution.
  const Size& getWinSize() const { return _winSizeInPoints; }
  Size getWinSizeInPixels() const;
  // The part of the design area the window shows; zero without a view.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  Rect getSafeAreaRect() const;
  float getContentScaleFactor() const { return _contentScaleFactor; }
  void setContentScaleFactor(float scaleFactor);
  // Whether the statistics labels are to be rebuilt before they are next drawn.
  bool isStatusLabelUpdated() const { return _isStatusLabelUpdated; }

  // ---- Projection ----
  // Replaces the projection and modelview tops for the window size and
  // announces the change; nothing at all while the window size is zero.
  void setProjection(Projection projection);
  Projection getProjection() const { return _projection.load(); }
  // How far in front of the screen plane the perspective eye stands.
  float getZEye() const;
  // Depth test off, less-or-equal depth comparison, and the projection again.
  void setGLDefaultValues();

  // ---- Animation ----
  void startAnimation() { startAnimation(SetIntervalReason::BY_ENGINE); }
  virtual void startAnimation(SetIntervalReason reason);
  // No frames are drawn until the animation starts again.
  void stopAnimation() { _invalid = true; }
  void setAnimationInterval(float interval) { setAnimationInterval(interval, SetIntervalReason::BY_GAME); }
  virtual void setAnimationInterval(float interval, SetIntervalReason reason);
  // Paused frames are drawn four times a second without running the scheduler.
  void pause();
  void resume();

  // ---- Scenes ----
  void runWithScene(Scene* scene);
  void pushScene(Scene* scene);
  void replaceScene(Scene* scene);
  void popScene();
  void popToRootScene() { popToSceneStackLevel(1); }
  // Level counts scenes from the bottom; 0 ends the director.
  void popToSceneStackLevel(int level);
  size_t getSceneCount() const { return _scenesStack.size(); }
  // Whether the running scene is cleaned up when it is switched away: true
  // after a replace or a pop, false after a push.
  bool isSendCleanupToScene() const { return _sendCleanupToScene; }

  // A node drawn above every scene.
  void setNotificationNode(Node* node);
  Node* getNotificationNode() const { return _notificationNode; }

  // The colour of the clear queued at the start of every frame.
  void setClearColor(const Color4F& clearColor);
  const Color4F& getClearColor() const { return _clearColor; }

  // ---- Matrix stacks ----
  // Nodes push the modelview stack, load or multiply their transform into it
  // and pop it around their drawing. Types that select no stack are ignored.
  // One identity matrix on each stack.
  void initMatrixStack();
  void resetMatrixStack() { initMatrixStack(); }
  // Pushes a copy of the top; every push is paired with a pop in the same visit.
  void pushMatrix(MATRIX_STACK_TYPE type);
  void popMatrix(MATRIX_STACK_TYPE type);
  void loadIdentityMatrix(MATRIX_STACK_TYPE type);
  void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix);
  // top = top x matrix.
  void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix);
  // The top; the modelview top for a type that selects no stack.
  const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
  // Changes whenever the projection top takes another value, and never comes
  // back to an earlier value (in this or any later director): a node that
  // wrote the projection into its uniforms at one stamp need not write it
  // again while the stamp stays.
  uint64_t getProjectionStamp() const { return _projectionStamp; }

  // ---- Coordinates ----
  // Between the window's coordinates (origin top left, y down, design points)
  // and the scene's (origin bottom left, y up), through whatever projection
  // and modelview are on the stacks now. Without a view the point comes back
  // unchanged, since there is no design area to map it through.
  Vec2 convertToGL(const Vec2& uiPoint) const;
  Vec2 convertToUI(const Vec2& glPoint) const;

  // ---- Statistics ----
  // Frame rate, smoothed frame time, draw calls and vertices, drawn in the
  // bottom-left corner above every scene while the switch is on.
  void setDisplayStats(bool displayStats);
  bool isDisplayStats() const { return _displayStats; }
  float getSecondsPerFrame() const { return _secondsPerFrame; }
  // The built-in glyph strip the statistics labels are drawn from (PNG).
  static void getFpsImageData(const unsigned char** data, size_t* length);

 protected:
  Director() = default;
  bool init();
  void setDefaultValues();

 private:
  // The window stores its new design size as the window size when it changes.
  friend class GLView;
  // Tests read the statistics labels.
  friend struct DirectorStatsAccess;

  void drawScene();
  void calculateDeltaTime();
  void calculateFrameRate();
  void showStats();
  void createStatsLabel();
  void calculateSecondsPerFrame();
  void releaseStatsLabels();
  void setNextScene();
  void purgeDirector();
  void restartDirector();
  void initTextureCache();
  void destroyTextureCache();
  void dispatch(EventCustom* event);
  std::vector<Mat4>* matrixStack(MATRIX_STACK_TYPE type);
  // Scene coordinates to clip space: projection top x modelview top.
  Mat4 glToClipTransform() const;

  bool _purgeDirectorInNextLoop = false;
  bool _restartDirectorInNextLoop = false;
  // Frames to go after a scene change until the memory the scene that went
  // held is given back (0: none to give).
  int _framesUntilMemoryRelease = 0;

  // Indexed by MATRIX_STACK_TYPE.
  std::vector<Mat4> _matrixStacks[3];
  uint64_t _projectionStamp = 0;
  static uint64_t nextProjectionStamp();
  // Applies the change to the type's stack; a change that leaves the
  // projection top another value moves the stamp on. The modelview stack,
  // changed around every node's drawing, pays no comparison.
  template <typename Change>
  void changeTop(MATRIX_STACK_TYPE type, Change change);

  Scheduler* _scheduler = nullptr;
  ActionManager* _actionManager = nullptr;
  EventDispatcher* _eventDispatcher = nullptr;

  // Made once and dispatched every frame, so a frame allocates no event.
  EventCustom* _eventProjectionChanged = nullptr;
  EventCustom* _eventBeforeDraw = nullptr;
  EventCustom* _eventAfterDraw = nullptr;
  EventCustom* _eventAfterVisit = nullptr;
  EventCustom* _eventBeforeUpdate = nullptr;
  EventCustom* _eventAfterUpdate = nullptr;
  EventCustom* _eventResetDirector = nullptr;
  EventCustom* _beforeSetNextScene = nullptr;
  EventCustom* _afterSetNextScene = nullptr;

  float _deltaTime = 0.0f;
  bool _deltaTimePassedByCaller = false;

  GLView* _openGLView = nullptr;  // retained
  TextureCache* _textureCache = nullptr;

  // Atomic: the debug console's thread reports it.
  std::atomic<Projection> _projection{Projection::_3D};
  Size _winSizeInPoints;
  // The window size the projection was last made for.
  Size _projectedSize;
  float _contentScaleFactor = 1.0f;

  float _animationInterval = 0.0f;
  float _oldAnimationInterval = 0.0f;
  std::atomic<bool> _displayStats{false};
  float _frameRate = 0.0f;
  bool _paused = false;
  uint32_t _totalFrames = 0;
  uint32_t _drawnFrames = 0;
  uint32_t _visitedFrames = 0;
  // The scene changes counted when the last visit began.
  uint64_t _visitedChanges = 0;
  bool _hasVisited = false;
  bool _checksUnvisitedFrames = false;
  uint32_t _unmarkedChanges = 0;

  Scene* _runningScene = nullptr;  // retained
  Scene* _nextScene = nullptr;     // kept alive by the stack
  bool _sendCleanupToScene = false;
  std::vector<Scene*> _scenesStack;  // each retained

  Clock _clock = [] { return std::chrono::steady_clock::now(); };
  std::chrono::steady_clock::time_point _lastUpdate;
  bool _nextDeltaTimeZero = false;

  Node* _notificationNode = nullptr;  // retained
  bool _isStatusLabelUpdated = true;
  float _accumDt = 0.0f;
  uint32_t _frames = 0;
  float _secondsPerFrame = 1.0f;
  LabelAtlas* _fpsLabel = nullptr;            // retained
  LabelAtlas* _drawnBatchesLabel = nullptr;   // retained
  LabelAtlas* _drawnVerticesLabel = nullptr;  // retained
  Renderer* _renderer = nullptr;
  Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  Console* _console = nullptr;

  std::thread::id _mainThreadId;
  bool _invalid = false;
};

}  // namespace engine
