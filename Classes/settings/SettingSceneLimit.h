// The parental limits page.
//
// Stand-in: an empty page whose back button (or Escape) closes it and shows
// the scene set with setNextScene; the settings screens replace it with the
// page of the daily limits.
#pragma once

#include <string>

#include "ui/PEBaseScene.h"

namespace engine {
class Scene;
}  // namespace engine

class SettingSceneLimit : public PEBaseScene {
 public:
  // An engine scene holding a new page; null when it cannot be built.
  static engine::Scene* createScene();

  bool init() override;
  std::string getClassName() override { return "SettingSceneLimit"; }
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }
};
