// A package as a child opens it: the input is the ".halcyproj" file, imported
// by the project service into the user's own works and opened by a fresh
// editor, whose name tab lays out the title and the description as labels.
// The run's memory limit (-rss_limit_mb) is the bound any package must open
// within; the work is removed again after each input.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "app/blocks/BlockLibrary.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/UploadRecorder.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "shell/AppDelegate.h"
#include "stage/PEInstance.h"
#include "ui/PELabel.h"

namespace {

constexpr const char* kBundleFont = "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf";

// A user whose data lies in memory-backed scratch space, with the block
// library as its include library, resources holding only the font, a
// director on the recording device and workers run in place.
AppDelegate* application() {
  static AppDelegate* made = [] {
    const std::string home = halcyfuzz::scratchPath("import-open");
    std::filesystem::create_directories(home + "/resources/font");
    std::filesystem::copy_file(kBundleFont, home + "/resources/font/rounded-x-mplus-1p-bold.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    ::setenv("HALCY_RESOURCES", (home + "/resources").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    platform::initPlatform();
    engine::backend::Device::setInstance(new enginetest::UploadRecordingDevice());
    engine::Configuration::getInstance()->gatherGPUInfo();
    engine::Director::getInstance();
    PEInstance::initVariableAccessors();
    PEProjectManager::setWorkerStarter([](std::function<void()> body) { body(); });
    // The application's one object, kept to the end of the process.
    auto* app = new AppDelegate();
    app->setCurrentUser("fuzz");
    const std::string include = app->getUserDataFolder("") + "/include/";
    platform::createDirectories(include);
    std::ofstream(include + "default.json", std::ios::binary) << blocktest::kLibrary;
    return app;
  }();
  return made;
}

// Opens the imported work as the programming scene does and lays out its
// name tab's texts.
void open(PEProjectRef* project) {
  PEProgramEditor editor;
  editor.setProjectFolders(project);
  if (editor.loadProject(editor.projectJsonPath)) {
    PELabel::createTruncated(project->getName(""), 14, 400);
    if (!editor.description.empty()) PELabel::create(editor.description, 14, engine::Size(1000, 0));
    editor.serializeProject();
  }
  PEInstance::leaveAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AppDelegate* app = application();
  const std::string package = halcyfuzz::scratchPath("package") + ".halcyproj";
  std::ofstream(package, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  PEProjectRef* imported = nullptr;
  bool answered = false;
  PEProjectManager* manager = app->getProjectManager();
  manager->importProject(package,
                         [&](PEProjectManager::Result result, const std::string&, PEProjectRef* project) {
                           answered = true;
                           if (result == PEProjectManager::OK && project != nullptr) {
                             imported = project;
                             imported->retain();
                           }
                         });
  for (int i = 0; i < 100 && !answered; ++i) engine::Director::getInstance()->getScheduler()->update(0.0f);
  if (imported != nullptr) {
    open(imported);
    imported->release();
  }

  // The next input starts from no works.
  platform::removeFile(app->getProjectsFolder("projects"));
  platform::removeFile(app->getSelectorJsonPath("projects"));
  if (PEProjectDatabase* store = app->getProjectDatabase()) store->deleteProjectsInRange(20000001, 29999999);
  PEListenerManager::destroyInstance();
  PEObject::drainAutoreleasePool();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  // The labels have gone; so go the glyph pages they were laid out on.
  engine::FontAtlasCache::purgeCachedData();
  return 0;
}
