// The projects of one course: a project list under a header showing the
// course's icon, the stars collected of those it asks for and its medal.
#pragma once

#include <string>
#include <vector>

#include "home/HomeTabProjectScene.h"

struct SelectorInfo;

class HomeSceneCourseProject : public HomeTabProjectScene {
 public:
  // The first name is the course; quiet loads the list without "Loading".
  static engine::Scene* createScene(const std::vector<std::string>& selectorNames, bool quiet);

  bool init(const std::vector<std::string>& selectorNames, bool quiet);
  using HomeTabScene::init;
  void update(float delta) override;
  std::string getClassName() override { return "HomeSceneCourseProject"; }
  void reload() override;

  const std::vector<std::string>& getSelectorNames() const { return selectorNames; }
  // The header's icon: the course's icon, its count and its medal.
  static engine::Node* createHeaderIcon(const SelectorInfo& course, int collected);

 private:
  std::vector<std::string> selectorNames;
};
