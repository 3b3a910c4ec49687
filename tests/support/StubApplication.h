// An application object for tests that need one to exist (the director hands
// its frame interval to it) but never launch it.
#pragma once

#include "engine/platform/Application.h"

namespace halcytest {

class StubApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

}  // namespace halcytest
