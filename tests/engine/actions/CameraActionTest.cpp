// Camera actions: where the orbit puts the eye, what that does to the node's
// transform about its anchor, NaN starting values, clones and reverses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/2d/ActionCamera.h"
#include "engine/2d/OrbitCamera.h"
#include "engine/2d/ReverseTime.h"
#include "engine/scene/SceneGraphFixture.h"

namespace scenetest {
namespace {

using engine::ActionCamera;
using engine::Mat4;
using engine::Node;
using engine::OrbitCamera;
using engine::Vec3;

using CameraActionTest = SceneGraphTest;

constexpr float kEpsilon = ActionCamera::kEpsilon;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Where the node's own transform sends the point, the position and anchor
// offset taken out, so only the camera's share is left.
Vec3 cameraMoves(Node* node, const Mat4& before, Vec3 point) {
  const Mat4 camera = before.getInversed() * node->getNodeToParentTransform();
  Vec3 moved;
  camera.transformVector(point.x, point.y, point.z, 1.0f, &moved);
  return moved;
}

TEST_F(CameraActionTest, AHalfTurnOrbitShowsTheNodeEdgeOnThenFromBehind) {
  struct Row {
    float t;
    Vec3 eye;       // relative to the centre, in epsilon units
    float xOfUnit;  // where (1, 0, 0) lands across the view
  };
  const Row rows[] = {
      {0.0f, {0, 0, 1}, 1.0f},
      {0.5f, {1, 0, 0}, 0.0f},
      {1.0f, {0, 0, -1}, -1.0f},
  };
  Node* node = Node::create();
  const Mat4 before = node->getNodeToParentTransform();
  OrbitCamera* orbit = OrbitCamera::create(1, 1, 0, 0, 180, 0, 0);
  orbit->startWithTarget(node);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.t);
    orbit->update(row.t);
    EXPECT_NEAR(orbit->getEye().x / kEpsilon, row.eye.x, 1e-5f);
    EXPECT_NEAR(orbit->getEye().y / kEpsilon, row.eye.y, 1e-5f);
    EXPECT_NEAR(orbit->getEye().z / kEpsilon, row.eye.z, 1e-5f);
    EXPECT_NEAR(cameraMoves(node, before, {1, 0, 0}).x, row.xOfUnit, 1e-5f);
    EXPECT_NEAR(cameraMoves(node, before, {0, 1, 0}).y, 1.0f, 1e-5f);
  }
}

TEST_F(CameraActionTest, TheNodeTurnsAboutItsAnchor) {
  Node* node = Node::create();
  node->setContentSize({100, 100});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition({300, 200});
  const Mat4 before = node->getNodeToParentTransform();
  OrbitCamera* orbit = OrbitCamera::create(1, 1, 0, 0, 90, 0, 0);
  orbit->startWithTarget(node);
  orbit->update(1.0f);
  const Vec3 anchor = cameraMoves(node, before, {50, 50, 0});
  EXPECT_NEAR(anchor.x, 50.0f, 1e-3f);
  EXPECT_NEAR(anchor.y, 50.0f, 1e-3f);
  // The right edge folds onto the anchor's vertical line.
  EXPECT_NEAR(cameraMoves(node, before, {100, 50, 0}).x, 50.0f, 1e-3f);
}

TEST_F(CameraActionTest, NotANumberStartsFromTheEye) {
  OrbitCamera* orbit = OrbitCamera::create(1, kNaN, 0, kNaN, 0, kNaN, 0);
  orbit->startWithTarget(Node::create());
  EXPECT_FLOAT_EQ(orbit->getRadius(), 1.0f);
  EXPECT_EQ(orbit->getAngleZ(), 0.0f);
  EXPECT_EQ(orbit->getAngleX(), 0.0f);
  // The clone carries what the start resolved.
  OrbitCamera* copy = orbit->clone();
  EXPECT_FLOAT_EQ(copy->getRadius(), 1.0f);
  EXPECT_EQ(copy->getAngleZ(), 0.0f);

  // An eye on the negative x side gives the azimuth on that side.
  OrbitCamera* other = OrbitCamera::create(1, kNaN, 0, kNaN, 0, kNaN, 0);
  Node* node = Node::create();
  other->startWithTarget(node);
  other->setEye(-2 * kEpsilon, 0, 0);
  other->startWithTarget(node);
  EXPECT_FLOAT_EQ(other->getRadius(), 1.0f);  // already resolved at the first start
  float radius = 0, zenith = 0, azimuth = 0;
  other->sphericalRadius(&radius, &zenith, &azimuth);
  EXPECT_FLOAT_EQ(radius, 2.0f);
  EXPECT_FLOAT_EQ(zenith, 1.5707964f);
  EXPECT_FLOAT_EQ(azimuth, 3.1415927f);
}

TEST_F(CameraActionTest, APlainCameraClonesToTheDefaults) {
  auto* camera = new ActionCamera();
  camera->initWithDuration(3);
  camera->setEye(1, 2, 3);  // no target yet: only stored
  camera->setCenter({4, 5, 6});
  camera->setUp({1, 0, 0});
  ActionCamera* copy = camera->clone();
  EXPECT_EQ(copy->getDuration(), 0.0f);
  EXPECT_EQ(copy->getEye().z, kEpsilon);
  EXPECT_EQ(copy->getCenter().x, 0.0f);
  EXPECT_EQ(copy->getUp().y, 1.0f);
  EXPECT_NE(dynamic_cast<engine::ReverseTime*>(camera->reverse()), nullptr);
  camera->restore();
  EXPECT_EQ(camera->getEye().x, 0.0f);
  EXPECT_EQ(camera->getCenter().z, 0.0f);
  camera->release();

  // Without an anchor the look-at matrix is the whole camera transform.
  Node* node = Node::create();
  auto* looking = new ActionCamera();
  looking->startWithTarget(node);
  looking->setEye(1, 0, 0);
  Mat4 lookAt;
  Mat4::createLookAt(Vec3(1, 0, 0), Vec3(0, 0, 0), Vec3(0, 1, 0), &lookAt);
  expectMatrixNear(node->getNodeToParentTransform(), lookAt);
  looking->release();
}

}  // namespace
}  // namespace scenetest
