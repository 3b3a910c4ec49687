// The own works list and the template picker on a running test screen, with
// the hooks that open other dialogs recorded instead.
#pragma once

#include <string>
#include <vector>

#include "app/selectors/SelectorFixture.h"
#include "online/PEUser.h"
#include "selectors/HomeProjectSelectorMine.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {

class RecordingMine : public HomeProjectSelectorMine {
 public:
  RecordingMine(engine::Layer* root, engine::Layer* parent, int mode) : HomeProjectSelectorMine(root, parent, mode) {}

  void onButtonTappedSettings(PEButton* button) override {
    menuRequests.push_back(dynamic_cast<PEProjectRef*>(button->getUserObject()));
  }

  std::vector<PEProjectRef*> menuRequests;
  std::vector<int> shareDialogs;
  std::vector<int> unshareDialogs;
  std::vector<std::string> rulesQuestions;

 protected:
  void onShareableChecked(PEProjectRef* project) override { shareDialogs.push_back(project->id); }
  void onUnshareRequested(PEProjectRef* project) override { unshareDialogs.push_back(project->id); }
  void onRulesLessonNeeded(const std::string& title, const std::string& message,
                           const std::string& selectorName) override {
    rulesQuestions.push_back(title + "|" + message + "|" + selectorName);
  }
};

class SelectorMineTest : public SelectorTest {
 protected:
  // The list as the own-works tab holds it: 760 × 480 on the screen.
  RecordingMine* makeMine(int mode = HomeProjectSelectorMine::kOwnWorksMode, Size size = Size(760, 480)) {
    auto* mine = new RecordingMine(screen->getRootLayer(), screen->getContentLayer(), mode);
    EXPECT_TRUE(mine->init(size));
    mine->autorelease();
    mine->setPosition(20, 10);
    return mine;
  }
  RecordingMine* loadedMine(int mode = HomeProjectSelectorMine::kOwnWorksMode) {
    RecordingMine* mine = makeMine(mode);
    EXPECT_TRUE(load(mine));
    frames(2);
    return mine;
  }
  // A quiet reload and its end.
  void reload(HomeProjectSelector* mine) {
    ASSERT_TRUE(load(mine));
    frames(2);
  }

  // Own works "<prefix>1" … with ids 20000001 …
  static std::vector<Work> numbered(int count, const std::string& prefix = "Work ") {
    std::vector<Work> works;
    for (int i = 1; i <= count; ++i) works.push_back({20000000 + i, prefix + std::to_string(i), {}, ""});
    return works;
  }
  // The names on the tiles, in grid order (by index).
  static std::vector<std::string> tileNames(HomeProjectSelector* mine) {
    std::vector<std::string> names;
    for (const auto& [index, button] : mine->getItemsByIndex()) {
      if (auto* project = dynamic_cast<PEProjectRef*>(button->getUserObject())) names.push_back(project->getName(""));
    }
    return names;
  }
  PEButton* tileNamed(HomeProjectSelector* mine, const std::string& name) {
    PEProjectRef* found = projectNamed(mine, name);
    return found != nullptr ? mine->findProjectButton(found) : nullptr;
  }
  // The strip's button under the tile: the only button of the tile that
  // is more than 30 points high.
  static PEButton* stripOf(PEButton* tile) {
    if (tile == nullptr) return nullptr;
    for (PEButton* button : buttonsIn(tile->getNode())) {
      if (button->getContentSize().height > 30) return button;
    }
    return nullptr;
  }
  // The first label below the node that shows the text, or null.
  static engine::Label* labelShowing(engine::Node* node, const std::string& text) {
    std::vector<engine::Label*> labels;
    collect(node, labels);
    for (engine::Label* label : labels) {
      if (label->getString() == text) return label;
    }
    return nullptr;
  }
  static std::vector<PEButton*> buttonsIn(engine::Node* node) {
    std::vector<PEButton*> buttons;
    collect(node, buttons);
    return buttons;
  }
};

}  // namespace uitest
