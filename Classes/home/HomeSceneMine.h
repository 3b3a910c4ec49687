// The own works tab ("My stuff"): the user's own works in a project list,
// with a settings dialog for the number of works per page.
#pragma once

#include <string>

#include "home/HomeTabProjectScene.h"

class PEDialogBox;

class HomeSceneMine : public HomeTabProjectScene {
 public:
  // Quiet false shows "Loading" and forgets the list's stored scroll offset.
  static engine::Scene* createScene(bool quiet);

  bool init(bool quiet);
  using HomeTabScene::init;
  void update(float delta) override;
  std::string getClassName() override { return "HomeSceneMine"; }
  void reload() override;
  void onParentalControlChanged() override { reload(); }
  PEDialogBox* showSettingsDialog();
};
