// Four-component float vector: homogeneous points and shader values. Aligned
// to 16 bytes so a whole vector moves through one four-lane register.
#pragma once

#include <cstdint>

namespace engine {

// Stores four public floats, and treats w like the other three throughout: sums, lengths and
// comparisons all include it. The compound operators run through add, subtract and scale, which in
// turn use the binary operators, so the binary operators must not be rewritten in terms of those
// methods. The set overloads and constructors take components, an array or a pair of points.
class alignas(16) Vec4 {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vec4() = default;
  constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
  // Copies float by float, so the array needs four readable floats but not the 16-byte alignment
  // of the class.
  explicit Vec4(const float* array) { set(array); }
  // The vector from p1 to p2.
  constexpr Vec4(const Vec4& p1, const Vec4& p2)
      : x(p2.x - p1.x), y(p2.y - p1.y), z(p2.z - p1.z), w(p2.w - p1.w) {}
  constexpr Vec4(const Vec4&) = default;
  constexpr Vec4& operator=(const Vec4&) = default;

  // 0xRRGGBBAA to components in 0..1: x takes the top byte, w the bottom one.
  static Vec4 fromColor(uint32_t color);

  void set(float xx, float yy, float zz, float ww) {
    x = xx;
    y = yy;
    z = zz;
    w = ww;
  }
  void set(const float* array) { set(array[0], array[1], array[2], array[3]); }
  void set(const Vec4& v) { *this = v; }
  // The difference is built in a temporary first, so p1 or p2 may be this vector.
  void set(const Vec4& p1, const Vec4& p2) { *this = Vec4(p1, p2); }

  // Exact, without tolerance: -0.0 counts as zero, 1e-30 does not.
  bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
  bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f && w == 1.0f; }

  void add(const Vec4& v);
  static void add(const Vec4& u, const Vec4& v, Vec4* dst);
  void subtract(const Vec4& v);
  static void subtract(const Vec4& u, const Vec4& v, Vec4* dst);

  float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
  static float dot(const Vec4& u, const Vec4& v) { return u.dot(v); }

  float length() const;
  float lengthSquared() const { return dot(*this); }
  float distance(const Vec4& v) const;
  float distanceSquared(const Vec4& v) const;

  void negate();
  void scale(float s);

  void normalize();
  Vec4 getNormalized() const;

  void clamp(const Vec4& min, const Vec4& max);
  static void clamp(const Vec4& v, const Vec4& min, const Vec4& max, Vec4* dst);

  // Angle between u and v seen as quaternion-like four-vectors, 0..pi.
  static float angle(const Vec4& u, const Vec4& v);

  constexpr Vec4 operator+(const Vec4& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
  // w is subtracted too, so two points with w = 1 give a direction with w = 0: (1, 2, 3, 1) - (0,
  // 0, 0, 1) is (1, 2, 3, 0).
  constexpr Vec4 operator-(const Vec4& v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
  // Flips w as well; a homogeneous point negated this way still denotes the same position once
  // divided by w.
  constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vec4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  Vec4& operator+=(const Vec4& v) {
    add(v);
    return *this;
  }
  Vec4& operator-=(const Vec4& v) {
    subtract(v);
    return *this;
  }
  Vec4& operator*=(float s) {
    scale(s);
    return *this;
  }
  // Divides each component rather than scaling by 1 / s, so v /= s matches v / s without an extra
  // rounding step.
  Vec4& operator/=(float s) {
    *this = *this / s;
    return *this;
  }
  // Exact comparison.
  constexpr bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
  constexpr bool operator!=(const Vec4& v) const { return !(*this == v); }

  // Declared here and defined after the class, where the type is complete.
  static const Vec4 ZERO;
  static const Vec4 ONE;
  static const Vec4 UNIT_X;
  static const Vec4 UNIT_Y;
  static const Vec4 UNIT_Z;
  static const Vec4 UNIT_W;
};

constexpr Vec4 operator*(float s, const Vec4& v) { return v * s; }

inline constexpr Vec4 Vec4::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::ONE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vec4 Vec4::UNIT_X{1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::UNIT_Y{0.0f, 1.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::UNIT_Z{0.0f, 0.0f, 1.0f, 0.0f};
// Read as a quaternion the way angle() does, with w as the scalar part, this is the identity
// rotation.
inline constexpr Vec4 Vec4::UNIT_W{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
