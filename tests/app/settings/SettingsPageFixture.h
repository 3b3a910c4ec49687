// The settings pages in the 1280 × 800 window, as a parent sees them: a
// current user with a folder of its own, an installation with a server (or
// without one) and a catalogue with the lists the pages ask about, quits
// counted instead of closing the window, and helpers that read a page's box,
// rows and buttons.
#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/FormRows.h"
#include "app/ui/FullWindowSceneFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "support/LoopbackApi.h"
#include "support/SettingsFixtures.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PETimeUtils.h"

namespace settingstest {

using engine::Size;
using engine::Vec2;
using uitest::boxTexts;
using uitest::labelTexts;
using uitest::rowsOf;

// An installation's "settings.json": its server (none when empty) and the
// mask of the records the server signs.
inline std::string installation(const std::string& apiBaseUrl) {
  std::string text = R"({"recordMask":167,"useCloud":1)";
  if (!apiBaseUrl.empty()) text += R"(,"apiBaseUrl":")" + apiBaseUrl + R"(")";
  return text + "}";
}

// A catalogue with own works and, when asked, special content.
inline std::string catalogueWith(bool mine, bool collaboration) {
  std::string lists = "[";
  if (mine) lists += halcytest::catalogueList("projects", "MINE");
  if (collaboration) lists += std::string(mine ? "," : "") + halcytest::catalogueList("tieup", "COLLABORATION");
  if (!mine && !collaboration) lists += halcytest::catalogueList("samples", "SAMPLE");
  return lists + "]";
}

inline std::string readText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class SettingsPageTest : public uitest::FullWindowSceneTest {
 protected:
  static constexpr const char* kServer = "https://api.example.test";

  void SetUp() override {
    FullWindowSceneTest::SetUp();
    if (HasFatalFailure()) return;
    halcytest::startSettingsWith(installation(kServer), catalogueWith(true, true));
    AppDelegate* app = AppDelegate::getInstance();
    wasAgreed = app->isAgreed();
    app->setAgreed(true);
    app->setCurrentUser("kai");
    user = app->getCurrentUser();
    ASSERT_NE(user, nullptr);
    platform::createDirectories(user->getUserDataFolder());
    platform::setQuitHandler([this] { ++quits; });
    PEAudio::takeRequests();
  }
  void TearDown() override {
    PESelectBox::close();
    PEKeyboard::dismissCurrent(0);
    frames(2);
    platform::setQuitHandler(nullptr);
    Settings::getInstance()->setParentalControl({});
    AppDelegate::getInstance()->setAgreed(wasAgreed);
    AppDelegate::getInstance()->setCurrentUser("");
    FullWindowSceneTest::TearDown();
  }

  // Pushes a Scene made now over the running screen (a plain one when none of
  // ours runs) and returns its page once shown.
  template <class Page>
  Page* pushPage(const std::function<engine::Scene*()>& make) {
    if (PEBaseScene::getRunningBaseScene() == nullptr) runScreen();
    director->pushScene(make());
    frames(3);
    return dynamic_cast<Page*>(PEBaseScene::getRunningBaseScene());
  }

  // The same over the first screen alone, as each screenshot shows a page.
  template <class Page>
  Page* pushPageAlone(const std::function<engine::Scene*()>& make) {
    director->popToRootScene();
    frames(2);
    return pushPage<Page>(make);
  }

  std::string runningScreen() const {
    PEBaseScene* screen = PEBaseScene::getRunningBaseScene();
    return screen != nullptr ? screen->getClassName() : std::string("(none)");
  }
  // The running screen's class name once a replacement (and its fade) is over.
  std::string settledScreen() {
    frames(75);
    return runningScreen();
  }

  static PEScrollingLayer* columnOf(PEDialogBox* box) { return uitest::formColumn(box); }

  // What closing the keyboard on the typed text does to the box.
  static void typeAndClose(PEInputBox* box, const std::string& text) {
    box->setText(text);
    box->onDismissKeyboard(nullptr, box->getTextLabel());
  }
  void escape() { key(engine::EventKeyboard::KeyCode::KEY_ESCAPE); }

  // The open select box's row of that value tapped; false when it has none.
  bool chooseRow(const std::string& value) {
    PESelectBox* list = PESelectBox::getCurrent();
    if (list == nullptr) return false;
    for (engine::Node* child : list->getScrollingLayer()->innerNode->getChildren()) {
      auto* row = dynamic_cast<PESelectBoxItem*>(child);
      if (row == nullptr || row->getValue() != value) continue;
      const Size s = row->getContentSize();
      tapAt(row->convertToWorldSpace(Vec2(s.width / 2, -s.height / 2)));
      return true;
    }
    return false;
  }

  // Labels and boxes of every row keep clear of each other and inside the box.
  static void expectRowsClear(PEDialogBox* box) {
    const std::vector<engine::Label*> labels = rowsOf<engine::Label>(box);
    const std::vector<PEInputBox*> values = rowsOf<PEInputBox>(box);
    ASSERT_EQ(labels.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_LT(worldBox(labels[i]).getMaxX(), worldBox(values[i]).getMinX()) << labels[i]->getString();
      EXPECT_LE(worldBox(values[i]).getMaxX(), worldBox(box->frameLayer).getMaxX()) << labels[i]->getString();
    }
  }

  // The window resized through the window system: the page's box, still of
  // its own size, stands in the middle of a shade that covers the new window.
  void expectBoxFitsAfterResize(PEDialogBox* box, const Size& window, const Size& boxSize) {
    resizeWindow(static_cast<int>(window.width), static_cast<int>(window.height));
    frames(2);
    EXPECT_EQ(box->dimLayer->getContentSize(), PEBaseScene::getScreenSize());
    const engine::Rect dim = worldBox(box->dimLayer);
    const engine::Rect frame = worldBox(box->frameLayer);
    EXPECT_NEAR(frame.getMidX(), dim.getMidX(), 0.5);
    EXPECT_NEAR(frame.getMidY(), dim.getMidY(), 0.5);
    EXPECT_EQ(box->frameLayer->getContentSize(), boxSize);
  }

  PEUser* user = nullptr;
  int quits = 0;
  bool wasAgreed = false;
};

}  // namespace settingstest
