// A works-list reply body through the project service's GET reply handling,
// stored as the list of "works" and read into its store and its list: the
// first byte picks the request's tag and whether the user is signed in (the
// archives and pictures the list names are then asked for, offline), the
// second the status, and the rest is the body the request layer would have
// written to the list's temporary file.
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzScratchHome.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Scheduler.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "support/SettingsFixtures.h"

namespace {

constexpr int kTags[] = {2001, 2005, 2006};
constexpr int kStatuses[] = {200, 201, 299, 304, 404, 500, -1, 0};

PEProjectManager* service() {
  static PEProjectManager* manager = []() -> PEProjectManager* {
    if (!halcyfuzz::useScratchHome("works-reply")) return nullptr;
    halcytest::writeLockedConfiguration(
        "contents.json", halcytest::catalogue({halcytest::catalogueList("projects", "MINE"),
                                               halcytest::catalogueList("works", "SHARED")}));
    // Nothing leaves the process: every request the list names is answered
    // as offline.
    halcytest::restartSettings()->setUseCloud(0);
    // Workers run in the call, so every input ends before the next.
    PEProjectManager::setWorkerStarter([](std::function<void()> body) { body(); });
    AppDelegate* app = AppDelegate::getInstance();
    app->setCurrentUser("fuzz");
    return app->getProjectManager();
  }();
  return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PEProjectManager* manager = service();
  if (manager == nullptr || size < 2) return 0;
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app->getCurrentUser();
  user->setSignedIn((data[0] & 0x80) != 0);
  manager->setSelector("works");
  manager->setLoadStep(0);

  const std::string list = app->getSelectorJsonPath("works");
  const std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
  std::ofstream(list + ".tmp", std::ios::binary | std::ios::trunc) << body;

  const int tag = kTags[(data[0] & 0x7f) % (sizeof(kTags) / sizeof(kTags[0]))];
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::GET, "https://fuzz.test/api/v1/works?page=1");
  request->tag = tag;
  request->downloadPath = list + ".tmp";
  if (tag != 2001) {
    PEProjectRef* project = PEProjectRef::create(30000001, "fuzz");
    project->setSelectorInfo(manager->getSelectorInfo("works"));
    request->setUserData(project);
  }
  PEHttpResponse* response = PEHttpResponse::create(request);
  response->status = kStatuses[data[1] % (sizeof(kStatuses) / sizeof(kStatuses[0]))];
  if (!body.empty()) response->setBody(body.data(), body.size());
  manager->onHttpResponse(response);
  halcyfuzz::drainMainThread();

  // The stamps of the works a list named stay out of the next input's way.
  platform::removeFile(PEUser::getSharedUserDataFolder() + "/works");
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
