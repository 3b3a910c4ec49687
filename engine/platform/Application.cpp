#include "engine/platform/Application.h"

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/base/Director.h"
#include "engine/base/Utils.h"
#include "engine/platform/GLView.h"
#include "platform/Platform.h"

#ifndef HALCY_VERSION
#define HALCY_VERSION ""
#endif

namespace engine {
namespace {
Application* s_sharedApplication = nullptr;
// Two letters and the terminator, overwritten by every query.
char s_languageCode[3] = {};

// Seconds x 1000 plus microseconds x 0.001, truncated.
int64_t wallClockMilliseconds() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return static_cast<int64_t>(static_cast<double>(now.tv_sec) * 1000.0 +
                              static_cast<double>(now.tv_usec) * 0.001);
}

void sleepMicroseconds(int64_t microseconds) { usleep(static_cast<useconds_t>(microseconds)); }
}  // namespace

Application::Application() : _clock(wallClockMilliseconds), _sleeper(sleepMicroseconds) {
  s_sharedApplication = this;
}

Application::~Application() {
  if (s_sharedApplication == this) s_sharedApplication = nullptr;
}

Application* Application::getInstance() { return s_sharedApplication; }

void Application::setAnimationInterval(float interval) {
  _animationInterval = static_cast<int64_t>(interval * 1000.0f);
}

int Application::run() {
  initGLContextAttrs();
  if (!applicationDidFinishLaunching()) return 1;

  GLView* view = Director::getInstance()->getOpenGLView();
  if (view == nullptr) return 1;
  // Ending the view releases the director's reference; this one keeps the
  // view alive until the loop is done with it.
  view->retain();

  while (!view->windowShouldClose()) {
    // Popping the last scene destroys the director inside a frame: nothing is
    // left to drive then.
    Director* director = Director::existingInstance();
    if (director == nullptr) break;
    const int64_t last = _clock();
    director->mainLoop();
    view->pollEvents();
    const int64_t now = _clock();
    // A frame that took the whole interval is followed at once; lost time is
    // not caught up.
    if (now - last < _animationInterval) _sleeper((_animationInterval + last - now) * 1000);
  }

  // A window closed through the view has already let go of the director's
  // reference, so the director is neither ended nor purged then.
  Director* director = Director::existingInstance();
  if (director != nullptr && view->isOpenGLReady()) {
    director->end();
    director->mainLoop();
  }
  view->release();
  return 0;
}

LanguageType Application::getCurrentLanguage() {
  return utils::getLanguageTypeByISO2(platform::preferredLanguageCode().c_str());
}

const char* Application::getCurrentLanguageCode() {
  const std::string code = platform::preferredLanguageCode();
  // Codes of three letters (such as "fil") do not fit the two-letter form;
  // they are given as English, as the language type gives them.
  const std::string kept = code.size() == 2 ? code : "en";
  std::memcpy(s_languageCode, kept.c_str(), 2);
  s_languageCode[2] = '\0';
  return s_languageCode;
}

std::string Application::getVersion() { return HALCY_VERSION; }

bool Application::openURL(const std::string& url) { return platform::openUrl(url); }

void Application::setStartupPath(const std::string& path) {
  _startupPath = path;
  std::replace(_startupPath.begin(), _startupPath.end(), '\\', '/');
}

void showMessageBox(const char* message, const char* title) {
  // The only message comes from a failed window creation, when no window
  // exists to show an alert on; standard error is where the user who started
  // the program looks then.
  std::fprintf(stderr, "%s: %s\n", title != nullptr ? title : "", message != nullptr ? message : "");
}

void printLine(const char* text) { std::printf("%s\n", text != nullptr ? text : ""); }

}  // namespace engine
