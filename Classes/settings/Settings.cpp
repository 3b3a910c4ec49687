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

}  // namespace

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
