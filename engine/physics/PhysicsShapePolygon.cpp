/*
 * Builds a solid shape from one library polygon and computes area, moment and centre for it. The
 * static calculations work on the caller's raw points, while the member versions read the polygon
 * held in _cpShapes, so they need a successful init first.
 */
#include "engine/physics/PhysicsShapePolygon.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;
using physics_detail::toVec2;

namespace {

// Converts the points to the library's vector type. There is no check here: points must hold count
// entries, and count must not be negative, since the cast would turn it into a huge reserve.
std::vector<cpVect> toLibrary(const Vec2* points, int count) {
  std::vector<cpVect> vertices;
  vertices.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) vertices.push_back(toCp(points[i]));
  return vertices;
}

}  // namespace

PhysicsShapePolygon* PhysicsShapePolygon::create(const Vec2* points, int count,
                                                 const PhysicsMaterial& material, const Vec2& offset,
                                                 float radius) {
  return createShape<PhysicsShapePolygon>(points, count, material, offset, radius);
}

bool PhysicsShapePolygon::init(const Vec2* points, int count, const PhysicsMaterial& material,
                               const Vec2& offset, float radius) {
  _type = Type::POLYGON;
  // Tested before toLibrary, which reads the points unchecked.
  if (points == nullptr || count < 1) return false;
  const std::vector<cpVect> vertices = toLibrary(points, count);
  // The library copies the vertices, so the local vector may go away. The offset is baked into
  // them, and points inside the hull are dropped: a square with a fifth point in its middle keeps
  // 4 vertices.
  cpShape* shape = cpPolyShapeNew(physics_detail::sharedStaticBody(), count, vertices.data(),
                                  cpTransformTranslate(toCp(offset)), static_cast<cpFloat>(radius));
  if (shape == nullptr) return false;
  addShape(shape);
  finishInit(material, false);
  return true;
}

float PhysicsShapePolygon::calculateArea(const Vec2* points, int count) {
  const std::vector<cpVect> vertices = toLibrary(points, count);
  // The area is signed, so listing the same points in reverse order flips its sign.
  return static_cast<float>(cpAreaForPoly(count, vertices.data(), 0.0));
}

float PhysicsShapePolygon::calculateMoment(float mass, const Vec2* points, int count, const Vec2& offset,
                                           float radius) {
  // An infinite mass answers at once, without reading the points.
  if (mass == PHYSICS_INFINITY) return PHYSICS_INFINITY;
  const std::vector<cpVect> vertices = toLibrary(points, count);
  return static_cast<float>(cpMomentForPoly(mass, count, vertices.data(), toCp(offset), radius));
}

float PhysicsShapePolygon::calculateArea() { return physics_detail::polygonArea(_cpShapes.front()); }

float PhysicsShapePolygon::calculateDefaultMoment() {
  return physics_detail::polygonMoment(_mass, _cpShapes.front());
}

Vec2 PhysicsShapePolygon::getCenter() {
  const std::vector<Vec2> vertices = getPoints();
  return physics_detail::polygonCentroid(vertices.data(), static_cast<int>(vertices.size()));
}

// index counts the vertices of the hull, so it must stay below getPointsCount, which may be less
// than the count given to create.
Vec2 PhysicsShapePolygon::getPoint(int index) const {
  return toVec2(cpPolyShapeGetVert(_cpShapes.front(), index));
}

std::vector<Vec2> PhysicsShapePolygon::getPoints() const {
  return physics_detail::polygonVertices(_cpShapes.front());
}

int PhysicsShapePolygon::getPointsCount() const { return cpPolyShapeGetCount(_cpShapes.front()); }

void PhysicsShapePolygon::updateScale() {
  // The polygon already carries the current scale, so only the ratio is applied: going from 2 to 3
  // stretches it by 1.5. The ratio has to be taken before the base class handles the scale change.
  physics_detail::scalePolygon(_cpShapes.front(), _newScaleX / _scaleX, _newScaleY / _scaleY);
  PhysicsShape::updateScale();
}

}  // namespace engine
