// A course-work reply body through the local user's reply handler into the
// user's course works, then every course work made a project of the
// "assignments" list, on a store and folders in scratch: the first byte picks
// the status and whether the user is signed in (the works the course works
// name are then asked for, offline), the rest is the body.
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzScratchHome.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Scheduler.h"
#include "online/PEHttpResponse.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "support/SettingsFixtures.h"

namespace {

constexpr int kStatuses[] = {200, 201, 299, 399, 404, 500, -1, 0};

PEProjectManager* service() {
  static PEProjectManager* manager = []() -> PEProjectManager* {
    if (!halcyfuzz::useScratchHome("assignments-reply")) return nullptr;
    halcytest::writeLockedConfiguration(
        "contents.json",
        halcytest::catalogue({halcytest::catalogueList("projects", "MINE"), halcytest::catalogueList("works", "SHARED"),
                              halcytest::catalogueList("course1", "COURSE"),
                              halcytest::catalogueList("assignments", "MINE")}));
    // Nothing leaves the process: the works the course works name are
    // answered as offline.
    halcytest::restartSettings()->setUseCloud(0);
    // Workers run in the call, so every input ends before the next.
    PEProjectManager::setWorkerStarter([](std::function<void()> body) { body(); });
    AppDelegate* app = AppDelegate::getInstance();
    app->setCurrentUser("fuzz");
    PEUser* user = app->getCurrentUser();
    user->setClassroomId("room");
    // Two projects a course work may be based on: a downloaded work and a
    // folder without any project.
    const std::string work = app->getProjectFolder(30000001, "works");
    platform::createDirectories(work);
    std::ofstream(work + "/project.json") << R"({"attributes":{"name":"work"}})";
    platform::createDirectories(app->getProjectFolder(30000002, "works"));
    return user->getProjectManager();
  }();
  return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PEProjectManager* manager = service();
  if (manager == nullptr || size < 1) return 0;
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  user->setSignedIn((data[0] & 0x80) != 0);

  PEHttpResponse* response = PEHttpResponse::create(nullptr);
  response->status = kStatuses[data[0] % (sizeof(kStatuses) / sizeof(kStatuses[0]))];
  if (size > 1) response->setBody(reinterpret_cast<const char*>(data + 1), size - 1);
  user->fetchAssignments([](bool, const std::string&) {});
  user->onAssignmentsReply(response);
  halcyfuzz::drainMainThread();

  manager->setSelector("assignments");
  manager->assignProjects([](PEProjectManager::Result, const std::vector<PEProjectRef*>&) {});
  halcyfuzz::drainMainThread();
  manager->removeAssignedProjects([](PEProjectManager::Result) {});
  halcyfuzz::drainMainThread();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
