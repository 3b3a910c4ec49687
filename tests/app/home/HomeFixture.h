// The tab scenes and the home menu's dialogs in the 1280 × 800 window: a
// child "kid" whose configuration lists the own works and the assignments,
// with own works written on disk as the project service reads them.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/FullWindowSceneFixture.h"
#include "engine/2d/Label.h"
#include "engine/platform/FileUtils.h"
#include "selectors/HomeProjectSelector.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "support/HomeVisits.h"
#include "support/SettingsFixtures.h"
#include "ui/PEDialogBox.h"

namespace uitest {

class HomeFixture : public FullWindowSceneTest {
 protected:
  void SetUp() override {
    FullWindowSceneTest::SetUp();
    if (HasFatalFailure()) return;
    startCatalogue("");
    AppDelegate::getInstance()->setCurrentUser("kid");
    user()->setNickname("Kiddo");
    user()->setClassroomId("");
    markHomeVisited();
  }

  // The child has been here before and wants no recommendations by
  // themselves: the home menu stays as it is on entry.
  static void markHomeVisited() { halcytest::markHomeVisited(user()); }

  void TearDown() override {
    // Works and store rows of one test must not reach the next.
    const std::string folder = user()->getUserDataFolder();
    FullWindowSceneTest::TearDown();
    platform::removeFile(folder);
  }

  // The own works and the assignments, and the further lists given.
  static void startCatalogue(const std::string& more) {
    std::string lists =
        halcytest::catalogueList("projects", "MINE") + "," + halcytest::catalogueList("assignments", "MINE");
    if (!more.empty()) lists += "," + more;
    halcytest::startSettingsWith(R"({"useCloud":0})", "[" + lists + "]");
  }

  static PEUser* user() { return AppDelegate::getInstance()->getCurrentUser(); }

  // Own works "Work 1" … "Work n", each with its folder.
  static void writeOwnWorks(int count) { writeOwnList(count, 20000000, "Work "); }
  // Entries "<prefix>1" … "<prefix>n" of the own works list with ids after
  // `idBase`, each with its folder.
  static void writeOwnList(int count, int idBase, const std::string& prefix) {
    AppDelegate* app = AppDelegate::getInstance();
    std::string entries;
    for (int i = 1; i <= count; ++i) {
      const int id = idBase + i;
      platform::createDirectories(app->getProjectFolder(id, "projects"));
      if (!entries.empty()) entries += ",";
      entries += R"({"id":")" + std::to_string(id) + R"(","name":{"en":")" + prefix + std::to_string(i) + R"("}})";
    }
    const std::string path = app->getSelectorJsonPath("projects");
    platform::createDirectories(path.substr(0, path.rfind('/')));
    platform::writeFile(path, R"({"projects":[)" + entries + "]}");
  }

  static bool fileExists(const std::string& path) {
    return engine::FileUtils::getInstance()->isFileExist(path);
  }
  static PEBaseScene* running() { return PEBaseScene::getRunningBaseScene(); }
  static std::string runningClass() { return running() != nullptr ? running()->getClassName() : ""; }

  // Runs frames until the condition holds, at most `limit` frames.
  bool frameUntil(const std::function<bool()>& condition, int limit = 300) {
    // Workers and the test server answer in their own time: on a loaded
    // machine a few hundred quick frames can pass first, so keep going for
    // some seconds as well.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (int i = 0; i < limit || std::chrono::steady_clock::now() < deadline; ++i) {
      if (condition()) return true;
      frame();
    }
    return condition();
  }

  // Every node of the type below the node, depth first.
  template <class T>
  static void collect(engine::Node* node, std::vector<T*>& found) {
    for (engine::Node* child : node->getChildren()) {
      if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
      collect(child, found);
    }
  }
  static bool showsText(engine::Node* node, const std::string& text) {
    std::vector<engine::Label*> labels;
    collect(node, labels);
    for (engine::Label* label : labels) {
      if (label->getString() == text) return true;
    }
    return false;
  }
};

}  // namespace uitest
