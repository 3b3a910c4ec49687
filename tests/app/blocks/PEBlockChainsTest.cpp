/*
 * Builds small programs out of blocks, changes their links one edit at a time and reads the result
 * back from both ends. A parent points at the head of each of its chains, only the head points
 * back at the parent, and later blocks know just their predecessor. An edit therefore has to mend
 * several links together, and the tests follow edits with expectConsistent to check the blocks as
 * a whole. The last tests turn to what hangs on the links: reference counts, and the generation
 * number that tells whether a chain may have changed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "BlockFixture.h"

namespace {

using blocktest::BlockTest;

// The helpers make, label, value, chain, names and expectConsistent come from the base fixture,
// which is built anew for each test. The link generation is static in PEBlock and carries over
// between tests, so it can only be compared before and after an edit, not with a fixed number.
class PEBlockChainsTest : public BlockTest {};

// getParentLink is the raw link that only the head a carries, so it is null for b. getParent still
// answers call for c, two places further along the same chain.
TEST_F(PEBlockChainsTest, AppendingLinksTheFirstBlockAsHeadAndTheRestAfterTheLastBlock) {
  PEBlock* call = make(PEBlockKind::ACTION, "@say");
  PEBlock* a = label("say");
  PEBlock* b = value("hello");
  PEBlock* c = label("!");
  call->appendArgument(a);
  call->appendArgument(b);
  call->appendArgument(c);
  EXPECT_EQ(call->getArgumentLine(), a);
  EXPECT_EQ(a->getParentLink(), call);
  EXPECT_EQ(b->getParentLink(), nullptr);
  EXPECT_EQ(b->getPrevious(), a);
  EXPECT_EQ(c->getPrevious(), b);
  EXPECT_EQ(c->getParent(), call);
  expectConsistent();
}

// Runs one scenario through a table of append forms. The argument line and the else label line
// both report chain type 1 although they are separate lines with separate heads, so the type alone
// does not say which of the two a block is in.
TEST_F(PEBlockChainsTest, EveryAppendFormFillsItsOwnChainAndAppendedChainsComeAlong) {
  struct Case {
    const char* form;
    // A pointer to a const getter lets the one loop body read whichever head the row is about.
    PEBlock* (PEBlock::*head)() const;
    int chainType;
  };
  const Case cases[] = {
      {"appendArgument", &PEBlock::getArgumentLine, 1},  {"appendElseLabel", &PEBlock::getElseLabelLine, 1},
      {"appendChild", &PEBlock::getChildren, 2},         {"appendElse", &PEBlock::getElseChain, 3},
      {"appendToChain 1", &PEBlock::getArgumentLine, 1}, {"appendToChain 2", &PEBlock::getChildren, 2},
      {"appendToChain 3", &PEBlock::getElseChain, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // Rows share target chains, such as appendArgument and appendToChain 1, so a new owner keeps
    // the blocks of one row out of the next.
    PEBlock* owner = make(PEBlockKind::IFELSE, "owner");
    PEBlock* first = make(PEBlockKind::ACTION, "first");
    // Here x already has y behind it. Appending x after first must give first,x,y; a form that
    // moved only the block it was handed would lose y.
    PEBlock* loose = chain({make(PEBlockKind::ACTION, "x"), make(PEBlockKind::ACTION, "y")});
    const std::string form = c.form;
    // The names are compared whole, so appendElseLabel does not also trigger the appendElse
    // branch.
    auto append = [&](PEBlock* block) {
      if (form == "appendArgument") owner->appendArgument(block);
      if (form == "appendElseLabel") owner->appendElseLabel(block);
      if (form == "appendChild") owner->appendChild(block);
      if (form == "appendElse") owner->appendElse(block);
      // The prefix test matches the three numbered rows, and the last character gives the number:
      // '3' - '0' is 3.
      if (form.rfind("appendToChain", 0) == 0) owner->appendToChain(block, form.back() - '0');
    };
    append(first);
    append(loose);
    EXPECT_EQ((owner->*c.head)(), first);
    EXPECT_EQ(first->getChainType(), c.chainType);
    EXPECT_EQ(names(first), "first,x,y");
    expectConsistent();
  }
  PEBlock* owner = make(PEBlockKind::LOOP, "owner");
  // Chain numbers run from 1 to 3. The values on either side and a negative one must be ignored,
  // like the null child below, and leave all three heads null.
  for (int which : {0, 4, -1}) owner->appendToChain(make(PEBlockKind::ACTION, "ignored"), which);
  owner->appendChild(nullptr);
  EXPECT_EQ(owner->getArgumentLine(), nullptr);
  EXPECT_EQ(owner->getChildren(), nullptr);
  EXPECT_EQ(owner->getElseChain(), nullptr);
  expectConsistent();
}

TEST_F(PEBlockChainsTest, PrependingPutsTheWholeChainInFront) {
  PEBlock* loop = make(PEBlockKind::LOOP, "loop");
  PEBlock* body = make(PEBlockKind::ACTION, "body");
  loop->appendChild(body);
  PEBlock* inserted = chain({make(PEBlockKind::ACTION, "one"), make(PEBlockKind::ACTION, "two")});
  // The tail of the inserted chain has to be joined to the old head, and the parent link has to
  // move from body to one.
  loop->prependChild(inserted);
  EXPECT_EQ(names(loop->getChildren()), "one,two,body");
  EXPECT_EQ(inserted->getParentLink(), loop);
  EXPECT_EQ(body->getParentLink(), nullptr);
  // inserted->getNext() is two, the last of the inserted blocks, so body hangs behind the tail and
  // not behind the new head.
  EXPECT_EQ(body->getPrevious(), inserted->getNext());
  expectConsistent();

  PEBlock* header = make(PEBlockKind::DEFINE, "header");
  PEBlock* old = label("old");
  header->appendArgument(old);
  // The return value is the head as it was before the call: old here, and with null, which changes
  // nothing, the present head.
  EXPECT_EQ(header->prependArgument(label("new")), old);
  EXPECT_EQ(header->getArgumentLine()->getLabelTextField(), "new");
  EXPECT_EQ(header->getArgumentLine()->getNext(), old);
  EXPECT_EQ(header->prependArgument(nullptr), header->getArgumentLine());

  PEBlock* branch = make(PEBlockKind::IFELSE, "branch");
  // With no else chain yet, prepending simply makes the block the head.
  branch->prependElse(make(PEBlockKind::ACTION, "only"));
  EXPECT_EQ(names(branch->getElseChain()), "only");
  expectConsistent();
}

TEST_F(PEBlockChainsTest, InsertNextAndLinkAfterKeepTheChainWhole) {
  PEBlock* a = make(PEBlockKind::ACTION, "a");
  PEBlock* d = make(PEBlockKind::ACTION, "d");
  chain({a, d});
  // The chain goes between a and d, so d must end up behind c, the tail of what was inserted, and
  // not behind b.
  a->insertNext(chain({make(PEBlockKind::ACTION, "b"), make(PEBlockKind::ACTION, "c")}));
  EXPECT_EQ(names(a), "a,b,c,d");
  a->insertNext(nullptr);
  EXPECT_EQ(names(a), "a,b,c,d");
  // linkAfter is called on the new block and takes the predecessor, the other way round from
  // insertNext. A null predecessor makes it do nothing.
  make(PEBlockKind::ACTION, "e")->linkAfter(d);
  make(PEBlockKind::ACTION, "never")->linkAfter(nullptr);
  EXPECT_EQ(names(a), "a,b,c,d,e");
  expectConsistent();
}

TEST_F(PEBlockChainsTest, ReplaceWithTakesTheSameSlotAndNeighbours) {
  PEBlock* ifElse = make(PEBlockKind::IFELSE, "if");
  PEBlock* elseHead = label("else");
  PEBlock* elseTail = value("v");
  ifElse->appendElseLabel(elseHead);
  ifElse->appendElseLabel(elseTail);
  PEBlock* replacement = label("otherwise");
  // The replaced block is the head of the else label line, so the owner's head pointer, the parent
  // link and the link to elseTail all pass to the replacement.
  elseHead->replaceWith(replacement);
  EXPECT_EQ(ifElse->getElseLabelLine(), replacement);
  // Guards against putting the replacement in the argument line, which has the same chain type.
  EXPECT_EQ(ifElse->getArgumentLine(), nullptr);
  EXPECT_EQ(replacement->getNext(), elseTail);
  EXPECT_EQ(elseHead->getParentLink(), nullptr);
  EXPECT_EQ(elseHead->getNext(), nullptr);
  expectConsistent();

  PEBlock* first = make(PEBlockKind::ACTION, "first");
  PEBlock* middle = make(PEBlockKind::ACTION, "middle");
  chain({first, middle, make(PEBlockKind::ACTION, "last")});
  // A block in the middle has no parent link to pass on; here only the two neighbours are joined
  // to the new block.
  middle->replaceWith(make(PEBlockKind::ACTION, "new"));
  EXPECT_EQ(names(first), "first,new,last");
  expectConsistent();
}

TEST_F(PEBlockChainsTest, RemoveFromParentTakesTheSuccessorsAlong) {
  PEBlock* loop = make(PEBlockKind::LOOP, "loop");
  PEBlock* a = make(PEBlockKind::ACTION, "a");
  PEBlock* b = make(PEBlockKind::ACTION, "b");
  loop->appendChild(chain({a, b, make(PEBlockKind::ACTION, "c")}));
  // The cut is made in front of b, so c stays behind b and the loop keeps a alone.
  b->removeFromParent();
  EXPECT_EQ(names(loop->getChildren()), "a");
  EXPECT_EQ(names(b), "b,c");
  EXPECT_EQ(b->getPrevious(), nullptr);
  expectConsistent();

  // Now the head itself goes, so the loop's child pointer must be cleared as well as the parent
  // link of a.
  a->removeFromParent();
  EXPECT_EQ(loop->getChildren(), nullptr);
  EXPECT_EQ(a->getParentLink(), nullptr);
  expectConsistent();

  // A block in no chain gives back one reference.
  PEBlock* loose = make(PEBlockKind::ACTION, "loose");
  // Supplies the reference that the next call gives back; without it the block would lose one that
  // it still needs.
  loose->retain();
  loose->removeFromParent();
  expectConsistent();
}

TEST_F(PEBlockChainsTest, RemoveSingleClosesTheGap) {
  PEBlock* first = make(PEBlockKind::ACTION, "first");
  PEBlock* middle = make(PEBlockKind::ACTION, "middle");
  chain({first, middle, make(PEBlockKind::ACTION, "third")});
  // Unlike removeFromParent this takes out middle alone and joins first to third.
  middle->removeSingle();
  EXPECT_EQ(names(first), "first,third");
  EXPECT_EQ(middle->getNext(), nullptr);
  expectConsistent();

  PEBlock* ifBlock = make(PEBlockKind::IF, "if");
  PEBlock* head = make(PEBlockKind::ACTION, "head");
  PEBlock* second = make(PEBlockKind::ACTION, "second");
  ifBlock->appendChild(chain({head, second}));
  // When a head goes, its successor becomes the head and must receive the parent link.
  head->removeSingle();
  EXPECT_EQ(ifBlock->getChildren(), second);
  EXPECT_EQ(second->getParentLink(), ifBlock);
  expectConsistent();

  // The first block of a loose chain stays; its successors are let go.
  PEBlock* top = make(PEBlockKind::LISTENER, "top");
  PEBlock* after = make(PEBlockKind::ACTION, "after");
  chain({top, after});
  // top has neither predecessor nor parent to be taken from, so what is undone is its link to
  // after.
  top->removeSingle();
  EXPECT_EQ(top->getNext(), nullptr);
  EXPECT_EQ(after->getPrevious(), nullptr);
  expectConsistent();

  // Without a successor it is removeFromParent.
  second->removeSingle();
  EXPECT_EQ(ifBlock->getChildren(), nullptr);
  expectConsistent();
}

TEST_F(PEBlockChainsTest, CutNextDetachesEverythingAfter) {
  PEBlock* a = make(PEBlockKind::ACTION, "a");
  PEBlock* b = make(PEBlockKind::ACTION, "b");
  chain({a, b, make(PEBlockKind::ACTION, "c")});
  a->cutNext();
  EXPECT_EQ(names(a), "a");
  EXPECT_EQ(names(b), "b,c");
  // There is nothing left behind a, and cutting again must change nothing.
  a->cutNext();
  expectConsistent();
}

TEST_F(PEBlockChainsTest, DeleteBlockRemovesOneHeaderPartAndDestroysIt) {
  PEBlock* define = make(PEBlockKind::DEFINE, "jump");
  PEBlock* first = label("jump");
  PEBlock* slot = value("10");
  PEBlock* nested = make(PEBlockKind::FUNCTION, "@random");
  // Puts a block below the one to be deleted, to show that deletion also takes apart what is
  // inside it.
  slot->appendArgument(nested);
  define->appendArgument(chain({first, slot, label("high")}));

  // Only slot leaves the header: first is joined to high. The nested block loses its parent link,
  // so it does not point at a block that is gone.
  slot->deleteBlock();
  EXPECT_EQ(first->getNext()->getLabelTextField(), "high");
  EXPECT_EQ(slot->getArgumentLine(), nullptr);
  EXPECT_EQ(nested->getParentLink(), nullptr);
  expectConsistent();

  first->deleteBlock();
  EXPECT_EQ(define->getArgumentLine()->getLabelTextField(), "high");
  EXPECT_EQ(define->getArgumentLine()->getParentLink(), define);
  expectConsistent();

  // A reporter keeps its call line in children.
  PEBlock* reporter = make(PEBlockKind::FUNCTION, "@add");
  PEBlock* x = value("1");
  PEBlock* y = value("2");
  reporter->appendChild(chain({x, y}));
  // x heads the children and not the argument line, so deletion has to find the right head and
  // hand it to y.
  x->deleteBlock();
  EXPECT_EQ(reporter->getChildren(), y);
  EXPECT_EQ(y->getParentLink(), reporter);
  expectConsistent();
}

TEST_F(PEBlockChainsTest, DestroyChainsReleasesEverythingBelowAndAfter) {
  PEBlock* loop = make(PEBlockKind::LOOP, "loop");
  PEBlock* arg = value("3");
  PEBlock* body = make(PEBlockKind::ACTION, "body");
  PEBlock* after = make(PEBlockKind::ACTION, "after");
  loop->appendArgument(arg);
  loop->appendChild(body);
  chain({loop, after});
  // Goes in three directions: into the arguments, into the children and on to the next block. The
  // checks on arg and after can still read those blocks because the fixture holds them.
  loop->destroyChains();
  EXPECT_EQ(loop->getArgumentLine(), nullptr);
  EXPECT_EQ(loop->getChildren(), nullptr);
  EXPECT_EQ(loop->getNext(), nullptr);
  EXPECT_EQ(arg->getParentLink(), nullptr);
  EXPECT_EQ(after->getPrevious(), nullptr);
  expectConsistent();
}

TEST_F(PEBlockChainsTest, DisplacedBlocksValuesAndVariablesAreHeldOnce) {
  PEBlock* slot = value("1");
  PEBlock* displaced = value("2");
  slot->setDisplacedBlock(displaced);
  // Setting the same block again must neither add a second hold nor drop the only one.
  slot->setDisplacedBlock(displaced);
  expectConsistent();
  slot->setDisplacedBlock(nullptr);
  expectConsistent();

  PEValue* text = PEValue::create();
  text->retain();
  slot->setValue(text);
  // Gives back the reference that came with create, so the count of 2 is exactly the test's retain
  // plus the slot's hold.
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(text->getRefCount(), 2);
  slot->setValue(nullptr);
  EXPECT_EQ(slot->getValue(), nullptr);
  EXPECT_EQ(text->getRefCount(), 1);
  text->release();

  PEBlock* var = variable("score");
  EXPECT_EQ(var->getName(), "$score");
  // The name was taken over when the variable was set, so it stays readable without the variable.
  var->setVariable(nullptr);
  EXPECT_EQ(var->getName(), "$score");
}

// What is worked out from a chain (a call's count of values to collect) holds
// while the link generation stays: every way a chain changes moves it, and
// reading the chains leaves it.
TEST_F(PEBlockChainsTest, EveryLinkEditMovesTheLinkGenerationAndReadingLeavesIt) {
  const struct {
    const char* edit;
    // All edits share one signature so that the loop can apply them alike; a row uses just the
    // blocks it needs.
    std::function<void(PEBlock* call, PEBlock* first, PEBlock* second)> apply;
  } cases[] = {
      {"append", [this](PEBlock* call, PEBlock*, PEBlock*) { call->appendArgument(value("x")); }},
      {"append a child", [this](PEBlock* call, PEBlock*, PEBlock*) { call->appendChild(value("x")); }},
      {"prepend", [this](PEBlock* call, PEBlock*, PEBlock*) { call->prependArgument(value("x")); }},
      {"insert next", [this](PEBlock*, PEBlock* first, PEBlock*) { first->insertNext(value("x")); }},
      {"link after", [this](PEBlock*, PEBlock*, PEBlock* second) { value("x")->linkAfter(second); }},
      {"replace", [this](PEBlock*, PEBlock* first, PEBlock*) { first->replaceWith(value("x")); }},
      {"remove from parent", [](PEBlock*, PEBlock*, PEBlock* second) { second->removeFromParent(); }},
      {"remove single", [](PEBlock*, PEBlock* first, PEBlock*) { first->removeSingle(); }},
      {"cut next", [](PEBlock*, PEBlock* first, PEBlock*) { first->cutNext(); }},
      {"delete", [](PEBlock*, PEBlock*, PEBlock* second) { second->deleteBlock(); }},
      {"destroy chains", [](PEBlock* call, PEBlock*, PEBlock*) { call->destroyChains(); }},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.edit);
    PEBlock* call = make(PEBlockKind::ACTION, "@say");
    PEBlock* first = value("a");
    PEBlock* second = value("b");
    call->appendArgument(chain({first, second}));
    // Read only after the call is built, because building it links blocks and moves the generation
    // too.
    const uint64_t before = PEBlock::getLinkGeneration();
    // These reads walk the chain forwards, to its end and back up to the parent; a change of the
    // generation here would make it useless for keeping worked out results.
    EXPECT_EQ(call->getArgumentLine()->getNext(), second);
    EXPECT_EQ(call->getArgumentLine()->getLastInChain(), second);
    EXPECT_EQ(second->getParent(), call);
    EXPECT_EQ(PEBlock::getLinkGeneration(), before);
    entry.apply(call, first, second);
    // Asks only for a different number, since one edit may change several links and move it more
    // than once.
    EXPECT_NE(PEBlock::getLinkGeneration(), before);
    expectConsistent();
  }
}

TEST_F(PEBlockChainsTest, ReleasingTheRootReleasesTheWholeProgramOnce) {
  // The fixture's own holds keep the blocks here; this program is only referenced
  // by its links and goes when its root does.
  PEBlock* root = PEBlock::create(PEBlockKind::LISTENER, PEBlock::MESSAGE);
  // Keeps the root through the drain below; the other blocks have to survive on their links alone.
  root->retain();
  PEBlock* loop = PEBlock::create(PEBlockKind::LOOP, PEBlock::FLOW);
  root->insertNext(loop);
  loop->appendArgument(PEBlock::create(PEBlockKind::VALUE, 0));
  loop->appendChild(PEBlock::create(PEBlockKind::ACTION, PEBlock::MOTION));
  loop->setDisplacedBlock(PEBlock::create(PEBlockKind::VALUE, 0));
  PEObject::drainAutoreleasePool();
  // With the pool's reference gone, the one that remains is the link from root. A higher count
  // would keep the loop alive after its root.
  EXPECT_EQ(loop->getRefCount(), 1);
  // Drops the last reference to the root and through it the blocks below, including the displaced
  // one, so neither pointer may be used from here on.
  root->release();
}

}  // namespace
