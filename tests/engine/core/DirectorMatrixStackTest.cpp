/*
 * Checks the Director's matrix stacks by pushing, loading, multiplying and popping, then reading
 * the top back through getMatrix. Matrices that are merely copied or replaced are compared bit for
 * bit, computed points with a tolerance. The projection stack also has a stamp that tells callers
 * whether its top has changed, and the last test walks that stamp through a chain of changes.
 * Steps within a test build on one another, so their order matters.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "MathExpect.h"
#include "engine/math/Vec3.h"

namespace enginetest {
namespace {

using engine::Mat4;
using engine::MATRIX_STACK_TYPE;
using engine::Vec3;
using engine::testing::expectNear;
using engine::testing::expectSameBits;

// The loops below cover just the stacks listed here, and kNoStack has to stay a value outside this
// list.
constexpr MATRIX_STACK_TYPE kStacks[] = {MATRIX_STACK_TYPE::MODELVIEW, MATRIX_STACK_TYPE::PROJECTION,
                                         MATRIX_STACK_TYPE::TEXTURE};
// Selects no stack.
constexpr auto kNoStack = static_cast<MATRIX_STACK_TYPE>(3);

Mat4 translation(float x, float y, float z) {
  Mat4 matrix;
  Mat4::createTranslation(x, y, z, &matrix);
  return matrix;
}

Mat4 scale(float factor) {
  Mat4 matrix;
  Mat4::createScale(factor, factor, factor, &matrix);
  return matrix;
}

using DirectorMatrixStackTest = DirectorTest;

// Two pushes are matched by two pops, with a different matrix on each level: the translation
// lowest, then the identity, then the scale. Each pop must uncover the exact value below it,
// untouched by what was loaded above.
TEST_F(DirectorMatrixStackTest, EachStackStartsWithOneIdentityAndNestsPushAndPop) {
  for (MATRIX_STACK_TYPE type : kStacks) {
    SCOPED_TRACE(static_cast<int>(type));
    expectSameBits(director->getMatrix(type), Mat4::IDENTITY);

    director->loadMatrix(type, translation(1.0f, 2.0f, 3.0f));
    director->pushMatrix(type);
    expectSameBits(director->getMatrix(type), translation(1.0f, 2.0f, 3.0f));  // a copy of the top
    director->loadIdentityMatrix(type);
    expectSameBits(director->getMatrix(type), Mat4::IDENTITY);
    director->pushMatrix(type);
    director->loadMatrix(type, scale(4.0f));
    director->popMatrix(type);
    expectSameBits(director->getMatrix(type), Mat4::IDENTITY);
    director->popMatrix(type);
    expectSameBits(director->getMatrix(type), translation(1.0f, 2.0f, 3.0f));
  }
}

// Each stack moves along a different axis, so a write that landed on the wrong stack would show.
TEST_F(DirectorMatrixStackTest, StacksAreIndependent) {
  director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, translation(1.0f, 0.0f, 0.0f));
  director->loadMatrix(MATRIX_STACK_TYPE::PROJECTION, translation(0.0f, 1.0f, 0.0f));
  director->loadMatrix(MATRIX_STACK_TYPE::TEXTURE, translation(0.0f, 0.0f, 1.0f));
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW), translation(1.0f, 0.0f, 0.0f));
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::PROJECTION), translation(0.0f, 1.0f, 0.0f));
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::TEXTURE), translation(0.0f, 0.0f, 1.0f));
}

TEST_F(DirectorMatrixStackTest, MultiplyComposesFromTheRight) {
  for (MATRIX_STACK_TYPE type : kStacks) {
    SCOPED_TRACE(static_cast<int>(type));
    director->loadMatrix(type, translation(10.0f, 0.0f, 0.0f));
    director->multiplyMatrix(type, scale(2.0f));
    // top x scale: the point is scaled first, then moved.
    Vec3 point;
    // The point (1, 1, 1) is scaled to (2, 2, 2) and then moved to (12, 2, 2). Multiplied from the
    // other side, x would come out as (1 + 10) * 2 = 22. The fourth argument is w, which must be 1
    // for the translation to count.
    director->getMatrix(type).transformVector(1.0f, 1.0f, 1.0f, 1.0f, &point);
    expectNear(point, Vec3(12.0f, 2.0f, 2.0f));
  }
}

TEST_F(DirectorMatrixStackTest, ProjectionPushLoadIdentityPopRestoresItExactly) {
  director->getOpenGLView()->setFrameSize(1280.0f, 800.0f);
  director->getOpenGLView()->setDesignResolutionSize(1280.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);
  // Copied on purpose: a reference would follow the loads below and compare the top with itself.
  const Mat4 before = director->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  // With an identity on top from the start, the round trip below would prove nothing.
  ASSERT_FALSE(before.isIdentity());
  director->pushMatrix(MATRIX_STACK_TYPE::PROJECTION);
  director->loadIdentityMatrix(MATRIX_STACK_TYPE::PROJECTION);
  director->popMatrix(MATRIX_STACK_TYPE::PROJECTION);
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::PROJECTION), before);
}

// All five writing calls do nothing for such a value, while getMatrix falls back to the top of the
// modelview stack, so a caller gets a usable matrix and no error.
TEST_F(DirectorMatrixStackTest, AValueThatSelectsNoStackIsIgnoredAndReadsTheModelview) {
  director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, translation(1.0f, 2.0f, 3.0f));
  director->pushMatrix(kNoStack);
  director->loadMatrix(kNoStack, scale(5.0f));
  director->multiplyMatrix(kNoStack, scale(5.0f));
  director->loadIdentityMatrix(kNoStack);
  director->popMatrix(kNoStack);
  expectSameBits(director->getMatrix(kNoStack), translation(1.0f, 2.0f, 3.0f));
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::PROJECTION), Mat4::IDENTITY);
  expectSameBits(director->getMatrix(MATRIX_STACK_TYPE::TEXTURE), Mat4::IDENTITY);
}

// Each stack is three levels deep with a scale on top before the reset.
TEST_F(DirectorMatrixStackTest, ResetMatrixStackLeavesOneIdentityOnEach) {
  for (MATRIX_STACK_TYPE type : kStacks) {
    director->pushMatrix(type);
    director->loadMatrix(type, scale(3.0f));
    director->pushMatrix(type);
  }
  director->resetMatrixStack();
  for (MATRIX_STACK_TYPE type : kStacks) expectSameBits(director->getMatrix(type), Mat4::IDENTITY);
}

// The reference shows whatever is loaded later. A caller who needs the present value must copy it.
TEST_F(DirectorMatrixStackTest, GetMatrixAnswersAReferenceToTheTop) {
  const Mat4& top = director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, scale(2.0f));
  EXPECT_EQ(&top, &director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW));
  expectSameBits(top, scale(2.0f));
}

// Nodes skip writing the projection into their uniforms while the stamp stays,
// so every change of the projection's value must move it, and nothing else may.
TEST_F(DirectorMatrixStackTest, ProjectionStampMovesExactlyWhenTheProjectionTopChangesValue) {
  constexpr auto kProjection = MATRIX_STACK_TYPE::PROJECTION;
  director->loadMatrix(kProjection, translation(1.0f, 2.0f, 3.0f));
  const uint64_t first = director->getProjectionStamp();

  struct Step {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  // Each row starts from the state left by the one before, so rows can't be reordered freely. The
  // push copies an equal top and the pop uncovers it, hence no move; further down, the pop goes
  // from a scale of 7 back to the identity and does move. The reset gives out a new stamp although
  // the identity is already on top by then.
  const Step steps[] = {
      {"the same matrix loaded", [&] { director->loadMatrix(kProjection, translation(1.0f, 2.0f, 3.0f)); },
       false},
      {"a push", [&] { director->pushMatrix(kProjection); }, false},
      {"a pop back to the same value", [&] { director->popMatrix(kProjection); }, false},
      {"an identity multiplied", [&] { director->multiplyMatrix(kProjection, Mat4::IDENTITY); }, false},
      {"the modelview and texture stacks",
       [&] {
         director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, scale(3.0f));
         director->pushMatrix(MATRIX_STACK_TYPE::TEXTURE);
         director->loadMatrix(MATRIX_STACK_TYPE::TEXTURE, scale(5.0f));
         director->popMatrix(MATRIX_STACK_TYPE::TEXTURE);
       },
       false},
      {"another matrix loaded", [&] { director->loadMatrix(kProjection, scale(2.0f)); }, true},
      {"a scale multiplied", [&] { director->multiplyMatrix(kProjection, scale(2.0f)); }, true},
      {"an identity loaded", [&] { director->loadIdentityMatrix(kProjection); }, true},
      {"a push and a load",
       [&] {
         director->pushMatrix(kProjection);
         director->loadMatrix(kProjection, scale(7.0f));
       },
       true},
      {"a pop back to another value", [&] { director->popMatrix(kProjection); }, true},
      {"the stacks reset", [&] { director->resetMatrixStack(); }, true},
  };
  std::vector<uint64_t> seen{first};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const uint64_t before = director->getProjectionStamp();
    step.change();
    const uint64_t after = director->getProjectionStamp();
    if (!step.moves) {
      EXPECT_EQ(after, before);
      // Leaves seen as it is, since an unchanged stamp is already in it.
      continue;
    }
    // A moved stamp is one never seen before, not an earlier one come back.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), after), 0);
    // The whole history is kept, not just the last stamp: popping back to the identity restores an
    // earlier value, and even that must bring a new stamp.
    seen.push_back(after);
  }
}

}  // namespace
}  // namespace enginetest
