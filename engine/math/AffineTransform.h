// A 2-D affine map (x, y) -> (a*x + c*y + tx, b*x + d*y + ty), and the free
// functions that push points, sizes and rectangles through it or through a
// Mat4, plus the conversions to and from a column-major 4x4 matrix
// (a = m[0], b = m[1], c = m[4], d = m[5], tx = m[12], ty = m[13]).
#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

struct AffineTransform {
  float a = 1.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 1.0f;
  float tx = 0.0f;
  float ty = 0.0f;

  static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty);
AffineTransform AffineTransformMakeIdentity();

// The point and size forms add in double precision and round once at the end.
Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t);
Size SizeApplyAffineTransform(const Size& size, const AffineTransform& t);
// Axis-aligned bounding box of the four transformed corners.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t);

// x and y of m x (x, y, 0, 1), without a perspective division.
Vec2 PointApplyTransform(const Vec2& point, const Mat4& m);
Rect RectApplyTransform(const Rect& rect, const Mat4& m);

// The translation, scale or rotation is applied before t.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty);
AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy);
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle);

// t1 followed by t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// t1 x t2.
Mat4 TransformConcat(const Mat4& t1, const Mat4& t2);

// Exact comparison of all six fields.
bool AffineTransformEquals(const AffineTransform& t1, const AffineTransform& t2);
// A singular transform yields infinite or NaN fields.
AffineTransform AffineTransformInvert(const AffineTransform& t);

void CGAffineToGL(const AffineTransform& t, float* m);
void GLToCGAffine(const float* m, AffineTransform* t);

}  // namespace engine
