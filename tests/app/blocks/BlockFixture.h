// Blocks made for a test, each held once by the test itself, with a check that
// every block's reference count is exactly the test's hold plus the owning links
// pointing at it, and that parent and previous agree with those links.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "blocks/PEBlock.h"
#include "script/PEObject.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"

namespace blocktest {

class BlockTest : public ::testing::Test {
 protected:
  void SetUp() override { PEObject::setLeakTracking(true); }

  void TearDown() override {
    for (PEBlock* block : blocks) block->release();
    blocks.clear();
    PEObject::drainAutoreleasePool();
    // Every block released its links exactly once: none is left over.
    EXPECT_FALSE(PEObject::reportLeaks());
    PEObject::setLeakTracking(false);
  }

  // A block held by the test (count 1 once the pool is drained).
  PEBlock* make(PEBlockKind kind, const std::string& name = "", int category = PEBlock::MOTION) {
    PEBlock* block = PEBlock::create(kind, category);
    block->setName(name);
    block->retain();
    PEObject::drainAutoreleasePool();
    blocks.push_back(block);
    return block;
  }

  PEBlock* value(const std::string& text, const std::string& placeholder = "") {
    PEBlock* block = make(PEBlockKind::VALUE);
    PEValue* v = PEValue::create();
    v->setText(text);
    v->setPlaceholder(placeholder);
    block->setValue(v);
    return block;
  }

  PEBlock* label(const std::string& text) {
    PEBlock* block = make(PEBlockKind::LABEL);
    block->setLabelText(text);
    return block;
  }

  PEBlock* variable(const std::string& name) {
    PEBlock* block = make(PEBlockKind::VARIABLE);
    block->setVariable(PEVariable::create(name, static_cast<int>(PEVariableScope::INSTANCE)));
    return block;
  }

  // Links a, b, c … one after the other in a new loose chain starting at a.
  PEBlock* chain(std::initializer_list<PEBlock*> list) {
    PEBlock* previous = nullptr;
    for (PEBlock* block : list) {
      if (previous != nullptr) block->linkAfter(previous);
      previous = block;
    }
    return *list.begin();
  }

  // Names of the chain from `head` in order.
  static std::string names(const PEBlock* head) {
    std::string text;
    for (const PEBlock* block = head; block != nullptr; block = block->getNext()) {
      if (!text.empty()) text += ",";
      text += block->getName();
    }
    return text;
  }

  void expectConsistent() {
    PEObject::drainAutoreleasePool();
    std::map<const PEBlock*, int> owners;
    for (const PEBlock* block : blocks) {
      const PEBlock* heads[] = {block->getArgumentLine(), block->getElseLabelLine(), block->getChildren(),
                                block->getElseChain()};
      for (const PEBlock* head : heads) {
        if (head == nullptr) continue;
        ++owners[head];
        EXPECT_EQ(head->getParentLink(), block)
            << head->getName() << " heads a chain of " << block->getName();
        EXPECT_EQ(head->getPrevious(), nullptr) << head->getName();
      }
      if (const PEBlock* next = block->getNext()) {
        ++owners[next];
        EXPECT_EQ(next->getPrevious(), block) << next->getName() << " follows " << block->getName();
        EXPECT_EQ(next->getParentLink(), nullptr) << next->getName() << " is not a chain head";
      }
      if (block->getDisplacedBlock() != nullptr) ++owners[block->getDisplacedBlock()];
      if (const PEBlock* parent = block->getParentLink()) {
        EXPECT_NE(block->getChainType(), 0) << block->getName() << " has a parent that does not hold it";
        (void)parent;
      }
      if (const PEBlock* previous = block->getPrevious()) {
        EXPECT_EQ(previous->getNext(), block) << block->getName();
      }
    }
    for (const PEBlock* block : blocks) {
      EXPECT_EQ(block->getRefCount(), 1 + owners[block]) << block->getName();
    }
  }

  std::vector<PEBlock*> blocks;
};

}  // namespace blocktest
