// A loop's condition taken at once is found once for its loop and kept while
// nothing it was found from changes. Whatever changes while the loop goes on
// (its call renamed, a literal of its call relinked, a label of its line or
// the whole line shown, calls counted) must be met at the next pass: the
// rounds leave what the steps one by one leave, batch after batch.
#include <functional>
#include <map>
#include <sstream>

#include "app/interpreter/ControlPrograms.h"
#include "app/interpreter/InterpreterFixture.h"
#include "app/interpreter/ProcessorLook.h"

namespace interpretertest {
namespace {

// Each case runs the same program twice through `runBatches`, first with both switches off and
// then with both on, and compares the texts that `look` wrote after every batch.
class PEConditionChangesTest : public InterpreterTest {
 protected:
  // The two switches are static on PEProcessor and stay as the last `runBatches` set them, so both
  // go back on before the next test.
  void TearDown() override {
    PEProcessor::setFusedCalls(true);
    PEProcessor::setShortControlSteps(true);
    InterpreterTest::TearDown();
  }

  // The loop whose condition changes.
  PEBlock* loop() const { return program("~onStart")->getNext()->getNext(); }
  // Its condition's call, past the labels before it.
  PEBlock* conditionCall() const { return firstOfKind(loop()->getArgumentLine(), PEBlockKind::FUNCTION); }
  // Starts with `block` itself and gives null when the line holds none of the kind. The callers
  // here use the answer unchecked, so the program must keep a call in the loop's condition line.
  static PEBlock* firstOfKind(PEBlock* block, PEBlockKind kind) {
    while (block != nullptr && !block->is(kind)) block = block->getNext();
    return block;
  }

  // Two runs are compared as text, so nothing that differs between loads may be written: blocks
  // appear by number, not address, and executed blocks as the difference from `executedFrom`.
  std::string look(const PEProcessor* processor, const std::map<const PEBlock*, int>& numbers,
                   uint64_t executedFrom, int made, int answer) {
    std::ostringstream out;
    out << "made " << made << " answer " << answer << " executed "
        << PEProcessor::getExecutedBlockCount() - executedFrom << " steps " << processor->getStepCount() << " last "
        << processor->getLastResult() << " ended " << processor->isEnded() << "\n";
    for (const PEProcessorStackState* frame : processor->getFrameStack()) {
      const auto found = numbers.find(frame->getCurrentBlock());
      // A block that `change` linked in came after the numbering and is written as -1 in both
      // runs.
      out << " [" << static_cast<int>(frame->getKind()) << " @" << (found == numbers.end() ? -1 : found->second)
          << " x" << frame->getLoopCounter() << " = " << describeValue(frame->getResult()) << "]";
    }
    for (const auto& [name, variable] : instance->getVariables()) {
      // The reference count shows a retain or release that one way makes and the other doesn't,
      // even where the texts agree.
      out << " " << name << "=" << variable->getText() << "/" << variable->getRefCount();
    }
    out << "\n calls";
    for (const auto& [name, count] : instance->callCounts) out << " " << name << "x" << count;
    out << "\n marks";
    describeMarks(out, numbers);
    out << "\n notes";
    for (const std::string& line : notes) out << " " << line;
    return out.str();
  }

  // The looks after every batch of rounds of changing sizes; `change` runs
  // after batch `kChangeAt`.
  static constexpr int kChangeAt = 9;
  // Loads the program anew, runs it in batches until it ends and gives one look per batch. Looks 0
  // to 8 come before `change`, look 9 is the first after it.
  std::vector<std::string> runBatches(bool shortWays, const std::function<void()>& change) {
    PEProcessor::setFusedCalls(shortWays);
    PEProcessor::setShortControlSteps(shortWays);
    const std::string statements =
        call("@setVariable", R"("$i","1")") + "," +
        control("@while", call("@lt", R"("$i","40")"),
                control("@if", divides("7"), call("@note", R"("$i")")) + "," + call("@addToVariable", R"("$i","1")"));
    load(kConditionOperators + "," + listener("~onStart", statements));
    std::map<const PEBlock*, int> numbers;
    numberBlocks(program("~onStart"), numbers);
    const uint64_t executedFrom = PEProcessor::getExecutedBlockCount();
    std::vector<std::string> looks;
    PEProcessor* processor = start();
    if (processor == nullptr) {
      ADD_FAILURE() << "the program did not start";
      unload();
      return looks;
    }
    // Held because the processor is still read after the batch in which it ends.
    processor->retain();
    uint32_t seed = 5;
    // The limit of 600 batches keeps a loop that never ends from hanging the test; the check after
    // the loop then reports it.
    for (int batch = 0; batch < 600 && !processor->isEnded(); ++batch) {
      if (batch == kChangeAt) change();
      // The fixed seed gives both runs the same batch sizes, without which their looks would be
      // taken at different steps. From 5 the seed becomes 1222621274; shifted by 16 that is 18655,
      // whose remainder by 11 is 10, so the first batch has 11 rounds.
      seed = seed * 1103515245u + 12345u;
      int made = 0;
      const int answer = PEProcessor::updateRounds(1 + static_cast<int>((seed >> 16) % 11), made);
      looks.push_back(look(processor, numbers, executedFrom, made, answer));
      PEObject::drainAutoreleasePool();
    }
    EXPECT_TRUE(processor->isEnded());
    processor->release();
    unload();
    return looks;
  }
};

TEST_F(PEConditionChangesTest, AConditionChangedWhileItsLoopRunsIsMetAtTheNextPass) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The lambdas look their blocks up when called, since each run loads its own program and a block
  // found earlier would belong to another load.
  const Case cases[] = {
      {"the condition's call renamed", [this] { conditionCall()->setName("@eq"); }},
      {"a literal of the condition's call relinked",
       [this] {
         PEBlock* twelve = PEBlock::create(PEBlockKind::VALUE, 0);
         PEValue* value = PEValue::create();
         value->setNumber(12);
         twelve->setValue(value);
         firstOfKind(conditionCall()->getChildren(), PEBlockKind::VALUE)->replaceWith(twelve);
       }},
      {"the condition's call replaced by another call",
       [this] {
         PEBlock* other = PEBlock::create(PEBlockKind::FUNCTION, 0);
         other->setName("@not");
         PEBlock* one = PEBlock::create(PEBlockKind::VALUE, 0);
         PEValue* value = PEValue::create();
         value->setNumber(1);
         one->setValue(value);
         other->appendChild(one);
         conditionCall()->replaceWith(other);
       }},
      {"the label before the condition shown",
       [this] { loop()->getArgumentLine()->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create()); }},
      {"the condition's whole line shown",
       [this] {
         // Unlike the case above, which shows only the line's first block, this reaches the
         // condition's call too.
         for (PEBlock* block = loop()->getArgumentLine(); block != nullptr; block = block->getNext()) {
           block->visit([](PEBlock* part) {
             part->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create());
             return false;
           });
         }
       }},
      {"calls counted", [this] { character->enableCallCounts = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> single = runBatches(false, c.change);
    const std::vector<std::string> looks = runBatches(true, c.change);
    // An empty reference would let the loop below compare nothing and pass.
    ASSERT_FALSE(single.empty());
    EXPECT_EQ(looks.size(), single.size());
    for (size_t i = 0; i < std::min(looks.size(), single.size()); ++i) {
      if (looks[i] != single[i]) {
        ADD_FAILURE() << "after batch " << i << "\none by one:\n" << single[i] << "\nthe short ways:\n" << looks[i];
        // Later looks build on the state that already differs, so only the first difference is
        // reported.
        break;
      }
    }
  }
}

}  // namespace
}  // namespace interpretertest
