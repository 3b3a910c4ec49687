// The stage of the programming scene: the rectangle that shows the backdrop and
// the instances of the project's characters, with the layers pen drawings go to.
//
// Exactly one stage exists while the programming scene is open; everybody
// reaches it through getInstance. It holds one reference on every instance in
// its set; the backdrop's instance is named apart and not held. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/EventKeyboard.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "ui/PEClippingLayer.h"

namespace engine {
class Event;
class EventListener;
class EventMouse;
class Layer;
class Node;
class PhysicsContact;
class Touch;
}  // namespace engine

class PEInstance;

class PEStage : public PEClippingLayer {
 public:
  // Local z orders of the stage's children.
  static constexpr int kBackdropZ = 0;
  static constexpr int kPenBackZ = 1;
  static constexpr int kSpriteZ = 2;
  static constexpr int kPenFrontZ = 3;
  static constexpr int kAskZ = 4;
  // A release this close to an edge, still moving outward, drops the instance off.
  static constexpr float kDropEdge = 16.0f;

  // The new current stage, autoreleased.
  static PEStage* create(engine::Layer* rootLayer, const engine::Size& size);
  static PEStage* getInstance();

  using PEClippingLayer::init;
  bool init(const engine::Size& size);
  // Called every frame: while running, instances in contact hear "~onHitStay";
  // every instance in the set advances its pose animation.
  void update(float dt) override;

  // Stores the mode; stopping removes the open prompts, and either change ends
  // a touch gesture that is still open, so it cannot outlive the mode it began in.
  void setRunning(bool running);
  bool isRunning() const { return _running; }

  // Inserts and holds the instance and moves its sprite onto the sprite layer.
  void addInstance(PEInstance* instance);
  // Erases the instance, detaches its sprite and lets it go.
  void removeInstance(PEInstance* instance);
  bool hasInstance(PEInstance* instance) const { return _instances.count(instance) > 0; }
  const std::set<PEInstance*>& getInstances() const { return _instances; }

  PEInstance* getBackdropInstance() const { return _backdropInstance; }
  void setBackdropInstance(PEInstance* instance) { _backdropInstance = instance; }
  // Shows the node as the backdrop; with fill it is scaled to cover the stage.
  void setBackdrop(engine::Node* node, bool fill);
  // The stopwatch of "@stopwatch": restarted by "@resetStopwatch" and when
  // Play starts a run; it reads the system clock, never the mock time.
  void resetStopwatch();
  // Seconds since the last reset.
  float getStopwatch() const;
  // The millisecond clock the stopwatch reads; null restores the system's. Tests only.
  static void setStopwatchClockForTesting(int64_t (*clock)());

  // Shows the text in the top-left corner above everything; a later text
  // replaces it. An empty first text shows nothing.
  void setWatermark(const std::string& text);

  engine::Layer* getRootLayer() const { return _rootLayer; }
  engine::Node* getSpriteLayer() const { return _spriteLayer; }
  engine::Node* getBackdropLayer() const { return _backdropLayer; }
  // Made on first request.
  engine::Node* getPenBackLayer();
  engine::Node* getPenFrontLayer();
  // The layers as they are, without making them.
  engine::Node* findPenBackLayer() const { return _penBackLayer; }
  engine::Node* findPenFrontLayer() const { return _penFrontLayer; }

 // ---- Input ---------------------------------------------------------------------------
  // The handlers of the stage's listeners, public so that the built-ins and
  // tests can drive them directly. Locations are in the world's coordinates.
  void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
  void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
  void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
  void onMouseScroll(engine::EventMouse* event);
  // A null event simulates a key press ("@pressKey").
  void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);
  void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
  bool onContactBegin(engine::PhysicsContact& contact);
  void onContactSeparate(engine::PhysicsContact& contact);
  // The contact rules between two instances, as the physics world reports them.
  void beginContact(PEInstance* a, PEInstance* b);
  void separateContact(PEInstance* a, PEInstance* b);

  // The front-most instance whose sprite contains the stage point, or null.
  PEInstance* hitTest(const engine::Vec2& point) const;
  // True when a drop at the point, last seen at previous, lands off the stage.
  bool isDroppedOutside(const engine::Vec2& point, const engine::Vec2& previous) const;

  PEInstance* getTouchedInstance() const { return _touchedInstance; }
  int32_t getTouchState() const { return _touchState; }
  engine::Vec2 lastTouchLocation;

  // ---- Text prompt ---------------------------------------------------------------------
  // Opens the stage's text box; a confirmed text goes to the callback.
  void ask(const std::function<void(const std::string&)>& callback);
  // Removes every open prompt without calling its callback.
  void dismissAsk();

 private:
  explicit PEStage(engine::Layer* rootLayer) : _rootLayer(rootLayer) {}
  ~PEStage() override;

  engine::Node* makeLayer(int z);
  engine::Node* makePenLayer(int z);
  void addListeners();
  // Ends the touch gesture and lets the held instance go.
  void endGesture();
  void raiseIfBehind(PEInstance* instance);
  void snapToGrid(PEInstance* instance, int32_t grid);
  void pinchScale(const engine::Vec2& cur1, const engine::Vec2& cur2);
  // True when the current user may move, scale and remove the character's instances.
  static bool mayEditByHand(const PEInstance* instance);
  static bool isLayoutMode();
  static bool isLocked();

  void noteInstancesChanged() { ++_instanceChanges; }

  PEInstance* _backdropInstance = nullptr;
  std::set<PEInstance*> _instances;
  // The instances in the set's order, for the per-frame walk, as the set was
  // after `_walkedAtChange` changes; listed again once the count of changes
  // moved on, which also tells a walk that the set changed on its way.
  std::vector<PEInstance*> _walkedInstances;
  uint64_t _instanceChanges = 0;
  uint64_t _walkedAtChange = 0;
  engine::Layer* _rootLayer;
  engine::Node* _spriteLayer = nullptr;
  engine::Node* _backdropLayer = nullptr;
  engine::Node* _penBackLayer = nullptr;
  engine::Node* _penFrontLayer = nullptr;
  bool _running = false;
  int64_t _stopwatchStart = 0;

  PEInstance* _touchedInstance = nullptr;
  engine::Vec2 _pinchStartScale{1.0f, 1.0f};
  engine::Vec2 _touchStartLocation;
  engine::Vec2 _pinchStartFirst;
  engine::Vec2 _pinchStartSecond;
  engine::Vec2 _firstTouchLocation;
  engine::Vec2 _secondTouchLocation;
  int32_t _firstTouchId = -1;
  int32_t _secondTouchId = -1;
  int32_t _touchState = 0;
  bool _pinched = false;
  bool _movable = false;
  std::vector<engine::EventListener*> _listeners;
};
