// The home menu as the application delegate brings it up for opened URLs and
// dropped files: URLs queued, a new home menu entered, its entry run. The
// online services answer from the API test server; the programming scene a
// flow ends in is taken down again before the next test.
#pragma once

#include <string>
#include <vector>

#include "app/home/HomeFixture.h"
#include "editor/ProgrammingScene.h"
#include "home/HomeScene.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "support/ApiTestServer.h"
#include "support/LoopbackApi.h"
#include "ui/PEButton.h"

namespace uitest {

class HomeEntryTest : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    if (HasFatalFailure()) return;
    halcytest::useLoopbackApi(server.baseUrl());
  }

  void TearDown() override {
    // The programming scene a flow opened goes while the window exists.
    director->replaceScene(engine::Scene::create());
    frames(3);
    while (AppDelegate::getInstance()->hasPendingUrl()) AppDelegate::getInstance()->popPendingUrl();
    server.stop();
    frames(2);
    halcytest::leaveLoopbackApi();
    HomeFixture::TearDown();
  }

  // A project file the editor opens, in the folder of the own project.
  static void writeProjectFile(int id, const std::string& name) {
    const std::string folder = AppDelegate::getInstance()->getProjectFolder(id, "projects");
    platform::createDirectories(folder);
    platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folder), R"({"attributes":{"name":")" + name + R"("}})");
  }

  static void signInToShare() {
    user()->setSignedIn(true);
    user()->setAllowSharing(true);
  }

  // Queues the URLs and enters a new home menu, which takes the first.
  HomeScene* enterWith(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) AppDelegate::getInstance()->pushPendingUrl(url);
    engine::Scene* scene = HomeScene::createScene();
    // Named, so that a new menu that takes its place in memory is told apart.
    if (PEBaseScene* menu = PEBaseScene::fromScene(scene)) menu->setName(kEnteredName);
    director->replaceScene(scene);
    frames(3);
    return dynamic_cast<HomeScene*>(running());
  }
  static constexpr const char* kEnteredName = "entered";
  // A home menu other than the one entered last runs.
  static bool aNewHomeMenuRuns() { return runningClass() == "HomeScene" && running()->getName() != kEnteredName; }
  HomeScene* enterWith(const std::string& url) { return enterWith(std::vector<std::string>{url}); }

  // Frames until the server answered and the condition holds.
  bool answered(const std::function<bool()>& done) {
    return halcytest::framesUntilAnswered([this] { frame(); }, done);
  }

  // The programming scene once the fade to it has ended, else null.
  ProgrammingScene* programmingScene() {
    if (!answered([] { return runningClass() == "ProgrammingScene"; })) return nullptr;
    return dynamic_cast<ProgrammingScene*>(running());
  }
  static std::string nextSceneClass(PEBaseScene* screen) {
    PEBaseScene* next = screen != nullptr ? PEBaseScene::fromScene(screen->getNextScene()) : nullptr;
    return next != nullptr ? next->getClassName() : "";
  }

  // The message of the home menu's one-button dialog once it shows.
  bool showsDone(HomeScene* home, const std::string& message) {
    return answered([home, message] {
      return home->loadingDialogBox == nullptr && home->dialogBox != nullptr && showsText(home->dialogBox, message);
    });
  }

  // The button of the box showing that text, else null.
  static PEButton* buttonShowing(engine::Node* box, const std::string& text) {
    std::vector<PEButton*> buttons;
    if (box != nullptr) collect(box, buttons);
    for (PEButton* button : buttons) {
      if (showsText(button, text)) return button;
    }
    return nullptr;
  }

  static bool requested(const halcytest::ApiTestServer& on, const std::string& path) {
    for (const halcytest::ApiRequest& request : on.journal()) {
      if (request.path == path) return true;
    }
    return false;
  }

  halcytest::ApiTestServer server;
};

}  // namespace uitest
