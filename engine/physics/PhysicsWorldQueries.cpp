// Ray, rectangle and point queries over every shape of the world.
#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsHelper.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::toCp;
using physics_detail::toVec2;

namespace {

// One flag for every world and query: a callback that answers false stops the
// delivery of the rest of its query.
bool s_continues = true;

// Carries one query's arguments through the library's void pointer. It lives on the stack of
// rayCast, which is enough because the library calls back before the query returns.
struct RayCastQuery {
  PhysicsWorld* world;
  const PhysicsQueryRayCastCallbackFunc* callback;
  Vec2 start;
  Vec2 end;
  void* data;
};

struct ShapeQuery {
  PhysicsWorld* world;
  const PhysicsQueryRectCallbackFunc* callback;
  void* data;
};

// Called for each shape the ray meets, in no order of distance; a caller who wants the nearest
// must compare fractions. The fraction runs from 0 at start to 1 at end: a ray from (0, 0) to
// (100, 0) hit at x = 25 gives 0.25.
void rayCastHit(cpShape* shape, cpVect point, cpVect normal, cpFloat alpha, void* data) {
  if (!s_continues) return;
  auto* query = static_cast<RayCastQuery*>(data);
  PhysicsRayCastInfo info;
  info.shape = static_cast<PhysicsShape*>(cpShapeGetUserData(shape));
  info.start = query->start;
  info.end = query->end;
  info.contact = toVec2(point);
  info.normal = toVec2(normal);
  info.fraction = static_cast<float>(alpha);
  s_continues = (*query->callback)(*query->world, info, query->data);
}

void shapeHit(cpShape* shape, void* data) {
  // The library cannot be told to stop, so the remaining hits are let through here without
  // reaching the callback.
  if (!s_continues) return;
  auto* query = static_cast<ShapeQuery*>(data);
  s_continues =
      (*query->callback)(*query->world, *static_cast<PhysicsShape*>(cpShapeGetUserData(shape)), query->data);
}

void pointHit(cpShape* shape, cpVect /*point*/, cpFloat /*distance*/, cpVect /*gradient*/, void* data) {
  shapeHit(shape, data);
}

void collectShape(cpShape* shape, cpVect /*point*/, cpFloat /*distance*/, cpVect /*gradient*/, void* data) {
  static_cast<std::vector<PhysicsShape*>*>(data)->push_back(
      static_cast<PhysicsShape*>(cpShapeGetUserData(shape)));
}

}  // namespace

void PhysicsWorld::rayCast(const PhysicsQueryRayCastCallbackFunc& callback, const Vec2& start,
                           const Vec2& end, void* data) {
  if (!callback) return;
  flushDelayedBodies();
  // The flag may still be false from an earlier query that was stopped, so it is set again before
  // each one.
  s_continues = true;
  RayCastQuery query{this, &callback, start, end, data};
  cpSpaceSegmentQuery(_space, toCp(start), toCp(end), 0.0, CP_SHAPE_FILTER_ALL, rayCastHit, &query);
}

void PhysicsWorld::queryRect(const PhysicsQueryRectCallbackFunc& callback, const Rect& rect, void* data) {
  if (!callback) return;
  flushDelayedBodies();
  s_continues = true;
  ShapeQuery query{this, &callback, data};
  // The box is given as left, bottom, right, top: origin (10, 20) and size 30 x 40 become 10, 20,
  // 40, 60. The library compares it with the shapes' bounding boxes, so a shape can be reported
  // although its outline misses the rectangle.
  const cpBB box = cpBBNew(rect.origin.x, rect.origin.y, rect.origin.x + rect.size.width,
                           rect.origin.y + rect.size.height);
  cpSpaceBBQuery(_space, box, CP_SHAPE_FILTER_ALL, shapeHit, &query);
}

void PhysicsWorld::queryPoint(const PhysicsQueryPointCallbackFunc& callback, const Vec2& point, void* data) {
  if (!callback) return;
  flushDelayedBodies();
  s_continues = true;
  ShapeQuery query{this, &callback, data};
  // A maximum distance of 0 limits the hits to shapes that contain the point.
  cpSpacePointQuery(_space, toCp(point), 0.0, CP_SHAPE_FILTER_ALL, pointHit, &query);
}

// Collects every hit without using s_continues, so a stopped query has no effect on it.
std::vector<PhysicsShape*> PhysicsWorld::getShapes(const Vec2& point) const {
  std::vector<PhysicsShape*> shapes;
  cpSpacePointQuery(_space, toCp(point), 0.0, CP_SHAPE_FILTER_ALL, collectShape, &shapes);
  return shapes;
}

PhysicsShape* PhysicsWorld::getShape(const Vec2& point) const {
  // The smallest signed distance wins, negative inside a shape: of two shapes at -5 and -2 the one
  // at -5 is returned.
  cpShape* shape = cpSpacePointQueryNearest(_space, toCp(point), 0.0, CP_SHAPE_FILTER_ALL, nullptr);
  return shape != nullptr ? static_cast<PhysicsShape*>(cpShapeGetUserData(shape)) : nullptr;
}

}  // namespace engine
