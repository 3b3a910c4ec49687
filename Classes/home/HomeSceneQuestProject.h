// The projects of one quest: a project list under a header showing the
// quest's icon, or its star with the number its title ends in.
#pragma once

#include <string>
#include <vector>

#include "home/HomeTabProjectScene.h"

struct SelectorInfo;

class HomeSceneQuestProject : public HomeTabProjectScene {
 public:
  // The first name is the quest; quiet loads the list without "Loading".
  static engine::Scene* createScene(const std::vector<std::string>& selectorNames, bool quiet);

  bool init(const std::vector<std::string>& selectorNames, bool quiet);
  using HomeTabScene::init;
  void update(float delta) override;
  std::string getClassName() override { return "HomeSceneQuestProject"; }
  void reload() override;

  const std::vector<std::string>& getSelectorNames() const { return selectorNames; }
  // The header's icon: the quest's own image when it names a colour, else
  // the star with the title's last word and the medal. Null when the image
  // is missing.
  static engine::Node* createHeaderIcon(const SelectorInfo& quest, int collected);

 private:
  std::vector<std::string> selectorNames;
};
