// Configuration fixtures: the settings read files as in a real start, so tests
// lay out the files and start the settings again instead of poking values in.
#pragma once

#include <fstream>
#include <initializer_list>
#include <string>

#include "platform/Platform.h"
#include "settings/Settings.h"

namespace halcytest {

// Writes a data-root copy of a configuration file ("settings.json",
// "contents.json") with its lock beside it, so starts keep it.
inline void writeLockedConfiguration(const std::string& name, const std::string& text) {
  platform::createDirectories(platform::getApplicationSupportPath(""));
  const std::string path = platform::getApplicationSupportPath(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  std::ofstream(path + ".lock", std::ios::trunc).flush();
}

// One list of "contents.json" titled in both languages; `unzip` is its archives' JSON array.
inline std::string catalogueList(const std::string& name, const std::string& type, int lesson = 0,
                                 const std::string& unzip = "[]") {
  return R"({"name":")" + name + R"(","type":")" + type + R"(","title":{"en":")" + name + R"(","ja":")" + name +
         R"("},"lesson":)" + std::to_string(lesson) + R"(,"unzip":)" + unzip + "}";
}

// One archive entry of a list: the archive under "custom/" and the list file it brings.
inline std::string catalogueArchive(int id, const std::string& zip, const std::string& json, int lesson = 0) {
  return R"({"id":)" + std::to_string(id) + R"(,"zip":")" + zip + R"(","json":")" + json + R"(","lesson":)" +
         std::to_string(lesson) + "}";
}

// A catalogue of the lists, in order.
inline std::string catalogue(std::initializer_list<std::string> lists) {
  std::string text = "[";
  for (const std::string& list : lists) text += (text.size() > 1 ? "," : "") + list;
  return text + "]";
}

// Starts the settings again from the files, as a new process would.
inline Settings* restartSettings() {
  Settings::destroyInstance();
  return Settings::getInstance();
}

// A start with this "settings.json" (and "contents.json" when given).
inline Settings* startSettingsWith(const std::string& settingsJson, const std::string& contentsJson = "") {
  writeLockedConfiguration("settings.json", settingsJson);
  if (!contentsJson.empty()) writeLockedConfiguration("contents.json", contentsJson);
  return restartSettings();
}

}  // namespace halcytest
