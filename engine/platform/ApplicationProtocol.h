// What the engine asks of the application object: its life-cycle callbacks and
// the platform questions (language, version, platform, opening URLs).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/LanguageType.h"

namespace engine {

class ApplicationProtocol {
 public:
  // The engine's platform numbering; the desktop answers as the engine's
  // desktop platform, which the application's desktop paths test for.
  enum class Platform : int32_t {
    MAC = 2,
  };

  // Destroys the autorelease pools: nothing may be autoreleased once the
  // application object is gone.
  virtual ~ApplicationProtocol();

  // Start-up: makes the window and the first scene; false fails the launch.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  // Files dropped on the window; the strings are valid during the call only.
  virtual void applicationDidReceiveDropFiles(int32_t /*count*/, const char** /*paths*/) {}
  virtual void setAnimationInterval(float interval) = 0;
  // Lets the application choose the window's context attributes before the window exists.
  virtual void initGLContextAttrs() {}
  virtual LanguageType getCurrentLanguage() = 0;
  // Two letters and a terminating NUL; overwritten by the next call.
  virtual const char* getCurrentLanguageCode() = 0;
  virtual Platform getTargetPlatform() = 0;
  virtual std::string getVersion() = 0;
  virtual bool openURL(const std::string& url) = 0;
};

}  // namespace engine
