// The samples tab ("Put together"): the grid of sample lists beside the header.
#pragma once

#include <string>

#include "home/HomeTabScene.h"

class HomeSceneSample : public HomeTabScene {
 public:
  // The flag changes nothing; callers pass false.
  static engine::Scene* createScene(bool flag);

  bool init(bool flag);
  using HomeTabScene::init;
  void update(float delta) override;
  std::string getClassName() override { return "HomeSceneSample"; }
  void reload() override;
};
