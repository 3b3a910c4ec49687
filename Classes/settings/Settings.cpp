#include "settings/Settings.h"

#include <mutex>

namespace {

// Guards every stand-in value: the project service reads them from worker threads.
std::mutex& settingsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& apiBaseURL() {
  static std::string url;
  return url;
}

std::vector<SelectorInfo>& selectorTable() {
  static std::vector<SelectorInfo> table{SelectorInfo{"projects", MINE, {}, 0, ""}};
  return table;
}

struct FontChoice {
  std::string name;
  bool allowed = true;
};

FontChoice& fontChoice() {
  static FontChoice choice;
  return choice;
}

struct LevelTable {
  std::map<int, std::vector<std::string>> names;
  std::vector<std::string> teacherNames;
};

LevelTable& levelTable() {
  static LevelTable table;
  return table;
}

}  // namespace

std::string Settings::getFontName() {
  std::lock_guard<std::mutex> guard(settingsMutex());
  return fontChoice().name;
}

void Settings::setFontName(const std::string& name) {
  std::lock_guard<std::mutex> guard(settingsMutex());
  fontChoice().name = name;
}

bool Settings::getAllowChangeFont() {
  std::lock_guard<std::mutex> guard(settingsMutex());
  return fontChoice().allowed;
}

void Settings::setAllowChangeFont(bool allow) {
  std::lock_guard<std::mutex> guard(settingsMutex());
  fontChoice().allowed = allow;
}

bool Settings::hasApiBaseURL() {
  std::lock_guard<std::mutex> guard(settingsMutex());
  return !apiBaseURL().empty();
}

void Settings::setApiBaseURL(const std::string& url) {
  std::lock_guard<std::mutex> guard(settingsMutex());
  apiBaseURL() = url;
}

std::vector<SelectorInfo> Settings::refresh() {
  std::lock_guard<std::mutex> guard(settingsMutex());
  return selectorTable();
}

void Settings::setSelectors(std::vector<SelectorInfo> selectors) {
  std::lock_guard<std::mutex> guard(settingsMutex());
  selectorTable() = std::move(selectors);
}

SelectorInfo Settings::getWorksSelectorInfo() { return SelectorInfo{"works", SHARED, {}, 0, ""}; }

std::vector<std::string> Settings::getAllowedNames(int level, int role) {
  std::lock_guard<std::mutex> lock(settingsMutex());
  const LevelTable& table = levelTable();
  std::vector<std::string> names;
  for (const auto& [tableLevel, levelNames] : table.names) {
    if (level <= 998 && tableLevel > level) break;
    names.insert(names.end(), levelNames.begin(), levelNames.end());
  }
  if (role > 0) names.insert(names.end(), table.teacherNames.begin(), table.teacherNames.end());
  return names;
}

void Settings::setLevelTable(const std::map<int, std::vector<std::string>>& names,
                             const std::vector<std::string>& teacherNames) {
  std::lock_guard<std::mutex> lock(settingsMutex());
  levelTable() = LevelTable{names, teacherNames};
}

namespace {

struct ServerChoice {
  std::string defaultServerURL;
  int useCloud = 1;
};

ServerChoice& serverChoice() {
  static ServerChoice choice;
  return choice;
}

}  // namespace

bool Settings::hasDefaultServer() {
  std::lock_guard<std::mutex> guard(settingsMutex());
  return serverChoice().defaultServerURL.rfind("http", 0) == 0;
}

void Settings::setDefaultServerURL(const std::string& url) {
  std::lock_guard<std::mutex> guard(settingsMutex());
  serverChoice().defaultServerURL = url;
}

int Settings::getUseCloud() {
  std::lock_guard<std::mutex> guard(settingsMutex());
  return serverChoice().useCloud;
}

void Settings::setUseCloud(int useCloud) {
  std::lock_guard<std::mutex> guard(settingsMutex());
  serverChoice().useCloud = useCloud;
}
