// A fresh installation for the settings: a resource folder of the test's own with
// "custom/settings.json" and "custom/contents.json", and an empty data root.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "platform/CredentialStore.h"
#include "platform/FileServices.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "support/SettingsFixtures.h"
#include "support/TestEnvironment.h"

namespace settingstest {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = halcytest::makeTemporaryFolder("Resources");
    platform::createDirectories(resources + "custom");
    ::setenv("HALCY_RESOURCES", resources.c_str(), 1);
    ::setenv("HALCY_CREDENTIAL_STORE", "file", 1);
    platform::CredentialStore::resetShared();
    engine::FileUtils::destroyInstance();
    Settings::destroyInstance();
  }

  void TearDown() override {
    Settings::destroyInstance();
    engine::FileUtils::destroyInstance();
  }

  // The application's copy of a configuration file.
  void writeResource(const std::string& name, const std::string& text) {
    std::ofstream(resources + "custom/" + name, std::ios::binary | std::ios::trunc) << text;
  }

  static void writeDataFile(const std::string& name, const std::string& text) {
    platform::createDirectories(platform::getApplicationSupportPath(""));
    std::ofstream(platform::getApplicationSupportPath(name), std::ios::binary | std::ios::trunc) << text;
  }

  static std::string readDataFile(const std::string& name) {
    std::ifstream file(platform::getApplicationSupportPath(name), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

  static bool dataFileExists(const std::string& name) {
    return platform::entryExistsAtPath(platform::getApplicationSupportPath(name));
  }

  static mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
  }

  // A start with these files: the application's "settings.json" and the user's
  // "my-settings.json" (none when empty).
  Settings* start(const std::string& settingsJson, const std::string& mySettingsJson = "") {
    writeResource("settings.json", settingsJson);
    if (!mySettingsJson.empty()) writeDataFile("my-settings.json", mySettingsJson);
    return halcytest::restartSettings();
  }

  std::string resources;
};

}  // namespace settingstest
