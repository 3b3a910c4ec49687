// The home menu's reading of an opened URL, up to its decision: any text
// must give one of the kinds, with fields that agree with it, and nothing is
// acted on.
#include <string>

#include "home/HomeUrlRoute.h"
#include "projects/PEProjectManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const HomeUrlRoute route = HomeUrlRoute::decide(text);
  const std::string logged = route.logText();
  switch (route.kind) {
    case HomeUrlRoute::REFUSED:
      if (!route.argument.empty() || route.projectId != 0) __builtin_trap();
      break;
    case HomeUrlRoute::IMPORT_FILE:
      if (route.scheme != "file") __builtin_trap();
      break;
    case HomeUrlRoute::OPEN_SERVER_WORK:
      if (route.projectId != 0 && !PEProjectManager::isSharedProjectId(route.projectId)) __builtin_trap();
      break;
    case HomeUrlRoute::OPEN_LOCAL_PROJECT:
      if (route.projectId == 0 || PEProjectManager::isSharedProjectId(route.projectId)) __builtin_trap();
      break;
    default:
      break;
  }
  // The log carries the scheme and first segment, never more.
  if (logged.size() != route.scheme.size() + 1 + route.firstSegment.size()) __builtin_trap();
  return 0;
}
