// The courses tab ("Rewards"): the grid of courses beside the header.
#pragma once

#include <string>

#include "home/HomeTabScene.h"

class HomeSceneCourse : public HomeTabScene {
 public:
  static engine::Scene* createScene();

  bool init() override;
  void update(float delta) override;
  std::string getClassName() override { return "HomeSceneCourse"; }
  void reload() override;
};
