// The decision is kept free of side effects so the home menu's handlers only
// act on it, and the fuzzer can drive it with any text.
#include "home/HomeUrlRoute.h"

#include "projects/PEProjectManager.h"
#include "utils/PENumberUtils.h"
#include "utils/PEUrl.h"

namespace {

bool isApplicationScheme(const std::string& scheme) {
  return scheme == "halcy" || scheme == "halcy-inhouse" || scheme == "halcy-debug";
}

}  // namespace

HomeUrlRoute HomeUrlRoute::decide(const std::string& url) {
  HomeUrlRoute route;
  if (url.empty()) return route;
  const PEUrl parsed(url);
  // "scheme:///" reads as one empty segment: no segment either.
  const bool noSegment = parsed.segments.empty() || (parsed.segments.size() == 1 && parsed.segments[0].empty());
  if (!parsed.valid || noSegment) return route;
  route.scheme = parsed.scheme;
  route.firstSegment = parsed.segments[0];
  if (parsed.scheme == "file") {
    route.kind = IMPORT_FILE;
    route.filePath = parsed.path;
    return route;
  }
  if (!isApplicationScheme(parsed.scheme)) return route;
  route.selector = parsed.segments[0];
  if (parsed.segments.size() == 1) {
    route.kind = OPEN_SELECTOR;
    return route;
  }
  route.argument = parsed.segments[1];
  if (route.firstSegment == "device_registration_code") {
    route.selector.clear();
    route.kind = REGISTER_DEVICE;
    return route;
  }
  if (route.firstSegment == "space_app") {
    route.selector.clear();
    route.kind = CHANGE_SPACE;
    return route;
  }
  // An empty second segment (a trailing "/") reads as the number 0: a token
  // that names nothing, which the server refuses.
  route.projectId = isInteger(route.argument) ? toInt(route.argument) : 0;
  route.kind = route.projectId == 0 || PEProjectManager::isSharedProjectId(route.projectId) ? OPEN_SERVER_WORK
                                                                                            : OPEN_LOCAL_PROJECT;
  return route;
}

std::string HomeUrlRoute::logText() const { return scheme + "/" + firstSegment; }
