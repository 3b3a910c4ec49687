/*
 * Provides 2-D vector arithmetic, angles and rotation, plus line and segment tests. The line tests
 * all rest on crossOf: a zero cross product of the two directions means parallel, and further
 * cross products against C and A separate distinct lines from coincident ones. The segment tests
 * build on the line tests and then restrict the result to the stretch between the end points.
 */
#include "engine/math/Vec2.h"

#include <cfloat>
#include <cmath>

#include "engine/math/MathBase.h"

namespace engine {

namespace {

// Twice the signed area spanned by P->Q and R->S; zero when they are parallel.
float crossOf(const Vec2& P, const Vec2& Q, const Vec2& R, const Vec2& S) {
  return (Q.x - P.x) * (S.y - R.y) - (Q.y - P.y) * (S.x - R.x);
}

// Overlap of the intervals [A, B] and [C, D], whose ends may come in either order.
bool isOneDimensionSegmentOverlap(float A, float B, float C, float D, float* start, float* end) {
  const float ABmin = std::fmin(A, B);
  const float ABmax = std::fmax(A, B);
  const float CDmin = std::fmin(C, D);
  const float CDmax = std::fmax(C, D);
  // Strict comparisons let touching intervals count: [0, 2] and [2, 5] overlap with start and end
  // both 2.
  if (ABmax < CDmin || CDmax < ABmin) return false;

  float s;
  float e;
  // The cases are: AB starts inside CD, AB only ends inside CD, or AB encloses CD. For [5, 1] and
  // [3, 8] the second applies and gives 3 to 5.
  if (ABmin >= CDmin && ABmin <= CDmax) {
    s = ABmin;
    e = CDmax < ABmax ? CDmax : ABmax;
  } else if (ABmax >= CDmin && ABmax <= CDmax) {
    s = CDmin;
    e = ABmax;
  } else {
    s = CDmin;
    e = CDmax;
  }
  if (start) *start = s;
  if (end) *end = e;
  return true;
}

}  // namespace

void Vec2::add(const Vec2& u, const Vec2& v, Vec2* dst) {
  dst->x = u.x + v.x;
  dst->y = u.y + v.y;
}

void Vec2::subtract(const Vec2& u, const Vec2& v, Vec2* dst) {
  dst->x = u.x - v.x;
  dst->y = u.y - v.y;
}

float Vec2::length() const { return std::sqrt(x * x + y * y); }

float Vec2::distance(const Vec2& v) const {
  const float dx = v.x - x;
  const float dy = v.y - y;
  return std::sqrt(dx * dx + dy * dy);
}

void Vec2::normalize() {
  float n = x * x + y * y;
  // Already unit length: keep the exact bits.
  if (n == 1.0f) return;
  n = std::sqrt(n);
  if (n < kMathTolerance) return;
  n = 1.0f / n;
  x *= n;
  y *= n;
}

Vec2 Vec2::getNormalized() const {
  Vec2 v(*this);
  v.normalize();
  return v;
}

void Vec2::clamp(const Vec2& min, const Vec2& max) { clamp(*this, min, max, this); }

void Vec2::clamp(const Vec2& v, const Vec2& min, const Vec2& max, Vec2* dst) {
  // Minimum first, then maximum: where the bounds cross, the maximum wins.
  float cx = v.x < min.x ? min.x : v.x;
  float cy = v.y < min.y ? min.y : v.y;
  if (cx > max.x) cx = max.x;
  if (cy > max.y) cy = max.y;
  dst->x = cx;
  dst->y = cy;
}

bool Vec2::equals(const Vec2& v) const {
  return std::fabs(x - v.x) < FLT_EPSILON && std::fabs(y - v.y) < FLT_EPSILON;
}

// Bounds are inclusive, so a tolerance of 0 still matches identical finite vectors.
bool Vec2::fuzzyEquals(const Vec2& b, float tolerance) const {
  return x - tolerance <= b.x && b.x <= x + tolerance && y - tolerance <= b.y && b.y <= y + tolerance;
}

// The absolute cross product drops the turning direction, so the result lies between 0 and pi and
// swapping u and v does not change it.
float Vec2::angle(const Vec2& u, const Vec2& v) {
  const float cross = u.x * v.y - u.y * v.x;
  return std::atan2(std::fabs(cross) + kMathFloatSmall, dot(u, v));
}

// Signed, unlike angle(): from (1, 0) to (0, 1) it is about +pi/2, and the other way round -pi/2.
float Vec2::getAngle(const Vec2& other) const {
  const Vec2 a = getNormalized();
  const Vec2 b = other.getNormalized();
  const float result = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
  // Rounding noise around "same direction" is reported as exactly no angle.
  if (std::fabs(result) < FLT_EPSILON) return 0.0f;
  return result;
}

void Vec2::rotate(const Vec2& point, float angle) {
  const float s = std::sin(angle);
  const float k = std::cos(angle);
  if (point.x == 0.0f && point.y == 0.0f) {
    // nx holds the new x back because the next line still needs the old one.
    const float nx = x * k - y * s;
    y = y * k + x * s;
    x = nx;
  } else {
    const float dx = x - point.x;
    const float dy = y - point.y;
    x = dx * k - dy * s + point.x;
    y = dy * k + dx * s + point.y;
  }
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
  const float s = std::sin(angle);
  const float k = std::cos(angle);
  const float dx = x - pivot.x;
  const float dy = y - pivot.y;
  return {pivot.x + (dx * k - dy * s), pivot.y + (dx * s + dy * k)};
}

bool Vec2::isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S, float* T) {
  // A line needs two distinct points.
  if (A == B || C == D) return false;
  const float denom = crossOf(A, B, C, D);
  if (denom == 0.0f) return false;
  // S is the position along AB and T along CD, as fractions that may fall outside 0 to 1. For A
  // (0, 0), B (4, 0), C (1, -1), D (1, 1), denom is 8, S = 2 / 8 = 0.25 and T = 4 / 8 = 0.5.
  // Neither is written when the function returns false.
  if (S) *S = crossOf(C, D, C, A) / denom;
  if (T) *T = crossOf(A, B, C, A) / denom;
  return true;
}

bool Vec2::isLineParallel(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
  if (A == B || C == D) return false;
  if (crossOf(A, B, C, D) != 0.0f) return false;
  // Parallel but not the same line.
  return crossOf(C, D, C, A) != 0.0f && crossOf(A, B, C, A) != 0.0f;
}

bool Vec2::isLineOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
  if (A == B || C == D) return false;
  if (crossOf(A, B, C, D) != 0.0f) return false;
  // One zero suffices here, where isLineParallel needs both to be non-zero, so finite parallel
  // lines satisfy exactly one of the two functions.
  return crossOf(C, D, C, A) == 0.0f || crossOf(A, B, C, A) == 0.0f;
}

bool Vec2::isSegmentOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, Vec2* S, Vec2* E) {
  if (!isLineOverlap(A, B, C, D)) return false;
  // On a common line, comparing the projections per axis is enough; for vertical segments the x
  // ranges coincide and y decides. S and E are meaningful only after true, as x may be written
  // before the y test fails.
  return isOneDimensionSegmentOverlap(A.x, B.x, C.x, D.x, S ? &S->x : nullptr, E ? &E->x : nullptr) &&
         isOneDimensionSegmentOverlap(A.y, B.y, C.y, D.y, S ? &S->y : nullptr, E ? &E->y : nullptr);
}

bool Vec2::isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
  float S;
  float T;
  // The order matters: S and T are uninitialised unless isLineIntersect succeeds. Collinear
  // segments answer false even when they share points; isSegmentOverlap covers those.
  return isLineIntersect(A, B, C, D, &S, &T) && S >= 0.0f && S <= 1.0f && T >= 0.0f && T <= 1.0f;
}

Vec2 Vec2::getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
  float S;
  float T;
  if (isLineIntersect(A, B, C, D, &S, &T)) {
    return {A.x + S * (B.x - A.x), A.y + S * (B.y - A.y)};
  }
  // Also the answer for lines that really cross at the origin; call isLineIntersect to tell the
  // two apart.
  return ZERO;
}

}  // namespace engine
