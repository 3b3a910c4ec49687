// Faults a running program must survive: locks held by processors that end,
// calls with too few values or damaged argument orders, built-ins that end
// processors in the middle of a pass, runaway recursion, and completions that
// deliver a call's result while the call is still running.
#include "app/interpreter/InterpreterFixture.h"
#include "app/utils/SystemLogCapture.h"

namespace interpretertest {
namespace {

class PEProcessorFaultsTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    const char* body = R"({"call":"@synchronized","children":[
      {"call":"@note","callArgs":["%s in"]},{"call":"@wait"},{"call":"@note","callArgs":["%s out"]}]})";
    for (const char* name : {"a", "b", "c"}) {
      char buffer[512];
      snprintf(buffer, sizeof buffer, body, name, name);
      bodies.push_back(buffer);
    }
  }

  // Three processors in one synchronized body on the instance: a holds the lock,
  // b and c wait for it in that order.
  void queueThree() {
    load(listener("~onStart", bodies[0]) + "," + listener("~onTap", bodies[1]) + "," +
         listener("~onOther", bodies[2]));
    a = start("~onStart");
    rounds(6);
    b = start("~onTap");
    rounds(3);
    c = start("~onOther");
    rounds(10);
    ASSERT_EQ(notes, std::vector<std::string>{"a in"});
    for (PEProcessor* processor : {a, b, c}) processor->retain();
  }

  void TearDown() override {
    for (PEProcessor* processor : {a, b, c}) {
      if (processor) processor->release();
    }
    InterpreterTest::TearDown();
  }

  std::vector<std::string> bodies;
  PEProcessor* a = nullptr;
  PEProcessor* b = nullptr;
  PEProcessor* c = nullptr;
};

TEST_F(PEProcessorFaultsTest, AHolderStoppedInsideItsBodyHandsTheLockToTheOldestWaiter) {
  queueThree();
  a->stop();
  rounds(10);
  EXPECT_TRUE(a->isEnded());
  EXPECT_EQ(notes, (std::vector<std::string>{"a in", "b in"}));
  EXPECT_TRUE(c->isWaiting());
}

TEST_F(PEProcessorFaultsTest, AHolderWhoseInstanceLeftHandsTheLockOnAndTheOthersEndToo) {
  queueThree();
  halcytest::StageStandIn::takeOffStage(instance);
  a->setWaiting(false);
  rounds(3);
  // Every processor of the instance ends; none runs its body meanwhile.
  EXPECT_TRUE(a->isEnded());
  rounds(6);
  EXPECT_TRUE(b->isEnded());
  EXPECT_TRUE(c->isEnded());
  EXPECT_EQ(notes, std::vector<std::string>{"a in"});
}

TEST_F(PEProcessorFaultsTest, AWaiterStoppedInTheQueueLeavesItAndTheNextOneTakesTheLock) {
  queueThree();
  b->stop();
  rounds(2);
  EXPECT_TRUE(b->isEnded());
  a->setWaiting(false);
  rounds(10);
  EXPECT_EQ(notes, (std::vector<std::string>{"a in", "a out", "c in"}));
}

TEST_F(PEProcessorFaultsTest, DestroyAllFreesTheLockAndEmptiesItsQueue) {
  queueThree();
  PEProcessor::destroyAll();
  PEObject::drainAutoreleasePool();
  auto* stranger = reinterpret_cast<PEProcessor*>(&notes);
  EXPECT_TRUE(instance->tryLock(stranger));
  EXPECT_TRUE(instance->unlock(stranger));
  EXPECT_EQ(instance->dequeueWaiter(), nullptr);
}

TEST_F(PEProcessorFaultsTest, ReturnFromInsideASynchronizedBodyLetsTheLockGo) {
  load(std::string(R"({"attributes":{"blockType":"defineAction","definitionId":"leave","x":"0","y":"0"},
    "input":[{"type":"inLabel","value":"leave"}],"program":[{"call":"@synchronized","children":[
      {"call":"@note","callArgs":["inside"]},{"call":"@return","callArgs":[""]},{"call":"@note","callArgs":["never"]}]}]})") + "," + listener("~onStart", R"({"call":"leave"},{"call":"@note","callArgs":["after"]})") +
       "," + listener("~onTap", bodies[1]));
  start("~onStart");
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"inside", "after"}));
  b = start("~onTap");
  b->retain();
  rounds(10);
  EXPECT_EQ(notes.back(), "b in");
}

TEST_F(PEProcessorFaultsTest, MissingArgumentsReadAsNoValueAndBadOrderEntriesAreIgnored) {
  PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  table["@putVariable"] = table["@setVariable"];
  load(listener("~onStart", R"({"call":"@putVariable","callArgs":["$n","x"]},{"call":"@putVariable","callArgs":["$m","y"]},
    {"call":"@putVariable","callArgs":["$k","z"]},{"call":"@setVariable","callArgs":["$j","w"]})"));
  PEBlock* first = program("~onStart")->getNext();
  PEBlock* second = first->getNext();
  PEBlock* third = second->getNext();
  PEBlock* fourth = third->getNext();
  // Entries past the values, negative, repeated: each such place keeps its value.
  first->setArgumentOrder({7, 0});
  second->setArgumentOrder({1, 1});
  third->setArgumentOrder({-1, 0, 5});
  // A call whose value slot was taken out: the built-in reads no second value.
  fourth->getArgumentLine()->getLastInChain()->removeSingle();
  start();
  runPasses();
  // {7, 0}: place 0 keeps "x", place 1 takes place 0's "x"; no variable first, nothing set.
  EXPECT_EQ(text("n"), "");
  // {1, 1}: both places hold the variable, which is set to itself.
  EXPECT_EQ(text("m"), "");
  // {-1, 0}: place 0 keeps "z", place 1 takes "z": nothing set either.
  EXPECT_EQ(text("k"), "");
  // The variable is set to nothing.
  EXPECT_EQ(text("j"), "");
}

TEST_F(PEProcessorFaultsTest, ABuiltInThatEndsEveryProcessorAndDrainsMidPassLeavesThePassSound) {
  PEProcessor::getBuiltinTable()["@stopEverything"] = [](PEProcessor*, const std::string&, std::vector<PEValue*>&,
                                                         PEProcessorStackState*) {
    PEProcessor::destroyAll();
    PEObject::drainAutoreleasePool();
    return static_cast<PEValue*>(nullptr);
  };
  load(listener("~onStart", R"({"call":"@forever","children":[{"call":"@note","callArgs":["x"]}]})") + "," +
       listener("~onTap", R"({"call":"@stopEverything"})") + "," +
       listener("~onOther", R"({"call":"@forever","children":[{"call":"@note","callArgs":["y"]}]})"));
  start("~onStart");
  start("~onTap");
  start("~onOther");
  rounds(5);
  EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
  EXPECT_EQ(PEProcessor::updateAll(), 0);
}

TEST_F(PEProcessorFaultsTest, RunawayRecursionStopsTheProcessorWithALogLine) {
  load(std::string(R"({"attributes":{"blockType":"defineAction","definitionId":"dive","x":"0","y":"0"},
    "input":[{"type":"inLabel","value":"dive"}],"program":[{"call":"dive"}]})") +
       "," + listener("~onStart", R"({"call":"dive"},{"call":"@note","callArgs":["never"]})"));
  halcytest::SystemLogCapture log;
  PEProcessor* processor = start();
  processor->retain();
  int rounds = 0;
  while (!processor->isEnded() && rounds < 100000) {
    PEProcessor::updateAll();
    ++rounds;
  }
  EXPECT_TRUE(processor->isEnded());
  EXPECT_TRUE(notes.empty());
  // Ten thousand calls deep: a body frame and an argument frame for each.
  EXPECT_EQ(processor->getScopeStack().size(), static_cast<size_t>(PEProcessor::kMaxCallDepth) + 1);
  EXPECT_NE(log.text().find("nested deeper than 10000"), std::string::npos) << log.text();
  processor->release();
}

TEST_F(PEProcessorFaultsTest, ABuiltInGivingNoValueLeavesTheResultACompletionDelivered) {
  // A completion that runs inside the call (an answer that is already there)
  // delivers the named result before the built-in returns without a value.
  PEProcessor::getBuiltinTable()["@askNow"] = [](PEProcessor* processor, const std::string&,
                                                 std::vector<PEValue*>&, PEProcessorStackState* frame) {
    PEValue* answer = processor->getVariable("answer");
    answer->setText("delivered");
    frame->setResult(answer);
    return static_cast<PEValue*>(nullptr);
  };
  load(listener("~onStart", R"({"call":"@note","callArgs":[{"call":"askNow"}]})"));
  start();
  runPasses();
  EXPECT_EQ(notes, std::vector<std::string>{"delivered"});
}

}  // namespace
}  // namespace interpretertest
