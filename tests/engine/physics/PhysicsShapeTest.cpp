/*
 * Checks collision shapes by comparing what the engine reports with geometry worked out by hand
 * and with the Chipmunk shapes underneath. Shapes are mostly created without a body, since size,
 * mass, material and filters can be read without any step. Only the collision test puts shapes on
 * bodies, and it has to step the world once so that the library shapes take their nodes' places.
 * Materials are given as density, restitution and friction, in that order.
 */
#include <chipmunk/chipmunk.h>

#include <cmath>
#include <numbers>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsShapeBox.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "engine/physics/PhysicsShapeEdgeBox.h"
#include "engine/physics/PhysicsShapeEdgeChain.h"
#include "engine/physics/PhysicsShapeEdgePolygon.h"
#include "engine/physics/PhysicsShapeEdgeSegment.h"
#include "engine/physics/PhysicsShapePolygon.h"

namespace physicstest {
namespace {

using engine::PHYSICS_INFINITY;
using engine::PhysicsMaterial;
using engine::PhysicsShapeBox;
using engine::PhysicsShapeCircle;
using engine::PhysicsShapeEdgeBox;
using engine::PhysicsShapeEdgeChain;
using engine::PhysicsShapeEdgePolygon;
using engine::PhysicsShapeEdgeSegment;
using engine::PhysicsShapePolygon;

constexpr float kPi = std::numbers::pi_v<float>;

using PhysicsShapeTest = PhysicsTest;

// Twice the signed area of a polygon: positive for counter-clockwise winding.
float windingArea(const std::vector<Vec2>& points) {
  // Adds the cross product of each point with its successor. The square (0,0), (2,0), (2,2), (0,2)
  // gives 0 + 4 + 4 + 0 = 8, twice its area of 4; listed the other way round it gives -8.
  float sum = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2& a = points[i];
    // The remainder pairs the last point with the first and so closes the polygon.
    const Vec2& b = points[(i + 1) % points.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

// Reads the corners from the library's polygon and not from the engine's getters, so a winding
// check sees what the simulation works with. The box must have at least one library shape.
std::vector<Vec2> boxPoints(const PhysicsShapeBox* box) {
  std::vector<Vec2> points;
  const cpShape* polygon = box->getCpShapes().front();
  for (int i = 0; i < cpPolyShapeGetCount(polygon); ++i) {
    const cpVect vertex = cpPolyShapeGetVert(polygon, i);
    points.emplace_back(static_cast<float>(vertex.x), static_cast<float>(vertex.y));
  }
  return points;
}

TEST_F(PhysicsShapeTest, ANewShapeReportsEverythingButContactsAndHasNoGroup) {
  PhysicsShape* shape = PhysicsShapeCircle::create(5.0f);
  // The cast compares the mask as a bit pattern, whatever its sign.
  EXPECT_EQ(static_cast<uint32_t>(shape->getCategoryBitmask()), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(shape->getCollisionBitmask()), 0xFFFFFFFFu);
  EXPECT_EQ(shape->getContactTestBitmask(), 0);
  EXPECT_EQ(shape->getGroup(), 0);
  EXPECT_EQ(shape->getBody(), nullptr);
  EXPECT_FALSE(shape->isSensor());
  EXPECT_EQ(shape->getType(), PhysicsShape::Type::CIRCLE);
  // Unattached shapes hang on the one shared static body.
  cpBody* holder = cpShapeGetBody(shape->getCpShapes().front());
  EXPECT_EQ(cpBodyGetType(holder), CP_BODY_TYPE_STATIC);
  // A second shape, unrelated to the first, must report the very same holder, not just another
  // static body.
  EXPECT_EQ(cpShapeGetBody(PhysicsShapeCircle::create(1.0f)->getCpShapes().front()), holder);
}

TEST_F(PhysicsShapeTest, MassAndMomentOfEachSolidKind) {
  // Density 2 makes every mass twice the area, so a result that mixes up mass and area cannot
  // pass.
  const PhysicsMaterial dense(2.0f, 0.0f, 0.0f);
  const Vec2 triangle[3] = {Vec2(0, 0), Vec2(4, 0), Vec2(0, 3)};
  struct Case {
    const char* name;
    PhysicsShape* shape;
    float area;
    float moment;  // for the shape's mass of density × area
  };
  // Density 2 times the area π·10². A disc's moment is mass·r²/2, hence the factor 50 below; the
  // offset (3, 4) adds mass·(3² + 4²), which makes it 75.
  const float circleMass = 2.0f * kPi * 100.0f;
  const Case cases[] = {
      // r²/2 with no offset.
      {"circle", PhysicsShapeCircle::create(10.0f, dense), kPi * 100.0f, circleMass * 50.0f},
      // Offset adds the parallel-axis term.
      {"offset circle", PhysicsShapeCircle::create(10.0f, dense, Vec2(3, 4)), kPi * 100.0f,
       circleMass * 75.0f},
      {"box", PhysicsShapeBox::create(Size(4, 2), dense), 8.0f, 16.0f * (16.0f + 4.0f) / 12.0f},
      {"triangle", PhysicsShapePolygon::create(triangle, 3, dense), 6.0f,
       static_cast<float>(
           cpMomentForPoly(12.0, 3, std::vector<cpVect>{{0, 0}, {4, 0}, {0, 3}}.data(), cpvzero, 0))},
  };
  // The box has area 8 and so mass 16, with moment 16·(4² + 2²)/12 ≈ 26.7. The triangle has area 6
  // and mass 12, and its moment is taken from the library about the origin. Tolerances scale with
  // the expected value, because the numbers differ by orders of magnitude.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.shape->getArea(), c.area, c.area * 1e-5f);
    EXPECT_NEAR(c.shape->getMass(), 2.0f * c.area, c.area * 1e-5f);
    EXPECT_NEAR(c.shape->getMoment(), c.moment, c.moment * 1e-4f);
  }
}

TEST_F(PhysicsShapeTest, InfiniteDensityAndEdgesHaveInfiniteMassAndMoment) {
  PhysicsShape* heavy = PhysicsShapeCircle::create(10.0f, PhysicsMaterial(PHYSICS_INFINITY, 0, 0));
  EXPECT_EQ(heavy->getMass(), PHYSICS_INFINITY);
  EXPECT_EQ(heavy->getMoment(), PHYSICS_INFINITY);
  const Vec2 points[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)};
  PhysicsShape* edges[] = {
      PhysicsShapeEdgeSegment::create(Vec2(0, 0), Vec2(10, 0)), PhysicsShapeEdgeBox::create(Size(10, 10)),
      PhysicsShapeEdgePolygon::create(points, 4), PhysicsShapeEdgeChain::create(points, 4)};
  // Edges enclose nothing, so their area is 0, and their infinite mass cannot be derived from
  // density times area.
  for (PhysicsShape* edge : edges) {
    EXPECT_EQ(edge->getMass(), PHYSICS_INFINITY);
    EXPECT_EQ(edge->getMoment(), PHYSICS_INFINITY);
    EXPECT_EQ(edge->getArea(), 0.0f);
  }
}

TEST_F(PhysicsShapeTest, EdgeKindsBuildTheirSegmentsAndReportTheirPoints) {
  const Vec2 points[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)};
  PhysicsShapeEdgePolygon* closed = PhysicsShapeEdgePolygon::create(points, 4);
  PhysicsShapeEdgeChain* open = PhysicsShapeEdgeChain::create(points, 4);
  // Four points closed into a ring need four segments; the open chain lacks the one from the last
  // point back to the first and has three.
  EXPECT_EQ(closed->getCpShapes().size(), 4u);
  EXPECT_EQ(closed->getPointsCount(), 4);
  EXPECT_EQ(open->getCpShapes().size(), 3u);
  // Counts points, not segments: three segments still have four end points.
  EXPECT_EQ(open->getPointsCount(), 4);
  EXPECT_EQ(open->getPoints(), std::vector<Vec2>(points, points + 4));
  EXPECT_EQ(closed->getCenter(), Vec2(5, 5));

  PhysicsShapeEdgeBox* box = PhysicsShapeEdgeBox::create(Size(20, 10), PhysicsMaterial(), 1.0f, Vec2(5, 5));
  // A 20 by 10 box around (5, 5) spans x from -5 to 15 and y from 0 to 10, reported
  // counter-clockwise from the lower left corner.
  EXPECT_EQ(box->getPoints(), (std::vector<Vec2>{Vec2(-5, 0), Vec2(15, 0), Vec2(15, 10), Vec2(-5, 10)}));
  EXPECT_EQ(box->getOffset(), Vec2(5, 5));

  PhysicsShapeEdgeSegment* segment = PhysicsShapeEdgeSegment::create(Vec2(0, 0), Vec2(10, 4));
  // The centre of a segment is its midpoint: (10/2, 4/2).
  EXPECT_EQ(segment->getCenter(), Vec2(5, 2));
  EXPECT_EQ(segment->getPointB(), Vec2(10, 4));
}

TEST_F(PhysicsShapeTest, BoxAndPolygonReadTheirGeometryBack) {
  PhysicsShapeBox* box = PhysicsShapeBox::create(Size(30, 10), PhysicsMaterial(), Vec2(5, 2));
  EXPECT_EQ(box->getSize(), Size(30, 10));
  EXPECT_EQ(box->getCenter(), Vec2(5, 2));
  EXPECT_EQ(box->getOffset(), Vec2(5, 2));

  const Vec2 square[4] = {Vec2(0, 0), Vec2(2, 0), Vec2(2, 2), Vec2(0, 2)};
  PhysicsShapePolygon* polygon = PhysicsShapePolygon::create(square, 4, PhysicsMaterial(), Vec2(1, 1));
  EXPECT_EQ(polygon->getPointsCount(), 4);
  // The square's own centre (1, 1) plus the offset (1, 1).
  EXPECT_EQ(polygon->getCenter(), Vec2(2, 2));
  // The polygon's offset has gone into its points and is not reported separately, unlike the box
  // above, which gives its offset back.
  EXPECT_EQ(polygon->getOffset(), Vec2());
  EXPECT_GT(windingArea(polygon->getPoints()), 0.0f);
}

TEST_F(PhysicsShapeTest, ScalingFollowsTheKind) {
  PhysicsShapeCircle* circle = PhysicsShapeCircle::create(10.0f, PhysicsMaterial(1.0f, 0, 0), Vec2(2, 0));
  // With density 1 the mass equals the area, so one reference value serves both checks below.
  const float area = circle->getArea();
  circle->setScale(2.0f, 1.0f);  // a circle refuses to become an ellipse
  EXPECT_EQ(circle->getRadius(), 10.0f);
  circle->setScale(2.0f, 2.0f);
  EXPECT_EQ(circle->getRadius(), 20.0f);
  // Scaling works about the body's origin, so the offset doubles along with the radius, and the
  // area grows by 2² = 4.
  EXPECT_EQ(circle->getOffset(), Vec2(4, 0));
  EXPECT_NEAR(circle->getArea(), 4.0f * area, 1e-2f);
  EXPECT_NEAR(circle->getMass(), 4.0f * area, 1e-2f);

  PhysicsShapeBox* box = PhysicsShapeBox::create(Size(4, 2), PhysicsMaterial(1.0f, 0, 0), Vec2(3, 0));
  // Mirroring moves the centre from 3 to -3 and would turn the corners clockwise. Their order has
  // to be reversed as well, which the winding check confirms, and the size and area stay positive.
  box->setScale(-1.0f, 1.0f);
  EXPECT_EQ(box->getCenter(), Vec2(-3, 0));
  EXPECT_EQ(box->getSize(), Size(4, 2));
  EXPECT_GT(windingArea(boxPoints(box)), 0.0f);
  EXPECT_NEAR(box->getArea(), 8.0f, 1e-5f);

  const Vec2 points[3] = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10)};
  PhysicsShapeEdgeChain* chain = PhysicsShapeEdgeChain::create(points, 3);
  chain->setScale(2.0f, 3.0f);
  // Each axis uses its own factor: (10, 10) becomes (20, 30).
  EXPECT_EQ(chain->getPoints(), (std::vector<Vec2>{Vec2(0, 0), Vec2(20, 0), Vec2(20, 30)}));
  // Edges come out of a rescale with no mass or moment of their own.
  EXPECT_EQ(chain->getMass(), 0.0f);
}

TEST_F(PhysicsShapeTest, MaterialSettersAndTheirLimits) {
  PhysicsShape* shape = PhysicsShapeCircle::create(10.0f, PhysicsMaterial(1.0f, 0.25f, 0.75f));
  EXPECT_EQ(cpShapeGetElasticity(shape->getCpShapes().front()), 0.25);
  EXPECT_EQ(cpShapeGetFriction(shape->getCpShapes().front()), 0.75);
  const float mass = shape->getMass();
  // Negative values are ignored, so density and mass keep what they had.
  shape->setDensity(-1.0f);
  shape->setMass(-1.0f);
  shape->setMoment(-1.0f);
  EXPECT_EQ(shape->getDensity(), 1.0f);
  EXPECT_EQ(shape->getMass(), mass);

  // Without area the density is kept but the mass stays.
  PhysicsShape* segment = PhysicsShapeEdgeSegment::create(Vec2(0, 0), Vec2(1, 0));
  segment->setDensity(3.0f);
  EXPECT_EQ(segment->getDensity(), 3.0f);
  EXPECT_EQ(segment->getMass(), PHYSICS_INFINITY);

  shape->setSensor(true);
  EXPECT_TRUE(cpShapeGetSensor(shape->getCpShapes().front()));
  shape->setGroup(-1);
  // The library's group type is unsigned, so -1 has to be converted before the comparison.
  EXPECT_EQ(cpShapeGetFilter(shape->getCpShapes().front()).group, static_cast<cpGroup>(-1));
  shape->setGroup(1);  // positive groups are the world's business only
  EXPECT_EQ(cpShapeGetFilter(shape->getCpShapes().front()).group, static_cast<cpGroup>(-1));
  EXPECT_EQ(shape->getGroup(), 1);
}

TEST_F(PhysicsShapeTest, CollisionTestsUseGeometryOnly) {
  PhysicsBody* a = ball(Vec2(0, 0));
  PhysicsBody* b = ball(Vec2(15, 0));
  PhysicsBody* far = ball(Vec2(100, 0));
  // Sharing a negative group keeps these two from colliding in the simulation; the geometric test
  // must still report the overlap.
  a->setGroup(-1);
  b->setGroup(-1);
  // The tiny step brings the library shapes to where the nodes are.
  world->setAutoStep(false);
  world->step(FLT_EPSILON);
  // The centres are 15 apart and the radii add up to 20, so these overlap; the third ball is 100
  // away.
  EXPECT_TRUE(a->getShapes().front()->collidesWith(b->getShapes().front()));
  EXPECT_FALSE(a->getShapes().front()->collidesWith(far->getShapes().front()));
  EXPECT_TRUE(a->getShapes().front()->containsPoint(Vec2(5, 5)));
  // (9, 9) lies inside the circle's bounding square but about 12.7 from the centre, beyond the
  // radius of 10; (5, 5) is only about 7.1 away.
  EXPECT_FALSE(a->getShapes().front()->containsPoint(Vec2(9, 9)));
}

TEST_F(PhysicsShapeTest, RecenteringMovesTheCentroid) {
  Vec2 points[4] = {Vec2(0, 0), Vec2(2, 0), Vec2(2, 2), Vec2(0, 2)};
  // Works in place: the centroid (1, 1) is subtracted from each point.
  PhysicsShape::recenterPoints(points, 4);
  EXPECT_EQ(std::vector<Vec2>(points, points + 4),
            (std::vector<Vec2>{Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}));
  // The centroid is already at the origin here, so the points are just shifted by (5, 5).
  PhysicsShape::recenterPoints(points, 4, Vec2(5, 5));
  EXPECT_EQ(std::vector<Vec2>(points, points + 4),
            (std::vector<Vec2>{Vec2(4, 4), Vec2(6, 4), Vec2(6, 6), Vec2(4, 6)}));
  EXPECT_EQ(PhysicsShape::getPolygonCenter(points, 4), Vec2(5, 5));
}

}  // namespace
}  // namespace physicstest
