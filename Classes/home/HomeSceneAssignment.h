// The assignments tab: the classroom's assignments in a project list, a Sync
// button that fetches them again and a settings dialog for the number of
// assignments per page.
#pragma once

#include <string>

#include "home/HomeTabProjectScene.h"

class PEDialogBox;

class HomeSceneAssignment : public HomeTabProjectScene {
 public:
  static constexpr float kSyncRightInset = 58.0f;

  static engine::Scene* createScene();

  bool init() override;
  void update(float delta) override;
  std::string getClassName() override { return "HomeSceneAssignment"; }
  void reload() override;
  PEDialogBox* showSettingsDialog();
  void initSyncButtons();
  PEButton* getSyncButton() const { return syncButton_; }

 private:
  PEButton* syncButton_ = nullptr;
};
