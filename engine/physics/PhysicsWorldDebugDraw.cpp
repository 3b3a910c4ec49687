// Draws the world's shapes, joints and contact points into a debug node that
// sits in the running scene and ignores its parents' transforms.
#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Scene.h"
#include "engine/base/Color.h"
#include "engine/base/Director.h"
#include "engine/physics/PhysicsHelper.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::toVec2;

namespace {

Color4F toColor(const cpSpaceDebugColor& color) { return Color4F(color.r, color.g, color.b, color.a); }

DrawNode* target(cpDataPointer data) { return static_cast<DrawNode*>(data); }

// Approximates the circle by twelve points 30 degrees apart: i = 0 lies at pos + (radius, 0) and i
// = 3 at pos + (0, radius). The body's angle is ignored, so a rolling circle shows no rotation.
void drawCircle(cpVect pos, cpFloat /*angle*/, cpFloat radius, cpSpaceDebugColor outline,
                cpSpaceDebugColor fill, cpDataPointer data) {
  constexpr int kSides = 12;
  Vec2 vertices[kSides];
  for (int i = 0; i < kSides; ++i) {
    const double angle = i * std::numbers::pi / 6.0;
    vertices[i] = toVec2(cpvadd(pos, cpv(std::cos(angle) * radius, std::sin(angle) * radius)));
  }
  target(data)->drawPolygon(vertices, kSides, toColor(fill), 1.0f, toColor(outline));
}

void drawSegment(cpVect a, cpVect b, cpSpaceDebugColor color, cpDataPointer data) {
  target(data)->drawSegment(toVec2(a), toVec2(b), 1.0f, toColor(color));
}

// A segment without thickness would get width 0, so it is drawn with width 1 instead. The line
// takes the outline colour; the fill is unused.
void drawFatSegment(cpVect a, cpVect b, cpFloat radius, cpSpaceDebugColor outline, cpSpaceDebugColor /*fill*/,
                    cpDataPointer data) {
  const float width = radius == 0.0 ? 1.0f : static_cast<float>(radius);
  target(data)->drawSegment(toVec2(a), toVec2(b), width, toColor(outline));
}

// The rounding radius is ignored: a polygon with rounded corners shows its plain vertices.
void drawPolygon(int count, const cpVect* verts, cpFloat /*radius*/, cpSpaceDebugColor outline,
                 cpSpaceDebugColor fill, cpDataPointer data) {
  std::vector<Vec2> vertices(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) vertices[static_cast<size_t>(i)] = toVec2(verts[i]);
  target(data)->drawPolygon(vertices.data(), count, toColor(fill), 1.0f, toColor(outline));
}

// The size the library asks for is ignored; dots are all drawn at 2.
void drawDot(cpFloat /*size*/, cpVect pos, cpSpaceDebugColor color, cpDataPointer data) {
  target(data)->drawDot(toVec2(pos), 2.0f, toColor(color));
}

// The first matching test decides, so a sensor keeps its white even when its body sleeps. All
// colours have alpha 0.3, which keeps the scene visible underneath.
cpSpaceDebugColor colorForShape(cpShape* shape, cpDataPointer /*data*/) {
  if (cpShapeGetSensor(shape)) return {1.0f, 1.0f, 1.0f, 0.3f};
  cpBody* body = cpShapeGetBody(shape);
  if (cpBodyIsSleeping(body)) return {0.2f, 0.2f, 0.2f, 0.3f};
  cpSpace* space = cpShapeGetSpace(shape);
  // Marks bodies that have rested longer than the threshold but are not asleep. The library's
  // default threshold is infinite, so this needs a finite one to have been set.
  if (space != nullptr && body->sleeping.idleTime > cpSpaceGetSleepTimeThreshold(space)) {
    return {0.66f, 0.66f, 0.66f, 0.3f};
  }
  if (cpBodyGetType(body) == CP_BODY_TYPE_STATIC) return {0.15f, 0.0f, 0.0f, 0.3f};
  return {0.75f, 0.0f, 0.0f, 0.3f};
}

}  // namespace

// Creates the node on the first call and reuses it afterwards; each call replaces the whole
// drawing.
void PhysicsWorld::debugDraw() {
  if (_debugDrawNode == nullptr) {
    _debugDrawNode = DrawNode::create(2.0f);
    if (_debugDrawNode == nullptr) return;
    _debugDrawNode->setIsolated(true);
    // The world's own reference keeps the node valid for later calls even after the scene that
    // holds it has let go.
    _debugDrawNode->retain();
    if (Scene* running = Director::getInstance()->getRunningScene()) running->addChild(_debugDrawNode);
  }
  _debugDrawNode->clear();
  cpSpaceDebugDrawOptions options{};
  options.drawCircle = drawCircle;
  options.drawSegment = drawSegment;
  options.drawFatSegment = drawFatSegment;
  options.drawPolygon = drawPolygon;
  options.drawDot = drawDot;
  // The mask selects which of shapes, constraints and collision points the library draws.
  options.flags = static_cast<cpSpaceDebugDrawFlags>(_debugDrawMask);
  options.shapeOutlineColor = {1.0f, 0.0f, 0.0f, 1.0f};
  options.colorForShape = colorForShape;
  options.constraintColor = {0.0f, 0.75f, 0.0f, 1.0f};
  options.collisionPointColor = {0.0f, 0.0f, 1.0f, 1.0f};
  // The drawing callbacks get this pointer back as data, and target() casts it to a DrawNode, so
  // it must be exactly that type.
  options.data = _debugDrawNode;
  cpSpaceDebugDraw(_space, &options);
}

}  // namespace engine
