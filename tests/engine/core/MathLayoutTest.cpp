#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "engine/base/Types.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace engine {
namespace {

// The value types are copied with memcpy by vertex and command buffers, and
// their layouts are read as float arrays by the matrix kernels and shaders.
template <typename T, size_t Size, size_t Align>
constexpr bool hasLayout() {
  return std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> && sizeof(T) == Size &&
         alignof(T) == Align;
}

static_assert(hasLayout<Vec2, 8, 4>());
static_assert(hasLayout<Vec3, 12, 4>());
static_assert(hasLayout<Vec4, 16, 16>());
static_assert(hasLayout<Size, 8, 4>());
static_assert(hasLayout<Rect, 16, 4>());
static_assert(hasLayout<AffineTransform, 24, 4>());
static_assert(hasLayout<Mat4, 64, 16>());
static_assert(hasLayout<Quaternion, 16, 4>());
static_assert(hasLayout<Color3B, 3, 1>());
static_assert(hasLayout<Color4B, 4, 1>());
static_assert(hasLayout<Color4F, 16, 4>());
static_assert(hasLayout<BlendFunc, 8, 4>());
static_assert(offsetof(Rect, size) == 8);
static_assert(offsetof(Mat4, m) == 0);
static_assert(std::is_same_v<decltype(INVALID_INDEX), const int64_t> && INVALID_INDEX == -1);

TEST(MathLayoutTest, SharedConstantsHoldTheirValues) {
  EXPECT_EQ(Vec2::ANCHOR_MIDDLE_TOP, Vec2(0.5f, 1.0f));
  EXPECT_EQ(Vec3::UNIT_Z, Vec3(0, 0, 1));
  EXPECT_EQ(Vec4::UNIT_W, Vec4(0, 0, 0, 1));
  EXPECT_TRUE(Mat4().isIdentity());
  EXPECT_TRUE(Quaternion().isIdentity());
  EXPECT_TRUE(Rect::ZERO.equals(Rect()));
  EXPECT_TRUE(AffineTransformEquals(AffineTransform::IDENTITY, AffineTransformMakeIdentity()));
  EXPECT_TRUE(EMPTY_STRING.empty());
}

}  // namespace
}  // namespace engine
