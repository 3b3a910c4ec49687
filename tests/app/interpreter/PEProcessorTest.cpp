// Processors: creation and its refusals, event arguments, stop, destroyAll, and
// the lifetime of the (instance, program) pair through the drain.
#include <functional>

#include "app/interpreter/InterpreterFixture.h"
#include "engine/2d/DelayTime.h"

namespace interpretertest {
namespace {

using PEProcessorTest = InterpreterTest;

TEST_F(PEProcessorTest, FirstProcessorHasIdOneAndOnePerInstanceAndProgramUntilDrained) {
  load(listener("~onStart", R"({"call":"@note","callArgs":["ran"]})"));
  PEProcessor* first = start();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(start(), nullptr);
  // A second instance of the character runs the same program at the same time.
  PEInstance* other = stage->addInstance(character);
  PEProcessor* second = start("~onStart", other);
  ASSERT_NE(second, nullptr);
  // Ids count up by one from 1 for the whole process (each case runs alone).
  EXPECT_EQ(second->getId(), first->getId() + 1);
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
    EXPECT_EQ(first->getId(), 1);
  }

  // Pass the listener, push the call, collect its value and call, find the end.
  rounds(3);
  EXPECT_EQ(notes, (std::vector<std::string>{"ran", "ran"}));
  EXPECT_FALSE(first->isEnded());
  rounds(1);
  EXPECT_TRUE(first->isEnded());
  // Ended but not destroyed: the pair still counts as running until the drain.
  EXPECT_EQ(PEProcessor::getRunningCount(instance, program("~onStart")), 1);
  EXPECT_EQ(start(), nullptr);
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(PEProcessor::getRunningCount(instance, program("~onStart")), 0);
  EXPECT_NE(start(), nullptr);
}

TEST_F(PEProcessorTest, CreateRefusesInstancesThatCannotRun) {
  load(listener("~onStart", ""));
  PEInstance* withoutSprite = PEInstance::create(character);
  withoutSprite->retain();
  EXPECT_EQ(start("~onStart", withoutSprite), nullptr);
  withoutSprite->release();

  PEInstance* offStage = stage->addInstance(character);
  halcytest::StageStandIn::takeOffStage(offStage);
  EXPECT_EQ(start("~onStart", offStage), nullptr);

  PEInstance* gone = stage->addInstance(character);
  gone->leave();
  EXPECT_EQ(start("~onStart", gone), nullptr);
  EXPECT_EQ(PEProcessor::create(instance, nullptr, {}), nullptr);
  EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
}

TEST_F(PEProcessorTest, EventArgumentsAreSharedLocalsOfEveryListenerStartedForTheEvent) {
  load(listener("~onStart", R"({"call":"@note","callArgs":["$_key"]},{"call":"@setVariable","callArgs":["$_key","changed"]})") +
       "," + listener("~onTap", R"({"call":"@wait"},{"call":"@note","callArgs":["$_key"]})"));
  PEVariable* key = PEVariable::create("key", static_cast<int>(PEVariableScope::INSTANCE));
  key->setText("a");
  PEProcessor* tapped = start("~onTap", instance, {key});
  PEProcessor* started = start("~onStart", instance, {key});
  ASSERT_NE(tapped, nullptr);
  ASSERT_NE(started, nullptr);
  EXPECT_EQ(key->getScope(), static_cast<int>(PEVariableScope::LOCAL));
  rounds(6);
  EXPECT_TRUE(tapped->isWaiting());
  tapped->setWaiting(false);
  rounds(6);
  // The second listener reads the change the first one made to the shared argument.
  EXPECT_EQ(notes, (std::vector<std::string>{"a", "changed"}));
  runPasses();
}

TEST_F(PEProcessorTest, StopEndsAWaitingProcessorAtTheNextPassAndStopsItsTaggedActions) {
  load(listener("~onStart", R"({"call":"@wait"},{"call":"@note","callArgs":["after"]})"));
  PEProcessor* processor = start();
  rounds(3);
  ASSERT_TRUE(processor->isWaiting());
  auto* action = engine::DelayTime::create(10);
  action->setTag(processor->getId());
  instance->getSprite()->runAction(action);
  processor->retain();
  processor->stop();
  EXPECT_EQ(instance->getSprite()->getNumberOfRunningActionsByTag(processor->getId()), 0);
  EXPECT_FALSE(processor->isEnded());
  EXPECT_EQ(PEProcessor::updateAll(), 0);
  EXPECT_TRUE(processor->isEnded());
  EXPECT_TRUE(notes.empty());
  processor->release();
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(PEProcessor::getRunningCount(instance, program("~onStart")), 0);
}

TEST_F(PEProcessorTest, DestroyAllEmptiesTheLiveSetAndEveryProgramCanStartAgainAtOnce) {
  load(listener("~onStart", R"({"call":"@forever","children":[{"call":"@note","callArgs":["x"]}]})"));
  start();
  rounds(5);
  EXPECT_EQ(PEProcessor::updateAll(), 1);
  PEProcessor::destroyAll();
  EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
  EXPECT_EQ(PEProcessor::updateAll(), 0);
  EXPECT_NE(start(), nullptr);
  PEProcessor::destroyAll();
  PEObject::drainAutoreleasePool();
}

TEST_F(PEProcessorTest, AProcessorWhoseInstanceLeftTheStageEndsInThePass) {
  load(listener("~onStart", R"({"call":"@forever","children":[{"call":"@note","callArgs":["x"]}]})"));
  PEProcessor* processor = start();
  processor->retain();
  rounds(4);
  halcytest::StageStandIn::takeOffStage(instance);
  PEProcessor::updateAll();
  EXPECT_TRUE(processor->isEnded());
  processor->release();
}

TEST_F(PEProcessorTest, ThePassKeepsItsBudgetAndStepsNewProcessorsFromTheNextRoundOn) {
  // An endless loop keeps every pass busy for its whole budget: the clock is read
  // once at the start and once after every round, one millisecond apiece.
  load(listener("~onStart", R"({"call":"@forever","children":[{"call":"@note","callArgs":["x"]}]})"));
  start();
  clock = 0;
  EXPECT_EQ(PEInterpreterPass::run([this] { return ++clock; }), 15);
  EXPECT_EQ(PEProcessor::updateAll(), 1);
  EXPECT_EQ(PEProcessor::getLiveProcessors().size(), 1u);
}

// Time that passes with the work: every step of the first endless loop takes
// 10 µs, so a hundred rounds make a millisecond. The pass ends soon after its
// budget and reads the clock seldom: within the longer groups of a processor
// running alone, and within the walks' shorter ones when every round walks
// over two.
TEST_F(PEProcessorTest, FastRoundsShareReadingsOfTheClockAndStillEndThePassSoonAfterItsBudget) {
  const std::string forever = R"({"call":"@forever","children":[{"call":"@note","callArgs":["x"]}]})";
  struct Case {
    const char* what;
    bool beside;
    int slack;
  };
  for (const Case& c : {Case{"alone", false, PEInterpreterPass::kMaxLaneRoundsPerReading},
                        Case{"beside another", true, PEInterpreterPass::kMaxRoundsPerReading}}) {
    SCOPED_TRACE(c.what);
    load(listener("~onStart", forever) + (c.beside ? "," + listener("~onTap", forever) : std::string()));
    PEProcessor* processor = start();
    ASSERT_NE(processor, nullptr);
    if (c.beside) {
      ASSERT_NE(start("~onTap"), nullptr);
    }
    processor->retain();
    int readings = 0;
    const int rounds = PEInterpreterPass::run([&] {
      ++readings;
      return static_cast<int64_t>(processor->getStepCount() / 100);
    });
    const int budgetRounds = static_cast<int>(PEInterpreterPass::kBudgetMillis + 1) * 100;
    EXPECT_GE(rounds, budgetRounds);
    EXPECT_LE(rounds, budgetRounds + c.slack);
    EXPECT_LT(readings, rounds / 10);
    EXPECT_EQ(processor->getStepCount(), rounds);
    processor->release();
    PEProcessor::destroyAll();
    PEObject::drainAutoreleasePool();
    unload();
  }
}

TEST_F(PEProcessorTest, AProcessorCreatedDuringARoundTakesItsFirstStepInTheNext) {
  PEProcessor* late = nullptr;
  PEProcessor::getBuiltinTable()["@spawn"] = [&](PEProcessor*, const std::string&, std::vector<PEValue*>&,
                                                 PEProcessorStackState*) {
    late = start("~onTap");
    return static_cast<PEValue*>(nullptr);
  };
  load(listener("~onStart", R"({"call":"spawn"})") + "," + listener("~onTap", ""));
  start();
  rounds(2);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->getStepCount(), 0);
  rounds(1);
  EXPECT_EQ(late->getStepCount(), 1);
}

struct BatchCase {
  const char* what;
  std::string programs;
  int rounds;
};

TEST_F(PEProcessorTest, RoundsMadeInOneGoDoWhatSingleRoundsDo) {
  PEProcessor::getBuiltinTable()["@spawn"] = [this](PEProcessor*, const std::string&, std::vector<PEValue*>&,
                                                    PEProcessorStackState*) {
    start("~onTap");
    return static_cast<PEValue*>(nullptr);
  };
  PEProcessor::getBuiltinTable()["@leave"] = [this](PEProcessor*, const std::string&, std::vector<PEValue*>&,
                                                    PEProcessorStackState*) {
    halcytest::StageStandIn::takeOffStage(instance);
    return static_cast<PEValue*>(nullptr);
  };
  const std::string note = R"({"call":"@note","callArgs":["a"]})";
  const BatchCase cases[] = {
      {"ends within the rounds", listener("~onStart", note + "," + note), 10},
      {"stops before it ends", listener("~onStart", note + "," + note + "," + note), 5},
      {"waits within the rounds", listener("~onStart", note + R"(,{"call":"@wait"},)" + note), 10},
      {"another starts within the rounds",
       listener("~onStart", R"({"call":"@spawn"},)" + note + "," + note) + "," +
           listener("~onTap", R"({"call":"@note","callArgs":["t"]},{"call":"@note","callArgs":["u"]})"),
       20},
      {"a counted loop goes round",
       listener("~onStart", R"({"call":"@for","callArgs":["3"],"children":[)" + note + "]}," + note), 40},
      {"leaves the stage within the rounds", listener("~onStart", note + R"(,{"call":"@leave"},)" + note), 10},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    struct Outcome {
      int made = 0;
      int answer = -1;
      int steps = 0;
      bool ended = false;
      std::vector<std::string> notes;
    };
    // The case loaded afresh and its processor started, run by `rounds`.
    const auto run = [&](const std::function<void(Outcome&)>& rounds) {
      Outcome outcome;
      load(c.programs);
      PEProcessor* processor = start();
      if (processor == nullptr) {
        ADD_FAILURE() << "the program did not start";
        unload();
        return outcome;
      }
      processor->retain();
      rounds(outcome);
      outcome.steps = processor->getStepCount();
      outcome.ended = processor->isEnded();
      outcome.notes = notes;
      processor->release();
      unload();
      return outcome;
    };
    const Outcome single = run([&](Outcome& outcome) {
      while (outcome.made < c.rounds) {
        outcome.answer = PEProcessor::updateAll();
        ++outcome.made;
        if (outcome.answer == 0) break;
      }
    });
    const Outcome batch =
        run([&](Outcome& outcome) { outcome.answer = PEProcessor::updateRounds(c.rounds, outcome.made); });
    EXPECT_EQ(batch.made, single.made);
    EXPECT_EQ(batch.answer, single.answer);
    EXPECT_EQ(batch.steps, single.steps);
    EXPECT_EQ(batch.ended, single.ended);
    EXPECT_EQ(batch.notes, single.notes);
  }
}

// A call of a built-in that only reads or computes lets the rounds go on
// without looking again; an entry put in its place while the program runs
// (here one that takes the sprite off the stage) is looked after as any
// other built-in, whether the rounds are made one at a time or in one go.
TEST_F(PEProcessorTest, ANotedBuiltinsEntryReplacedWhileItRunsIsLookedAfterAgain) {
  const auto run = [this](bool inOneGo) {
    // Every call made at its own step, through the site the first passes find.
    PEProcessor::setFusedCalls(false);
    PEBuiltinTable& table = PEProcessor::getBuiltinTable();
    const PEBuiltinFunction former = table["@addToVariable"];
    load(listener("~onStart", R"({"call":"@for","callArgs":["30"],"children":[
        {"call":"@addToVariable","callArgs":["$n","1"]},{"call":"@note","callArgs":["a"]}]})"));
    PEProcessor* processor = start();
    processor->retain();
    rounds(12);
    table["@addToVariable"] = [this](PEProcessor*, const std::string&, std::vector<PEValue*>&,
                                     PEProcessorStackState*) {
      halcytest::StageStandIn::takeOffStage(instance);
      return static_cast<PEValue*>(nullptr);
    };
    int made = 0;
    if (inOneGo) {
      PEProcessor::updateRounds(40, made);
    } else {
      rounds(40);
    }
    const std::string seen = "steps " + std::to_string(processor->getStepCount()) + " ended " +
                             std::to_string(processor->isEnded()) + " notes " + std::to_string(notes.size());
    table["@addToVariable"] = former;
    processor->release();
    unload();
    notes.clear();
    PEProcessor::setFusedCalls(true);
    return seen;
  };
  const std::string single = run(false);
  EXPECT_EQ(run(true), single);
  EXPECT_NE(single.find("ended 1"), std::string::npos) << single;
}

TEST_F(PEProcessorTest, AProgramOfOnlyItsListenerEndsInItsFirstStep) {
  load(listener("~onStart", ""));
  PEProcessor* processor = start();
  processor->retain();
  EXPECT_EQ(PEProcessor::updateAll(), 0);
  EXPECT_TRUE(processor->isEnded());
  EXPECT_EQ(processor->getStepCount(), 1);
  processor->release();
}

TEST_F(PEProcessorTest, UpdateAllOnNoProcessorsAnswersZero) {
  EXPECT_EQ(PEProcessor::updateAll(), 0);
  EXPECT_EQ(PEInterpreterPass::run([this] { return ++clock; }), 1);
}

}  // namespace
}  // namespace interpretertest
