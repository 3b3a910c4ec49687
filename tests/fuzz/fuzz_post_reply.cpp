// A reply to each POST request of the project service through its reply
// handler, against a project of a store in scratch folders: the first byte
// picks the request's tag, the second the status, then header lines up to an
// empty line, then the body. The handle, its row and its list entry take what
// the reply says; a reply that offers an upload form starts the upload step.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzScratchHome.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "support/SettingsFixtures.h"

namespace {

constexpr int kTags[] = {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010, 3999};
constexpr int kStatuses[] = {200, 201, 204, 299, 300, 304, 413, 500, -1, 0};

PEProjectManager* service() {
  static PEProjectManager* manager = []() -> PEProjectManager* {
    if (!halcyfuzz::useScratchHome("post-reply")) return nullptr;
    halcytest::writeLockedConfiguration("contents.json",
                                        halcytest::catalogue({halcytest::catalogueList("projects", "MINE")}));
    halcytest::restartSettings();
    AppDelegate* app = AppDelegate::getInstance();
    app->setCurrentUser("fuzz");
    const std::string folder = app->getProjectFolder(20000001, "projects");
    platform::createDirectories(folder);
    std::ofstream(folder + "/project.json") << R"({"attributes":{"name":"fuzz"}})";
    return app->getProjectManager();
  }();
  return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PEProjectManager* manager = service();
  if (manager == nullptr || size < 2) return 0;
  AppDelegate* app = AppDelegate::getInstance();
  std::ofstream(app->getSelectorJsonPath("projects"), std::ios::trunc)
      << R"({"projects":[{"id":"20000001","dirty":"1","sharedProjectId":"30000001"}]})";

  PEProjectRef* project = PEProjectRef::create(20000001, "fuzz");
  project->setSelectorInfo(manager->getSelectorInfo("projects"));
  project->contestBarcode = "4900000000001";
  project->uploadPending = (data[0] & 0x80) != 0;

  const int tag = kTags[(data[0] & 0x7f) % (sizeof(kTags) / sizeof(kTags[0]))];
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::POST, "https://fuzz.test/api/v1/works/x");
  request->tag = tag;
  request->setUserData(project);
  if (tag == 3008) {
    // The upload's first request: a share, a contest entry or a turn-in.
    PEHttpRequest* first = PEHttpRequest::create(PEHttpRequest::POST, "https://fuzz.test/api/v1/works/y");
    first->tag = kTags[(data[1] >> 4) % 10];
    request->setUserObject(first);
  }

  PEHttpResponse* response = PEHttpResponse::create(request);
  response->status = kStatuses[data[1] % (sizeof(kStatuses) / sizeof(kStatuses[0]))];
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const size_t split = rest.find("\n\n");
  std::string body = rest;
  if (split != std::string::npos) {
    body = rest.substr(split + 2);
    size_t start = 0;
    while (start < split) {
      const size_t end = std::min(rest.find('\n', start), split);
      const std::string line = rest.substr(start, end - start);
      const size_t colon = line.find(':');
      if (colon != std::string::npos) response->headers[line.substr(0, colon)] = line.substr(colon + 1);
      start = end + 1;
    }
  }
  if (!body.empty()) response->setBody(body.data(), body.size());
  manager->onHttpResponse(response);

  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
