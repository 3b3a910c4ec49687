/*
 * Builds, combines and takes apart 4x4 transforms. The create functions fill a caller's matrix;
 * rotate, scale and translate build such a matrix in a temporary and multiply it onto this one
 * from the right. Element-wise work and products go to MathKernels, and the in-place forms pass
 * this matrix as both source and destination. Inversion and the determinant share one set of 2x2
 * minors, while the scale, rotation and translation getters are all narrow calls to decompose.
 * Angles are in radians, except for the field of view of the perspective projection.
 */
#include "engine/math/Mat4.h"

#include <cmath>
#include <cstring>

#include "engine/math/MathBase.h"
#include "engine/math/MathKernels.h"
#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// pi / 180 in single precision.
constexpr float kDegreesToRadians = 0.017453292f;
// pi / 2 in single precision: half the field of view must not be a multiple of it.
constexpr float kHalfPi = 1.5707964f;

// Shared by both billboard forms. The forward vector is a fallback for a camera that practically
// sits on the object; when it is null in that case, the result is a plain translation.
void createBillboardHelper(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector,
                           const Vec3* cameraForwardVector, Mat4* dst) {
  const Vec3 delta(objectPosition, cameraPosition);
  // The squared length is compared, which saves a square root; the direction of delta plays no
  // part.
  const bool isSufficientDelta = delta.lengthSquared() > kMathEpsilon;

  dst->setIdentity();
  // The position goes where every other transform keeps it, so the result
  // stays an ordinary affine matrix.
  dst->m[12] = objectPosition.x;
  dst->m[13] = objectPosition.y;
  dst->m[14] = objectPosition.z;

  // Without a usable direction to the camera there is no rotation to add.
  if (!cameraForwardVector && !isSufficientDelta) return;

  // The substitute target makes the look-at z axis, eye minus target, come out as the camera's
  // forward vector. That matches the normal case, where object minus camera also points along the
  // view. The early return above guarantees that the pointer is not null when it is read here.
  const Vec3 target = isSufficientDelta ? cameraPosition : objectPosition - *cameraForwardVector;

  // The billboard turns the opposite way to the view, so it takes the
  // transposed rotation of the look-at matrix.
  Mat4 lookAt;
  Mat4::createLookAt(objectPosition, target, cameraUpVector, &lookAt);
  // Copies just the 3x3 rotation with rows and columns swapped. The look-at translation is left
  // behind, since the object position is already in m[12..14].
  dst->m[0] = lookAt.m[0];
  dst->m[1] = lookAt.m[4];
  dst->m[2] = lookAt.m[8];
  dst->m[4] = lookAt.m[1];
  dst->m[5] = lookAt.m[5];
  dst->m[6] = lookAt.m[9];
  dst->m[8] = lookAt.m[2];
  dst->m[9] = lookAt.m[6];
  dst->m[10] = lookAt.m[10];
}

// The twelve 2x2 minors of the top and bottom row pairs, shared by the
// determinant and the adjugate.
struct Minors {
  // The a values come from m[0..7] and the b values from m[8..15]. Indices 0 to 5 stand for the
  // element pairs 01, 02, 03, 12, 13 and 23 within each group of four. The values are copies, so
  // the matrix may change afterwards without affecting them.
  float a0, a1, a2, a3, a4, a5;
  float b0, b1, b2, b3, b4, b5;

  explicit Minors(const float* m)
      : a0(m[0] * m[5] - m[1] * m[4]),
        a1(m[0] * m[6] - m[2] * m[4]),
        a2(m[0] * m[7] - m[3] * m[4]),
        a3(m[1] * m[6] - m[2] * m[5]),
        a4(m[1] * m[7] - m[3] * m[5]),
        a5(m[2] * m[7] - m[3] * m[6]),
        b0(m[8] * m[13] - m[9] * m[12]),
        b1(m[8] * m[14] - m[10] * m[12]),
        b2(m[8] * m[15] - m[11] * m[12]),
        b3(m[9] * m[14] - m[10] * m[13]),
        b4(m[9] * m[15] - m[11] * m[13]),
        b5(m[10] * m[15] - m[11] * m[14]) {}

  // Each a minor meets the b minor of the two remaining elements, so the indices in every product
  // add up to 5. For the identity just a0 * b5 is left, giving 1.
  float determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};

}  // namespace

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst) {
  createLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z, dst);
}

// Builds the world-to-view matrix. Eye and target must differ, and up must not be parallel to the
// line between them, or there is no direction to build the axes from.
void Mat4::createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                        float upX, float upY, float upZ, Mat4* dst) {
  const Vec3 eye(eyeX, eyeY, eyeZ);
  const Vec3 target(targetX, targetY, targetZ);
  Vec3 up(upX, upY, upZ);
  up.normalize();

  // The z axis points from the target back to the eye, so the view looks along negative z.
  Vec3 zaxis;
  Vec3::subtract(eye, target, &zaxis);
  zaxis.normalize();

  Vec3 xaxis;
  Vec3::cross(up, zaxis, &xaxis);
  xaxis.normalize();

  // Up is replaced by a vector recomputed from the other two axes, so the up passed in need not be
  // perpendicular to the view direction.
  Vec3 yaxis;
  Vec3::cross(zaxis, xaxis, &yaxis);
  yaxis.normalize();

  // The axes are laid out as rows, not columns: this is the transposed rotation, which for
  // perpendicular unit axes is the inverse.
  dst->m[0] = xaxis.x;
  dst->m[1] = yaxis.x;
  dst->m[2] = zaxis.x;
  dst->m[3] = 0.0f;

  dst->m[4] = xaxis.y;
  dst->m[5] = yaxis.y;
  dst->m[6] = zaxis.y;
  dst->m[7] = 0.0f;

  dst->m[8] = xaxis.z;
  dst->m[9] = yaxis.z;
  dst->m[10] = zaxis.z;
  dst->m[11] = 0.0f;

  // Moves the eye to the origin, measured along the view axes. With the eye at (0,0,5) looking at
  // the origin and up along y, m[14] is -5, so the target lands at z = -5.
  dst->m[12] = -Vec3::dot(xaxis, eye);
  dst->m[13] = -Vec3::dot(yaxis, eye);
  dst->m[14] = -Vec3::dot(zaxis, eye);
  dst->m[15] = 1.0f;
}

void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane,
                             Mat4* dst) {
  // Half the angle, in radians, because the tangent is taken from the centre line to the edge of
  // the view.
  const float theta = fieldOfView * kDegreesToRadians * 0.5f;
  // tan() of a multiple of pi/2 is zero or infinite: no usable projection.
  if (std::fabs(std::fmod(theta, kHalfPi)) < kMathEpsilon) return;

  // The near and far planes must differ, and the aspect ratio must not be zero, as both are
  // divided by.
  const float f_n = 1.0f / (zFarPlane - zNearPlane);
  const float factor = 1.0f / std::tan(theta);

  dst->setZero();
  // The height sets the scale and the width follows from the aspect ratio: 90 degrees at aspect 2
  // gives a factor of 1, so m[0] is 0.5 and m[5] is 1.
  dst->m[0] = (1.0f / aspectRatio) * factor;
  dst->m[5] = factor;
  // Together with m[14] this gives depth 0 at z = -near and 1 at z = -far, once divided by w. With
  // near 1 and far 101, both elements are -1.01; at z = -101 the sum is 101 and w is 101.
  dst->m[10] = -zFarPlane * f_n;
  // Puts -z into w, so the later division by w makes distant things smaller. m[15] has to stay 0
  // for this.
  dst->m[11] = -1.0f;
  dst->m[14] = -zNearPlane * zFarPlane * f_n;
}

// A volume centred on the view axis, so the offsets in m[12] and m[13] come out as zero.
void Mat4::createOrthographic(float width, float height, float zNearPlane, float zFarPlane, Mat4* dst) {
  const float halfWidth = width / 2.0f;
  const float halfHeight = height / 2.0f;
  createOrthographicOffCenter(-halfWidth, halfWidth, -halfHeight, halfHeight, zNearPlane, zFarPlane, dst);
}

// Maps the box to -1..1 in x and y and, as in the perspective form, to 0..1 in depth between z =
// -near and z = -far. Opposite edges must differ, or the scales divide by zero.
void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                       float zFarPlane, Mat4* dst) {
  dst->setZero();
  dst->m[0] = 2.0f / (right - left);
  dst->m[5] = 2.0f / (top - bottom);
  dst->m[10] = 1.0f / (zNearPlane - zFarPlane);
  // Shifts the centre of the box to 0. For left 0 and right 800 the scale is 0.0025 and the offset
  // -1, so x = 0 gives -1 and x = 800 gives 1.
  dst->m[12] = (left + right) / (left - right);
  dst->m[13] = (top + bottom) / (bottom - top);
  dst->m[14] = zNearPlane / (zNearPlane - zFarPlane);
  dst->m[15] = 1.0f;
}

void Mat4::createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector,
                           Mat4* dst) {
  createBillboardHelper(objectPosition, cameraPosition, cameraUpVector, nullptr, dst);
}

void Mat4::createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector,
                           const Vec3& cameraForwardVector, Mat4* dst) {
  createBillboardHelper(objectPosition, cameraPosition, cameraUpVector, &cameraForwardVector, dst);
}

void Mat4::createScale(const Vec3& scale, Mat4* dst) { createScale(scale.x, scale.y, scale.z, dst); }

void Mat4::createScale(float xScale, float yScale, float zScale, Mat4* dst) {
  *dst = IDENTITY;
  dst->m[0] = xScale;
  dst->m[5] = yScale;
  dst->m[10] = zScale;
}

// Expects a unit quaternion; nothing here normalises it, and another length would distort the
// result.
void Mat4::createRotation(const Quaternion& q, Mat4* dst) {
  const float x2 = q.x + q.x;
  const float y2 = q.y + q.y;
  const float z2 = q.z + q.z;

  const float xx2 = q.x * x2;
  const float yy2 = q.y * y2;
  const float zz2 = q.z * z2;
  const float xy2 = q.x * y2;
  const float xz2 = q.x * z2;
  const float yz2 = q.y * z2;
  const float wx2 = q.w * x2;
  const float wy2 = q.w * y2;
  const float wz2 = q.w * z2;

  // A quarter turn about z has z and w near 0.7071, so zz2 and wz2 are both 1. That makes m[0] 0,
  // m[1] 1 and m[4] -1: the x axis turns onto y.
  dst->m[0] = 1.0f - yy2 - zz2;
  dst->m[1] = xy2 + wz2;
  dst->m[2] = xz2 - wy2;
  dst->m[3] = 0.0f;

  dst->m[4] = xy2 - wz2;
  dst->m[5] = 1.0f - xx2 - zz2;
  dst->m[6] = yz2 + wx2;
  dst->m[7] = 0.0f;

  dst->m[8] = xz2 + wy2;
  dst->m[9] = yz2 - wx2;
  dst->m[10] = 1.0f - xx2 - yy2;
  dst->m[11] = 0.0f;

  dst->m[12] = 0.0f;
  dst->m[13] = 0.0f;
  dst->m[14] = 0.0f;
  dst->m[15] = 1.0f;
}

void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst) {
  float x = axis.x;
  float y = axis.y;
  float z = axis.z;

  // The squared length is tested first, so an axis that is already exactly of unit length skips
  // the square root and the division.
  float n = x * x + y * y + z * z;
  if (n != 1.0f) {
    // A (nearly) zero axis is used as it is rather than divided by nothing.
    n = std::sqrt(n);
    if (n > kMathEpsilon) {
      n = 1.0f / n;
      x *= n;
      y *= n;
      z *= n;
    }
  }

  // Axis-angle form: t weights the part along the axis, which the rotation keeps, and the s terms
  // turn the part across it. For the z axis this reduces to the matrix of createRotationZ.
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float t = 1.0f - c;
  const float tx = t * x;
  const float ty = t * y;
  const float tz = t * z;
  const float txy = tx * y;
  const float txz = tx * z;
  const float tyz = ty * z;
  const float sx = s * x;
  const float sy = s * y;
  const float sz = s * z;

  dst->m[0] = c + tx * x;
  dst->m[1] = txy + sz;
  dst->m[2] = txz - sy;
  dst->m[3] = 0.0f;

  dst->m[4] = txy - sz;
  dst->m[5] = c + ty * y;
  dst->m[6] = tyz + sx;
  dst->m[7] = 0.0f;

  dst->m[8] = txz + sy;
  dst->m[9] = tyz - sx;
  dst->m[10] = c + tz * z;
  dst->m[11] = 0.0f;

  dst->m[12] = 0.0f;
  dst->m[13] = 0.0f;
  dst->m[14] = 0.0f;
  dst->m[15] = 1.0f;
}

void Mat4::createRotationX(float angle, Mat4* dst) {
  *dst = IDENTITY;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // A positive angle turns y towards z.
  dst->m[5] = c;
  dst->m[6] = s;
  dst->m[9] = -s;
  dst->m[10] = c;
}

void Mat4::createRotationY(float angle, Mat4* dst) {
  *dst = IDENTITY;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  dst->m[0] = c;
  // The minus sign sits on the other side of the diagonal than in the X and Z forms, because a
  // positive angle turns z towards x.
  dst->m[2] = -s;
  dst->m[8] = s;
  dst->m[10] = c;
}

void Mat4::createRotationZ(float angle, Mat4* dst) {
  *dst = IDENTITY;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  dst->m[0] = c;
  // A positive angle turns x towards y.
  dst->m[1] = s;
  dst->m[4] = -s;
  dst->m[5] = c;
}

void Mat4::createTranslation(const Vec3& translation, Mat4* dst) {
  createTranslation(translation.x, translation.y, translation.z, dst);
}

void Mat4::createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst) {
  *dst = IDENTITY;
  dst->m[12] = xTranslation;
  dst->m[13] = yTranslation;
  dst->m[14] = zTranslation;
}

void Mat4::add(float scalar) { add(scalar, this); }

void Mat4::add(float scalar, Mat4* dst) const { MathKernels::addMatrix(m, scalar, dst->m); }

// Passes this matrix as input and output at once, as the other in-place forms do, so the kernels
// have to cope with overlapping arguments.
void Mat4::add(const Mat4& mat) { add(*this, mat, this); }

void Mat4::add(const Mat4& m1, const Mat4& m2, Mat4* dst) { MathKernels::addMatrix(m1.m, m2.m, dst->m); }

void Mat4::subtract(const Mat4& mat) { subtract(*this, mat, this); }

void Mat4::subtract(const Mat4& m1, const Mat4& m2, Mat4* dst) {
  MathKernels::subtractMatrix(m1.m, m2.m, dst->m);
}

void Mat4::multiply(float scalar) { multiply(scalar, this); }

void Mat4::multiply(float scalar, Mat4* dst) const { multiply(*this, scalar, dst); }

void Mat4::multiply(const Mat4& mat, float scalar, Mat4* dst) {
  MathKernels::multiplyMatrix(mat.m, scalar, dst->m);
}

// The product overwrites its own left operand, and mat may be this matrix too. The kernel must
// therefore finish reading both inputs before it writes over them.
void Mat4::multiply(const Mat4& mat) { multiply(*this, mat, this); }

void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst) {
  MathKernels::multiplyMatrix(m1.m, m2.m, dst->m);
}

void Mat4::negate() { MathKernels::negateMatrix(m, m); }

Mat4 Mat4::getNegated() const {
  Mat4 mat(*this);
  mat.negate();
  return mat;
}

void Mat4::transpose() { MathKernels::transposeMatrix(m, m); }

Mat4 Mat4::getTransposed() const {
  Mat4 mat(*this);
  mat.transpose();
  return mat;
}

float Mat4::determinant() const { return Minors(m).determinant(); }

// Divides the adjugate by the determinant. It works for any invertible matrix, not just affine
// ones.
bool Mat4::inverse() {
  const Minors k(m);
  const float det = k.determinant();
  // The cutoff is absolute, while the determinant shrinks with the cube of a uniform scale: a
  // scale of 0.01 already brings it down to 0.000001.
  if (std::fabs(det) <= kMathTolerance) return false;

  // The adjugate goes into a temporary: every element still reads the original.
  Mat4 adjugate;
  float* i = adjugate.m;
  // Each element is a signed 3x3 determinant, expanded along minors that are already computed. The
  // first two of each group of four use the b minors, the last two the a minors.
  i[0] = m[5] * k.b5 - m[6] * k.b4 + m[7] * k.b3;
  i[1] = -m[1] * k.b5 + m[2] * k.b4 - m[3] * k.b3;
  i[2] = m[13] * k.a5 - m[14] * k.a4 + m[15] * k.a3;
  i[3] = -m[9] * k.a5 + m[10] * k.a4 - m[11] * k.a3;

  i[4] = -m[4] * k.b5 + m[6] * k.b2 - m[7] * k.b1;
  i[5] = m[0] * k.b5 - m[2] * k.b2 + m[3] * k.b1;
  i[6] = -m[12] * k.a5 + m[14] * k.a2 - m[15] * k.a1;
  i[7] = m[8] * k.a5 - m[10] * k.a2 + m[11] * k.a1;

  i[8] = m[4] * k.b4 - m[5] * k.b2 + m[7] * k.b0;
  i[9] = -m[0] * k.b4 + m[1] * k.b2 - m[3] * k.b0;
  i[10] = m[12] * k.a4 - m[13] * k.a2 + m[15] * k.a0;
  i[11] = -m[8] * k.a4 + m[9] * k.a2 - m[11] * k.a0;

  i[12] = -m[4] * k.b3 + m[5] * k.b1 - m[6] * k.b0;
  i[13] = m[0] * k.b3 - m[1] * k.b1 + m[2] * k.b0;
  i[14] = -m[12] * k.a3 + m[13] * k.a1 - m[14] * k.a0;
  i[15] = m[8] * k.a3 - m[9] * k.a1 + m[10] * k.a0;

  // The first write to this matrix, which is why the failing path above leaves it unchanged.
  multiply(adjugate, 1.0f / det, this);
  return true;
}

// The result of inverse() is dropped, so callers who must notice a singular matrix should call
// inverse() themselves.
Mat4 Mat4::getInversed() const {
  Mat4 mat(*this);
  mat.inverse();
  return mat;
}

bool Mat4::isIdentity() const { return std::memcmp(m, IDENTITY.m, sizeof(m)) == 0; }

// Outputs are filled step by step: when the result is false, translation and scale have been
// written and the rotation has not.
bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const {
  if (translation) translation->set(m[12], m[13], m[14]);
  // A request for the translation alone ends here, without the cost of lengths and a determinant.
  if (!scale && !rotation) return true;

  // The first three columns are the images of the unit axes, so their lengths are the scale
  // factors. Shear has no output of its own and would end up distorting the rotation.
  Vec3 xaxis(m[0], m[1], m[2]);
  Vec3 yaxis(m[4], m[5], m[6]);
  Vec3 zaxis(m[8], m[9], m[10]);
  const float scaleX = xaxis.length();
  const float scaleY = yaxis.length();
  float scaleZ = zaxis.length();
  // A mirrored transform keeps its reflection in the z scale.
  if (determinant() < 0.0f) scaleZ = -scaleZ;
  if (scale) scale->set(scaleX, scaleY, scaleZ);

  if (!rotation) return true;
  // The axes are divided by these lengths next, so a collapsed axis leaves no rotation to recover.
  if (scaleX < kMathTolerance || scaleY < kMathTolerance || std::fabs(scaleZ) < kMathTolerance) return false;

  xaxis *= 1.0f / scaleX;
  yaxis *= 1.0f / scaleY;
  // A negative scaleZ flips this axis, which turns a mirrored set back into a proper rotation.
  // Scale (-1,1,1) is thus reported as scale (1,1,-1) with a half turn about y.
  zaxis *= 1.0f / scaleZ;

  // Extract from the largest of the trace and the diagonal, for precision.
  const float trace = xaxis.x + yaxis.y + zaxis.z + 1.0f;
  if (trace > kMathEpsilon) {
    // For a rotation the sum is four times w squared, so s is 1 / (4w). The identity gives 4, then
    // s = 0.25 and w = 1.
    const float s = 0.5f / std::sqrt(trace);
    rotation->w = 0.25f / s;
    rotation->x = (yaxis.z - zaxis.y) * s;
    rotation->y = (zaxis.x - xaxis.z) * s;
    rotation->z = (xaxis.y - yaxis.x) * s;
  } else if (xaxis.x > yaxis.y && xaxis.x > zaxis.z) {
    // Here w is close to zero and dividing by it would lose precision, so the largest of x, y and
    // z is found first and the others are derived from it.
    const float s = 0.5f / std::sqrt(1.0f + xaxis.x - yaxis.y - zaxis.z);
    rotation->w = (yaxis.z - zaxis.y) * s;
    rotation->x = 0.25f / s;
    rotation->y = (yaxis.x + xaxis.y) * s;
    rotation->z = (zaxis.x + xaxis.z) * s;
  } else if (yaxis.y > zaxis.z) {
    // The half turn about y lands here: the diagonal is -1, 1, -1, the root is 2, s is 0.25, and y
    // comes out as 1 with the rest 0.
    const float s = 0.5f / std::sqrt(1.0f + yaxis.y - xaxis.x - zaxis.z);
    rotation->w = (zaxis.x - xaxis.z) * s;
    rotation->x = (yaxis.x + xaxis.y) * s;
    rotation->y = 0.25f / s;
    rotation->z = (zaxis.y + yaxis.z) * s;
  } else {
    const float s = 0.5f / std::sqrt(1.0f + zaxis.z - xaxis.x - yaxis.y);
    rotation->w = (xaxis.y - yaxis.x) * s;
    rotation->x = (zaxis.x + xaxis.z) * s;
    rotation->y = (zaxis.y + yaxis.z) * s;
    rotation->z = 0.25f / s;
  }
  return true;
}

// Without a rotation to extract, decompose has no failing path, so this returns true even for a
// zero scale.
bool Mat4::getScale(Vec3* scale) const { return decompose(scale, nullptr, nullptr); }

// On false the quaternion keeps its previous value.
bool Mat4::getRotation(Quaternion* rotation) const { return decompose(nullptr, rotation, nullptr); }

void Mat4::getTranslation(Vec3* translation) const { decompose(nullptr, nullptr, translation); }

// This and the other direction getters read a column as it stands, so the result carries the
// matrix's scale and is not normalised.
void Mat4::getUpVector(Vec3* dst) const { dst->set(m[4], m[5], m[6]); }

void Mat4::getDownVector(Vec3* dst) const { dst->set(-m[4], -m[5], -m[6]); }

void Mat4::getLeftVector(Vec3* dst) const { dst->set(-m[0], -m[1], -m[2]); }

void Mat4::getRightVector(Vec3* dst) const { dst->set(m[0], m[1], m[2]); }

// Forward is negative z, in line with the view direction of createLookAt.
void Mat4::getForwardVector(Vec3* dst) const { dst->set(-m[8], -m[9], -m[10]); }

void Mat4::getBackVector(Vec3* dst) const { dst->set(m[8], m[9], m[10]); }

void Mat4::rotate(const Quaternion& q) { rotate(q, this); }

// The rotation is built in a temporary, so dst may be this matrix; the other composing forms
// follow the same pattern.
void Mat4::rotate(const Quaternion& q, Mat4* dst) const {
  Mat4 r;
  createRotation(q, &r);
  multiply(*this, r, dst);
}

void Mat4::rotate(const Vec3& axis, float angle) { rotate(axis, angle, this); }

void Mat4::rotate(const Vec3& axis, float angle, Mat4* dst) const {
  Mat4 r;
  createRotation(axis, angle, &r);
  multiply(*this, r, dst);
}

void Mat4::rotateX(float angle) { rotateX(angle, this); }

void Mat4::rotateX(float angle, Mat4* dst) const {
  Mat4 r;
  createRotationX(angle, &r);
  multiply(*this, r, dst);
}

void Mat4::rotateY(float angle) { rotateY(angle, this); }

void Mat4::rotateY(float angle, Mat4* dst) const {
  Mat4 r;
  createRotationY(angle, &r);
  multiply(*this, r, dst);
}

void Mat4::rotateZ(float angle) { rotateZ(angle, this); }

void Mat4::rotateZ(float angle, Mat4* dst) const {
  Mat4 r;
  createRotationZ(angle, &r);
  multiply(*this, r, dst);
}

void Mat4::scale(float value) { scale(value, value, value, this); }

void Mat4::scale(float value, Mat4* dst) const { scale(value, value, value, dst); }

void Mat4::scale(float xScale, float yScale, float zScale) { scale(xScale, yScale, zScale, this); }

// Multiplying from the right scales the first three columns and leaves the translation column as
// it was.
void Mat4::scale(float xScale, float yScale, float zScale, Mat4* dst) const {
  Mat4 s;
  createScale(xScale, yScale, zScale, &s);
  multiply(*this, s, dst);
}

void Mat4::scale(const Vec3& s) { scale(s.x, s.y, s.z, this); }

void Mat4::scale(const Vec3& s, Mat4* dst) const { scale(s.x, s.y, s.z, dst); }

void Mat4::translate(float x, float y, float z) { translate(x, y, z, this); }

// The offset is measured in this matrix's own axes: on a matrix that scales by 2, translating x by
// 3 moves the origin by 6.
void Mat4::translate(float x, float y, float z, Mat4* dst) const {
  Mat4 t;
  createTranslation(x, y, z, &t);
  multiply(*this, t, dst);
}

void Mat4::translate(const Vec3& t) { translate(t.x, t.y, t.z, this); }

void Mat4::translate(const Vec3& t, Mat4* dst) const { translate(t.x, t.y, t.z, dst); }

// Takes elements row by row, unlike the array form below: m14, the x translation, ends up in
// m[12].
void Mat4::set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
               float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44) {
  *this = Mat4(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
}

// Expects sixteen floats in column-major order that do not overlap m, as memcpy requires.
void Mat4::set(const float* mat) { std::memcpy(m, mat, sizeof(m)); }

void Mat4::setIdentity() { *this = IDENTITY; }

void Mat4::setZero() { *this = ZERO; }

// The kernel gets the address of x as its output, which relies on the components of the vector
// lying next to each other. The inputs are passed by value, so dst may be the vector they came
// from.
void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const {
  MathKernels::transformVec4(m, x, y, z, w, &dst->x);
}

// With w = 0 the translation column contributes nothing, so a position passed here would not be
// moved.
void Mat4::transformVector(const Vec3& vector, Vec3* dst) const {
  transformVector(vector.x, vector.y, vector.z, 0.0f, dst);
}

// The in-place form in the header passes one vector as both source and destination, so the kernel
// must read all four components before writing.
void Mat4::transformVector(const Vec4& vector, Vec4* dst) const {
  MathKernels::transformVec4(m, &vector.x, &dst->x);
}

}  // namespace engine
