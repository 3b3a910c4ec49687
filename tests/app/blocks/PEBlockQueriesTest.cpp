/*
 * Builds small block graphs by hand and checks what the block class answers about them: copies,
 * walks, collections, text and position in the graph. The helpers make, value, label, variable and
 * chain come from the shared fixture; their blocks are joined by argument, child, else label and
 * else links, and each query is then compared with a result worked out by hand. Later tests turn
 * to the engine nodes a block shows and count references, because blocks and nodes can go away in
 * either order. Most tests build their own graph, and two start from the program in buildProgram.
 */
#include <gtest/gtest.h>

#include "BlockFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"

namespace {

using blocktest::BlockTest;

// Holds the sample program used by the visit and parent/root tests. The pointers stay null until a
// test calls buildProgram, so a test that uses them has to call it first.
class PEBlockQueriesTest : public BlockTest {
 protected:
  // listener → loop(args: 5) { a; if { b; c } } → after
  void buildProgram() {
    // The pieces are joined from the inside out: each inner chain is linked first and its result
    // handed to appendChild, and the outermost chain is linked last.
    hat = make(PEBlockKind::LISTENER, "~onStart", PEBlock::MESSAGE);
    loop = make(PEBlockKind::LOOP, "@repeat", PEBlock::FLOW);
    // This argument has an empty name, so it shows up as "" in the list of names that the visit
    // test records.
    loop->appendArgument(value("5"));
    a = make(PEBlockKind::ACTION, "a");
    ifBlock = make(PEBlockKind::IF, "@if", PEBlock::FLOW);
    b = make(PEBlockKind::ACTION, "b");
    c = make(PEBlockKind::ACTION, "c");
    ifBlock->appendChild(chain({b, c}));
    loop->appendChild(chain({a, ifBlock}));
    after = make(PEBlockKind::ACTION, "after");
    chain({hat, loop, after});
  }

  PEBlock* hat = nullptr;
  PEBlock* loop = nullptr;
  PEBlock* a = nullptr;
  PEBlock* ifBlock = nullptr;
  PEBlock* b = nullptr;
  PEBlock* c = nullptr;
  PEBlock* after = nullptr;
};

// The copy starts at the middle block: "second" and "third" are cloned and "first" is left behind.
// Layout and content are carried over, while the state tied to one block (id, built-in flag,
// executing count, shuffle key, sprites flag) returns to its default.
TEST_F(PEBlockQueriesTest, CloneChainOfAMiddleBlockCopiesItAndWhatFollows) {
  PEBlock* first = make(PEBlockKind::ACTION, "first");
  PEBlock* second = make(PEBlockKind::IFELSE, "second");
  PEBlock* third = make(PEBlockKind::ACTION, "third");
  second->appendArgument(value("1"));
  second->appendElseLabel(label("else"));
  second->appendChild(make(PEBlockKind::ACTION, "then"));
  second->appendElse(make(PEBlockKind::ACTION, "otherwise"));
  chain({first, second, third});
  // Each of these values differs from the default, so the checks below can tell a copied field
  // from one that was reset.
  second->setId(7);
  second->setBuiltIn(true);
  second->setExecutingCount(2);
  second->setShuffleKey(4);
  second->setPosition(engine::Vec2(10, 20));
  second->setSize(80, 40);
  second->setDefinitionOrder(3);
  second->setSpritesCreated(true);

  PEBlock* copy = second->cloneChain();
  // The clone is autoreleased, so the test takes its own reference before draining the pool.
  // Without it the checks below would read a destroyed block.
  copy->retain();
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(names(copy), "second,third");
  EXPECT_NE(copy, second);
  EXPECT_EQ(copy->getPrevious(), nullptr);
  EXPECT_EQ(copy->getParentLink(), nullptr);
  EXPECT_EQ(copy->getId(), 0);
  EXPECT_FALSE(copy->isBuiltIn());
  EXPECT_EQ(copy->getExecutingCount(), 0);
  EXPECT_EQ(copy->getShuffleKey(), 0);
  EXPECT_FALSE(copy->areSpritesCreated());
  // The coordinates 10 and 20 come along, but the copy does not count as positioned.
  EXPECT_FALSE(copy->isPositionSet());
  EXPECT_EQ(copy->getX(), 10);
  EXPECT_EQ(copy->getY(), 20);
  EXPECT_EQ(copy->getWidth(), 80);
  EXPECT_EQ(copy->getDefinitionOrder(), 3);
  EXPECT_EQ(PEBlock::toText(copy, true), PEBlock::toText(second, true));
  // Equal text is not enough: the argument's value object has to be a separate one, or editing the
  // copy would change the original.
  EXPECT_NE(copy->getArgumentLine()->getValue(), second->getArgumentLine()->getValue());
  EXPECT_EQ(copy->getElseLabelLine()->getLabelTextField(), "else");
  // Links that point back up must lead to the copy. One still aimed at "second" would tie the two
  // graphs together.
  EXPECT_EQ(copy->getElseLabelLine()->getParentLink(), copy);
  EXPECT_EQ(copy->getElseChain()->getParentLink(), copy);
  EXPECT_EQ(copy->getNext()->getPrevious(), copy);
  // The flag was raised by hand with no sprites behind it, so it is lowered again before the
  // fixture checks the graph.
  second->setSpritesCreated(false);
  expectConsistent();

  std::set<PEBlock*> all;
  copy->collectBlocks(all, true, true, true, true);
  EXPECT_EQ(all.size(), 5u);  // second, its value, then, otherwise, third
  // After the drain just the test's own reference is left, which shows that the back links from
  // the copy's next block and its chains do not hold it. A cycle of counted links would never be
  // freed.
  EXPECT_EQ(copy->getRefCount(), 1);
  copy->release();
}

// A callback that returns true stops the walk below and after that block, within its own chain.
// The walk then goes on with what follows the enclosing block.
TEST_F(PEBlockQueriesTest, VisitSkipsTheStoppedBlocksChainsAndItsChainButNotTheEnclosingOnes) {
  buildProgram();
  std::vector<std::string> visited;
  hat->visit([&](PEBlock* block) {
    // The name is recorded before the stop is decided, so the stopping block itself is in the
    // list.
    visited.push_back(block->getName());
    return block == ifBlock;
  });
  // The loop's argument comes before its body. The stop at "@if" drops b and c, yet "after" is
  // still reached because it belongs to the outer chain.
  EXPECT_EQ(visited, (std::vector<std::string>{"~onStart", "@repeat", "", "a", "@if", "after"}));

  visited.clear();
  PEBlock* outer = make(PEBlockKind::IF, "outer");
  PEBlock* inner = make(PEBlockKind::LOOP, "inner");
  inner->appendChild(make(PEBlockKind::ACTION, "inside"));
  // In the first program the stopped block was last in its chain. Here "afterInner" follows it, so
  // the skipping of later siblings is tested too.
  outer->appendChild(chain({inner, make(PEBlockKind::ACTION, "afterInner")}));
  chain({outer, make(PEBlockKind::ACTION, "afterOuter")});
  outer->visit([&](PEBlock* block) {
    visited.push_back(block->getName());
    return block == inner;
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"outer", "inner", "afterOuter"}));
}

// Each flag selects a group of kinds, and the walk goes on from the starting block to the ones
// chained after it. LOOP is reported with the actions, and ADD_VALUE with the values.
TEST_F(PEBlockQueriesTest, CollectBlocksByKind) {
  PEBlock* call = make(PEBlockKind::ACTION, "@say");
  PEBlock* reporter = make(PEBlockKind::FUNCTION, "@join");
  PEBlock* innerValue = value("x");
  reporter->appendChild(innerValue);
  PEBlock* var = variable("score");
  PEBlock* text = value("hi");
  PEBlock* add = make(PEBlockKind::ADD_VALUE);
  // The else label appears in none of the expected sets, not even with all four flags on.
  PEBlock* elseLabel = label("else");
  call->appendArgument(chain({text, reporter, var, add}));
  call->appendElseLabel(elseLabel);
  PEBlock* loop = make(PEBlockKind::LOOP, "loop");
  PEBlock* body = make(PEBlockKind::ACTION, "body");
  loop->appendChild(body);
  chain({call, loop});

  // One combination of flags and the exact set it must give. The third row shows that asking for
  // variables alone finds nothing: "score" is reported once values are asked for as well.
  struct Case {
    bool actions, functions, variables, values;
    std::set<PEBlock*> expected;
  };
  const Case cases[] = {
      {true, false, false, false, {call, loop, body}},
      // A reporter's call line is a chain of its own and is walked with every flag.
      {false, true, false, false, {reporter}},
      {false, false, true, false, {}},
      {false, false, true, true, {var, text, add, innerValue}},
      {true, true, true, true, {call, loop, body, reporter, var, text, add, innerValue}},
  };
  for (const Case& c : cases) {
    std::set<PEBlock*> out;
    call->collectBlocks(out, c.actions, c.functions, c.variables, c.values);
    EXPECT_EQ(out, c.expected) << c.actions << c.functions << c.variables << c.values;
  }
}

// 10000001 is found in a direct argument and 7 in the argument of a reporter inside a body. Left
// out are 5, which hangs on the else label line, 0, which sits in the else chain, and 3, whose
// text has another prefix.
TEST_F(PEBlockQueriesTest, CollectSoundIdsLooksIntoArgumentsAndBodiesButNotElseLabels) {
  PEBlock* play = make(PEBlockKind::ACTION, "@playSound");
  play->appendArgument(value("@sound:10000001"));
  play->appendElseLabel(value("@sound:5"));
  PEBlock* ifElse = make(PEBlockKind::IFELSE, "@if");
  PEBlock* reporter = make(PEBlockKind::FUNCTION, "@f");
  reporter->appendArgument(value("@sound:7"));
  ifElse->appendChild(reporter);
  ifElse->appendElse(value("@sound:0"));
  PEBlock* notSound = value("@pose:3");
  chain({play, ifElse, notSound});
  std::set<int> ids;
  play->collectSoundIds(ids);
  EXPECT_EQ(ids, (std::set<int>{7, 10000001}));
}

// Notes map a pitch to its length, so "60" and "0.5" give {60: 0.5}. The table covers how one
// call's arguments are read, and the larger program after it covers the walk and the other three
// sets.
TEST_F(PEBlockQueriesTest, CollectMusicReadsNotesDrumsInstrumentsAndTempos) {
  auto call = [&](const std::string& name, std::initializer_list<PEBlock*> arguments) {
    PEBlock* block = make(PEBlockKind::ACTION, name);
    for (PEBlock* argument : arguments) block->appendArgument(argument);
    return block;
  };
  struct Case {
    const char* what;
    // Held as a function so that a case's blocks are made when the loop reaches it. The lambdas
    // capture by reference and use the call helper above.
    std::function<PEBlock*()> build;
    std::map<float, float> notes;
  };
  const Case cases[] = {
      {"note and length",
       [&] {
         return call("@playNote", {value("60"), value("0.5")});
       },
       {{60, 0.5f}}},
      {"negative first",
       [&] {
         // The leading -1 is passed over and the next two numbers become pitch and length.
         return call("@playNote", {value("-1"), value("60"), value("0.5")});
       },
       {{60, 0.5f}}},
      {"negative length",
       [&] {
         // The pitch is valid but no usable length follows, so nothing is recorded.
         return call("@playNote", {value("60"), value("-1")});
       },
       {}},
      {"variable first",
       [&] {
         // Unlike a negative number or a label, a variable in front is not passed over, although
         // 60 and 0.5 follow it.
         return call("@playNote", {variable("n"), value("60"), value("0.5")});
       },
       {}},
      {"labels skipped",
       [&] {
         return call("@playNoteAndWait", {label("n"), value("62"), label("l"), value("2")});
       },
       {{62, 2}}},
      {"length missing", [&] { return call("@playNote", {value("60")}); }, {}},
      {"reporter length",
       [&] {
         return call("@playNote", {value("60"), make(PEBlockKind::FUNCTION, "f")});
       },
       {}},
  };
  for (const Case& c : cases) {
    std::set<float> tempos;
    std::map<float, float> notes;
    std::set<std::string> drums;
    std::set<std::string> instruments;
    c.build()->collectMusic(tempos, notes, drums, instruments);
    EXPECT_EQ(notes, c.notes) << c.what;
  }

  PEBlock* drumValue = value("01-snare");
  PEBlock* loop = make(PEBlockKind::LOOP, "@forever");
  // Pitch 60 is played twice, with lengths 1 and 2, and the single map entry ends up as 2. The
  // drum named by a variable adds nothing, since its text is not a plain value.
  loop->appendChild(
      chain({call("@playNote", {value("60"), value("1")}), call("@playNote", {value("60"), value("2")}),
             call("@playDrumAndWait", {value("03-side-stick")}), call("@playDrum", {drumValue}),
             call("@playDrum", {value("7")}), call("@playDrum", {variable("d")})}));
  PEBlock* ifElse = make(PEBlockKind::IFELSE, "@if");
  ifElse->appendArgument(call("@setInstrument", {value("02-organ")}));  // argument lines are not examined
  // Tempo is read from the name without the "@", so the 60 under "@setTempo" is not picked up. The
  // -5 is dropped as well, which leaves 90.
  ifElse->appendElse(chain({call("@setInstrument", {value("05-bass")}), call("@setInstrument", {value("3")}),
                            call("setTempo", {value("90")}), call("setTempo", {value("-5")}),
                            call("@setTempo", {value("60")})}));
  chain({loop, ifElse});
  std::set<float> tempos;
  std::map<float, float> notes;
  std::set<std::string> drums;
  std::set<std::string> instruments;
  loop->collectMusic(tempos, notes, drums, instruments);
  EXPECT_EQ(notes, (std::map<float, float>{{60, 2}}));
  EXPECT_EQ(drums, (std::set<std::string>{"03-side-stick", "01-snare", "7"}));
  EXPECT_EQ(instruments, (std::set<std::string>{"05-bass", "3"}));
  EXPECT_EQ(tempos, (std::set<float>{90}));
}

// Counts how many IF or IFELSE blocks come to an end together with the given block. The climb
// stops at an enclosing block that has a successor, or at a loop.
TEST_F(PEBlockQueriesTest, CountEndingConditionals) {
  // ifElse { … } else { x; if { y; last } } → successor
  PEBlock* ifElse = make(PEBlockKind::IFELSE, "@ifElse");
  PEBlock* inner = make(PEBlockKind::IF, "@if");
  PEBlock* last = make(PEBlockKind::ACTION, "last");
  inner->appendChild(chain({make(PEBlockKind::ACTION, "y"), last}));
  ifElse->appendChild(make(PEBlockKind::ACTION, "then"));
  ifElse->appendElse(chain({make(PEBlockKind::ACTION, "x"), inner}));
  chain({ifElse, make(PEBlockKind::ACTION, "successor")});
  // "last" ends the inner IF, which itself is last in the else chain. The outer IFELSE still has a
  // successor, so the count stays at 1.
  EXPECT_EQ(last->countEndingConditionals(), 1);

  // With the successor cut off, the outer block ends at the same place and the count becomes 2.
  ifElse->cutNext();
  EXPECT_EQ(last->countEndingConditionals(), 2);

  PEBlock* loop = make(PEBlockKind::LOOP, "@repeat");
  PEBlock* loopLast = make(PEBlockKind::ACTION, "loopLast");
  loop->appendChild(loopLast);
  EXPECT_EQ(loopLast->countEndingConditionals(), 0);
  // An IF inside the loop ends with its block, the loop stops the count.
  PEBlock* ifInLoop = make(PEBlockKind::IF, "@if");
  PEBlock* deep = make(PEBlockKind::ACTION, "deep");
  ifInLoop->appendChild(deep);
  // The loop body is now loopLast followed by the IF, so "deep" closes the IF but gets no further
  // than the loop.
  ifInLoop->linkAfter(loopLast);
  EXPECT_EQ(deep->countEndingConditionals(), 1);
  EXPECT_EQ(ifInLoop->countEndingConditionals(), 0);  // it has children
  EXPECT_EQ(make(PEBlockKind::ACTION, "alone")->countEndingConditionals(), 0);
}

// Returns the last block before a LABEL or the end of the chain, and adds one to the counter for
// each step taken.
TEST_F(PEBlockQueriesTest, FindArgumentSlotWalksToTheNextLabel) {
  PEBlock* first = value("1");
  PEBlock* second = value("2");
  PEBlock* third = value("3");
  PEBlock* stop = label("and");
  PEBlock* fourth = value("4");
  chain({first, second, third, stop, fourth});
  // Starting from 10 rather than 0 shows that the walk adds to the caller's counter: first to
  // second to third is two steps, giving 12.
  int counter = 10;
  EXPECT_EQ(first->findArgumentSlot(&counter), third);
  EXPECT_EQ(counter, 12);
  EXPECT_EQ(third->findArgumentSlot(&counter), third);  // followed by a LABEL
  EXPECT_EQ(counter, 12);
  EXPECT_EQ(fourth->findArgumentSlot(&counter), fourth);  // no successor
  EXPECT_EQ(counter, 12);
  // The counter is optional; null skips the counting and the result is the same.
  EXPECT_EQ(second->findArgumentSlot(nullptr), third);
}

TEST_F(PEBlockQueriesTest, ParentRootChainTypeAndValueArguments) {
  buildProgram();
  // c comes after b, so its parent is found by going back along the chain to the block that owns
  // it, not by taking the block just before.
  EXPECT_EQ(c->getParent(), ifBlock);
  EXPECT_EQ(c->getRoot(), hat);
  EXPECT_EQ(after->getRoot(), hat);
  EXPECT_EQ(hat->getParent(), nullptr);
  // The type describes the link at the head of a chain: 2 for a body, 1 for an argument line.
  // Blocks further along, such as c, and a top-level head give 0.
  EXPECT_EQ(b->getChainType(), 2);
  EXPECT_EQ(loop->getArgumentLine()->getChainType(), 1);
  EXPECT_EQ(c->getChainType(), 0);
  EXPECT_EQ(hat->getChainType(), 0);
  EXPECT_EQ(loop->getLastInChain(), after);

  PEBlock* call = make(PEBlockKind::ACTION, "@move");
  call->appendArgument(chain({label("move"), value("10"), label("by"), variable("v"), value("20")}));
  // The index counts VALUE blocks alone, passing over labels and the variable, so "20" has index 1
  // although it is fifth in the line. The assertion guards the dereference below.
  ASSERT_NE(call->getValueArgument(1), nullptr);
  EXPECT_EQ(call->getValueArgument(0)->getValue()->getText(), "10");
  EXPECT_EQ(call->getValueArgument(1)->getValue()->getText(), "20");
  EXPECT_EQ(call->getValueArgument(2), nullptr);
}

// Header text joins the argument line, the else label and the body. Values and variables are put
// in brackets, and a value's own label is preferred to its text.
TEST_F(PEBlockQueriesTest, LabelTextOfADefinitionHeader) {
  PEBlock* define = make(PEBlockKind::DEFINE, "jump");
  define->appendArgument(chain({label("jump"), value("10", "height"), label("high")}));
  EXPECT_EQ(define->getLabelText(), "jump [height] high");

  PEBlock* other = make(PEBlockKind::DEFINE, "walk");
  other->appendArgument(chain({label("walk"), value("3"), variable("speed")}));
  other->appendElseLabel(label("else"));
  other->appendChild(label("body"));
  // Each bracketed part brings a space on both sides, so two in a row leave two spaces between
  // them. Labels add none, hence "elsebody".
  EXPECT_EQ(other->getLabelText(), "walk [3]  [speed] elsebody");

  EXPECT_EQ(make(PEBlockKind::DEFINE)->getLabelText(), "");
  PEBlock* var = variable("score");
  var->getVariable()->setLabel("Score");
  // Asked directly, a variable gives its label without brackets, and "Score" wins over the name
  // "score".
  EXPECT_EQ(var->getLabelText(), "Score");
}

TEST_F(PEBlockQueriesTest, SetValueTextWithAndWithoutAValueLabel) {
  PEBlock* hidden = value("1");
  hidden->setValueText("2");  // not shown: no label to update
  EXPECT_EQ(hidden->getValue()->getText(), "2");
  // This block was made without a value, so the call has nothing to change; the test passes if it
  // simply returns.
  make(PEBlockKind::ACTION)->setValueText("ignored");

  PEBlock* shown = value("1");
  engine::Node* frame = engine::Node::create();
  frame->retain();
  engine::Label* valueLabel = engine::Label::create();
  // The block finds the label through this tag among the frame's children, so a label added with
  // another tag would not be updated.
  frame->addChild(valueLabel, 0, PEBlock::kValueLabelTag);
  shown->setSprite(PEBlock::FRAME_SPRITE, frame);
  shown->setValueText("42");
  EXPECT_EQ(valueLabel->getString(), "42");
  // Clears the block's pointer to the frame before the test gives up its own reference.
  shown->setSprite(PEBlock::FRAME_SPRITE, nullptr);
  frame->release();
}

TEST_F(PEBlockQueriesTest, RemovingSpritesTakesEachOutOfItsParentAndEndsTheBlocksHold) {
  PEBlock* block = make(PEBlockKind::ACTION);
  engine::Node* detached = engine::Node::create();
  detached->retain();
  engine::Node* parent = engine::Node::create();
  parent->retain();
  engine::Node* attached = engine::Node::create();
  attached->retain();
  parent->addChild(attached);
  // Baselines are taken after the test's own references and the parent's are in place, so later
  // differences come from the block alone or from leaving the parent.
  const auto detachedAlone = detached->getReferenceCount();
  const auto attachedInParent = attached->getReferenceCount();
  block->setSprite(PEBlock::FRAME_SPRITE, detached);
  block->setSprite(PEBlock::LABEL_SPRITE, attached);
  block->setSpritesCreated(true);
  // The block holds a reference on each sprite it shows.
  EXPECT_EQ(detached->getReferenceCount(), detachedAlone + 1);
  EXPECT_EQ(attached->getReferenceCount(), attachedInParent + 1);
  block->removeSprites();
  EXPECT_FALSE(block->areSpritesCreated());
  EXPECT_EQ(block->getSprite(PEBlock::FRAME_SPRITE), nullptr);
  EXPECT_EQ(block->getSprite(PEBlock::LABEL_SPRITE), nullptr);
  EXPECT_EQ(detached->getReferenceCount(), detachedAlone);
  // Taken out of its parent, running or not.
  EXPECT_EQ(attached->getParent(), nullptr);
  // From a baseline of N the count rose to N + 1 with the block's hold. Removal ends both that
  // hold and the parent's, which leaves N - 1.
  EXPECT_EQ(attached->getReferenceCount(), attachedInParent - 1);
  detached->release();
  attached->release();
  parent->release();
}

// A block's reference keeps its sprite alive after the layer is destroyed, and the sprite can then
// be shown in another layer.
TEST_F(PEBlockQueriesTest, ABlockOutlivesTheLayerThatShowedIt) {
  // The layer goes first, as an editor's drag layer goes with the editor while
  // a character still holds the dragged blocks.
  PEBlock* block = make(PEBlockKind::ACTION);
  block->retain();
  engine::Node* layer = engine::Node::create();
  engine::Node* frame = engine::Node::create();
  layer->addChild(frame);
  block->setSprite(PEBlock::FRAME_SPRITE, frame);
  block->setSpritesCreated(true);
  // The pool held the layer alone.
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  EXPECT_EQ(frame->getParent(), nullptr);
  // The layer and the pool have both let go, so the one reference left is the block's. Without it
  // the frame would be gone and the calls below would use freed memory.
  EXPECT_EQ(frame->getReferenceCount(), 1u);
  block->setPosition(engine::Vec2(10, 20));
  // Placing works on a frame without a parent and carries the block's x of 10 over to it.
  block->placeSprites();
  EXPECT_EQ(frame->getPositionX(), 10);
  // Shown again in another layer, then dropped by the block.
  engine::Node* other = engine::Node::create();
  // The new layer comes from the pool like the first one, so the test holds it until the end.
  other->retain();
  block->moveSpritesTo(other);
  EXPECT_EQ(frame->getParent(), other);
  block->removeSprites();
  EXPECT_EQ(other->getChildrenCount(), 0u);
  block->release();
  other->release();
}

}  // namespace
