// Frames as the processor keeps them: a frame stays where it is while a
// built-in holds it, a frame its own call took off the stack takes nothing
// more, the executing marks stand where the frames stand whenever anyone can
// look, also through user functions and "@return", and they keep the blocks
// the frames stand in while a call deletes the program.
#include <functional>
#include <map>

#include "app/interpreter/InterpreterFixture.h"
#include "engine/2d/Node.h"

namespace interpretertest {
namespace {

// Every block of the character's programs.
std::vector<PEBlock*> blocksOf(PECharacter* character) {
  std::vector<PEBlock*> blocks;
  for (PEBlock* program : character->getPrograms()) {
    program->visit([&blocks](PEBlock* block) {
      blocks.push_back(block);
      return false;
    });
  }
  return blocks;
}

// Each block is marked executing exactly as often as frames stand on it.
void expectMarksWhereFramesStand(const PEProcessor* processor, const std::vector<PEBlock*>& blocks, int round) {
  std::map<PEBlock*, int> standing;
  for (PEProcessorStackState* frame : processor->getFrameStack()) {
    if (frame->getCurrentBlock()) ++standing[frame->getCurrentBlock()];
  }
  for (PEBlock* block : blocks) {
    ASSERT_EQ(block->getExecutingCount(), standing[block]) << "round " << round << ", block " << block->getName();
  }
}

class PEProcessorFramesTest : public InterpreterTest {
 protected:
  // Starts the loaded program and runs it `advance` at a time until it ends
  // (at most `limit` times), the marks standing where the frames stand after
  // each; once it has ended, no mark and no hold is left.
  void runLookingAtMarks(int limit, const std::function<void()>& advance) {
    const std::vector<PEBlock*> blocks = blocksOf(character);
    std::map<PEBlock*, int32_t> references;
    for (PEBlock* block : blocks) references[block] = block->getRefCount();
    PEProcessor* processor = start();
    processor->retain();
    for (int round = 1; round <= limit && !processor->isEnded(); ++round) {
      advance();
      expectMarksWhereFramesStand(processor, blocks, round);
      if (HasFatalFailure()) break;
    }
    EXPECT_TRUE(processor->isEnded());
    processor->release();
    PEObject::drainAutoreleasePool();
    for (PEBlock* block : blocks) {
      EXPECT_EQ(block->getExecutingCount(), 0) << block->getName();
      EXPECT_EQ(block->getRefCount(), references[block]) << block->getName();
    }
  }
};

// A user function entry of the kind ("defineFunction" or "defineAction").
std::string function(const char* kind, const char* name, const std::string& body) {
  return std::string(R"({"attributes":{"blockType":")") + kind + R"(","definitionId":")" + name +
         R"(","x":"0","y":"0"},"input":[{"type":"inLabel","value":")" + name + R"("}],"program":[)" + body +
         "]}";
}

// The reporter "@later" waits and keeps its frame; the test answers it later
// by setting the frame's result, as a dialog or a question does.
TEST_F(PEProcessorFramesTest, AFrameABuiltInKeepsWhileItsProcessorWaitsStaysItsCallsFrame) {
  PEProcessorStackState* kept = nullptr;
  PEProcessor::getBuiltinTable()["@later"] = [&kept](PEProcessor* processor, const std::string&,
                                                     std::vector<PEValue*>&, PEProcessorStackState* frame) {
    processor->setWaiting(true);
    kept = frame;
    return static_cast<PEValue*>(nullptr);
  };
  // The other program goes deep and ends, so that its frames are made, given
  // back and taken again while the first one waits.
  load(function("defineFunction", "dive",
                R"({"call":"@if","callArgs":[{"call":"@echo","callArgs":["$_depth"]}],"children":[
                     {"call":"@addToVariable","callArgs":["$_depth","-1"]},
                     {"call":"@return","callArgs":[{"call":"dive"}]}]}, {"call":"@return","callArgs":["deep"]})") +
       "," + listener("~onStart", R"({"call":"@note","callArgs":[{"call":"@later"}]})") + "," +
       listener("~onTap", R"({"call":"@setVariable","callArgs":["$_depth","300"]},
         {"call":"@note","callArgs":[{"call":"dive"}]})"));
  PEProcessor* waiting = start();
  waiting->retain();
  runPasses();
  ASSERT_NE(kept, nullptr);
  ASSERT_TRUE(waiting->isWaiting());
  for (int run = 0; run < 2; ++run) {
    start("~onTap");
    runPasses();
  }
  EXPECT_EQ(notes, (std::vector<std::string>{"deep", "deep"}));
  EXPECT_EQ(kept->getProcessor(), waiting);
  PEValue* answer = PEValue::create();
  answer->setText("answered");
  kept->setResult(answer);
  waiting->setWaiting(false);
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"deep", "deep", "answered"}));
  EXPECT_TRUE(waiting->isEnded());
  waiting->release();
}

// "@giveAfterReturn" returns from its scope, which takes its own argument
// frame off the stack, and then gives a value as well: the value must reach
// no frame, neither the popped one nor the next frame pushed in its place.
TEST_F(PEProcessorFramesTest, AValueABuiltInGivesAfterItsFrameLeftTheStackReachesNoFrame) {
  PEProcessor::getBuiltinTable()["@giveAfterReturn"] = [](PEProcessor* processor, const std::string&,
                                                          std::vector<PEValue*>&, PEProcessorStackState*) {
    PEValue* returned = PEValue::create();
    returned->setText("returned");
    processor->returnFromScope(returned);
    PEValue* given = PEValue::create();
    given->setText("stale");
    return given;
  };
  PEProcessor::getBuiltinTable()["@nothing"] = [](PEProcessor*, const std::string&, std::vector<PEValue*>&,
                                                  PEProcessorStackState*) {
    return static_cast<PEValue*>(nullptr);
  };
  // Both calls stand four frames up: the note's, the reporter's, and the body
  // or the inner reporter with the call's own above it.
  load(function("defineFunction", "early", R"({"call":"@giveAfterReturn"})") + "," +
       listener("~onStart", R"({"call":"@note","callArgs":[{"call":"early"}]},
         {"call":"@note","callArgs":[{"call":"@echo","callArgs":[{"call":"@nothing"}]}]},
         {"call":"@note","callArgs":[{"call":"@echo","callArgs":[{"call":"@echo","callArgs":[{"call":"@nothing"}]}]}]})"));
  start();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"returned", "", ""}));
}

// After every round, each block is marked executing exactly as often as
// frames stand on it; when the program has ended no mark and no hold is left.
TEST_F(PEProcessorFramesTest, MarksStandWhereTheFramesStandAfterEveryRound) {
  const struct {
    const char* name;
    std::string entries;
  } cases[] = {
      {"a user action and a user reporter, each with a label line",
       function("defineAction", "act", R"({"call":"@note","callArgs":["acted"]})") + "," +
           function("defineFunction", "give",
                    R"({"call":"@return","callArgs":[{"call":"@echo","callArgs":["g"]}]})") +
           "," + listener("~onStart", R"({"call":"act"},{"call":"@note","callArgs":[{"call":"give"}]},
             {"call":"@note","callArgs":["end"]})")},
      {"a return from inside loops of a user reporter",
       function("defineFunction", "first",
                R"({"call":"@forever","children":[{"call":"@for","callArgs":["3"],"children":[
                     {"call":"@if","callArgs":["1"],"children":[{"call":"@return","callArgs":["r"]}]}]}]})") +
           "," + listener("~onStart", R"({"call":"@note","callArgs":[{"call":"first"}]})")},
      {"a synchronized body, an empty one and a while loop",
       listener("~onStart", R"({"call":"@synchronized","children":[{"call":"@note","callArgs":["locked"]}]},
         {"call":"@synchronized"},{"call":"@setVariable","callArgs":["$_go","1"]},
         {"call":"@while","callArgs":["$_go"],"children":[{"call":"@setVariable","callArgs":["$_go","0"]}]},
         {"call":"@note","callArgs":["end"]})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.entries);
    runLookingAtMarks(200, [] { rounds(1); });
    unload();
  }
}

// The same after batches of several rounds, where a lane takes calls and
// conditions at once and its frames move with plain stores until it ends:
// frames popped and pushed again at the same place after they held locals,
// values, a lock or a counted loop's passes, and a pass that pops a whole
// recursion at once at its end.
TEST_F(PEProcessorFramesTest, MarksStandWhereTheFramesStandAfterEveryBatchOfRounds) {
  const char* const number = R"({"type":"inValue","value":"$_n","picker":"number"})";
  const auto withInput = [](const char* kind, const char* name, const char* input, const std::string& body) {
    return std::string(R"({"attributes":{"blockType":")") + kind + R"(","definitionId":")" + name +
           R"(","x":"0","y":"0"},"input":[{"type":"inLabel","value":")" + name + "\"}," + input +
           R"(],"program":[)" + body + "]}";
  };
  const struct {
    const char* name;
    std::string entries;
    std::vector<std::string> expected;
  } cases[] = {
      {"a recursive reporter whose frames hold a parameter and a local, deeper and shallower in turn",
       withInput("defineFunction", "walk", number,
                 R"({"call":"@if","callArgs":[{"call":"@lt","callArgs":["$_n","2"]}],"children":[
                      {"call":"@return","callArgs":["1"]}]},
                    {"call":"@setVariable","callArgs":["$_m",{"call":"walk","callArgs":[
                      {"call":"@sub","callArgs":["$_n","1"]}]}]},
                    {"call":"@return","callArgs":[{"call":"@add","callArgs":["$_m",
                      {"call":"walk","callArgs":[{"call":"@sub","callArgs":["$_n","2"]}]}]}]})") +
           "," +
           listener("~onStart", R"({"call":"@note","callArgs":[{"call":"walk","callArgs":["7"]}]},
             {"call":"@note","callArgs":[{"call":"walk","callArgs":["3"]}]})"),
       {"21", "3"}},
      {"a locked body, then calls whose frames stand where its frame stood",
       listener("~onStart", R"({"call":"@for","callArgs":["3"],"children":[
         {"call":"@synchronized","children":[{"call":"@addToVariable","callArgs":["$_c","1"]}]},
         {"call":"@note","callArgs":[{"call":"@add","callArgs":["$_c",{"call":"@echo","callArgs":["1"]}]}]}]})"),
       {"2", "3", "4"}},
      {"a return from inside counted loops of a user reporter, called again",
       function("defineFunction", "first",
                R"({"call":"@for","callArgs":["4"],"children":[{"call":"@for","callArgs":["3"],"children":[
                     {"call":"@addToVariable","callArgs":["$_k","1"]},
                     {"call":"@if","callArgs":[{"call":"@lt","callArgs":["2","$_k"]}],"children":[
                       {"call":"@return","callArgs":["$_k"]}]}]}]})") +
           "," +
           listener("~onStart", R"({"call":"@for","callArgs":["2"],"children":[
             {"call":"@note","callArgs":[{"call":"first"}]}]})"),
       {"3", "3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.entries);
    uint32_t seed = 5;
    runLookingAtMarks(2000, [&seed] {
      seed = seed * 1103515245u + 12345u;
      int made = 0;
      PEProcessor::updateRounds(1 + static_cast<int>((seed >> 16) % 13), made);
      // As a frame drains it.
      PEObject::drainAutoreleasePool();
    });
    EXPECT_EQ(notes, c.expected);
    unload();
  }
}

// "@look" may look at anything, so each scope frame's block is marked by the
// time it runs, even where the statements before it were reading calls taken
// at once, which move the scope frames without marking; the block a scope
// left is let go of. The clock stands still, so that the lane takes those
// calls whole.
TEST_F(PEProcessorFramesTest, AScopeFrameMovedByCallsTakenAtOnceIsMarkedForTheNextCallThatMayLook) {
  std::vector<std::string> seen;
  std::vector<PEBlock*> left;
  PEProcessor::getBuiltinTable()["@look"] = [&seen, &left](PEProcessor* processor, const std::string&,
                                                           std::vector<PEValue*>&, PEProcessorStackState*) {
    std::string marks;
    for (const PEProcessorStackState* scope : processor->getScopeStack()) {
      const PEBlock* block = scope->getCurrentBlock();
      marks += (block ? block->getName() : std::string("-")) + "x" +
               std::to_string(block ? block->getExecutingCount() : 0) + " ";
    }
    for (const PEBlock* block : left) marks += "left " + block->getName() + "x" + std::to_string(block->getExecutingCount()) + " ";
    seen.push_back(marks);
    return static_cast<PEValue*>(nullptr);
  };
  const struct {
    const char* name;
    std::string entries;
    // Blocks the frames left before the look, by name: none stays marked.
    std::vector<const char*> left;
    std::vector<std::string> expected;
  } cases[] = {
      {"in the program's own scope",
       listener("~onStart", R"({"call":"@setVariable","callArgs":["$_a",{"call":"@add","callArgs":["1","2"]}]},
         {"call":"@look"})"),
       {"@setVariable", "@add"},
       {"@lookx1 left @setVariablex0 left @addx0 "}},
      {"in a user action's scope",
       function("defineAction", "work", R"({"call":"@setVariable","callArgs":["$_b",{"call":"@sub","callArgs":["5","1"]}]},
         {"call":"@look"})") +
           "," + listener("~onStart", R"({"call":"work"})"),
       {"@setVariable", "@sub"},
       {"workx1 @lookx1 left @setVariablex0 left @subx0 "}},
      {"in a counted loop's branch of a user action, after a condition taken at once",
       function("defineAction", "work", R"({"call":"@for","callArgs":["2"],"children":[
         {"call":"@if","callArgs":[{"call":"@lt","callArgs":["1","2"]}],"children":[
           {"call":"@addToVariable","callArgs":["$_c","1"]},{"call":"@look"}]}]})") +
           "," + listener("~onStart", R"({"call":"work"})"),
       {"@lt"},
       {"workx1 @forx1 left @ltx0 ", "workx1 @forx1 left @ltx0 "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    load(c.entries);
    PEProcessor* processor = start();
    processor->retain();
    left.clear();
    for (PEBlock* program : {program("~onStart"), character->findFunction("work")}) {
      if (program == nullptr) continue;
      program->visit([&left, &c](PEBlock* block) {
        for (const char* name : c.left) {
          if (block->getName() == name) left.push_back(block);
        }
        return false;
      });
    }
    PEInterpreterPass::run([] { return int64_t{0}; });
    EXPECT_EQ(seen, c.expected);
    EXPECT_TRUE(processor->isEnded());
    processor->release();
    unload();
  }
}

// "@dropDefinition" deletes the definition whose body runs, as the editor
// deletes one: its blocks lose their ids, it leaves the character, and the
// drain runs. The body's frame keeps what it stands in until it has run
// through it (under AddressSanitizer a freed block read afterwards fails).
// The clock stands still, so that the pass runs long stretches of steps
// without looking at the processor in between; the table shifts the call
// against the stretches.
TEST_F(PEProcessorFramesTest, ACallThatDeletesTheRunningDefinitionLeavesItsBodyFrameItsBlocks) {
  bool dropped = false;
  PEProcessor::getBuiltinTable()["@dropDefinition"] =
      [this, &dropped](PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
        if (!dropped) {
          dropped = true;
          PEBlock* definition = character->findFunction("work");
          definition->visit([this](PEBlock* block) {
            character->releaseBlockId(block);
            return false;
          });
          character->removeProgram(definition);
          PEObject::drainAutoreleasePool();
        }
        return static_cast<PEValue*>(nullptr);
      };
  for (int before = 0; before < 8; ++before) {
    SCOPED_TRACE(before);
    dropped = false;
    std::string statements;
    for (int i = 0; i < before; ++i) statements += R"({"call":"@note","callArgs":["x"]},)";
    load(function("defineAction", "work",
                  R"({"call":"@dropDefinition"},{"call":"@note","callArgs":["after"]})") +
         "," + listener("~onStart", statements + R"({"call":"work"},{"call":"@note","callArgs":["end"]})"));
    PEProcessor* processor = start();
    processor->retain();
    PEInterpreterPass::run([] { return int64_t{0}; });
    EXPECT_TRUE(dropped);
    notes.erase(notes.begin(), notes.begin() + before);
    EXPECT_EQ(notes, (std::vector<std::string>{"after", "end"}));
    EXPECT_TRUE(processor->isEnded());
    processor->release();
    unload();
  }
}

// A block the editor shows turns green when a frame reaches it, even when the
// frame leaves it again within the same round of steps: the listener's hat,
// which the program frame passes over in its first step, and a command of a
// counted loop's body.
TEST_F(PEProcessorFramesTest, ABlockTheEditorShowsIsTintedWhenAFrameReachesItWithinARound) {
  load(listener("~onStart",
                R"({"call":"@for","callArgs":["3"],"children":[{"call":"@note","callArgs":["x"]}]})"));
  PEBlock::clearTintCountdowns();
  PEBlock* hat = program("~onStart");
  PEBlock* command = hat->getNext()->getChildren();
  ASSERT_NE(command, nullptr);
  ASSERT_EQ(command->getName(), "@note");
  engine::Node* layer = engine::Node::create();
  layer->retain();
  for (PEBlock* block : {hat, command}) {
    engine::Node* sprite = engine::Node::create();
    layer->addChild(sprite);
    block->setSprite(PEBlock::FRAME_SPRITE, sprite);
  }
  const engine::Color3B green(0, 240, 0);
  start();
  // One pass runs the program to its end.
  runPasses(1);
  EXPECT_EQ(notes, (std::vector<std::string>{"x", "x", "x"}));
  for (PEBlock* block : {hat, command}) {
    SCOPED_TRACE(block->getName());
    EXPECT_EQ(block->getSprite(PEBlock::FRAME_SPRITE)->getColor(), green);
    EXPECT_EQ(PEBlock::getTintCountdowns().count(block), 1u);
    EXPECT_EQ(block->getExecutingCount(), 0);
  }
  for (PEBlock* block : {hat, command}) block->setSprite(PEBlock::FRAME_SPRITE, nullptr);
  PEBlock::clearTintCountdowns();
  layer->release();
}

}  // namespace
}  // namespace interpretertest
