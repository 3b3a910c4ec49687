// A scene that animates from one scene to another. The director only asks
// whether a scene is one; the animation itself arrives with the transitions.
#pragma once

#include "engine/2d/Scene.h"

namespace engine {

class TransitionScene : public Scene {
 protected:
  TransitionScene() = default;
};

}  // namespace engine
