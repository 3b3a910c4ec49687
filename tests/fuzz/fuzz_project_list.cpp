// The project list files through every reader and writer of the project
// service: the list read into project handles, the store's sync, the merge of
// a shipped list, the entry writers and removers, the own-projects repair, a
// list inside a content archive and the removal of withdrawn content. The
// input is the list file's bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "support/SettingsFixtures.h"
#include "support/ZipArchiveWriter.h"

namespace {

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The folders of a few projects, one of them with a project file for the
// repair; made again after a removal took some.
void makeFolders() {
  AppDelegate* app = AppDelegate::getInstance();
  for (int id : {1, 20000001, 20000002, 30000001}) {
    platform::createDirectories(app->getProjectFolder(id, "projects"));
    platform::createDirectories(app->getProjectFolder(id, "works"));
  }
  std::ofstream(app->getProjectFolder(20000002, "projects") + "/project.json") << R"({"attributes":{}})";
}

// A user whose data lives in memory-backed scratch folders, with folders for
// a few projects so entries pass the readers' folder test.
PEProjectManager* service() {
  static PEProjectManager* manager = [] {
    const std::string home = halcyfuzz::scratchPath("projects");
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    platform::initPlatform();
    halcytest::writeLockedConfiguration("contents.json",
                                        halcytest::catalogue({halcytest::catalogueList("projects", "MINE"),
                                                              halcytest::catalogueList("works", "SHARED")}));
    // The application's one object, kept to the end of the process; the
    // configuration asks it for the language.
    AppDelegate* app = new AppDelegate();
    halcytest::restartSettings();
    app->setCurrentUser("fuzz");
    makeFolders();
    return app->getProjectManager();
  }();
  return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PEProjectManager* manager = service();
  if (manager == nullptr) return 0;
  AppDelegate* app = AppDelegate::getInstance();
  const std::string own = app->getSelectorJsonPath("projects");
  const std::string works = app->getSelectorJsonPath("works");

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
  writeFile(app->getUserDataFolder("") + "/shipped.json", data, size);
  PEProjectManager::addProjectsJson(SelectorInfo::UnzipEntry{0, "", "shipped.json", 2, "", false, 0, 0},
                                    "projects");

  writeFile(own, data, size);
  PEProjectManager::removeListEntries(own, 20000001);
  writeFile(own, data, size);
  manager->updateOrInsertProjectsJson(20000002, "projects", [](picojson::object& entry) {
    entry["star"] = picojson::value(std::string("1"));
    return true;
  });

  writeFile(own, data, size);
  manager->ensureMine();

  const std::string archive = app->getUserDataFolder("") + "/content.zip";
  {
    halcytest::ZipArchiveWriter zip(archive);
    zip.file("userdata/projects.json", std::string(reinterpret_cast<const char*>(data), size));
  }
  writeFile(own, data, size);
  manager->unzipProjectsJson(archive, "userdata/projects.json", "projects", 20000001);

  writeFile(own, data, size);
  writeFile(app->getUserDataFolder("") + "/withdrawn.json", data, size);
  manager->removeContentProjects(SelectorInfo::UnzipEntry{1, "", "withdrawn.json", 0, "remove", false, 0, 0});
  writeFile(own, data, size);
  manager->removeContentProjects(SelectorInfo::UnzipEntry{1, "", "", 0, "remove", false, 0, 0});
  makeFolders();

  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
