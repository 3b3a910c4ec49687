// The home screen.
//
// Stand-in: an empty base scene that names itself, which the programming scene
// returns to when it has nowhere else to go; the home scenes code replaces it.
#pragma once

#include <string>

#include "ui/PEBaseScene.h"

namespace engine {
class Scene;
}  // namespace engine

class HomeScene : public PEBaseScene {
 public:
  // An engine scene holding a new home screen.
  static engine::Scene* createScene();
  std::string getClassName() override { return "HomeScene"; }
};
