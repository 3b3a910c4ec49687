/*
 * Checks how a camera derives its projection, viewport, render order and view matrix, and then how
 * points, rectangles, boxes and planes are tested in space. The director comes from the shared
 * fixture, with a window of 1280 x 800. Camera::create() follows the projection the director has
 * at that moment, so a case that wants the orthographic camera switches the projection first. The
 * default perspective camera maps the z = 0 plane one to one onto the window, and the later
 * projection, hit test and frustum cases take their numbers from that.
 */
#include "SceneGraphFixture.h"
#include "engine/2d/Frustum.h"
#include "engine/2d/Plane.h"

namespace scenetest {
namespace {

using engine::Camera;
using engine::Director;
using engine::Mat4;
using engine::Node;
using engine::Rect;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

// The eye distance at which a 60 degree vertical field of view spans exactly the 800 units of
// window height. 1.1547005 is 2 * tan(30 degrees), so the eye stands about 692.82 in front of z =
// 0.
constexpr float kZEye = 800.0f / 1.1547005f;

class CameraTest : public SceneGraphTest {};

TEST_F(CameraTest, TheDefaultThreeDimensionalCameraLooksAtTheWindowCentre) {
  Camera* camera = Camera::create();
  EXPECT_EQ(camera->getType(), Camera::Type::PERSPECTIVE);
  EXPECT_EQ(camera->getFOV(), 60.0f);
  EXPECT_FLOAT_EQ(camera->getAspectRatio(), 1.6f);
  EXPECT_EQ(camera->getNearPlane(), 10.0f);
  // Plane distances count from the eye: 692.82 + 400 is about 1092.82, so the view volume ends at
  // z = -400.
  EXPECT_FLOAT_EQ(camera->getFarPlane(), 400.0f + kZEye);
  EXPECT_LT((camera->getPosition3D() - Vec3(640.0f, 400.0f, kZEye)).length(), 1e-3f);

  // Looking straight down the Z axis: the window centre is the screen centre
  // and the window corners are the screen corners.
  EXPECT_TRUE(camera->projectGL(Vec3(640.0f, 400.0f, 0.0f)).fuzzyEquals(Vec2(640.0f, 400.0f), 1e-2f));
  EXPECT_TRUE(camera->projectGL(Vec3(0.0f, 0.0f, 0.0f)).fuzzyEquals(Vec2(0.0f, 0.0f), 1e-2f));
  // project() counts y down from the top and projectGL() up from the bottom, so the same window
  // corner has y = 800 here and y = 0 above.
  EXPECT_TRUE(camera->project(Vec3(0.0f, 0.0f, 0.0f)).fuzzyEquals(Vec2(0.0f, 800.0f), 1e-2f));
  // The identity transform sits at the world origin, so its depth is simply the eye's distance
  // from z = 0.
  EXPECT_NEAR(camera->getDepthInView(Mat4::IDENTITY), kZEye, 1e-2f);
}

TEST_F(CameraTest, TheDefaultTwoDimensionalCameraIsOrthographicAtTheOrigin) {
  director->setProjection(Director::Projection::_2D);
  Camera* camera = Camera::create();
  EXPECT_EQ(camera->getType(), Camera::Type::ORTHOGRAPHIC);
  EXPECT_EQ(camera->getPosition3D(), Vec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(camera->getRotation3D(), Vec3(0.0f, 0.0f, 0.0f));
  Mat4 orthographic;
  Mat4::createOrthographicOffCenter(0.0f, 1280.0f, 0.0f, 800.0f, -1024.0f, 1024.0f, &orthographic);
  // A tolerance of zero: the camera must hold exactly the matrix that these window and depth
  // limits give.
  expectMatrixNear(camera->getProjectionMatrix(), orthographic, 0.0f);
  EXPECT_EQ(camera->getNearPlane(), -1024.0f);
  EXPECT_EQ(camera->getFarPlane(), 1024.0f);
}

TEST_F(CameraTest, TheWindowSetsTheDefaultViewportInFrameUnits) {
  engine::GLView* view = director->getOpenGLView();
  view->setFrameSize(2560.0f, 1000.0f);
  view->setDesignResolutionSize(1280.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);
  director->setViewport();
  // Scale 1.25 (the smaller one), centred with bars left and right.
  const engine::Viewport& viewport = Camera::getDefaultViewport();
  // 1280 * 1.25 = 1600 of the 2560 frame units are used, and the remaining 960 are split into two
  // bars of 480. The height fits exactly, 800 * 1.25 = 1000, so y stays 0.
  EXPECT_EQ(viewport.x, 480);
  EXPECT_EQ(viewport.y, 0);
  EXPECT_EQ(viewport.width, 1600u);
  EXPECT_EQ(viewport.height, 1000u);
}

TEST_F(CameraTest, DepthDecidesTheRenderOrder) {
  EXPECT_EQ(Camera::create()->getDepth(), 0);
  EXPECT_EQ(Camera::create()->getRenderOrder(), 32512);
  Camera* perspective = Camera::createPerspective(30.0f, 2.0f, 1.0f, 100.0f);
  EXPECT_EQ(perspective->getDepth(), -1);
  // The depth is added to the 32512 of depth 0, so -1 gives 32511 and the camera comes earlier in
  // the order.
  EXPECT_EQ(perspective->getRenderOrder(), 32511);
  EXPECT_EQ(Camera::createOrthographic(10.0f, 10.0f, 0.0f, 1.0f)->getType(), Camera::Type::ORTHOGRAPHIC);
  EXPECT_EQ(perspective->getCameraFlag(), 1u);
}

TEST_F(CameraTest, ACameraLeavesItsScenesListWhenItExitsAndRejoinsAtTheEnd) {
  Scene* scene = Scene::create();
  Camera* extra = Camera::create();
  // The test holds its own reference until the release below, so the camera stays usable between
  // leaving the scene and joining it again.
  extra->retain();
  scene->addChild(extra);
  scene->onEnter();
  EXPECT_EQ(scene->getCameras(), (std::vector<Camera*>{scene->getDefaultCamera(), extra}));

  scene->removeChild(extra, true);
  EXPECT_EQ(scene->getCameras(), std::vector<Camera*>{scene->getDefaultCamera()});
  // Set while the camera is outside the scene, so the order must be worked out when it joins. Its
  // render order becomes 32507, which puts it ahead of the default camera although it joins last.
  extra->setDepth(-5);
  scene->addChild(extra);
  // Appended, then sorted by render order.
  EXPECT_EQ(scene->getCameras(), (std::vector<Camera*>{extra, scene->getDefaultCamera()}));
  extra->release();
  scene->onExit();
}

TEST_F(CameraTest, TheViewFollowsAMovedParent) {
  Node* rig = Node::create();
  Camera* camera = Camera::createPerspective(60.0f, 1.0f, 1.0f, 100.0f);
  rig->addChild(camera);
  camera->setPosition3D(Vec3(0.0f, 0.0f, 10.0f));
  // Reading the view matrix before the rig moves matters: a matrix kept from this call would be
  // stale two lines further down. Element 12 holds the x translation.
  EXPECT_EQ(camera->getViewMatrix().m[12], 0.0f);
  rig->setPosition(5.0f, 0.0f);
  // The view is the inverse of the camera's world transform, so carrying the camera 5 to the right
  // shifts the world 5 to the left.
  EXPECT_EQ(camera->getViewMatrix().m[12], -5.0f);
  expectMatrixNear(camera->getViewProjectionMatrix(),
                   camera->getProjectionMatrix() * camera->getViewMatrix());
}

TEST_F(CameraTest, LookAtTurnsTheCameraWithoutMovingIt) {
  Camera* camera = Camera::createPerspective(60.0f, 1.0f, 1.0f, 100.0f);
  camera->setPosition3D(Vec3(0.0f, 0.0f, 10.0f));
  camera->lookAt(Vec3(10.0f, 0.0f, 10.0f));
  EXPECT_EQ(camera->getPosition3D(), Vec3(0.0f, 0.0f, 10.0f));
  // In view space the camera looks down −Z with +Y up.
  Vec3 target;
  // The fourth argument, w = 1, makes the translation apply, as a point needs. The target lies 10
  // units from the camera along +x, so after the turn it must appear 10 units straight ahead.
  camera->getViewMatrix().transformVector(10.0f, 0.0f, 10.0f, 1.0f, &target);
  EXPECT_LT((target - Vec3(0.0f, 0.0f, -10.0f)).length(), 1e-4f);
  Vec3 above;
  camera->getViewMatrix().transformVector(0.0f, 5.0f, 10.0f, 1.0f, &above);
  EXPECT_LT((above - Vec3(0.0f, 5.0f, 0.0f)).length(), 1e-4f);
}

TEST_F(CameraTest, UnprojectReversesProject) {
  Camera* camera = Camera::create();
  const Vec3 world(100.0f, 200.0f, 0.0f);
  const Vec2 screen = camera->project(world);
  // Depth 0..1 across the view volume; find the plane z = 0 by projecting back along the ray.
  const Vec3 nearPoint = camera->unproject(Vec3(screen.x, screen.y, 0.0f));
  const Vec3 farPoint = camera->unproject(Vec3(screen.x, screen.y, 1.0f));
  // Solves z = 0 along the ray from the near to the far point. The near point lies at z = 692.82 -
  // 10 = 682.82 and the far point at z = -400, so t is about 682.82 / 1082.82 = 0.63.
  const float t = nearPoint.z / (nearPoint.z - farPoint.z);
  const Vec3 hit = nearPoint + (farPoint - nearPoint) * t;
  EXPECT_NEAR(hit.x, world.x, 0.05f);
  EXPECT_NEAR(hit.y, world.y, 0.05f);

  const Vec2 screenGL = camera->projectGL(world);
  // The world point (100, 200, 0) lies in the window's plane, so its y is 200 counted from the
  // bottom and 600 from the top.
  EXPECT_NEAR(screenGL.y, 800.0f - screen.y, 1e-3f);
  Vec3 nearGL;
  const Vec3 source(screenGL.x, screenGL.y, 0.0f);
  camera->unprojectGL(engine::Size(1280.0f, 800.0f), &source, &nearGL);
  // Both unproject calls start from the same window position, each in its own y direction, so they
  // must meet in the same near point.
  EXPECT_NEAR(nearGL.x, nearPoint.x, 1e-2f);
  EXPECT_NEAR(nearGL.y, nearPoint.y, 1e-2f);
}

TEST_F(CameraTest, ScreenPointHitTest) {
  director->setProjection(Director::Projection::_2D);
  Camera* camera = Camera::create();
  const Rect rect(0.0f, 0.0f, 100.0f, 100.0f);
  const Mat4& identity = Mat4::IDENTITY;
  EXPECT_FALSE(engine::isScreenPointInRect(Vec2(50.0f, 50.0f), nullptr, identity, rect, nullptr));
  // A rectangle without width is never hit, not even by a point on its corner. The null last
  // argument shows that the hit position is optional.
  EXPECT_FALSE(engine::isScreenPointInRect(Vec2(0.0f, 0.0f), camera, identity, Rect(0.0f, 0.0f, 0.0f, 100.0f),
                                           nullptr));
  Vec3 hit;
  EXPECT_TRUE(engine::isScreenPointInRect(Vec2(50.0f, 25.0f), camera, identity, rect, &hit));
  EXPECT_NEAR(hit.x, 50.0f, 1e-3f);
  EXPECT_NEAR(hit.y, 25.0f, 1e-3f);
  EXPECT_TRUE(engine::isScreenPointInRect(Vec2(100.0f, 50.0f), camera, identity, rect, nullptr));  // the edge
  EXPECT_FALSE(engine::isScreenPointInRect(Vec2(101.0f, 50.0f), camera, identity, rect, nullptr));

  // Through a node moved by (200, 0): its rect starts at screen x 200.
  Node* node = Node::create();
  node->setPosition(200.0f, 0.0f);
  const Mat4 worldToNode = node->getWorldToNodeTransform();
  // The node's inverse transform takes 200 off x: screen x 250 becomes 50, inside the rectangle,
  // while 50 becomes -150, outside it.
  EXPECT_TRUE(engine::isScreenPointInRect(Vec2(250.0f, 50.0f), camera, worldToNode, rect, nullptr));
  EXPECT_FALSE(engine::isScreenPointInRect(Vec2(50.0f, 50.0f), camera, worldToNode, rect, nullptr));

  // Seen in perspective the same screen point hits the same place of the z = 0 plane.
  director->setProjection(Director::Projection::_3D);
  // A new camera is needed, since the one above was made for the orthographic projection.
  Camera* perspective = Camera::create();
  EXPECT_TRUE(engine::isScreenPointInRect(Vec2(50.0f, 25.0f), perspective, identity, rect, &hit));
  EXPECT_NEAR(hit.x, 50.0f, 0.05f);
  EXPECT_NEAR(hit.y, 25.0f, 0.05f);
}

TEST_F(CameraTest, FrustumRejectsBoxesOutsideTheView) {
  Camera* camera = Camera::create();
  const engine::AABB centre{Vec3(600.0f, 380.0f, -10.0f), Vec3(680.0f, 420.0f, 10.0f)};
  const engine::AABB farLeft{Vec3(-5000.0f, 380.0f, -10.0f), Vec3(-4000.0f, 420.0f, 10.0f)};
  // The far plane lies 400 behind the window's plane.
  const engine::AABB beyondFar{Vec3(600.0f, 380.0f, -600.0f), Vec3(680.0f, 420.0f, -500.0f)};
  EXPECT_TRUE(camera->isVisibleInFrustum(centre));
  EXPECT_FALSE(camera->isVisibleInFrustum(farLeft));
  EXPECT_FALSE(camera->isVisibleInFrustum(beyondFar));

  engine::Frustum frustum;
  EXPECT_FALSE(frustum.isOutOfFrustum(farLeft));  // not built yet
  frustum.initFrustum(camera);
  EXPECT_TRUE(frustum.isOutOfFrustum(farLeft));
  // With the depth test off, a box behind the far plane counts as inside as long as the four sides
  // do not reject it.
  frustum.setClipZ(false);  // only the four sides are tested
  EXPECT_FALSE(frustum.isOutOfFrustum(beyondFar));

  engine::OBB turned;
  // Only centre and extents are set, so the box keeps its default axes. It spans x from -4600 to
  // -4400, far left of the view.
  turned.center = Vec3(-4500.0f, 400.0f, 0.0f);
  turned.extents = Vec3(100.0f, 100.0f, 100.0f);
  EXPECT_TRUE(frustum.isOutOfFrustum(turned));
  turned.center = Vec3(640.0f, 400.0f, 0.0f);
  EXPECT_FALSE(frustum.isOutOfFrustum(turned));
}

TEST_F(CameraTest, PlanesKnowTheSideOfAPoint) {
  const engine::Plane floor(Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 1.0f));
  // The normal is (second - first) x (third - first) = (1, 0, 0) x (1, 0, 1) = (0, -1, 0). The
  // order of the points therefore decides which side is the front, here the one below.
  EXPECT_NEAR(floor.getNormal().y, -1.0f, 1e-6f);
  EXPECT_EQ(floor.getSide(Vec3(0.0f, -2.0f, 0.0f)), engine::PointSide::FRONT_PLANE);
  EXPECT_EQ(floor.getSide(Vec3(0.0f, 2.0f, 0.0f)), engine::PointSide::BEHIND_PLANE);
  EXPECT_EQ(floor.getSide(Vec3(5.0f, 0.0f, 3.0f)), engine::PointSide::IN_PLANE);

  const engine::Plane scaled(Vec3(0.0f, 0.0f, 2.0f), 4.0f);
  // Normal and distance are both divided by the normal's length: 2 becomes 1 and 4 becomes 2. The
  // point at z = 5 is then 5 - 2 = 3 away.
  EXPECT_EQ(scaled.getDist(), 2.0f);
  EXPECT_EQ(scaled.dist2Plane(Vec3(0.0f, 0.0f, 5.0f)), 3.0f);
  const engine::Plane throughPoint(Vec3(3.0f, 0.0f, 0.0f), Vec3(2.0f, 7.0f, 7.0f));
  // The distance is the unit normal times the point: (1, 0, 0) . (2, 7, 7) = 2.
  EXPECT_EQ(throughPoint.getDist(), 2.0f);
}

}  // namespace
}  // namespace scenetest
