#include "settings/Settings.h"

#include <mutex>

namespace {

std::mutex& urlMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& apiBaseURL() {
  static std::string url;
  return url;
}

}  // namespace

bool Settings::hasApiBaseURL() {
  std::lock_guard<std::mutex> guard(urlMutex());
  return !apiBaseURL().empty();
}

void Settings::setApiBaseURL(const std::string& url) {
  std::lock_guard<std::mutex> guard(urlMutex());
  apiBaseURL() = url;
}
