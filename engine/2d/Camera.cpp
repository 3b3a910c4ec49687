/*
 * Computes the matrices a scene is seen through, converts points between world and screen, and
 * keeps the camera registered with its scene. The init methods build the projection and mark the
 * caches that depend on it; getViewMatrix() notices movement by comparing world transforms, and
 * getViewProjectionMatrix() combines the two on demand. The point conversions all go through that
 * combined matrix. Membership passes through setScene(), which edits the scene's camera list
 * directly, so entering, leaving and destruction share one path.
 */
#include "engine/2d/Camera.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/Renderer.h"

namespace engine {
namespace {
constexpr float kDefaultFieldOfView = 60.0f;
constexpr float kDefaultNearPlane = 10.0f;
// A negative near plane lets a 2D camera standing at z = 0 see content on both sides of it, from z
// = -1024 to z = 1024.
constexpr float kOrthographicNearPlane = -1024.0f;
constexpr float kOrthographicFarPlane = 1024.0f;

template <class Init>
Camera* made(Camera* camera, Init init) {
  // A failed allocation yields null before init can touch it. The result is autoreleased, so a
  // caller that wants to keep it must retain it or add it to a node.
  if (camera == nullptr) return nullptr;
  init(camera);
  camera->autorelease();
  return camera;
}
}  // namespace

Camera* Camera::s_visitingCamera = nullptr;
Viewport Camera::s_defaultViewport;

Camera* Camera::create() {
  return made(new (std::nothrow) Camera(), [](Camera* camera) {
    camera->initDefault();
    // Overrides the initial depth of -1, which cameras from the other two factories keep.
    camera->setDepth(0);
  });
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
  return made(new (std::nothrow) Camera(), [&](Camera* camera) {
    camera->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane);
  });
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
  return made(new (std::nothrow) Camera(),
              [&](Camera* camera) { camera->initOrthographic(zoomX, zoomY, nearPlane, farPlane); });
}

Camera* Camera::getDefaultCamera() {
  Director* director = Director::existingInstance();
  Scene* scene = director != nullptr ? director->getRunningScene() : nullptr;
  return scene != nullptr ? scene->getDefaultCamera() : nullptr;
}

Camera::~Camera() {
  // A camera destroyed inside a scene must not stay in its list.
  setScene(nullptr);
}

// ---- Projection ----

void Camera::markProjectionChanged() {
  _viewProjectionDirty = true;
  _frustumDirty = true;
  noteSceneChanged();
}

bool Camera::initDefault() {
  const Size& size = _director->getWinSize();
  switch (_director->getProjection()) {
    case Director::Projection::_3D: {
      const float zeye = _director->getZEye();
      // The camera stands zeye in front of the z = 0 plane, so the far plane lies half a window
      // height behind it: for a height of 640, at z = -320.
      initPerspective(kDefaultFieldOfView, size.width / size.height, kDefaultNearPlane,
                      size.height * 0.5f + zeye);
      setPosition3D(Vec3(size.width / 2, size.height / 2, zeye));
      lookAt(Vec3(size.width / 2, size.height / 2, 0.0f), Vec3(0.0f, 1.0f, 0.0f));
      break;
    }
    case Director::Projection::_2D:
      initOrthographic(size.width, size.height, kOrthographicNearPlane, kOrthographicFarPlane);
      setPosition3D(Vec3(0.0f, 0.0f, 0.0f));
      // Position and turn are reset because an earlier 3D setup of the same camera may have left
      // both changed.
      setRotation3D(Vec3(0.0f, 0.0f, 0.0f));
      break;
    default:
      // Any other projection kind leaves the camera as it was, and the method still returns true.
      break;
  }
  return true;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
  _fieldOfView = fieldOfView;
  _aspectRatio = aspectRatio;
  _nearPlane = nearPlane;
  _farPlane = farPlane;
  Mat4::createPerspective(_fieldOfView, _aspectRatio, _nearPlane, _farPlane, &_projection);
  markProjectionChanged();
  _type = Type::PERSPECTIVE;
  return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
  _zoom[0] = zoomX;
  _zoom[1] = zoomY;
  _nearPlane = nearPlane;
  _farPlane = farPlane;
  // The left and bottom edges are fixed at 0, so with a zoomX of 800, x = 0 maps to -1 and x = 800
  // to 1 in device coordinates.
  Mat4::createOrthographicOffCenter(0.0f, _zoom[0], 0.0f, _zoom[1], _nearPlane, _farPlane, &_projection);
  markProjectionChanged();
  _type = Type::ORTHOGRAPHIC;
  return true;
}

void Camera::setAdditionalProjection(const Mat4& mat) {
  // The product replaces the stored projection, so repeated calls accumulate; a later
  // initPerspective() or initOrthographic() starts afresh and drops them.
  _projection = mat * _projection;
  // Only the view-projection depends on the projection; forcing it here keeps
  // it in step with the new projection.
  _viewProjectionDirty = true;
  noteSceneChanged();
  getViewProjectionMatrix();
}

// ---- View ----

const Mat4& Camera::getViewMatrix() const {
  const Mat4 viewInv = getNodeToWorldTransform();
  // Compared byte for byte instead of tracking every ancestor's changes.
  if (std::memcmp(viewInv.m, _viewInv.m, sizeof viewInv.m) != 0) {
    // These fields are mutable because the refresh happens inside const getters. The flags must be
    // set here, since a moved camera gives no other notice to the cached matrices.
    _viewProjectionDirty = true;
    _frustumDirty = true;
    noteSceneChanged();
    _viewInv = viewInv;
    _view = viewInv.getInversed();
  }
  return _view;
}

const Mat4& Camera::getViewProjectionMatrix() const {
  // Called for its side effect: it refreshes _view and raises the dirty flag if the camera moved.
  // Testing the flag first would return a stale product.
  getViewMatrix();
  if (_viewProjectionDirty) {
    _viewProjectionDirty = false;
    Mat4::multiply(_projection, _view, &_viewProjection);
  }
  return _viewProjection;
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
  // The rows of a look-at view are the camera's axes; its turn is the
  // transpose of that rotation, without the view's translation.
  Mat4 view;
  Mat4::createLookAt(getPosition3D(), target, up, &view);
  Mat4 rotation = view.getTransposed();
  // Transposing moved the view's translation from elements 12 to 14 into 3, 7 and 11; clearing
  // them leaves a pure rotation for the quaternion.
  rotation.m[3] = rotation.m[7] = rotation.m[11] = 0.0f;
  Quaternion quaternion;
  Quaternion::createFromRotationMatrix(rotation, &quaternion);
  quaternion.normalize();
  setRotationQuat(quaternion);
}

float Camera::getDepthInView(const Mat4& transform) const {
  const Mat4 view = getNodeToWorldTransform().getInversed();
  const float* v = view.m;
  const float* t = transform.m;
  // This is the view-space z of the transform's origin, negated because the camera looks down its
  // negative z axis. An unturned camera at z = 5 has v[14] = -5, so an origin at zero gives a
  // depth of 5; points behind the camera come out negative.
  return -(v[2] * t[12] + v[6] * t[13] + v[10] * t[14] + v[14]);
}

// ---- Points ----

Vec2 Camera::projectToNdc(const Vec3& src) const {
  Vec4 clip;
  getViewProjectionMatrix().transformVector(Vec4(src.x, src.y, src.z, 1.0f), &clip);
  return {clip.x / clip.w, clip.y / clip.w};
}

Vec2 Camera::project(const Vec3& src) const {
  const Size& size = _director->getWinSize();
  const Vec2 ndc = projectToNdc(src);
  // Device y grows upwards and screen y downwards, hence the flip: device y = 1 gives 0, and -1
  // gives the full window height.
  return {(ndc.x + 1.0f) * 0.5f * size.width, (1.0f - (ndc.y + 1.0f) * 0.5f) * size.height};
}

Vec2 Camera::projectGL(const Vec3& src) const {
  const Size& size = _director->getWinSize();
  const Vec2 ndc = projectToNdc(src);
  return {(ndc.x + 1.0f) * 0.5f * size.width, (ndc.y + 1.0f) * 0.5f * size.height};
}

namespace {
// Normalised device coordinates back through the inverse view-projection.
Vec3 unprojectNdc(const Mat4& viewProjection, const Vec4& ndc) {
  // The inverse of a perspective matrix leaves a w other than 1, so the result is divided by it. A
  // w of zero skips the division and returns the undivided values.
  Vec4 world;
  viewProjection.getInversed().transformVector(ndc, &world);
  if (world.w != 0.0f) {
    world.x /= world.w;
    world.y /= world.w;
    world.z /= world.w;
  }
  return {world.x, world.y, world.z};
}
}  // namespace

Vec3 Camera::unproject(const Vec3& src) const {
  Vec3 dst;
  unproject(_director->getWinSize(), &src, &dst);
  return dst;
}

void Camera::unproject(const Size& viewport, const Vec3* src, Vec3* dst) const {
  // Undoes the mapping of project(): in a viewport 600 high, y = 0 becomes 1 and y = 600 becomes
  // -1. Depth 0..1 is stretched to -1..1.
  const Vec4 ndc(2.0f * src->x / viewport.width - 1.0f,
                 2.0f * (viewport.height - src->y) / viewport.height - 1.0f, 2.0f * src->z - 1.0f, 1.0f);
  *dst = unprojectNdc(getViewProjectionMatrix(), ndc);
}

Vec3 Camera::unprojectGL(const Vec3& src) const {
  Vec3 dst;
  unprojectGL(_director->getWinSize(), &src, &dst);
  return dst;
}

void Camera::unprojectGL(const Size& viewport, const Vec3* src, Vec3* dst) const {
  const Vec4 ndc(2.0f * src->x / viewport.width - 1.0f, 2.0f * src->y / viewport.height - 1.0f,
                 2.0f * src->z - 1.0f, 1.0f);
  *dst = unprojectNdc(getViewProjectionMatrix(), ndc);
}

bool Camera::isVisibleInFrustum(const AABB& box) const {
  if (_frustumDirty) {
    _frustum.initFrustum(this);
    _frustumDirty = false;
  }
  return !_frustum.isOutOfFrustum(box);
}

// ---- Drawing ----

void Camera::apply() {
  _viewProjectionUpdated = _transformUpdated;
  applyViewport();
}

void Camera::applyViewport() {
  // The viewport is static, so every camera draws into the same one, whichever camera applies it.
  _director->getRenderer()->setViewPort(s_defaultViewport.x, s_defaultViewport.y,
                                        static_cast<int>(s_defaultViewport.width),
                                        static_cast<int>(s_defaultViewport.height));
}

void Camera::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // Copied before the base visit runs, so isViewProjectionUpdated() reports the flag as it stood
  // when the visit began.
  _viewProjectionUpdated = _transformUpdated;
  Node::visit(renderer, parentTransform, parentFlags);
}

void Camera::setDepth(int8_t depth) {
  if (_depth == depth) return;
  _depth = depth;
  // A camera without a scene has no order to mark; setScene() marks it on joining.
  if (_scene != nullptr) _scene->setCameraOrderDirty();
}

// ---- Scene membership ----

void Camera::onEnter() {
  // A scene assigned earlier through setScene() is kept; otherwise the camera joins the one it
  // finds itself in. onExit() clears either, so entering again looks the scene up anew.
  if (_scene == nullptr) {
    if (Scene* scene = getScene()) setScene(scene);
  }
  Node::onEnter();
}

void Camera::onExit() {
  setScene(nullptr);
  Node::onExit();
}

void Camera::setScene(Scene* scene) {
  if (_scene == scene) return;
  // Removal keeps the order of the remaining cameras, so only joining marks the order dirty. The
  // old list must be left before _scene is overwritten, or it would keep a pointer to this camera.
  if (_scene != nullptr) std::erase(_scene->_cameras, this);
  _scene = scene;
  if (scene == nullptr) return;
  if (std::find(scene->_cameras.begin(), scene->_cameras.end(), this) == scene->_cameras.end()) {
    scene->_cameras.push_back(this);
    scene->setCameraOrderDirty();
  }
}

// ---- Hit test ----

bool isScreenPointInRect(const Vec2& pt, const Camera* camera, const Mat4& worldToLocal, const Rect& rect,
                         Vec3* point) {
  if (camera == nullptr || rect.size.width <= 0.0f || rect.size.height <= 0.0f) return false;

  // The ray from the near to the far plane under the point, in node space.
  Vec3 nearPoint = camera->unprojectGL(Vec3(pt.x, pt.y, -1.0f));
  Vec3 farPoint = camera->unprojectGL(Vec3(pt.x, pt.y, 1.0f));
  worldToLocal.transformVector(nearPoint.x, nearPoint.y, nearPoint.z, 1.0f, &nearPoint);
  worldToLocal.transformVector(farPoint.x, farPoint.y, farPoint.z, 1.0f, &farPoint);
  const Vec3 direction = farPoint - nearPoint;

  // Two edges of the rect span its plane, and their cross product is the normal. The size check
  // above keeps it from being zero: a 10 by 20 rect gives (0, 0, 200).
  const Vec3 origin(rect.origin.x, rect.origin.y, 0.0f);
  const Vec3 alongX = Vec3(rect.origin.x + rect.size.width, rect.origin.y, 0.0f) - origin;
  const Vec3 alongY = Vec3(rect.origin.x, rect.origin.y + rect.size.height, 0.0f) - origin;
  Vec3 normal;
  Vec3::cross(alongX, alongY, &normal);

  const float denominator = normal.dot(direction);
  // A ray parallel to the rect's plane never meets it.
  if (denominator == 0.0f) return false;
  // Solves for where the ray meets the plane. With that normal, a ray from z = 5 to z = -5 has a
  // denominator of -2000 and t = -1000 / -2000 = 0.5, halfway along.
  const float t = (normal.dot(origin) - normal.dot(nearPoint)) / denominator;
  const Vec2 hit(nearPoint.x + t * direction.x, nearPoint.y + t * direction.y);
  // The hit is written even when it falls outside the rect; the early returns above leave the
  // caller's point untouched.
  if (point != nullptr) point->set(hit.x, hit.y, nearPoint.z + t * direction.z);
  return rect.containsPoint(hit);
}

}  // namespace engine
