// The settings menu and its pages in the 1280 × 800 window, as the child
// "kid" of the home fixture sees them: an installation with every endpoint and
// a support address, the network state chosen per test, the browser and the
// mail program replaced by recording stand-ins, and the notices and blocked
// users in the player's own stores.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/home/HomeFixture.h"
#include "engine/2d/MenuItem.h"
#include "online/PEUserBlockReportManager.h"
#include "projects/PENoticeManager.h"
#include "settings/SettingScene.h"
#include "support/TestEnvironment.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PEJsonUtils.h"

namespace uitest {

class SettingsMenuFixture : public HomeFixture {
 protected:
  static constexpr const char* kSupport = "help@halcy.test";

  void SetUp() override {
    HomeFixture::SetUp();
    if (HasFatalFailure()) return;
    startInstallation(true);
    recordings = halcytest::makeTemporaryFolder("settings-menu-openers");
    // The browser and the mail program: each writes its one argument as a line.
    opened = recordings + "opened.txt";
    mailed = recordings + "mailed.txt";
    writeRecorder(recordings + "opener.sh", opened);
    writeRecorder(recordings + "xdg-email", mailed);
    ::setenv("HALCY_URL_OPENER", (recordings + "opener.sh").c_str(), 1);
    const char* path = std::getenv("PATH");
    savedPath = path != nullptr ? path : "";
    ::setenv("PATH", (recordings + ":" + savedPath).c_str(), 1);
    ::setenv("HALCY_NETWORK", "offline", 1);
  }

  void TearDown() override {
    SettingScene::cacheClearer = nullptr;
    SettingScene::clockMillis = nullptr;
    SettingScene::sleepMillis = nullptr;
    SettingScene::workerStarter = nullptr;
    ::unsetenv("HALCY_URL_OPENER");
    ::unsetenv("HALCY_NETWORK");
    ::setenv("PATH", savedPath.c_str(), 1);
    HomeFixture::TearDown();
  }

  // The installation: every endpoint of one web server, and the support
  // address when asked.
  static void startInstallation(bool supportMail) {
    const std::string lists =
        halcytest::catalogueList("projects", "MINE") + "," + halcytest::catalogueList("assignments", "MINE");
    std::string settings =
        R"({"useCloud":1,"webUrl":"https://web.halcy.test","spaceUrl":"https://space.halcy.test",)"
        R"("classroomUrl":"https://classroom.halcy.test")";
    if (supportMail) settings += std::string(R"(,"supportMail":")") + kSupport + "\"";
    // The overrides an earlier test saved (a server address) must not reach this one.
    platform::removeFile(platform::getApplicationSupportPath("my-settings.json"));
    halcytest::startSettingsWith(settings + "}", "[" + lists + "]");
  }

  static void writeRecorder(const std::string& file, const std::string& into) {
    std::ofstream(file) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << into << "'\n";
    ::chmod(file.c_str(), 0755);
  }

  static std::string readFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The stand-ins run as processes of their own: give them a moment.
  static std::string waitForLines(const std::string& file) {
    for (int i = 0; i < 500 && readFile(file).empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return readFile(file);
  }

  // Notices of the player's store; each entry is an object of the server's form.
  static void storeNotices(const std::string& json) {
    PENoticeManager* store = user()->getNoticeManager();
    ASSERT_NE(store, nullptr);
    store->setNotices(parseJson(json).get<picojson::array>());
  }
  // A notice read or not, released at that time, in both languages unless
  // the Japanese texts are empty.
  static std::string notice(int id, int releasedAt, const std::string& title, const std::string& body,
                            const std::string& titleJa = "", const std::string& bodyJa = "") {
    picojson::object object{{"id", picojson::value(std::to_string(id))},
                            {"released_at", picojson::value(std::to_string(releasedAt))},
                            {"updated_at", picojson::value(std::to_string(releasedAt))},
                            {"title_en", picojson::value(title)},
                            {"body_en", picojson::value(body)},
                            {"title_ja", picojson::value(titleJa)},
                            {"body_ja", picojson::value(bodyJa)}};
    return picojson::value(object).serialize();
  }
  static void block(const std::string& username, const std::string& nickname) {
    PEUserBlockReportManager* store = user()->getUserBlockReportManager();
    ASSERT_NE(store, nullptr);
    store->blockUser(username, nickname);
  }

  // The menu built now and made the running screen.
  SettingScene* openMenu() {
    director->replaceScene(SettingScene::createScene());
    frames(3);
    return dynamic_cast<SettingScene*>(running());
  }

  // The grid's items in list order.
  static std::vector<engine::MenuItem*> items(SettingScene* menu) {
    std::vector<engine::MenuItem*> found;
    for (engine::Node* child : menu->getMenu()->getChildren()) {
      if (auto* item = dynamic_cast<engine::MenuItem*>(child)) found.push_back(item);
    }
    return found;
  }
  static std::vector<int> rowTags(SettingScene* menu) {
    std::vector<int> tags;
    for (engine::MenuItem* item : items(menu)) tags.push_back(item->getTag());
    return tags;
  }
  static engine::MenuItem* item(SettingScene* menu, int tag) {
    return dynamic_cast<engine::MenuItem*>(menu->getMenu()->getChildByTag(tag));
  }
  // A row chosen as the grid's callback reports it.
  void chooseRow(SettingScene* menu, int tag) {
    engine::MenuItem* row = item(menu, tag);
    ASSERT_NE(row, nullptr) << "no row " << tag;
    menu->onMenuTapped(row);
    frames(3);
  }
  // The buttons of a dialog's content, left to right.
  static std::vector<PEButton*> buttonsOf(PEDialogBox* box) {
    std::vector<PEButton*> found;
    if (box == nullptr) return found;
    for (engine::Node* child : box->contentLayer->getChildren()) {
      if (auto* button = dynamic_cast<PEButton*>(child)) found.push_back(button);
    }
    std::sort(found.begin(), found.end(),
              [](PEButton* a, PEButton* b) { return a->getPositionX() < b->getPositionX(); });
    return found;
  }
  // Taps the dialog's button of that index, as the user would.
  void answer(PEDialogBox* box, size_t index) {
    const std::vector<PEButton*> buttons = buttonsOf(box);
    ASSERT_LT(index, buttons.size());
    buttons[index]->tap();
    frames(2);
  }
  // The menu with every one of its sixteen rows, too many for the window.
  SettingScene* openMenuOfEveryRow() {
    ::setenv("HALCY_NETWORK", "online", 1);
    user()->setSignedIn(true);
    Settings::getInstance()->setAllowChangeFont(true);
    storeNotices("[" + notice(1, 100, "Hello", "Welcome") + "]");
    block("u-1", "Blocked One");
    return openMenu();
  }
  static bool arrowShown(SettingScene* menu, int tag) {
    engine::Node* arrow = menu->getArrow(tag);
    return arrow != nullptr && arrow->isVisible();
  }

  std::string recordings;
  std::string opened;
  std::string mailed;
  std::string savedPath;
};

}  // namespace uitest
