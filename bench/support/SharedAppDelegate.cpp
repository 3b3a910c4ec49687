// Every benchmark process of the application has its one application object,
// as the running application does, made before main and kept to the end of the
// process: screens, stores and services reach it through
// AppDelegate::getInstance.
#include "shell/AppDelegate.h"
#include "utils/PELog.h"

namespace {

const bool made = [] {
  const bool logging = PELog_IsEnabled();
  if (AppDelegate::getInstance() == nullptr) new AppDelegate();
  // The application starts with its log off; the benchmarks keep it as it was.
  PELog_SetEnabled(logging);
  return true;
}();

}  // namespace
