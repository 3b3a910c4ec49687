// Characters as project files hold them: the input is one character object,
// read in the loader's order as a sprite and as the backdrop (attributes,
// programs against the block tests' small library, pose and sound entries,
// instances) and written back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "app/blocks/BlockLibrary.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "platform/Platform.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PECharacterLoader.h"
#include "stage/PEInstance.h"
#include "utils/PEJsonUtils.h"

namespace {

// Pose and sound folders in memory-backed scratch space, and the include
// character every character read borrows its blocks from.
struct Project {
  PECharacterFolders folders;
  PECharacter* include = nullptr;
};

Project& project() {
  static Project made = [] {
    const std::string home = halcyfuzz::scratchPath("characters");
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    platform::initPlatform();
    // The application's one object, kept to the end of the process: readers
    // ask it for the language.
    new AppDelegate();
    PEInstance::initVariableAccessors();
    Project result;
    result.folders = {home + "/images/", home + "/backgrounds/", home + "/sounds/"};
    result.include = PECharacter::create(PECharacter::kIncludeId, "");
    result.include->retain();
    result.include->loadProgramsFromJson(parseJson(blocktest::kLibrary), true);
    return result;
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Project& setup = project();
  const picojson::value input = parseJson(std::string(reinterpret_cast<const char*>(data), size));
  PECharacterLoader loader(setup.include, setup.folders, nullptr, nullptr);
  if (PECharacter* character = loader.readCharacter(input)) character->writeJson(true).serialize();
  loader.readBackdrop(input)->writeJson(false).serialize();
  PEInstance::leaveAll();
  PEListenerManager::destroyInstance();
  PEObject::drainAutoreleasePool();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
