// Programs and block definitions as project and include files hold them: the
// input is a JSON list of definition and program entries, read into a
// character that already knows a small library, then written back; each
// entry is also read alone as a program.
#include <cstdint>
#include <string>

#include "blocks/PEBlock.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "stage/PECharacter.h"
#include "utils/PEJsonUtils.h"

namespace {

// A listener, an action with a value, a loop, an if-else, a reporter, an
// argument order, a variadic action and a variable.
const char* kLibrary = R"([
{"attributes":{"blockType":"defineListener","definitionId":"~onStart","group":"Message"},
 "input":[{"type":"inLabel","value":"when started"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@forward","group":"Motion"},
 "input":[{"type":"inLabel","value":"move"},{"type":"inValue","value":"steps","picker":"number","default":"10"}]},
{"attributes":{"blockType":"defineLoop","definitionId":"@forever","group":"Flow"},"input":[{"type":"inLabel","value":"forever"}]},
{"attributes":{"blockType":"defineIfElse","definitionId":"@if","group":"Flow"},
 "input":[{"type":"inLabel","value":"if"},{"type":"inValue","value":"c","default":"1"},{"type":"inLabelElse","value":"else"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@add","group":"Operator"},
 "input":[{"type":"inValue","value":"a","default":"1"},{"type":"inLabel","value":"+"},{"type":"inValue","value":"b","default":"2"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@goto","group":"Motion","argumentOrder":["1","0"]},
 "input":[{"type":"inLabel","value":"go to"},{"type":"inValue","value":"x","default":"0"},{"type":"inValue","value":"y","default":"0"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@print","group":"Pen"},
 "input":[{"type":"inLabel","value":"print"},{"type":"addValue","value":""}]},
{"attributes":{"blockType":"defineVariable","definitionId":"$score","label":"Score","persistent":"1"}}
])";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const picojson::value input = parseJson(std::string(reinterpret_cast<const char*>(data), size));
  PECharacter* character = PECharacter::create(10000001, "Cat");
  character->retain();
  character->loadProgramsFromJson(parseJson(kLibrary), true);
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
