// The project list files through every reader and writer of the project
// service: the list read into project handles, the store's sync, the merge of
// a shipped list, and the entry writers. The input is the list file's bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "support/SettingsFixtures.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"

namespace {

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A user whose data lives in memory-backed scratch folders, with folders for
// a few projects so entries pass the readers' folder test.
PEProjectManager* service() {
  static PEProjectManager* manager = [] {
    const char* shm = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    const std::string home = std::string(shm) + "/halcy-fuzz-projects-" + std::to_string(::getpid());
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    platform::initPlatform();
    halcytest::writeLockedConfiguration(
        "contents.json", halcytest::catalogue({halcytest::catalogueList("projects", "MINE"),
                                               halcytest::catalogueList("works", "SHARED")}));
    halcytest::restartSettings();
    AppDelegate* app = AppDelegate::getInstance();
    app->setCurrentUserName("fuzz");
    for (int id : {1, 20000001, 20000002, 30000001}) {
      platform::createDirectories(app->getProjectDirPath(id, "projects"));
      platform::createDirectories(app->getProjectDirPath(id, "works"));
    }
    return app->getProjectManager();
  }();
  return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PEProjectManager* manager = service();
  if (manager == nullptr) return 0;
  AppDelegate* app = AppDelegate::getInstance();
  const std::string own = app->getProjectsJsonPath("projects");
  const std::string works = app->getProjectsJsonPath("works");

  writeFile(own, data, size);
  writeFile(works, data, size);
  manager->setSelector("projects");
  manager->getProjects(nullptr, true);
  manager->setSelector("works");
  manager->getProjects(nullptr, true);
  manager->setSelector("projects");

  writeFile(own, data, size);
  manager->getDatabase()->sync(std::vector<std::string>{"projects"});

  writeFile(own, data, size);
  PEProjectRef* project = PEProjectRef::create(20000001, "fuzz");
  project->setSelectorInfo(manager->getSelectorInfo("projects"));
  project->star = 2;
  manager->updateProject(project, nullptr);
  manager->insertProject(project, nullptr);
  manager->setProjectsAttribute("star", "3", nullptr);

  writeFile(own, data, size);
  writeFile(app->getUserdataDirPath("") + "/shipped.json", data, size);
  PEProjectManager::addProjectsJson(SelectorInfo::UnzipEntry{0, "", "shipped.json", 2, "", false, 0, 0}, "projects");

  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
