// The page of the users the current user has blocked, where a block can be
// lifted. Lifting one only deletes the local row; the page is then built
// again from the store.
#pragma once

#include <string>

#include "ui/PEBaseScene.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine
class SettingSelectorBlockedUsers;

class SettingSceneBlockedUsers : public PEBaseScene {
 public:
  // The Scene (without the page when the page cannot be built); null only
  // when no Scene can be made. The caller pushes it.
  static engine::Scene* createScene();

  bool init() override;
  std::string getClassName() override { return "SettingSceneBlockedUsers"; }
  // Replaces this page by a fresh one; the scenes below stay.
  void reload() override;
  void relayout() override;

  engine::Label* getTitleLabel() const { return titleLabel; }
  SettingSelectorBlockedUsers* getSelector() const { return selector; }

 private:
  engine::Label* titleLabel = nullptr;
  SettingSelectorBlockedUsers* selector = nullptr;
};
