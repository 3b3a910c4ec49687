// The liked ("favorites") or featured shared works, opened from the
// shared-works tab. Like that tab it exists only while the user may use
// sharing. Back walks the project service's list states to the list the child
// came from; it never leads straight to the home menu.
#pragma once

#include <string>
#include <vector>

#include "home/HomeTabProjectScene.h"

class HomeSceneSharedProject : public HomeTabProjectScene {
 public:
  // The home menu instead when the current user may not share.
  static engine::Scene* createScene(const std::vector<std::string>& selectorNames, bool quiet);

  bool init(const std::vector<std::string>& selectorNames, bool quiet);
  using HomeTabScene::init;
  void update(float delta) override;
  std::string getClassName() override { return "HomeSceneSharedProject"; }
  void reload() override;
  void onParentalControlChanged() override;
  bool initStatus() override;

  // Back or Escape: the scene of the list state below the current one, the
  // shared-works tab when none is left.
  void goBack();

  const std::vector<std::string>& getSelectorNames() const { return selectorNames; }

 private:
  std::vector<std::string> selectorNames;
};
