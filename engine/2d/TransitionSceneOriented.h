// A transition with an orientation: which way the flips turn.
#pragma once

#include "engine/2d/TransitionScene.h"

namespace engine {

class OrbitCamera;

class TransitionSceneOriented : public TransitionScene {
 public:
  static TransitionSceneOriented* create(float duration, Scene* inScene, Orientation orientation);

  bool initWithDuration(float duration, Scene* inScene, Orientation orientation);
  Orientation getOrientation() const { return _orientation; }

 protected:
  TransitionSceneOriented() = default;

  // The flips' shared step: the outgoing scene turns away by an orbit of the
  // camera over the first half, while the incoming one waits hidden, then the
  // incoming scene turns in over the second half. The orientation that
  // matches `turning` turns from 270 degrees, the other from 90. Zooming
  // flips also shrink the outgoing scene to half and grow the incoming one back.
  struct Flip {
    Orientation turning;
    float inAngleX;
    float outAngleX;
    bool zoom;
    // One more Show after the incoming scene's spawn.
    bool showAgain;
  };
  void runFlip(const Flip& flip);

  Orientation _orientation = Orientation::Left;
};

}  // namespace engine
