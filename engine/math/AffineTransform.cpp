/*
 * Does 2-D transform arithmetic on its arguments alone, with no shared state; results come back by
 * value, except in the two array conversions, which write through a pointer. Both rectangle forms
 * hand a point function to one corner-mapping template, so affine and Mat4 rectangles get their
 * bounds the same way. Translate, scale and rotate write out the product with the new step placed
 * in front of t.
 */
#include "engine/math/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bounding box of four corner points, as a rectangle.
Rect boundingBox(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4) {
  const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
  const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
  const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
  const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
  return {minX, minY, maxX - minX, maxY - minY};
}

// All four corners are mapped because a rotation can make any of them the extreme one. A quarter
// turn takes the unit square's corners to (0,0), (0,1), (-1,0) and (-1,1), so the box starts at
// (-1,0) and is still 1 by 1.
template <typename Apply>
Rect transformedBounds(const Rect& rect, Apply apply) {
  const float left = rect.getMinX();
  const float right = rect.getMaxX();
  const float top = rect.getMinY();
  const float bottom = rect.getMaxY();
  return boundingBox(apply(Vec2(left, top)), apply(Vec2(right, top)), apply(Vec2(left, bottom)),
                     apply(Vec2(right, bottom)));
}

}  // namespace

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
  return {a, b, c, d, tx, ty};
}

AffineTransform AffineTransformMakeIdentity() { return AffineTransform::IDENTITY; }

Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t) {
  const double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
  const double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
  return {static_cast<float>(x), static_cast<float>(y)};
}

// A size has no position, so tx and ty are left out. A mirroring or rotating transform can give
// negative components.
Size SizeApplyAffineTransform(const Size& size, const AffineTransform& t) {
  const double w = static_cast<double>(t.a) * size.width + static_cast<double>(t.c) * size.height;
  const double h = static_cast<double>(t.b) * size.width + static_cast<double>(t.d) * size.height;
  return {static_cast<float>(w), static_cast<float>(h)};
}

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t) {
  return transformedBounds(rect, [&t](const Vec2& p) { return PointApplyAffineTransform(p, t); });
}

Vec2 PointApplyTransform(const Vec2& point, const Mat4& m) {
  Vec3 result;
  m.transformVector(point.x, point.y, 0.0f, 1.0f, &result);
  return {result.x, result.y};
}

Rect RectApplyTransform(const Rect& rect, const Mat4& m) {
  return transformedBounds(rect, [&m](const Vec2& p) { return PointApplyTransform(p, m); });
}

// The offset passes through the linear part of t: with a scale of 2, a translation by 3 adds 6 to
// tx.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
  return {t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
  return {t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

// The angle is in radians; starting from the identity, a and b become its cosine and sine.
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
  const float s = std::sin(angle);
  const float k = std::cos(angle);
  return {t.a * k + t.c * s, t.b * k + t.d * s, t.c * k - t.a * s, t.d * k - t.b * s, t.tx, t.ty};
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
  return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
          t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
          t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// The order is the reverse of AffineTransformConcat: with column vectors, t2 acts first here.
Mat4 TransformConcat(const Mat4& t1, const Mat4& t2) { return t1 * t2; }

bool AffineTransformEquals(const AffineTransform& t1, const AffineTransform& t2) {
  return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

// The local holds the reciprocal of the determinant. The new translation is the old one sent
// through the inverted linear part and negated: scale 2 with tx 6 inverts to scale 0.5 with tx -3.
AffineTransform AffineTransformInvert(const AffineTransform& t) {
  const float determinant = 1.0f / (t.a * t.d - t.b * t.c);
  return {determinant * t.d,
          -determinant * t.b,
          -determinant * t.c,
          determinant * t.a,
          determinant * (t.c * t.ty - t.d * t.tx),
          determinant * (t.b * t.tx - t.a * t.ty)};
}

// m must have room for sixteen floats; z passes through unchanged.
void CGAffineToGL(const AffineTransform& t, float* m) {
  for (int i = 0; i < 16; ++i) m[i] = 0.0f;
  m[0] = t.a;
  m[1] = t.b;
  m[4] = t.c;
  m[5] = t.d;
  m[10] = 1.0f;
  m[12] = t.tx;
  m[13] = t.ty;
  m[15] = 1.0f;
}

// Reads six elements and drops the rest, so any z or perspective part of m is lost.
void GLToCGAffine(const float* m, AffineTransform* t) {
  t->a = m[0];
  t->b = m[1];
  t->c = m[4];
  t->d = m[5];
  t->tx = m[12];
  t->ty = m[13];
}

}  // namespace engine
