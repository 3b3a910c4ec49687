/*
 * Does the geometry work on library shapes for the physics layer. Polygon functions copy the
 * vertices out, then measure them or write them back changed; segment functions treat a list of
 * segments as a chain of points. Results for the engine become floats, while area, moment and
 * scaling work on the library's own doubles.
 */
#include "engine/physics/PhysicsHelper.h"

#include <chipmunk/chipmunk_unsafe.h>

#include <algorithm>
#include <vector>

#include "engine/physics/PhysicsMaterial.h"

namespace engine::physics_detail {

cpBody* sharedStaticBody() {
  static cpBody* const body = cpBodyNewStatic();
  return body;
}

// The points have to enclose an area, since the centroid is a division by it. segmentsCentroid
// tests for that before it asks the library; this function leaves it to the caller.
Vec2 polygonCentroid(const Vec2* points, int count) {
  std::vector<cpVect> verts(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) verts[static_cast<size_t>(i)] = toCp(points[i]);
  return toVec2(cpCentroidForPoly(count, verts.data()));
}

std::vector<Vec2> polygonVertices(const cpShape* polygon) {
  const int count = cpPolyShapeGetCount(polygon);
  std::vector<Vec2> vertices(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) vertices[static_cast<size_t>(i)] = toVec2(cpPolyShapeGetVert(polygon, i));
  return vertices;
}

namespace {

// Unlike polygonVertices, this keeps doubles, so a measured or scaled polygon loses no precision
// on a detour through floats.
std::vector<cpVect> libraryVertices(const cpShape* polygon) {
  const int count = cpPolyShapeGetCount(polygon);
  std::vector<cpVect> vertices(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) vertices[static_cast<size_t>(i)] = cpPolyShapeGetVert(polygon, i);
  return vertices;
}

}  // namespace

float polygonArea(const cpShape* polygon) {
  const std::vector<cpVect> vertices = libraryVertices(polygon);
  return static_cast<float>(
      cpAreaForPoly(static_cast<int>(vertices.size()), vertices.data(), cpPolyShapeGetRadius(polygon)));
}

// An infinite mass gives an infinite moment without asking the library. Otherwise the zero offset
// means the moment is taken about the origin of the vertices' own coordinates.
float polygonMoment(float mass, const cpShape* polygon) {
  if (mass == PHYSICS_INFINITY) return PHYSICS_INFINITY;
  const std::vector<cpVect> vertices = libraryVertices(polygon);
  return static_cast<float>(cpMomentForPoly(mass, static_cast<int>(vertices.size()), vertices.data(), cpvzero,
                                            cpPolyShapeGetRadius(polygon)));
}

void scalePolygon(cpShape* polygon, float factorX, float factorY) {
  std::vector<cpVect> vertices = libraryVertices(polygon);
  for (cpVect& vertex : vertices) vertex = cpv(vertex.x * factorX, vertex.y * factorY);
  // Only a single mirror turns the winding round: factors -1 and 1 give -1 and reverse the list,
  // while -1 and -1 give 1, a half turn that keeps it. The raw setter below builds no hull, so the
  // order left here is the one the shape gets.
  if (factorX * factorY < 0.0f) std::reverse(vertices.begin(), vertices.end());
  cpPolyShapeSetVertsRaw(polygon, static_cast<int>(vertices.size()), vertices.data());
}

void scaleSegment(cpShape* segment, float factorX, float factorY) {
  const cpVect a = cpSegmentShapeGetA(segment);
  const cpVect b = cpSegmentShapeGetB(segment);
  cpSegmentShapeSetEndpoints(segment, cpv(a.x * factorX, a.y * factorY), cpv(b.x * factorX, b.y * factorY));
}

// Three segments give three points for a closed chain and four for an open one. Each segment's end
// is taken to be the next one's start, so only the last end can be missing.
std::vector<Vec2> segmentPoints(const std::vector<cpShape*>& segments, bool withLastEnd) {
  std::vector<Vec2> points;
  points.reserve(segments.size() + 1);
  for (const cpShape* segment : segments) points.push_back(toVec2(cpSegmentShapeGetA(segment)));
  if (withLastEnd && !segments.empty()) points.push_back(toVec2(cpSegmentShapeGetB(segments.back())));
  return points;
}

Vec2 segmentsCentroid(const std::vector<cpShape*>& segments, bool withLastEnd) {
  const std::vector<Vec2> points = segmentPoints(segments, withLastEnd);
  if (points.empty()) return Vec2();
  std::vector<cpVect> verts;
  for (const Vec2& point : points) verts.push_back(toCp(point));
  const int count = static_cast<int>(verts.size());
  // Points on one line enclose no area and have no polygon centroid: their
  // mean stands in for it.
  if (count >= 3 && cpAreaForPoly(count, verts.data(), 0.0) != 0.0)
    return toVec2(cpCentroidForPoly(count, verts.data()));
  // Points (0,0), (1,0) and (5,0) enclose nothing and give (2,0). The count is at least one here,
  // because an empty list has already returned.
  Vec2 sum;
  for (const Vec2& point : points) sum += point;
  return sum / static_cast<float>(count);
}

}  // namespace engine::physics_detail
