// The welcome screens in the test window: a fresh data root whose users are
// folders the tests make, sign-ins skipped (no API) unless a test points the
// settings at the API test server, quits counted instead of closing the
// window, and helpers to run a screen, find the running one, let a fade end,
// close the keyboard of an input box and read nodes back.
#pragma once

#include <sys/time.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/BaseSceneFixture.h"
#include "engine/2d/Label.h"
#include "online/PEUser.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeScene.h"
#include "support/LoopbackApi.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PETimeUtils.h"

namespace welcometest {

using engine::Size;
using engine::Vec2;
using uitest::Rgb;

class WelcomeTest : public uitest::BaseSceneTest {
 protected:
  void SetUp() override {
    BaseSceneTest::SetUp();
    if (HasFatalFailure()) return;
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    Settings::getInstance()->setUseCloud(0);
    Settings::getInstance()->setTeacherMode(0);
    platform::setQuitHandler([this] { ++quits; });
  }
  void TearDown() override {
    platform::setQuitHandler(nullptr);
    PEKeyboard::dismissCurrent(0);
    frames(2);
    AppDelegate::getInstance()->clearUsers();
    AppDelegate::getInstance()->setCurrentUser("");
    BaseSceneTest::TearDown();
  }

  // Where a player's first visit to the home menu ends: the home menu opens
  // the tutorial's first lesson at once.
  static constexpr const char* kFirstVisitScreen = "ProgrammingScene";

  // A user's folder as a user made on this machine has it.
  static void makeUser(const std::string& name) {
    ASSERT_TRUE(platform::createDirectories(AppDelegate::getInstance()->getUserFolder(name) + "/userdata"));
  }
  // Sets the user folder's modification time, seconds of the Unix epoch.
  static void touchUser(const std::string& name, long seconds) {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(AppDelegate::getInstance()->getUserFolder(name).c_str(), times), 0);
  }

  // Makes the scene the running one and returns its screen.
  PEBaseScene* run(engine::Scene* made) {
    director->replaceScene(made);
    frames(3);
    return PEBaseScene::getRunningBaseScene();
  }
  template <typename Screen>
  Screen* runAs(engine::Scene* made) {
    return dynamic_cast<Screen*>(run(made));
  }
  // The running screen's class name once a transition (at most 1 s) is over.
  std::string settledScreen() {
    frames(75);
    // A sign-in on its worker may hold the next screen back a little longer.
    for (int i = 0; i < 2000 && PEBaseScene::getRunningBaseScene() == nullptr; ++i) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    PEBaseScene* screen = PEBaseScene::getRunningBaseScene();
    return screen != nullptr ? screen->getClassName() : std::string("(none)");
  }
  // The running screen's class name once it is `expected`, or after 20 s:
  // a first visit's tutorial loads its list on the project service's own
  // time, which a busy machine stretches over many frames.
  std::string settledOn(const std::string& expected) {
    framesUntil([this, expected] { return runningScreen() == expected; });
    return runningScreen();
  }
  // Frames until the condition holds, 20 s at most (servers and workers
  // answer on their own threads).
  bool framesUntil(const std::function<bool()>& done) {
    return halcytest::framesUntilAnswered([this] { frame(); }, done);
  }
  std::string runningScreen() {
    PEBaseScene* screen = PEBaseScene::getRunningBaseScene();
    return screen != nullptr ? screen->getClassName() : std::string("(none)");
  }

  // What closing the keyboard on the typed text does to the box.
  static void typeAndClose(PEInputBox* box, const std::string& text) {
    box->setText(text);
    box->onDismissKeyboard(nullptr, box->getTextLabel());
  }

  // Escape pressed and released, or only pressed.
  void escape() { key(engine::EventKeyboard::KeyCode::KEY_ESCAPE); }
  void pressOnly(engine::EventKeyboard::KeyCode code) {
    engine::EventKeyboard pressed(code, true);
    director->getEventDispatcher()->dispatchEvent(&pressed);
  }

  // The dialog box's buttons, in order.
  static std::vector<PEButton*> buttonsOf(const PEDialogBox* box) {
    std::vector<PEButton*> found;
    if (box == nullptr) return found;
    for (engine::Node* child : box->contentLayer->getChildren()) {
      if (auto* button = dynamic_cast<PEButton*>(child)) found.push_back(button);
    }
    return found;
  }
  static std::string messageOf(const PEDialogBox* box) {
    return box != nullptr && box->messageLabel != nullptr ? box->messageLabel->getString() : std::string();
  }
  static std::string textOf(engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    return label != nullptr ? label->getString() : std::string();
  }

  int quits = 0;
};

// A language of the screenshots, with a nickname written in it.
struct Language {
  engine::LanguageType type;
  const char* code;
  const char* nickname;
};

inline auto screenshotLanguages() {
  return ::testing::Values(Language{engine::LanguageType::ENGLISH, "en", "Alexandrina123"},
                           Language{engine::LanguageType::JAPANESE, "ja", "\xE3\x81\x9F\xE3\x82\x8D\xE3\x81\x86"});
}

inline std::string languageName(const ::testing::TestParamInfo<Language>& info) { return info.param.code; }

// The welcome screens as a 1280 × 800 window shows them, for screenshots.
class WelcomeWideTest : public WelcomeTest {
 protected:
  Size windowSize() const override { return Size(1280, 800); }
  Size designSize() const override { return AppDelegate::designResolutionFor(1280, 800); }
  // A tap on the node's centre: window pixels are design points times the
  // window's scale here.
  void tapScaled(const engine::Node* node, int id) {
    const float scale = windowSize().width / designSize().width;
    tap(worldCentre(node) * scale, id);
  }
};

}  // namespace welcometest
