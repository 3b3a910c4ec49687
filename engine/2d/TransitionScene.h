// A scene that animates the change from the running scene to a new one.
//
// The caller hands it to the director in place of a scene. While it runs it
// is the director's running scene: it holds the outgoing and the incoming
// scene, draws both itself, animates them with actions, and when its last
// action calls finish() it hands the incoming scene to the director. No event
// is dispatched from its onEnter to its onExit.
//
// A transition that is replaced before it hands over stops what it started,
// so it cannot hand its incoming scene over later.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/2d/Scene.h"

namespace engine {

class Action;

class TransitionScene : public Scene {
 public:
  // The horizontal and vertical names share the two numbers.
  enum class Orientation : int32_t { Left = 0, Right = 1, Up = 0, Down = 1 };
  // The tag of the layer the fades add above both scenes.
  static constexpr int kFadeLayerTag = static_cast<int>(0xFADEFADE);

  // Null when initialisation fails.
  static TransitionScene* create(float duration, Scene* inScene);

  ~TransitionScene() override;

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  // Visits both scenes, the one on top second.
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::draw;
  // Sets which scene is drawn on top; the base puts the incoming one there.
  virtual void chooseSceneOrder() { _inSceneOnTop = true; }

  // The incoming scene must not be null nor the running scene. Without a
  // running scene an empty scene, entered at once, plays the outgoing one.
  bool initWithDuration(float duration, Scene* inScene);
  // Resets both scenes and, from a later frame, hands the incoming one over.
  void finish();
  // Incoming scene shown, outgoing scene hidden.
  void revealInScene();
  void switchToInScene(float delta);

  Scene* getInScene() const { return _inScene; }
  Scene* getOutScene() const { return _outScene; }
  float getDuration() const { return _duration; }
  bool isInSceneOnTop() const { return _inSceneOnTop; }

 protected:
  TransitionScene() = default;

  // Runs the action on the node and remembers it, so a transition that is
  // replaced before it hands over can stop what it started.
  Action* runTransitionAction(Node* target, Action* action);

  Scene* _inScene = nullptr;   // retained
  Scene* _outScene = nullptr;  // retained
  float _duration = 0.0f;
  bool _inSceneOnTop = false;
  bool _sendCleanupToOutScene = false;

 private:
  void stopStartedActions();
  void releaseStartedActions();

  // The actions this transition runs, with their nodes, both retained.
  std::vector<std::pair<Node*, Action*>> _startedActions;
  bool _handedOver = false;
};

}  // namespace engine
