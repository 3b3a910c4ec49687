// Which block lies under a point and where a dragged chain snaps, on blocks
// placed by hand so every rectangle is known.
#include <gtest/gtest.h>

#include "BlockFixture.h"
#include "blocks/PEBlock.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"

namespace {

// Geometry here has y growing upwards and the origin at a block's top-left corner, so a block
// placed at (0, 0) with size 50 × 30 covers x 0 to 50 and y 0 down to -30. The tests don't run a
// layout; positions, sizes and depths are exactly what each test sets.
class PEBlockHitTestTest : public blocktest::BlockTest {
 protected:
  void TearDown() override {
    // The user belongs to the AppDelegate singleton, so a role forced by one test would otherwise
    // carry over into the next.
    AppDelegate::getInstance()->getCurrentUser()->forceRole(0);
    BlockTest::TearDown();
  }

  // A block of that kind with its origin, size and header height.
  PEBlock* placed(PEBlockKind kind, float x, float y, float width, float height, float header = 0) {
    PEBlock* block = make(kind, "b");
    block->setOrigin(x, y);
    block->setSize(width, height);
    // The order is header, else line, first body, else body. An empty body counts as 17 high, so
    // an action and a loop can share this helper; only an IFELSE has to replace the sizes.
    block->setChainSizes(engine::Size(width, header), engine::Size::ZERO, engine::Size(1, 17), engine::Size::ZERO);
    return block;
  }

  PEBlock* dropTarget(const std::set<PEBlock*>& programs, PEBlock* dragged, const engine::Vec2& origin,
                      int32_t* position) {
    *position = 0;
    return PEBlock::findDropTarget(programs, dragged, position, origin);
  }
};

TEST_F(PEBlockHitTestTest, DirectHitsReachThreeUnitsBeyondTheEdges) {
  PEBlock* block = placed(PEBlockKind::ACTION, 0, 0, 50, 30);
  const std::set<PEBlock*> blocks{block};
  struct Case {
    engine::Vec2 point;
    bool hit;
  };
  // The block covers x 0 to 50 and y 0 to -30. The margin includes its limit: x -3 and y -33 still
  // hit, half a unit further misses, and (53, 3) shows that it holds at the corner as well.
  const Case cases[] = {
      {{-3, -10}, true}, {{-3.5f, -10}, false}, {{53, 3}, true},    {{53.5f, 0}, false},
      {{25, -33}, true}, {{25, -33.5f}, false}, {{25, 3.5f}, false}, {{25, -15}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PEBlock::findBlockAt(blocks, true, c.point) == block, c.hit) << c.point.x << ", " << c.point.y;
  }
}

TEST_F(PEBlockHitTestTest, InProgramsALoopIsHitOnItsHeaderAndTheDeepestBlockWins) {
  PEBlock* loop = placed(PEBlockKind::LOOP, 0, 0, 100, 100, 36);
  PEBlock* condition = placed(PEBlockKind::FUNCTION, 40, -2, 35, 30);
  // Set by hand because depth decides between overlapping blocks: (50, -10) lies on the loop's
  // header and on the condition, and the deeper one must be returned.
  condition->setDepth(1);
  loop->appendArgument(condition);
  // Starts right under the 36 high header and 13 to the right of the loop's edge, so (30, -50) is
  // inside the body while (90, -60) is right of its end at x 73.
  PEBlock* body = placed(PEBlockKind::ACTION, 13, -36, 60, 36, 36);
  loop->appendChild(body);
  const std::set<PEBlock*> programs{loop};
  EXPECT_EQ(PEBlock::findBlockAt(programs, false, {10, -10}), loop);
  EXPECT_EQ(PEBlock::findBlockAt(programs, false, {50, -10}), condition);
  EXPECT_EQ(PEBlock::findBlockAt(programs, false, {30, -50}), body);
  // Inside the C but beside the body: the header does not reach down there.
  EXPECT_EQ(PEBlock::findBlockAt(programs, false, {90, -60}), nullptr);

  // Programs hidden from a student are not searched.
  loop->setHideLevel(2);
  EXPECT_EQ(PEBlock::findBlockAt(programs, false, {10, -10}), nullptr);
  AppDelegate::getInstance()->getCurrentUser()->forceRole(2);
  EXPECT_EQ(PEBlock::findBlockAt(programs, false, {10, -10}), loop);
  // Level 3 hides the program from role 2, which could still see it at level 2.
  loop->setHideLevel(3);
  EXPECT_EQ(PEBlock::findBlockAt(programs, false, {10, -10}), nullptr);
}

TEST_F(PEBlockHitTestTest, EachDropPosition) {
  PEBlock* action = placed(PEBlockKind::ACTION, 0, 0, 60, 36, 36);
  PEBlock* loop = placed(PEBlockKind::LOOP, 0, 0, 60, 68, 36);
  PEBlock* ifElse = placed(PEBlockKind::IFELSE, 0, 0, 60, 121, 36);
  ifElse->setChainSizes(engine::Size(60, 36), engine::Size(30, 36), engine::Size(1, 17), engine::Size(1, 17));
  PEBlock* holder = placed(PEBlockKind::ACTION, 0, 0, 100, 36, 36);
  PEBlock* slot = placed(PEBlockKind::VALUE, 30, -5, 20, 25);
  holder->appendArgument(slot);
  PEBlock* command = placed(PEBlockKind::ACTION, 500, 500, 60, 36, 36);
  PEBlock* reporter = placed(PEBlockKind::FUNCTION, 500, 500, 35, 35);
  struct Case {
    const char* what;
    PEBlock* program;
    PEBlock* dragged;
    engine::Vec2 origin;
    PEBlock* target;
    int32_t position;
  };
  // Each origin is where the dragged block's own top-left corner would be. Above the action it is
  // y 36, so that the 36 high command ends at the action's top; after it, it is -36. The else
  // branch begins at -(36 + 17 + 36) = -89. Horizontal positions are a few units off on purpose:
  // bodies start at x 13, the drops are at 15 and 19. Positions: 1 above, 2 body, 3 else body, 4
  // after, 5 argument slot.
  const Case cases[] = {
      {"above a top-level block", action, command, {0, 36}, action, 1},
      {"after a block", action, command, {0, -36}, action, 4},
      {"into a loop's body", loop, command, {15, -36}, loop, 2},
      {"into an else branch", ifElse, command, {19, -89}, ifElse, 3},
      {"into an argument slot", holder, reporter, {35, -2}, slot, 5},
      {"far away", action, command, {300, 300}, nullptr, 0},
  };
  for (const Case& c : cases) {
    int32_t position = 0;
    EXPECT_EQ(dropTarget({c.program}, c.dragged, c.origin, &position), c.target) << c.what;
    EXPECT_EQ(position, c.position) << c.what;
  }
}

TEST_F(PEBlockHitTestTest, ChainsThatEndTheFlowAndHatsSnapOnlyWhereSomethingMayFollow) {
  PEBlock* first = placed(PEBlockKind::ACTION, 0, 0, 60, 36, 36);
  PEBlock* lone = placed(PEBlockKind::ACTION, 0, 0, 60, 36, 36);
  // Gives the first block a successor, the one difference from the lone block. An endless loop
  // dropped between the two would leave the second unreachable.
  first->insertNext(placed(PEBlockKind::ACTION, 0, -36, 60, 36, 36));
  PEBlock* endless = placed(PEBlockKind::LOOP, 500, 500, 60, 68, 36);
  // Subtype 1 makes the loop an endless one, which may end a chain but not have anything after it.
  endless->setSubtype(1);
  int32_t position = 0;
  // Nothing may follow an endless loop: not after a block that has a successor...
  EXPECT_EQ(dropTarget({first}, endless, {0, -36}, &position), nullptr);
  // ...but after the last block of a chain, and never above a chain.
  EXPECT_EQ(dropTarget({lone}, endless, {0, -36}, &position), lone);
  EXPECT_EQ(position, 4);
  // The loop is 68 high, so y 68 sets its foot on the block's top. A plain command in the matching
  // place is accepted with position 1.
  EXPECT_EQ(dropTarget({lone}, endless, {0, 68}, &position), nullptr);

  // A hat follows the opposite rule to the endless loop: it has to start a chain, so it may go
  // above the block but not after it.
  PEBlock* hat = placed(PEBlockKind::LISTENER, 500, 500, 60, 36, 36);
  EXPECT_EQ(dropTarget({lone}, hat, {0, -36}, &position), nullptr);
  EXPECT_EQ(dropTarget({lone}, hat, {0, 36}, &position), lone);
  EXPECT_EQ(position, 1);
}

TEST_F(PEBlockHitTestTest, ReportersPreferValueSlotsOverLowerScoringBlocks) {
  PEBlock* holder = placed(PEBlockKind::ACTION, 0, 0, 200, 36, 36);
  PEBlock* slot = placed(PEBlockKind::VALUE, 30, -5, 20, 25);
  // Placed so that the first drop reaches both candidates. At (35, -2) the dragged reporter covers
  // x 35 to 70 and y -2 to -37, which overlaps the slot and just touches this block's corner at
  // (69, -36). At (55, -40) it is past the slot's right edge at x 50.
  PEBlock* nested = placed(PEBlockKind::FUNCTION, 69, -36, 35, 35);
  holder->appendArgument(chain({slot, nested}));
  PEBlock* reporter = placed(PEBlockKind::FUNCTION, 500, 500, 35, 35);
  int32_t position = 0;
  EXPECT_EQ(dropTarget({holder}, reporter, {35, -2}, &position), slot);
  EXPECT_EQ(position, 5);
  // Without a value slot in reach the nested reporter is taken.
  EXPECT_EQ(dropTarget({holder}, reporter, {55, -40}, &position), nested);
}

// A reporter wider than the slots, its middle over one slot and its edge just
// over the next, goes into the slot under its middle, from either side.
TEST_F(PEBlockHitTestTest, AReporterGoesIntoTheSlotUnderItsMiddle) {
  PEBlock* holder = placed(PEBlockKind::ACTION, 0, 0, 200, 41, 41);
  PEBlock* text = placed(PEBlockKind::VALUE, 32, -6, 47, 29);
  PEBlock* seconds = placed(PEBlockKind::VALUE, 85, -6, 20, 29);
  holder->appendArgument(chain({text, seconds}));
  PEBlock* reporter = placed(PEBlockKind::VARIABLE, 500, 500, 64, 41);
  struct Case {
    const char* over;
    float middleX;
    PEBlock* expected;
  };
  // The text slot covers x 32 to 79 and the seconds slot 85 to 105. The reporter is 64 wide, so
  // its origin is the middle minus 32. With the middle at 70 it spans 38 to 102 and overlaps both
  // slots, yet belongs to the text; with the middle at 88 it spans 56 to 120 and belongs to the
  // seconds.
  for (const Case& c : {Case{"the text", 55.5f, text}, Case{"the seconds", 95, seconds},
                        Case{"the text's right end", 70, text}, Case{"the seconds' left end", 88, seconds}}) {
    int32_t position = 0;
    EXPECT_EQ(dropTarget({holder}, reporter, {c.middleX - 32, 0}, &position), c.expected)
        << "middle over " << c.over;
    EXPECT_EQ(position, 5) << c.over;
  }
}

TEST_F(PEBlockHitTestTest, ProgramsHiddenFromTheUserAreNeverTargets) {
  PEBlock* action = placed(PEBlockKind::ACTION, 0, 0, 60, 36, 36);
  PEBlock* command = placed(PEBlockKind::ACTION, 500, 500, 60, 36, 36);
  struct Case {
    int hideLevel;
    int role;
    bool found;
  };
  // A program is a target while its hide level is not above the user's role: level 2 is refused
  // for role 1 and accepted for roles 2 and 5. Level 3 is refused even for role 5.
  const Case cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}, {2, 1, false},
                        {2, 2, true}, {2, 5, true},  {3, 5, false}};
  for (const Case& c : cases) {
    action->setHideLevel(c.hideLevel);
    AppDelegate::getInstance()->getCurrentUser()->forceRole(c.role);
    int32_t position = 0;
    EXPECT_EQ(dropTarget({action}, command, {0, -36}, &position) != nullptr, c.found)
        << "hide level " << c.hideLevel << ", role " << c.role;
  }
}

}  // namespace
