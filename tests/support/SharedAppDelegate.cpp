// Every test process of the application has its one application object, as
// the running application does, made before the first test and kept to the
// end of the process: screens, stores and services reach it through
// AppDelegate::getInstance.
#include <gtest/gtest.h>

#include "shell/AppDelegate.h"
#include "utils/PELog.h"

namespace {

class SharedAppDelegate : public ::testing::Environment {
 public:
  void SetUp() override {
    const bool logging = PELog_IsEnabled();
    if (AppDelegate::getInstance() == nullptr) new AppDelegate();
    // The application starts with its log off; tests read it.
    PELog_SetEnabled(logging);
  }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new SharedAppDelegate());

}  // namespace
