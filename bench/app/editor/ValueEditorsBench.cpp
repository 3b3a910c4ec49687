// Every key typed into a value re-measures the block and lays out its whole
// program again, and every choice in a chooser does the same before it fills
// the history record: a character with one program of 500 blocks, each with
// a number argument, edited near its end (the longest layout).
#include <benchmark/benchmark.h>

#include <string>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "utils/PEJsonUtils.h"

namespace {

// Counts the "~onStart" head and 499 "@forward" calls. The "@turn" call that closes the program
// comes on top, as block 501.
constexpr int kBlocks = 500;

// The option keys "l" and "r" of "@turn" are the ones the chooser benchmark picks, so they must
// stay in step.
const char* kDefinitions =
    R"([{"attributes":{"blockType":"defineListener","definitionId":"~onStart"},"input":[]},)"
    R"({"attributes":{"blockType":"defineAction","definitionId":"@forward","group":"Motion"},)"
    R"("input":[{"type":"inLabel","value":"move"},{"type":"inValue","value":"n","default":"1"}]},)"
    R"({"attributes":{"blockType":"defineAction","definitionId":"@turn","group":"Motion"},)"
    R"("input":[{"type":"inLabel","value":"turn"},)"
    R"({"type":"inValue","value":"d","picker":"select","options":{"l":"left","r":"right"}}]}])";

// One chain: the head, the calls with "1" to "499", and a last "@turn" set to "l", which gives the
// chooser benchmark a select value at the very end.
std::string programJson() {
  std::string text =
      R"([{"attributes":{"type":"program","x":"20","y":"0"},"program":[{"call":"~onStart","callArgs":[]})";
  for (int b = 1; b < kBlocks; ++b)
    text += R"(,{"call":"@forward","callArgs":[")" + std::to_string(b) + R"("]})";
  return text + R"(,{"call":"@turn","callArgs":["l"]}]}])";
}

// Sets up one edited character for both benchmarks. Definitions are loaded before the program that
// calls them, and the pointers to the two edited values are looked up once, outside the timed
// loops.
struct Editing {
  Editing() {
    character = PECharacter::create(PECharacter::kFirstSpriteId + 1, "");
    character->loadProgramsFromJson(parseJson(kDefinitions), false);
    character->loadProgramsFromJson(parseJson(programJson()), false);
    editor.addCharacter(character);
    editor.setCurrentCharacter(character);
    for (PEBlock* program : character->getPrograms()) {
      // The program is recognised by the name of its head, not by its place in the list, as the
      // definitions were loaded into the same character.
      if (program->getName() == "~onStart") top = program;
    }
    // The chain ends in "@turn", whose value is the select slot. The block before it is the last
    // "@forward", whose number slot holds "499".
    PEBlock* last = top->getLastInChain();
    turn = last->getValueArgument(0);
    number = last->getPrevious()->getValueArgument(0);
    top->measure();
    // A choice fills a history record, so one is opened here with a starting value before any
    // choice is made.
    editor.pushHistoryRecord(false)->fromValue = picojson::value("1");
    label = engine::Label::create();
    // Holds the label over the pool drain below until the destructor releases it.
    label->retain();
    PEObject::drainAutoreleasePool();
  }
  ~Editing() {
    label->release();
    PEListenerManager::destroyInstance();
  }

  PEProgramEditor editor;
  PECharacter* character = nullptr;
  PEBlock* top = nullptr;
  PEBlock* number = nullptr;
  PEBlock* turn = nullptr;
  engine::Label* label = nullptr;
};

void BM_KeyTypedIntoAValueOfA500BlockProgram(benchmark::State& state) {
  Editing editing;
  // The texts differ in length, so the value's width changes with every key and the new layout is
  // never the old one. The lowest bit of the counter alternates them: "12", "123", "12".
  const std::string texts[] = {"12", "123"};
  int i = 0;
  for (auto _ : state) {
    editing.label->setString(texts[i++ & 1]);
    editing.editor.onKeyboardTextChanged(editing.number, editing.label);
  }
  // One key is typed per iteration, so the item rate is keys per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyTypedIntoAValueOfA500BlockProgram)->Unit(benchmark::kMicrosecond);

void BM_ChoiceOfASelectValueInA500BlockProgram(benchmark::State& state) {
  Editing editing;
  // Alternating the keys makes each choice differ from the one before it. Only the first picks "l"
  // while the program already holds "l".
  const std::string keys[] = {"l", "r"};
  int i = 0;
  for (auto _ : state) editing.editor.onSelectPicker(nullptr, editing.turn, keys[i++ & 1]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChoiceOfASelectValueInA500BlockProgram)->Unit(benchmark::kMicrosecond);

}  // namespace
