// Nested stencil clipping against a recording device: which bit each level
// uses, the state its stencil node and children are drawn with, and the
// renderer's state after the sequence.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/StencilStateManager.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/Renderer.h"
#include "support/RecordingDevice.h"

namespace {

using engine::StencilStateManager;
using engine::backend::CompareFunction;
using engine::backend::StencilOperation;

// Snapshot of the renderer's stencil settings and depth write. The tests fill it by position, so
// the field order is part of its contract, and the defaulted comparison covers every field, so a
// mismatch in one of them fails the expectation.
struct StencilState {
  bool test = false;
  unsigned int writeMask = 0;
  CompareFunction func = CompareFunction::ALWAYS;
  unsigned int ref = 0;
  unsigned int readMask = 0;
  StencilOperation fail = StencilOperation::KEEP;
  StencilOperation depthFail = StencilOperation::KEEP;
  StencilOperation pass = StencilOperation::KEEP;
  bool depthWrite = false;
  bool operator==(const StencilState&) const = default;
};

// Lets gtest print readable values when a comparison fails, and is also used for the trace
// message. The enums are scoped, so they need a cast to int before they can be streamed.
std::ostream& operator<<(std::ostream& out, const StencilState& s) {
  return out << "{test " << s.test << ", write " << s.writeMask << ", func " << int(s.func) << ", ref "
             << s.ref << ", read " << s.readMask << ", ops " << int(s.fail) << int(s.depthFail) << int(s.pass)
             << ", depthWrite " << s.depthWrite << '}';
}

// Reads the getters in the field order of StencilState. Calling it inside a queued callback
// captures the state in force at that point of the render, not at the time of queueing.
StencilState stateOf(const engine::Renderer* r) {
  return {r->getStencilTest(),
          r->getStencilWriteMask(),
          r->getStencilCompareFunction(),
          r->getStencilReferenceValue(),
          r->getStencilReadMask(),
          r->getStencilFailureOperation(),
          r->getStencilPassDepthFailureOperation(),
          r->getStencilDepthPassOperation(),
          r->getDepthWrite()};
}

// Counterpart of stateOf: applying a state and reading it back must give an equal value, which the
// restore checks depend on.
void apply(engine::Renderer* r, const StencilState& s) {
  r->setStencilTest(s.test);
  r->setStencilWriteMask(s.writeMask);
  r->setStencilCompareFunction(s.func, s.ref, s.readMask);
  r->setStencilOperation(s.fail, s.depthFail, s.pass);
  r->setDepthWrite(s.depthWrite);
}

class StencilStateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = engine::Director::getInstance()->getRenderer();
    renderer->init();
  }
  void TearDown() override {
    // The managers are released before the director is ended, while the renderer they were used
    // with is still there.
    managers.clear();
    engine::Director::getInstance()->end();
    engine::Director::getInstance()->mainLoop();
    engine::PoolManager::destroyInstance();
  }

  // Queues fn at the end of what is queued so far, as a node's callback would be.
  void queue(std::function<void()> fn) {
    // The renderer receives a raw pointer, so the command must stay alive and in place until
    // render() has run. Holding it through unique_ptr keeps its address stable when the vector
    // grows.
    callbacks.push_back(std::make_unique<engine::CallbackCommand>());
    callbacks.back()->init(0);
    callbacks.back()->func = std::move(fn);
    renderer->addCommand(callbacks.back().get());
  }

  // Visits `depth` clipping nodes, each inside the previous, in the owner's
  // order, noting the state the stencil node and the children draw with.
  void visitNested(int depth, bool inverted = false) {
    // The recursion ends with one more callback, queued inside all the levels, which records what
    // the content of the deepest node would be drawn with.
    if (depth == 0) {
      queue([this] { innermostChildren = stateOf(renderer); });
      return;
    }
    managers.push_back(std::make_unique<StencilStateManager>());
    // The queued lambdas hold this raw pointer. Later levels may reallocate the vector, but that
    // moves only the unique_ptr and leaves the manager where it is.
    StencilStateManager* manager = managers.back().get();
    manager->setInverted(inverted);
    // Called directly while queueing, whereas the two later manager calls are wrapped in callbacks
    // and run during render(). For depth 2 the queue order is outer stencil, outer children, inner
    // stencil, inner children, innermost content, inner end, outer end.
    manager->onBeforeVisit(0);
    queue([this] { stencilDraws.push_back(stateOf(renderer)); });
    queue([manager] { manager->onAfterDrawStencil(); });
    queue([this] {
      childDraws.push_back(stateOf(renderer));
      // The layer is static, shared by all managers, so it has to be sampled during the render,
      // while this level is the active one.
      layers.push_back(StencilStateManager::getLayer());
    });
    visitNested(depth - 1, inverted);
    // Queued after the recursion so that inner levels end first. Each level can then put back the
    // state that its enclosing level had set.
    queue([manager] { manager->onAfterVisit(); });
  }

  // Declared first, so it is constructed before SetUp touches the renderer and destroyed after all
  // the other members.
  halcytest::ScopedRecordingDevice device;
  engine::Renderer* renderer = nullptr;
  std::vector<std::unique_ptr<StencilStateManager>> managers;
  std::vector<std::unique_ptr<engine::CallbackCommand>> callbacks;
  std::vector<StencilState> stencilDraws;
  std::vector<StencilState> childDraws;
  std::vector<int> layers;
  StencilState innermostChildren;
};

TEST_F(StencilStateManagerTest, NestedLevelsUseOneBitEachAndRestoreTheRendererState) {
  // Two starting states: a plain one, and one in which every field differs from the first. A
  // setting that was reset to a default instead of restored would show up with the second.
  const StencilState starts[] = {
      {false, 0xFFFFFFFF, CompareFunction::ALWAYS, 0, 0xFFFFFFFF, StencilOperation::KEEP,
       StencilOperation::KEEP, StencilOperation::KEEP, true},
      {true, 0x0F, CompareFunction::LESS_EQUAL, 3, 0x30, StencilOperation::INVERT,
       StencilOperation::INCREMENT_WRAP, StencilOperation::DECREMENT_WRAP, false},
  };
  for (const StencilState& start : starts) {
    for (const bool inverted : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "start " << start << ", inverted " << inverted);
      // The records belong to the fixture and would otherwise pile up over the four combinations
      // of start and inversion.
      stencilDraws.clear();
      childDraws.clear();
      layers.clear();
      apply(renderer, start);
      visitNested(2, inverted);
      renderer->render();

      // The compare function is NEVER while the stencil is drawn, so every fragment fails and the
      // fail operation does the writing. REPLACE sets the level's bit, and ZERO clears it when
      // inverted.
      const StencilOperation drawn = inverted ? StencilOperation::ZERO : StencilOperation::REPLACE;
      const std::vector<StencilState> expectedStencil = {
          {true, 1, CompareFunction::NEVER, 1, 1, drawn, StencilOperation::KEEP, StencilOperation::KEEP,
           false},
          {true, 2, CompareFunction::NEVER, 2, 2, drawn, StencilOperation::KEEP, StencilOperation::KEEP,
           false},
      };
      EXPECT_EQ(stencilDraws, expectedStencil);
      const auto keep = StencilOperation::KEEP;
      // Children pass where the bits of their level and every outer one are set.
      const std::vector<StencilState> expectedChildren = {
          {true, 1, CompareFunction::EQUAL, 1, 1, keep, keep, keep, start.depthWrite},
          {true, 2, CompareFunction::EQUAL, 3, 3, keep, keep, keep, start.depthWrite},
      };
      // The inner level compares both bits at once: 1 | 2 = 3. A pixel covered only by the outer
      // stencil holds 1, and 1 is not equal to 3, so the inner children are clipped there.
      EXPECT_EQ(childDraws, expectedChildren);
      EXPECT_EQ(layers, (std::vector<int>{0, 1}));
      EXPECT_EQ(stateOf(renderer), start);
      // A layer of -1 means that no clipping level is active, so the next outermost node starts
      // again at level 0 with bit 1.
      EXPECT_EQ(StencilStateManager::getLayer(), -1);
    }
  }
}

TEST_F(StencilStateManagerTest, QuadClearsTheLevelBitOverTheWholeViewport) {
  engine::StencilStateManager manager;
  StencilState atQuad;
  manager.onBeforeVisit(0);
  // These lambdas capture locals by reference, so render() must run before the test returns.
  queue([&] { atQuad = stateOf(renderer); });
  queue([&] { manager.onAfterDrawStencil(); });
  queue([&] { manager.onAfterVisit(); });
  // Emptied just before rendering, so the counts below cover only what render() sends to the
  // device.
  device->log.clear();
  renderer->render();
  // One indexed draw of the two triangles covering the viewport.
  EXPECT_EQ(device->log.drawCalls, 1u);
  const auto draws = device->log.matching("drawElements");
  // Asserted rather than expected because the next line indexes the first entry.
  ASSERT_EQ(draws.size(), 1u);
  // Two triangles need 2 * 3 = 6 indices.
  EXPECT_EQ(draws[0].substr(draws[0].size() - 4), " 6 0");
  // After the quad the stencil node sets the level's bit wherever it draws.
  EXPECT_EQ(atQuad.func, CompareFunction::NEVER);
  EXPECT_EQ(atQuad.fail, StencilOperation::REPLACE);
}

TEST_F(StencilStateManagerTest, LevelsBeyondTheStencilBitsAreRefusedNotShifted) {
  // Two levels more than there are bits, so refusal is checked both for the first level past the
  // limit and for one nested inside a refused level.
  const int depth = StencilStateManager::STENCIL_BITS + 2;
  const StencilState start = stateOf(renderer);
  visitNested(depth);
  renderer->render();

  ASSERT_EQ(stencilDraws.size(), static_cast<size_t>(depth));
  const auto keep = StencilOperation::KEEP;
  // State of the last level that gets a bit: it writes 1 << 7 = 0x80, and its children need all
  // eight bits, 0xFF. The refused levels must leave exactly this in place.
  const StencilState deepest{true, 0x80, CompareFunction::EQUAL, 0xFF, 0xFF, keep,
                             keep, keep, start.depthWrite};
  for (int level = 0; level < depth; ++level) {
    SCOPED_TRACE(level);
    if (level < StencilStateManager::STENCIL_BITS) {
      // One bit for each level: level 0 writes 1, level 3 writes 8, level 7 writes 128.
      EXPECT_EQ(stencilDraws[level].writeMask, 1u << level);
      continue;
    }
    // A refused level draws nothing and writes no bit...
    EXPECT_EQ(stencilDraws[level].writeMask, 0u);
    EXPECT_EQ(stencilDraws[level].func, CompareFunction::NEVER);
    // ...and its children stay clipped by the eight levels around it.
    EXPECT_EQ(childDraws[level], deepest);
  }
  EXPECT_EQ(innermostChildren, deepest);
  // The refused levels also went through onAfterVisit, so this shows that entering and leaving
  // stay balanced past the limit.
  EXPECT_EQ(stateOf(renderer), start);
  EXPECT_EQ(StencilStateManager::getLayer(), -1);
}

}  // namespace
