// Project files through the measures the own-works list takes before sharing
// and the attribute query the copy and import workers use: the input is the
// project's "project.json", and also the file of the original it was copied
// from, so both sides of the change measure see it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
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
    const char* shm = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    const std::string home = std::string(shm) + "/halcy-fuzz-measures-" + std::to_string(::getpid());
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    platform::initPlatform();
    halcytest::writeLockedConfiguration("contents.json",
                                        halcytest::catalogue({halcytest::catalogueList("projects", "MINE")}));
    halcytest::restartSettings();
    AppDelegate* app = AppDelegate::getInstance();
    app->setCurrentUserName("fuzz");
    platform::createDirectories(app->getProjectDirPath(kProjectId, "projects"));
    platform::createDirectories(app->getProjectDirPath(kOriginalId, ""));
    return app->getProjectManager();
  }();
  return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PEProjectManager* manager = service();
  if (manager == nullptr) return 0;
  AppDelegate* app = AppDelegate::getInstance();
  writeFile(app->getProjectDirPath(kProjectId, "projects") + "/project.json", data, size);
  writeFile(app->getProjectDirPath(kOriginalId, "") + "/project.json", data, size);

  manager->getProjectAttributes(kProjectId, "");
  PEProjectRef* project = PEProjectRef::create(kProjectId, "fuzz");
  project->blockCount = manager->countProgramBlocks(kProjectId);
  project->originalProjectId = kOriginalId;
  manager->isBasicProgram(project);
  // Both sides read the same file: whatever it holds, nothing changed.
  const double change = manager->getChangeFromOriginal(project);
  if (change != 0.0) std::abort();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
