// The school subjects tab ("School"), reached from the samples' School card:
// the grid of school-subject lists beside the header.
#pragma once

#include <string>

#include "home/HomeTabScene.h"

class HomeSceneSchool : public HomeTabScene {
 public:
  // The flag changes nothing; callers pass false.
  static engine::Scene* createScene(bool flag);

  bool init(bool flag);
  using HomeTabScene::init;
  void update(float delta) override;
  std::string getClassName() override { return "HomeSceneSchool"; }
  void reload() override;
};
