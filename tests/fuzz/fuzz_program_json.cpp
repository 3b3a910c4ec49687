// Programs and block definitions as project and include files hold them: the
// input is a JSON list of definition and program entries, read into a
// character that already knows the block tests' small library, then written
// back; each entry is also read alone as a program.
#include <cstdint>
#include <string>

#include "FuzzScratchHome.h"
#include "app/blocks/BlockLibrary.h"
#include "blocks/PEBlock.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "utils/PEJsonUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The application's one object, in scratch folders: readers ask it for
  // the language.
  static const bool ready = halcyfuzz::useScratchHome("programs");
  (void)ready;
  const picojson::value input = parseJson(std::string(reinterpret_cast<const char*>(data), size));
  PECharacter* character = PECharacter::create(10000001, "Cat");
  character->retain();
  character->loadProgramsFromJson(parseJson(blocktest::kLibrary), true);
  character->loadProgramsFromJson(input, false);
  character->definitionsToJson().serialize();
  for (PEBlock* program : character->getPrograms()) program->toEntryJson(character, false).serialize();
  if (input.is<picojson::array>()) {
    for (const picojson::value& entry : input.get<picojson::array>()) {
      if (PEBlock* program = character->readProgram(entry)) program->toEntryJson(character, false).serialize();
    }
  }
  character->setShowBlocks(input);
  character->setMaxBlocks(input);
  character->findExceededMaxBlocks();
  character->release();
  PEListenerManager::destroyInstance();
  PEObject::drainAutoreleasePool();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
