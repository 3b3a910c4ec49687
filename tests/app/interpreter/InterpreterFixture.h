// Block programs of one character run on a headless stage the way the
// programming scene runs them: processors created for listener programs, passes
// of `updateAll` within the budget of an injected clock, the autorelease drain
// after each. The leak registry is on for the whole test: after the last drain
// nothing may be left outside its free list.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocks/PEBlock.h"
#include "engine/core/DirectorFixture.h"
#include "interpreter/PEInterpreterPass.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "support/StageStandIn.h"
#include "utils/PEJsonUtils.h"

namespace interpretertest {

// The definitions the test programs are built from, as include files hold them.
inline const char* kDefinitions = R"(
{"attributes":{"blockType":"defineListener","definitionId":"~onStart","group":"Message"},"input":[{"type":"inLabel","value":"when started"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onTap","group":"Message"},"input":[{"type":"inLabel","value":"when tapped"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onOther","group":"Message"},"input":[{"type":"inLabel","value":"when other"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@setVariable","group":"Variable"},
 "input":[{"type":"inLabel","value":"set"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inLabel","value":"to"},{"type":"inValue","value":"x","default":"0"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@addToVariable","group":"Variable"},
 "input":[{"type":"inLabel","value":"change"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inLabel","value":"by"},{"type":"inValue","value":"x","default":"1"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@evalVariable","group":"Variable"},
 "input":[{"type":"inLabel","value":"eval"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inValue","value":"x","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@putVariable","group":"Variable","argumentOrder":["1","0"]},
 "input":[{"type":"inLabel","value":"put"},{"type":"inValue","value":"x","default":"0"},{"type":"inLabel","value":"into"},{"type":"inValue","value":"v","picker":"variable"}]},
{"attributes":{"blockType":"defineReturn","definitionId":"@return","group":"Flow"},
 "input":[{"type":"inLabel","value":"return"},{"type":"inValue","value":"x","default":""}]},
{"attributes":{"blockType":"defineLoop","definitionId":"@forever","group":"Flow"},"input":[{"type":"inLabel","value":"forever"}]},
{"attributes":{"blockType":"defineWhile","definitionId":"@while","group":"Flow"},"input":[{"type":"inLabel","value":"while"},{"type":"inValue","value":"c","default":"1"}]},
{"attributes":{"blockType":"defineUntil","definitionId":"@until","group":"Flow"},"input":[{"type":"inLabel","value":"until"},{"type":"inValue","value":"c","default":"1"}]},
{"attributes":{"blockType":"defineFor","definitionId":"@for","group":"Flow"},"input":[{"type":"inLabel","value":"repeat"},{"type":"inValue","value":"n","default":"3"}]},
{"attributes":{"blockType":"defineSynchronized","definitionId":"@synchronized","group":"Flow"},"input":[{"type":"inLabel","value":"synchronized"}]},
{"attributes":{"blockType":"defineIf","definitionId":"@if","group":"Flow"},"input":[{"type":"inLabel","value":"if"},{"type":"inValue","value":"c","default":"1"}]},
{"attributes":{"blockType":"defineIfElse","definitionId":"@ifelse","group":"Flow"},
 "input":[{"type":"inLabel","value":"if"},{"type":"inValue","value":"c","default":"1"},{"type":"inLabelElse","value":"else"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@note","group":"Pen"},"input":[{"type":"inLabel","value":"note"},{"type":"inValue","value":"x","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@wait","group":"Flow"},"input":[{"type":"inLabel","value":"wait"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@echo","group":"Operator"},"input":[{"type":"inLabel","value":"echo"},{"type":"inValue","value":"x","default":""}]}
)";

class InterpreterTest : public enginetest::DirectorTest {
 protected:
  void SetUp() override {
    // The table lives for the whole process, with the values its built-ins
    // share: filled before the leak registry starts counting.
    PEProcessor::initInternalFunctions();
    // The instance's own variables ("x", "y", "z", "angle" and the rest) are
    // known as the application knows them from its launch: the table is
    // process-wide and, once filled, stays filled, so a fixture that left it
    // empty would give a name like "y" one meaning alone and another after any
    // test on a stage.
    PEInstance::initVariableAccessors();
    PEObject::setLeakTracking(true);
    DirectorTest::SetUp();
    PEBuiltinTable& table = PEProcessor::getBuiltinTable();
    // Tests put probes of their own into the process-wide table, capturing
    // their fixture: the table goes back as it was when the test ends, so no
    // later test in the same process calls into a freed one.
    savedBuiltins = table;
    // Probes: "@note" writes its argument's text into the notes, "@wait" makes
    // its processor wait, "@echo" gives back a copy of its argument.
    table["@note"] = [this](PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
      notes.push_back(args.empty() || !args[0] ? std::string("<none>") : args[0]->getText());
      return static_cast<PEValue*>(nullptr);
    };
    table["@wait"] = [this](PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                            PEProcessorStackState* frame) {
      processor->setWaiting(true);
      waitingFrames.push_back(frame);
      return static_cast<PEValue*>(nullptr);
    };
    table["@echo"] = [](PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
      return args.empty() || !args[0] ? PEValue::create() : args[0]->clone();
    };
    stage = std::make_unique<halcytest::StageStandIn>();
  }

  void TearDown() override {
    stage.reset();
    if (character) character->release();
    PEListenerManager::destroyInstance();
    PEObject::drainAutoreleasePool();
    EXPECT_FALSE(PEObject::reportLeaks());
    PEObject::setLeakTracking(false);
    // Sounds decode on the audio engine's workers, which post to the director:
    // they end before it does.
    PEAudio::end();
    PEProcessor::getBuiltinTable() = savedBuiltins;
    DirectorTest::TearDown();
  }

  // A character with the definitions and the given entries (definitions and
  // programs, JSON objects separated by commas).
  void load(const std::string& entries, bool countCalls = false) {
    character = PECharacter::create(10000001, "Cat");
    character->retain();
    character->enableCallCounts = countCalls;
    const std::string list = std::string("[") + kDefinitions + (entries.empty() ? "" : ",") + entries + "]";
    character->loadProgramsFromJson(parseJson(list), false);
    PEObject::drainAutoreleasePool();
    instance = stage->addInstance(character);
  }

  // Ends every processor and drops the character, for a table of cases that
  // loads one program after another.
  void unload() {
    notes.clear();
    stage.reset();
    character->release();
    character = nullptr;
    PEListenerManager::destroyInstance();
    PEObject::drainAutoreleasePool();
    stage = std::make_unique<halcytest::StageStandIn>();
  }

  // The listener program of the event.
  PEBlock* program(const std::string& event) const {
    for (PEBlock* block : character->getPrograms()) {
      if (block->is(PEBlockKind::LISTENER) && block->getName() == event) return block;
    }
    ADD_FAILURE() << "no program for " << event;
    return nullptr;
  }

  PEProcessor* start(const std::string& event = "~onStart", PEInstance* on = nullptr,
                     const std::vector<PEVariable*>& args = {}) {
    return PEProcessor::create(on ? on : instance, program(event), args);
  }

  // Passes as the scene makes them, each within a budget the clock counts off one
  // millisecond per reading, until nothing is runnable or `passes` are done.
  int runPasses(int passes = 100) {
    int made = 0;
    while (made < passes) {
      PEInterpreterPass::run([this] { return ++clock; });
      ++made;
      if (runnableCount() == 0) break;
    }
    return made;
  }

  static int runnableCount() {
    int count = 0;
    for (PEProcessor* processor : PEProcessor::getLiveProcessors()) {
      if (!processor->isWaiting()) ++count;
    }
    return count;
  }

  // Single rounds of the pass, without a drain.
  static void rounds(int count) {
    for (int i = 0; i < count; ++i) PEProcessor::updateAll();
  }

  std::string text(const std::string& name) { return instance->getVariableValue(name)->getText(); }

  // A program entry for the listener of the event with the statements (JSON
  // objects separated by commas).
  static std::string listener(const std::string& event, const std::string& statements) {
    return R"({"attributes":{"x":"0","y":"0"},"program":[{"call":")" + event + "\"}" +
           (statements.empty() ? "" : ",") + statements + "]}";
  }

  std::unique_ptr<halcytest::StageStandIn> stage;
  PECharacter* character = nullptr;
  PEInstance* instance = nullptr;
  std::vector<std::string> notes;
  std::vector<PEProcessorStackState*> waitingFrames;
  int64_t clock = 0;
  PEBuiltinTable savedBuiltins;
};

}  // namespace interpretertest
