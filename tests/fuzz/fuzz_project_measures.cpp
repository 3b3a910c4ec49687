// Project files through the measures the own-works list takes before sharing,
// the attribute query the copy and import workers use and a whole copy: the
// input is the project's "project.json", and also the file of the original it
// was copied from, so both sides of the change measure see it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/PoolManager.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "support/SettingsFixtures.h"
#include "shell/AppDelegate.h"

namespace {

constexpr int kProjectId = 20000001;
constexpr int kOriginalId = 10000001;

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A user whose data lives in memory-backed scratch folders.
PEProjectManager* service() {
  static PEProjectManager* manager = [] {
    const std::string home = halcyfuzz::scratchPath("measures");
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    platform::initPlatform();
    halcytest::writeLockedConfiguration("contents.json",
                                        halcytest::catalogue({halcytest::catalogueList("projects", "MINE")}));
    // The application's one object, kept to the end of the process; the
    // configuration asks it for the language.
    AppDelegate* app = new AppDelegate();
    halcytest::restartSettings();
    app->setCurrentUser("fuzz");
    PEProjectManager::setWorkerStarter([](std::function<void()> body) { body(); });
    platform::createDirectories(app->getProjectFolder(kProjectId, "projects"));
    platform::createDirectories(app->getProjectFolder(kOriginalId, ""));
    return app->getProjectManager();
  }();
  return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PEProjectManager* manager = service();
  if (manager == nullptr) return 0;
  AppDelegate* app = AppDelegate::getInstance();
  writeFile(app->getProjectFolder(kProjectId, "projects") + "/project.json", data, size);
  writeFile(app->getProjectFolder(kOriginalId, "") + "/project.json", data, size);

  manager->getProjectAttributes(kProjectId, "");
  PEProjectRef* project = PEProjectRef::create(kProjectId, "fuzz");
  project->blockCount = manager->countProgramBlocks(kProjectId);
  project->originalProjectId = kOriginalId;
  manager->isBasicProgram(project);
  // Both sides read the same file: whatever it holds, nothing changed.
  const double change = manager->getChangeFromOriginal(project);
  if (change != 0.0) std::abort();

  // A copy of the project rewrites the attributes it reads; its worker runs
  // inline and its completion with the scheduler's next update.
  project->setSelectorInfo(manager->getSelectorInfo("projects"));
  int copyId = 0;
  const bool started = manager->cloneProject(project, "", "projects",
                                             [&copyId](PEProjectManager::Result, const std::string&, PEProjectRef* made) {
                                               if (made != nullptr) copyId = made->id;
                                             });
  engine::Director::getInstance()->getScheduler()->update(0.0f);
  if (started && copyId == 0) std::abort();
  // Only the fuzzed file is kept from one input to the next.
  platform::removeFile(app->getProjectFolder(copyId, "projects"));
  platform::removeFile(app->getSelectorJsonPath("projects"));
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
