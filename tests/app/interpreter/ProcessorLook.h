// Pieces of what a test can see of a processor's program, for tests that
// run a program two ways and compare what the rounds leave: the blocks by
// number in the order met, a value as text, and the blocks marked executing.
#pragma once

#include <map>
#include <ostream>
#include <string>

#include "blocks/PEBlock.h"
#include "script/PEValue.h"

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

}  // namespace interpretertest
