// The player list against the API test server, for deleting and carrying
// users: the settings point at the server's loopback origin, and helpers read
// the open menu, answer dialogs, list the users folder and read archives back.
#pragma once

#include <unzip.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WelcomeFixture.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "engine/network/HttpClient.h"
#include "online/PEHttpClient.h"
#include "shell/ScriptedRunReport.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "support/ApiTestServer.h"
#include "support/TestEnvironment.h"
#include "ui/PEButton.h"
#include "ui/PEMenu.h"

namespace welcometest {

class TransferTest : public WelcomeTest {
 protected:
  void SetUp() override {
    WelcomeTest::SetUp();
    if (HasFatalFailure()) return;
    WelcomeExistingPlayerScene::sortType = 0;
    WelcomeExistingPlayerScene::scrollX = 0;
    WelcomeExistingPlayerScene::searchKeyword.clear();
    // Each case starts without users, also when the cases share a process.
    platform::removeFile(usersFolder());
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      ::unsetenv(name);
    // Only the loopback server is reached.
    ::setenv("HALCY_NETWORK", "offline", 1);
    goOnline();
  }
  void TearDown() override {
    server.stop();
    frames(2);
    engine::network::HttpClient::destroyInstance();
    ::unsetenv("HALCY_NETWORK");
    Settings::getInstance()->setPresignedPost(false);
    WelcomeTest::TearDown();
  }

  void goOnline() {
    Settings* settings = Settings::getInstance();
    settings->setUseCloud(1);
    settings->setApiBaseUrl(server.baseUrl());
    PEHttpClient::getInstance()->setServer("", server.baseUrl());
  }
  static void goOffline() { Settings::getInstance()->setUseCloud(0); }

  WelcomeExistingPlayerScene* runList() {
    return runAs<WelcomeExistingPlayerScene>(WelcomeExistingPlayerScene::createScene());
  }

  static std::vector<std::string> rowNames(WelcomeExistingPlayerScene* screen) {
    std::vector<std::string> names;
    for (PEButton* button : screen->getUserButtons()) names.push_back(button->getName());
    return names;
  }
  static PEButton* userButton(WelcomeExistingPlayerScene* screen, const std::string& name) {
    for (PEButton* button : screen->getUserButtons()) {
      if (button->getName() == name) return button;
    }
    return nullptr;
  }
  static PEButton* deleteMark(PEButton* button) {
    for (engine::Node* child : button->getNode()->getChildren()) {
      if (auto* mark = dynamic_cast<PEButton*>(child)) return mark;
    }
    return nullptr;
  }

  // A right click on the node's centre, in window pixels.
  void rightClick(const engine::Node* node) {
    const float scale = windowSize().width / designSize().width;
    const Vec2 p = worldCentre(node) * scale;
    view->onGLFWMouseMoveCallBack(view->getWindow(), p.x, windowSize().height - p.y);
    view->onGLFWMouseCallBack(view->getWindow(), 1, 1, 0);
    view->onGLFWMouseCallBack(view->getWindow(), 1, 0, 0);
    frame();
  }
  void tapNode(const engine::Node* node, int id) {
    const float scale = windowSize().width / designSize().width;
    tap(worldCentre(node) * scale, id);
  }

  // The rows of the most recent open menu, in order.
  static std::vector<engine::MenuItem*> menuRows() {
    std::vector<engine::MenuItem*> rows;
    if (PEDialogBox::openDialogBoxes.empty()) return rows;
    PEDialogBox* box = PEDialogBox::openDialogBoxes.back();
    if (box->menu == nullptr) return rows;
    for (engine::Node* child : box->menu->getChildren()) {
      if (auto* item = dynamic_cast<engine::MenuItem*>(child)) rows.push_back(item);
    }
    return rows;
  }
  static std::vector<int> menuTags() {
    std::vector<int> tags;
    for (engine::MenuItem* item : menuRows()) tags.push_back(item->getTag());
    return tags;
  }
  static std::vector<std::string> menuTexts() {
    std::vector<std::string> texts;
    for (engine::MenuItem* item : menuRows()) texts.push_back(ScriptedRunReport::firstLabelText(item));
    return texts;
  }
  // Taps the row of the open menu with the tag.
  void chooseRow(int tag) {
    for (engine::MenuItem* item : menuRows()) {
      if (item->getTag() == tag) {
        tapNode(item, 7);
        frames(2);
        return;
      }
    }
    ADD_FAILURE() << "no row " << tag;
  }

  // Types the text into the open text dialog and taps its OK.
  void answerTextDialog(WelcomeExistingPlayerScene* screen, const std::string& text) {
    ASSERT_NE(screen->dialogBox, nullptr);
    ASSERT_NE(screen->inputBox, nullptr);
    screen->inputBox->setText(text);
    std::vector<PEButton*> buttons = buttonsOf(screen->dialogBox);
    ASSERT_FALSE(buttons.empty());
    tapNode(buttons.front(), 8);
    frames(2);
  }
  // Waits for the result dialog and answers its message.
  std::string resultMessage(WelcomeExistingPlayerScene* screen) {
    const bool shown = framesUntil([&] { return screen->dialogBox != nullptr && screen->loadingDialogBox == nullptr; });
    return shown ? messageOf(screen->dialogBox) : std::string("(no dialog)");
  }

  static std::string usersFolder() { return AppDelegate::getInstance()->getUserFolder(""); }
  static std::string storedUsername() {
    std::string name;
    platform::DefaultsStore::standard().read("username", name);
    return name;
  }
  static std::set<std::string> users() {
    const std::vector<std::string> names = platform::listDirectory(usersFolder());
    return {names.begin(), names.end()};
  }
  // What an unpacking or a deletion may have left in the data root and the
  // cache root.
  static std::vector<std::string> leftovers() {
    std::vector<std::string> found;
    for (const std::string& root : {platform::getApplicationSupportPath(""), platform::getCachesPath("")}) {
      for (const std::string& name : platform::listDirectory(root)) {
        if (name.rfind(".importing-", 0) == 0 || name.rfind(".deleting-", 0) == 0) found.push_back(name);
      }
    }
    return found;
  }

  static void writeFile(const std::string& path, const std::string& bytes) {
    platform::createDirectories(path.substr(0, path.rfind('/')));
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  // The entry names of archive bytes, in order.
  static std::vector<std::string> entryNames(const std::string& bytes) {
    const std::string path = halcytest::makeTemporaryFolder("entries") + "archive.zip";
    std::ofstream(path, std::ios::binary) << bytes;
    std::vector<std::string> names;
    unzFile archive = unzOpen64(path.c_str());
    if (archive == nullptr) return names;
    for (int more = unzGoToFirstFile(archive); more == UNZ_OK; more = unzGoToNextFile(archive)) {
      char name[1024];
      if (unzGetCurrentFileInfo64(archive, nullptr, name, sizeof(name), nullptr, 0, nullptr, 0) == UNZ_OK) {
        names.emplace_back(name);
      }
    }
    unzClose(archive);
    return names;
  }

  halcytest::ApiTestServer server;
};

}  // namespace welcometest
