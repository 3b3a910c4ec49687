// Pieces of what a test can see of a processor's program, for tests that
// run a program two ways and compare what the rounds leave: the blocks by
// number in the order met, a value as text, the blocks marked executing, and
// the batches of rounds the programs are run in.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/PEBlock.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "script/PEObject.h"
#include "script/PEValue.h"
#include "stage/PEInstance.h"

namespace interpretertest {

// Every block of the chain and of its lines and bodies, numbered in the
// order met.
inline void numberBlocks(PEBlock* block, std::map<const PEBlock*, int>& numbers) {
  for (; block != nullptr; block = block->getNext()) {
    numbers.emplace(block, static_cast<int>(numbers.size()));
    for (PEBlock* head :
         {block->getArgumentLine(), block->getElseLabelLine(), block->getChildren(), block->getElseChain()}) {
      numberBlocks(head, numbers);
    }
  }
}

// A value's text, marked when it is a variable; "-" for none.
inline std::string describeValue(const PEValue* value) {
  if (value == nullptr) return "-";
  return (value->isVariable() ? "v:" : "") + value->getText();
}

// The numbered blocks marked executing, each with its count, in number order.
inline void describeMarks(std::ostream& out, const std::map<const PEBlock*, int>& numbers) {
  std::map<int, int> marks;
  for (const auto& [block, at] : numbers) {
    if (block->getExecutingCount() != 0) marks[at] = block->getExecutingCount();
  }
  for (const auto& [at, count] : marks) out << " " << at << "x" << count;
}

// A processor's counts, results and frames, each frame's block by number;
// with `held`, the references each collected value has and the locals of
// each scope with theirs.
inline void describeProcessor(std::ostream& out, const PEProcessor* processor,
                              const std::map<const PEBlock*, int>& numbers, bool held) {
  out << "steps " << processor->getStepCount() << " last " << processor->getLastResult() << " ended "
      << processor->isEnded() << " waiting " << processor->isWaiting() << "\n";
  for (const PEProcessorStackState* frame : processor->getFrameStack()) {
    const auto found = numbers.find(frame->getCurrentBlock());
    out << " [" << static_cast<int>(frame->getKind()) << " @" << (found == numbers.end() ? -1 : found->second)
        << " x" << frame->getLoopCounter() << " = " << describeValue(frame->getResult());
    for (const PEValue* value : const_cast<PEProcessorStackState*>(frame)->getValues()) {
      out << " " << describeValue(value);
      if (held) out << "/" << value->getRefCount();
    }
    if (held) {
      for (const auto& local : frame->getLocals()) {
        out << " local " << describeValue(local.value) << "/" << local.value->getRefCount();
      }
    }
    out << "]\n";
  }
}

// What a test can see after a batch of rounds: the processors, the blocks
// executed, the instance's variables and call counts, the marks, the notes.
inline std::string describeRound(const std::vector<PEProcessor*>& processors,
                                 const std::map<const PEBlock*, int>& numbers, const PEInstance* instance,
                                 const std::vector<std::string>& notes, uint64_t executedFrom, int made, int answer,
                                 bool held) {
  std::ostringstream out;
  out << "made " << made << " answer " << answer << " executed "
      << PEProcessor::getExecutedBlockCount() - executedFrom << "\n";
  for (const PEProcessor* processor : processors) describeProcessor(out, processor, numbers, held);
  for (const auto& [name, variable] : instance->getVariables()) {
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

// Runs the processors in batches of 1 to 13 rounds, the sizes drawn from
// `seed`, until all of them end or `limit` batches are made; `change`, if
// given, runs before batch `changeAt`. Answers what `look` saw after each
// batch (given the rounds made and the answer), the autorelease set drained
// after each as a frame drains it. Expects every processor to end.
inline std::vector<std::string> lookAtBatches(const std::vector<PEProcessor*>& processors, uint32_t seed, int limit,
                                              const std::function<void()>& change, int changeAt,
                                              const std::function<std::string(int, int)>& look) {
  const auto ended = [&processors] {
    for (const PEProcessor* processor : processors) {
      if (!processor->isEnded()) return false;
    }
    return true;
  };
  std::vector<std::string> looks;
  for (int batch = 0; batch < limit && !ended(); ++batch) {
    if (change && batch == changeAt) change();
    seed = seed * 1103515245u + 12345u;
    int made = 0;
    const int answer = PEProcessor::updateRounds(1 + static_cast<int>((seed >> 16) % 13), made);
    looks.push_back(look(made, answer));
    PEObject::drainAutoreleasePool();
  }
  EXPECT_TRUE(ended());
  return looks;
}

}  // namespace interpretertest
