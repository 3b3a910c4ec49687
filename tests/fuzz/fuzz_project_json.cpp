// Project files as the program editor opens them: the input is the whole
// "project.json" of a project folder, read into a fresh editor (options,
// movies, backdrop, characters with their programs against the block tests'
// small library, instances) and written back as the editor saves it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "app/blocks/BlockLibrary.h"
#include "editor/PEProgramEditor.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "platform/Platform.h"
#include "projects/PEProjectRef.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "shell/AppDelegate.h"
#include "stage/PEInstance.h"

namespace {

constexpr int kProjectId = 20000001;

// A user whose data folder lies in memory-backed scratch space, with the block
// library installed as its include library "default", and the handle of one
// of its projects.
PEProjectRef* project() {
  static PEProjectRef* made = [] {
    const std::string home = halcyfuzz::scratchPath("projects");
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    platform::initPlatform();
    PEInstance::initVariableAccessors();
    // The application's one object, kept to the end of the process.
    AppDelegate* app = new AppDelegate();
    app->setCurrentUser("fuzz");
    const std::string include = app->getUserDataFolder("") + "/include/";
    platform::createDirectories(include);
    std::ofstream(include + "default.json", std::ios::binary) << blocktest::kLibrary;
    PEProjectRef* handle = PEProjectRef::create(kProjectId, "");
    handle->retain();
    platform::createDirectories(app->getProjectFolder(kProjectId, ""));
    return handle;
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PEProjectRef* handle = project();
  const std::string path = AppDelegate::getInstance()->getProjectFolder(kProjectId, "") + "/project.json";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    PEProgramEditor editor;
    editor.setProjectFolders(handle);
    if (editor.loadProject(editor.projectJsonPath)) editor.serializeProject();
    PEInstance::leaveAll();
  }
  PEListenerManager::destroyInstance();
  PEObject::drainAutoreleasePool();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
