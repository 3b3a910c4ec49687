// Two-dimensional float vector: points, offsets, anchor points, touch locations.
#pragma once

namespace engine {

// Keeps a plain pair of floats with no rule tying them together, so callers may write x and y
// directly. add, subtract and the static clamp take a destination pointer, the binary operators
// return new values, and the compound operators change the vector in place and return it for
// chaining. The binary operators are constexpr, so they also work in constant expressions.
class Vec2 {
 public:
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}
  // Explicit, so a float pointer never turns into a vector unasked.
  explicit Vec2(const float* array) { set(array); }

  void set(float xx, float yy) {
    x = xx;
    y = yy;
  }
  // Reads two consecutive floats, x first, so array must be non-null and hold at least that many.
  void set(const float* array) {
    x = array[0];
    y = array[1];
  }

  static void add(const Vec2& u, const Vec2& v, Vec2* dst);
  static void subtract(const Vec2& u, const Vec2& v, Vec2* dst);
  static float dot(const Vec2& u, const Vec2& v) { return u.x * v.x + u.y * v.y; }

  float length() const;
  float distance(const Vec2& v) const;

  void normalize();
  Vec2 getNormalized() const;

  void clamp(const Vec2& min, const Vec2& max);
  static void clamp(const Vec2& v, const Vec2& min, const Vec2& max, Vec2* dst);

  // Strict per-component comparison against FLT_EPSILON.
  bool equals(const Vec2& v) const;
  // Inclusive comparison against a caller-chosen tolerance.
  bool fuzzyEquals(const Vec2& b, float tolerance) const;

  // Unsigned angle between u and v, 0..pi.
  static float angle(const Vec2& u, const Vec2& v);
  // Signed angle from this vector to other; exactly 0 when below FLT_EPSILON.
  float getAngle(const Vec2& other) const;

  void rotate(const Vec2& point, float angle);
  Vec2 rotateByAngle(const Vec2& pivot, float angle) const;

  // Line and segment tests on A-B against C-D. S is the parameter along A->B,
  // T the one along C->D; either output may be null.
  static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S = nullptr,
                              float* T = nullptr);
  static bool isLineOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
  static bool isLineParallel(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
  static bool isSegmentOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, Vec2* S = nullptr,
                               Vec2* E = nullptr);
  static bool isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
  static Vec2 getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);

  constexpr Vec2 operator+(const Vec2& v) const { return {x + v.x, y + v.y}; }
  constexpr Vec2 operator-(const Vec2& v) const { return {x - v.x, y - v.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // A finite result needs a non-zero s: in IEEE arithmetic (1, 0) / 0 gives (infinity, NaN).
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Each component reads only its own counterpart, so v may be this same vector: (1, 2) += itself
  // gives (2, 4).
  Vec2& operator+=(const Vec2& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  Vec2& operator-=(const Vec2& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  // s is taken by value, so it may be one of the vector's own components: for v = (2, 3), v *= v.x
  // gives (4, 6). A reference would see x already changed and give (4, 12).
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  Vec2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  // Exact comparison; use equals() or fuzzyEquals() for a tolerance.
  constexpr bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
  // A vector with a NaN component is unequal even to itself, since the negated comparison is
  // false.
  constexpr bool operator!=(const Vec2& v) const { return !(*this == v); }

  // Only declared here, because Vec2 is still incomplete inside its own body; the values follow
  // the class.
  static const Vec2 ZERO;
  static const Vec2 ONE;
  static const Vec2 UNIT_X;
  static const Vec2 UNIT_Y;
  static const Vec2 ANCHOR_MIDDLE;
  static const Vec2 ANCHOR_BOTTOM_LEFT;
  static const Vec2 ANCHOR_TOP_LEFT;
  static const Vec2 ANCHOR_BOTTOM_RIGHT;
  static const Vec2 ANCHOR_TOP_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_LEFT;
  static const Vec2 ANCHOR_MIDDLE_TOP;
  static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// The member operator covers only v * s; this one lets the scalar stand on the left.
constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

// inline lets several source files include these definitions without duplicate symbols.
inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ONE{1.0f, 1.0f};
inline constexpr Vec2 Vec2::UNIT_X{1.0f, 0.0f};
inline constexpr Vec2 Vec2::UNIT_Y{0.0f, 1.0f};
// Anchors are fractions of a width and height: x runs from 0 at the left to 1 at the right, y from
// 0 at the bottom to 1 at the top.
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

}  // namespace engine
