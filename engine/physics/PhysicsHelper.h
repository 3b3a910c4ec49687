// Conversions between the engine's float vectors and the physics library's
// double vectors. Internal to the physics layer: only its .cpp files include
// the library.
#pragma once

#include <chipmunk/chipmunk.h>

#include <vector>

#include "engine/math/Vec2.h"

namespace engine {
class PhysicsWorld;
}  // namespace engine

namespace engine::physics_detail {

// Makes the world's four collision functions the space's default handler, so
// they run for every pair of shapes.
void installCollisionHandler(cpSpace* space, PhysicsWorld* world);

inline cpVect toCp(const Vec2& v) { return cpv(v.x, v.y); }
inline Vec2 toVec2(const cpVect& v) { return Vec2(static_cast<float>(v.x), static_cast<float>(v.y)); }

// Shapes that belong to no body hang on this one static library body, made
// the first time a shape is made and kept for the life of the process.
cpBody* sharedStaticBody();

// Centroid of a polygon's points, as the library computes it.
Vec2 polygonCentroid(const Vec2* points, int count);

// The vertices of a library polygon, in the library's order.
std::vector<Vec2> polygonVertices(const cpShape* polygon);
// Area and moment of a library polygon with its corner radius.
float polygonArea(const cpShape* polygon);
float polygonMoment(float mass, const cpShape* polygon);
// Scales a library polygon's vertices in place; a mirror reverses their order
// so the winding stays the one the library needs.
void scalePolygon(cpShape* polygon, float factorX, float factorY);
// Scales both end points of a library segment.
void scaleSegment(cpShape* segment, float factorX, float factorY);
// Centroid of segment start points, with the last end point too for an open chain.
Vec2 segmentsCentroid(const std::vector<cpShape*>& segments, bool withLastEnd);
// The start point of every segment, with the last end point too for an open chain.
std::vector<Vec2> segmentPoints(const std::vector<cpShape*>& segments, bool withLastEnd);

}  // namespace engine::physics_detail
