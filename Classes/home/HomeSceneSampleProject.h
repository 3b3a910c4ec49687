// The projects of one sample, school-subject or special-content list under a
// header with the list's icon; back leads to the grid the list belongs to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "home/HomeTabProjectScene.h"

class HomeSceneSampleProject : public HomeTabProjectScene {
 public:
  // The first name decides the header and the way back; quiet loads the list
  // without "Loading".
  static engine::Scene* createScene(const std::vector<std::string>& selectorNames, bool quiet);

  bool init(const std::vector<std::string>& selectorNames, bool quiet);
  using HomeTabScene::init;
  void update(float delta) override;
  std::string getClassName() override { return "HomeSceneSampleProject"; }
  void reload() override;

  const std::vector<std::string>& getSelectorNames() const { return selectorNames; }

  // The project list of the names right of the scene's header, loading
  // (without "Loading" when quiet). Back and Escape end its requests, keep
  // its scroll position when asked and show the scene `back` makes. Null
  // when the list cannot be made.
  static HomeProjectSelector* addList(HomeTabScene* scene, const std::vector<std::string>& names, bool quiet,
                                      bool keepScrollOffset, const std::function<engine::Scene*()>& back);

 private:
  std::vector<std::string> selectorNames;
};
