// What the character list reads from outside: the project's backup file of
// programs, read as "Restore programs" does, and a "Max blocks" text typed
// into the settings dialog, handed to a character's block limits.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "script/PEObject.h"
#include "stage/PECharacter.h"

namespace {

// One scratch file per process; targets run side by side.
const std::string& scratchPath() {
  static const std::string path = halcyfuzz::scratchPath("backup") + ".json";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FILE* file = std::fopen(scratchPath().c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;

  for (const auto& [id, programs] : PECharacterPickerLayer::readBackupPrograms(scratchPath())) {
    (void)id;
    programs.serialize();
  }

  PECharacter* character = PECharacter::create(10000001, "Cat");
  character->retain();
  const bool applied = PECharacterPickerLayer::applyMaxBlocksText(character, text);
  // Limits are kept unless the text was taken, and always write back as an object.
  if (!applied && !character->getMaxBlocks().empty()) __builtin_trap();
  if (!character->maxBlocksToJson().is<picojson::object>()) __builtin_trap();
  character->release();
  PEObject::drainAutoreleasePool();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
