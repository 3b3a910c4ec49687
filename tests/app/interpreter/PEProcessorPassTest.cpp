// Block execution: loops, conditions and their edge counts, breakpoints with
// single steps, and synchronized bodies handing the lock on in order.
#include <map>
#include <string>
#include <vector>

#include "app/interpreter/InterpreterFixture.h"
#include "editor/PEProgramEditor.h"

namespace interpretertest {
namespace {

class PEProcessorPassTest : public InterpreterTest {
 protected:
  // Nobody holds the instance's lock: a stranger takes and frees it at once.
  void expectLockFree() {
    auto* stranger = reinterpret_cast<PEProcessor*>(&notes);
    EXPECT_TRUE(instance->tryLock(stranger));
    EXPECT_TRUE(instance->unlock(stranger));
  }
};

struct LoopCase {
  const char* loop;
  const char* count;
  const char* body;
  int passes;
};

TEST_F(PEProcessorPassTest, LoopsRunTheirBodiesAsOftenAsTheirConditionsSay) {
  const LoopCase cases[] = {
      {"@for", "2.9", R"({"call":"@addToVariable","callArgs":["$n","1"]})", 2},
      {"@for", "3", R"({"call":"@addToVariable","callArgs":["$n","1"]})", 3},
      {"@for", "0", R"({"call":"@addToVariable","callArgs":["$n","1"]})", 0},
      {"@for", "-2", R"({"call":"@addToVariable","callArgs":["$n","1"]})", 0},
      {"@for", "", R"({"call":"@addToVariable","callArgs":["$n","1"]})", 0},
      {"@for", "abc", R"({"call":"@addToVariable","callArgs":["$n","1"]})", 0},
      // The text "0" reads as the number 0: false.
      {"@while", "0", R"({"call":"@addToVariable","callArgs":["$n","1"]})", 0},
      {"@until", "1", R"({"call":"@addToVariable","callArgs":["$n","1"]})", 0},
  };
  std::string entries;
  std::vector<std::string> events = {"~onStart", "~onTap", "~onOther"};
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(std::string(c.loop) + " " + c.count);
    load(listener("~onStart", std::string(R"({"call":")") + c.loop + R"(","callArgs":[")" + c.count +
                                  R"("],"children":[)" + c.body + R"(]},{"call":"@note","callArgs":["end"]})"));
    ASSERT_NE(start(), nullptr);
    runPasses();
    EXPECT_EQ(text("n"), c.passes == 0 ? "" : std::to_string(c.passes));
    EXPECT_EQ(notes, std::vector<std::string>{"end"});
    unload();
  }
}

TEST_F(PEProcessorPassTest, WhileAndUntilLoopsTestTheirConditionBeforeEveryPass) {
  // "abc" is true: the body runs until it clears the flag it tests.
  load(listener("~onStart", R"({"call":"@setVariable","callArgs":["$_flag","abc"]},
    {"call":"@while","callArgs":["$_flag"],"children":[
      {"call":"@note","callArgs":["$_flag"]},{"call":"@setVariable","callArgs":["$_flag","0"]}]},
    {"call":"@until","callArgs":["$_flag"],"children":[
      {"call":"@note","callArgs":["until"]},{"call":"@setVariable","callArgs":["$_flag","1"]}]})"));
  start();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"abc", "until"}));
}

TEST_F(PEProcessorPassTest, ConditionsPickTheirBranchAndAFalseIfGoesOnInTheSameStep) {
  load(listener("~onStart", R"({"call":"@if","callArgs":["0"],"children":[{"call":"@note","callArgs":["no"]}]},
    {"call":"@note","callArgs":["next"]},
    {"call":"@ifelse","callArgs":["1"],"children":[{"call":"@note","callArgs":["then"]}],"else":[{"call":"@note","callArgs":["else"]}]},
    {"call":"@ifelse","callArgs":[""],"children":[{"call":"@note","callArgs":["then"]}],"else":[{"call":"@note","callArgs":["else"]}]},
    {"call":"@if","callArgs":[{"call":"@echo","callArgs":["yes"]}],"children":[{"call":"@note","callArgs":["function"]}]})"));
  PEProcessor* processor = start();
  rounds(1);  // the listener block
  rounds(1);  // the condition frame
  rounds(1);  // its value 0; the condition pops, the if is false and passed over
  EXPECT_EQ(processor->getFrameStack().size(), 1u);
  EXPECT_EQ(processor->getTopFrame()->getCurrentBlock()->getName(), "@note");
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"next", "then", "else", "function"}));
}

TEST_F(PEProcessorPassTest, AnUnknownBlockKindHoldsItsFrameAndIsTriedAgainAtEveryStep) {
  load(listener("~onStart", R"({"call":"@note","callArgs":["a"]})"));
  PEBlock* odd = PEBlock::create(PEBlockKind::NEW, PEBlock::NEW);
  program("~onStart")->getLastInChain()->insertNext(odd);
  PEProcessor* processor = start();
  rounds(10);
  EXPECT_EQ(processor->getTopFrame()->getCurrentBlock(), odd);
  EXPECT_FALSE(processor->isEnded());
}

TEST_F(PEProcessorPassTest, ABreakpointPausesAndEachStepRunsToTheNextStatementThroughNestedIfEnds) {
  PEProgramEditor editor;
  load(listener("~onStart", R"({"call":"@note","callArgs":["one"]},
    {"call":"@if","callArgs":["1"],"children":[
      {"call":"@if","callArgs":["1"],"children":[{"call":"@note","callArgs":["two"]}]}]})"));
  PEBlock* first = program("~onStart")->getNext();
  first->setBreakPointHandler([&editor](PEProcessor* processor, PEBlock* at) { return editor.onBreak(processor, at); });
  PEProcessor* processor = start();
  processor->retain();
  rounds(20);
  // The block that triggered the break was executed (its call frame pushed);
  // then the processor holds, and counts as runnable.
  EXPECT_TRUE(processor->isPaused());
  EXPECT_EQ(editor.getBreakProcessor(), processor);
  EXPECT_EQ(processor->getFrameStack().size(), 2u);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(PEProcessor::updateAll(), 1);

  auto step = [&] {
    editor.pressStep();
    rounds(20);
  };
  step();  // the call of "one"
  EXPECT_EQ(notes, std::vector<std::string>{"one"});
  step();  // the outer condition, into its branch
  step();  // the inner condition, into its branch
  EXPECT_EQ(processor->getFrameStack().size(), 3u);
  EXPECT_EQ(processor->getTopFrame()->getCurrentBlock()->getName(), "@note");
  // "two" ends both branches: one Step runs through both ends.
  step();
  EXPECT_EQ(notes, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(processor->getFrameStack().size(), 1u);
  EXPECT_FALSE(processor->isEnded());
  step();
  // The program ran out: the pause ends and the editor lets the processor go.
  EXPECT_TRUE(processor->isEnded());
  EXPECT_FALSE(processor->isPaused());
  EXPECT_EQ(editor.getBreakProcessor(), nullptr);
  processor->release();
}

TEST_F(PEProcessorPassTest, SynchronizedBodiesRunOneAtATimeInTheOrderTheProcessorsArrived) {
  const char* body = R"({"call":"@synchronized","children":[
      {"call":"@note","callArgs":["%s in"]},{"call":"@wait"},{"call":"@note","callArgs":["%s out"]}]})";
  auto program = [&](const char* name) {
    char buffer[512];
    snprintf(buffer, sizeof buffer, body, name, name);
    return std::string(buffer);
  };
  load(listener("~onStart", program("a")) + "," + listener("~onTap", program("b")) + "," +
       listener("~onOther", program("c")));
  PEProcessor* a = start("~onStart");
  rounds(6);
  PEProcessor* b = start("~onTap");
  rounds(3);
  PEProcessor* c = start("~onOther");
  rounds(10);
  EXPECT_EQ(notes, std::vector<std::string>{"a in"});
  EXPECT_TRUE(b->isWaiting());
  EXPECT_TRUE(c->isWaiting());

  a->setWaiting(false);
  rounds(10);
  // Only the oldest waiter takes the lock; the other stays queued.
  EXPECT_EQ(notes, (std::vector<std::string>{"a in", "a out", "b in"}));
  EXPECT_TRUE(c->isWaiting());
  b->setWaiting(false);
  rounds(10);
  EXPECT_EQ(notes, (std::vector<std::string>{"a in", "a out", "b in", "b out", "c in"}));
  c->setWaiting(false);
  runPasses();
  EXPECT_EQ(notes.back(), "c out");
  expectLockFree();
}

TEST_F(PEProcessorPassTest, NestedSynchronizedBodiesOfOneProcessorReenterTheLock) {
  load(listener("~onStart", R"({"call":"@synchronized","children":[{"call":"@synchronized","children":[
      {"call":"@note","callArgs":["inner"]}]},{"call":"@note","callArgs":["outer"]}]})"));
  start();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"inner", "outer"}));
  expectLockFree();
}

// Every block of the program is marked executing exactly as often as a frame
// stands on it, after every step, with the labels a step passes over on its
// way to the block it runs.
TEST_F(PEProcessorPassTest, EveryBlockIsMarkedExecutingAsOftenAsAFrameStandsOnIt) {
  load(listener("~onStart", R"({"call":"@for","callArgs":["2"],"children":[
      {"call":"@addToVariable","callArgs":["$n",{"call":"@echo","callArgs":["1"]}]}]},
    {"call":"@note","callArgs":["$n"]})"));
  std::vector<PEBlock*> blocks;
  program("~onStart")->visit([&blocks](PEBlock* block) {
    blocks.push_back(block);
    return false;
  });
  int labels = 0;
  for (PEBlock* block : blocks) {
    if (block->is(PEBlockKind::LABEL)) ++labels;
  }
  ASSERT_GE(labels, 4);
  std::map<PEBlock*, int32_t> references;
  for (PEBlock* block : blocks) references[block] = block->getRefCount();
  PEProcessor* processor = start();
  processor->retain();
  int steps = 0;
  while (!processor->isEnded() && steps < 100) {
    rounds(1);
    ++steps;
    std::map<PEBlock*, int> standing;
    for (PEProcessorStackState* frame : processor->getFrameStack()) {
      if (frame->getCurrentBlock()) ++standing[frame->getCurrentBlock()];
    }
    for (PEBlock* block : blocks) {
      SCOPED_TRACE("step " + std::to_string(steps) + ", block " + block->getName());
      EXPECT_EQ(block->getExecutingCount(), standing[block]);
    }
  }
  EXPECT_TRUE(processor->isEnded());
  EXPECT_EQ(notes, std::vector<std::string>{"2"});
  processor->release();
  PEObject::drainAutoreleasePool();
  // Nothing stays marked, and every mark let go of the block it held.
  for (PEBlock* block : blocks) {
    EXPECT_EQ(block->getExecutingCount(), 0);
    EXPECT_EQ(block->getRefCount(), references[block]);
  }
}

}  // namespace
}  // namespace interpretertest
