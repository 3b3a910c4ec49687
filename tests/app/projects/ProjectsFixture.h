// A fresh user with a project service, a small table of project lists, and
// helpers that write list files, project folders and bundle archives, so tests
// see what the service really leaves on disk.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "support/SettingsFixtures.h"
#include "support/TestEnvironment.h"
#include "utils/PETimeUtils.h"

namespace projectstest {

class ProjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = halcytest::makeTemporaryFolder("Resources");
    ::setenv("HALCY_RESOURCES", resources.c_str(), 1);
    engine::FileUtils::destroyInstance();
    halcytest::startSettingsWith(
        "{}", halcytest::catalogue({halcytest::catalogueList("projects", "MINE"),
                                    halcytest::catalogueList("course1", "COURSE", 3),
                                    halcytest::catalogueList("samples", "SAMPLE"),
                                    halcytest::catalogueList("works", "SHARED"),
                                    halcytest::catalogueList("favorites", "SHARED")}));
    AppDelegate* app = AppDelegate::getInstance();
    app->clearUsers();
    app->setLanguage(engine::LanguageType::ENGLISH);
    // Every test its own user, so nothing is left from an earlier one.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    previousUser = app->getCurrentUserName();
    app->setCurrentUser(std::string(test->test_suite_name()) + "." + test->name());
    manager = app->getProjectManager();
    ASSERT_NE(manager, nullptr);
    store = manager->getDatabase();
    ASSERT_NE(store, nullptr);
  }

  void TearDown() override {
    drainMainThread();
    AppDelegate::getInstance()->clearUsers();
    AppDelegate::getInstance()->setCurrentUser(previousUser);
    setMockTime("");
    engine::FileUtils::destroyInstance();
  }

  // Runs what worker threads and deferred calls posted to the main thread.
  static void drainMainThread() { engine::Director::getInstance()->getScheduler()->update(0.0f); }

  static AppDelegate* app() { return AppDelegate::getInstance(); }
  std::string userdata() const { return app()->getUserDataFolder(""); }
  std::string listPath(const std::string& selector) const { return app()->getSelectorJsonPath(selector); }

  // A project folder, as the list readers expect to find one.
  std::string makeProjectFolder(int id, const std::string& selector = "projects") const {
    const std::string folder = app()->getProjectFolder(id, selector);
    platform::createDirectories(folder);
    return folder;
  }

  static void writeText(const std::string& path, const std::string& text) {
    platform::createDirectories(path.substr(0, path.find_last_of('/')));
    std::ofstream(path, std::ios::binary) << text;
  }

  static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void writeList(const std::string& selector, const std::string& json) const { writeText(listPath(selector), json); }
  std::string readList(const std::string& selector) const { return readText(listPath(selector)); }

  std::string resources;
  std::string previousUser;
  PEProjectManager* manager = nullptr;
  PEProjectDatabase* store = nullptr;
};

}  // namespace projectstest
