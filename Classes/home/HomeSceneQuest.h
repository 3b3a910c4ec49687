// The quests tab ("Puzzle"): the grid of one kind of quests beside the header.
#pragma once

#include <string>

#include "home/HomeTabScene.h"
#include "settings/SelectorInfo.h"

class HomeSceneQuest : public HomeTabScene {
 public:
  // The name (the quest left, when coming back) does not change the view.
  static engine::Scene* createScene(PEProjectSelectorType type, const std::string& name);

  bool init(PEProjectSelectorType type, const std::string& name);
  using HomeTabScene::init;
  void update(float delta) override;
  std::string getClassName() override { return "HomeSceneQuest"; }
  void reload() override;

  PEProjectSelectorType getSelectorType() const { return selectorType; }

 private:
  PEProjectSelectorType selectorType = QUEST;
};
