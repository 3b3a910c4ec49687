// Three-dimensional float vector: positions and directions of the camera,
// the view setup and node transforms. Three consecutive floats, so arrays of
// Vec3 match vertex layouts.
#pragma once

#include <cstdint>

namespace engine {

class Vec3 {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
  explicit Vec3(const float* array) { set(array); }
  // The vector from p1 to p2.
  constexpr Vec3(const Vec3& p1, const Vec3& p2) : x(p2.x - p1.x), y(p2.y - p1.y), z(p2.z - p1.z) {}

  // 0xRRGGBB to components in 0..1; the top byte is ignored.
  static Vec3 fromColor(uint32_t color);

  void set(float xx, float yy, float zz) {
    x = xx;
    y = yy;
    z = zz;
  }
  void set(const float* array) {
    x = array[0];
    y = array[1];
    z = array[2];
  }

  static void add(const Vec3& u, const Vec3& v, Vec3* dst);
  static void subtract(const Vec3& u, const Vec3& v, Vec3* dst);

  float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
  static float dot(const Vec3& u, const Vec3& v) { return u.dot(v); }

  // Replaces this vector with this x v.
  void cross(const Vec3& v);
  static void cross(const Vec3& u, const Vec3& v, Vec3* dst);

  float length() const;
  float lengthSquared() const { return x * x + y * y + z * z; }
  float distance(const Vec3& v) const;
  float distanceSquared(const Vec3& v) const;

  void normalize();
  Vec3 getNormalized() const;

  void clamp(const Vec3& min, const Vec3& max);
  static void clamp(const Vec3& v, const Vec3& min, const Vec3& max, Vec3* dst);

  // Unsigned angle between u and v, 0..pi.
  static float angle(const Vec3& u, const Vec3& v);

  // Moves towards target by elapsedTime / (elapsedTime + responseTime) of the way.
  void smooth(const Vec3& target, float elapsedTime, float responseTime);

  constexpr Vec3 operator+(const Vec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr Vec3 operator-(const Vec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  Vec3& operator-=(const Vec3& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  // Exact comparison.
  constexpr bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
  constexpr bool operator!=(const Vec3& v) const { return !(*this == v); }

  static const Vec3 ZERO;
  static const Vec3 ONE;
  static const Vec3 UNIT_X;
  static const Vec3 UNIT_Y;
  static const Vec3 UNIT_Z;
};

constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

inline constexpr Vec3 Vec3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::ONE{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Vec3::UNIT_X{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::UNIT_Y{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3::UNIT_Z{0.0f, 0.0f, 1.0f};

}  // namespace engine
