// The physics body and the outline an instance gets from its pose's hit shape.
#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "utils/PESpriteUtils.h"

namespace {

// The body of a hit shape of w × h points centred on the sprite, or null for
// shape numbers that have none.
engine::PhysicsBody* createBody(int shape, float w, float h) {
  using engine::Vec2;
  auto triangle = [](Vec2 a, Vec2 b, Vec2 c) {
    const Vec2 points[] = {a, b, c};
    return engine::PhysicsBody::createPolygon(points, 3);
  };
  switch (shape) {
    case 0:
      return engine::PhysicsBody::createBox(engine::Size(w, h));
    case 1:
      return engine::PhysicsBody::createCircle(std::min(w, h) / 2);
    case 2:
      return triangle(Vec2(0, h / 2), Vec2(-w / 2, -h / 2), Vec2(w / 2, -h / 2));
    case 3:
      return triangle(Vec2(0, -h / 2), Vec2(-w / 2, h / 2), Vec2(w / 2, h / 2));
    case 4:
      return triangle(Vec2(w / 2, 0), Vec2(-w / 2, h / 2), Vec2(-w / 2, -h / 2));
    case 5:
      return triangle(Vec2(-w / 2, 0), Vec2(w / 2, h / 2), Vec2(w / 2, -h / 2));
    default:
      return nullptr;
  }
}

// The smallest step the world takes to report contacts without moving anything.
constexpr float kTinyStep = 1.1920929e-7f;

bool hasShapes(const engine::Sprite* sprite) {
  const engine::PhysicsBody* body = sprite ? sprite->getPhysicsBody() : nullptr;
  return body && !body->getShapes().empty();
}

engine::PhysicsWorld* stageWorld() {
  // The stage lives in the running scene; asking it first also serves a stage
  // whose scene is being set up.
  PEStage* stage = PEStage::getInstance();
  engine::Scene* scene = stage ? stage->getScene() : nullptr;
  if (!scene || !scene->getPhysicsWorld()) scene = engine::Director::getInstance()->getRunningScene();
  return scene ? scene->getPhysicsWorld() : nullptr;
}

// Brings the bodies to where their nodes are now, without a step and so
// without contact events: the world otherwise moves them only when it steps.
void syncBodies(const std::set<PEInstance*>& instances) {
  engine::PhysicsWorld* world = stageWorld();
  if (!world) return;
  const bool autoStep = world->isAutoStep();
  world->setAutoStep(false);
  world->step(0.0f);
  world->setAutoStep(autoStep);
  for (PEInstance* instance : instances) {
    engine::PhysicsBody* body = instance->getSprite() ? instance->getSprite()->getPhysicsBody() : nullptr;
    if (body && body->getWorld() == world && cpSpaceContainsBody(world->getSpace(), body->getCPBody()))
      cpSpaceReindexShapesForBody(world->getSpace(), body->getCPBody());
  }
}

}  // namespace

void PEInstance::updatePhysicsBody() {
  if (!_sprite || !_pose || !_stage || isBackdropInstance()) return;
  const bool inContact = !contactSet.empty();
  if (engine::PhysicsBody* body = _sprite->getPhysicsBody()) _sprite->removeComponent(body);
  if (!_stage->isRunning() || stealth) return;
  const engine::Size& size = _sprite->getContentSize();
  engine::PhysicsBody* body =
      createBody(_pose->hitShape, size.width * _pose->hitShapeScaleX, size.height * _pose->hitShapeScaleY);
  if (!body) return;
  body->setContactTestBitmask(1);
  body->setRotationEnable(false);
  body->setGravityEnable(false);
  body->setDynamic(true);
  _sprite->addComponent(body);
  // Attached to a turned sprite, the body would take the sprite's rotation
  // as an offset and stay turned by it on top of every later rotation: a
  // character tilted when its body is made would collide lying on its side
  // once it stood up again. The hit shape follows the sprite as drawn.
  body->setRotationOffset(0);
  // Contacts of the old body are evaluated again for the new one.
  if (inContact) stepPhysics();
}

void PEInstance::redrawOutline() {
  if (!_outlineNode || !_pose) return;
  drawShape(_outlineNode, _pose->hitShape, _width * _pose->hitShapeScaleX, _height * _pose->hitShapeScaleY);
  _outlineNode->setPosition(engine::Vec2(_width / 2, _height / 2));
}

bool PEInstance::isTouching(const PEInstance* other) const {
  if (!other || !hasShapes(_sprite) || !hasShapes(other->_sprite)) return false;
  engine::PhysicsBody* mine = _sprite->getPhysicsBody();
  engine::PhysicsBody* theirs = other->_sprite->getPhysicsBody();
  if (!mine || !theirs) return false;
  for (engine::PhysicsShape* a : mine->getShapes()) {
    for (engine::PhysicsShape* b : theirs->getShapes()) {
      if (a->collidesWith(b)) return true;
    }
  }
  return false;
}

std::vector<PEInstance*> PEInstance::hitInstances(PECharacter* filter) {
  std::vector<PEInstance*> hits;
  for (auto it = contactSet.begin(); it != contactSet.end();) {
    PEInstance* other = *it;
    if (!isAlive(other) || !isTouching(other)) {
      it = contactSet.erase(it);
      continue;
    }
    if (!filter || other->_character == filter) hits.push_back(other);
    ++it;
  }
  return hits;
}

std::vector<PEInstance*> PEInstance::hitInstancesNamed(const std::string& tagName) {
  std::vector<PEInstance*> hits = hitInstances(nullptr);
  std::erase_if(hits, [&tagName](const PEInstance* other) { return other->tag != tagName; });
  return hits;
}

std::vector<PEInstance*> PEInstance::instancesAt(PECharacter* filter, const engine::Vec2& position) {
  std::vector<PEInstance*> found;
  if (isBackdropInstance()) return found;
  const float x = _x;
  const float y = _y;
  setPositionX(position.x);
  setPositionY(position.y);
  const std::set<PEInstance*> everyone = getLiveInstances();
  const std::set<PEInstance*>& candidates = filter ? filter->getInstances() : everyone;
  std::set<PEInstance*> moved(candidates);
  moved.insert(this);
  syncBodies(moved);
  for (PEInstance* candidate : candidates) {
    if (isTouching(candidate)) found.push_back(candidate);
  }
  setPositionX(x);
  setPositionY(y);
  syncBodies({this});
  return found;
}

bool PEInstance::bounceAtHit() {
  std::vector<PEInstance*> hits = hitInstances(nullptr);
  if (hits.empty()) return false;
  const PEInstance* o = hits.front();
  auto pick = [](float mine, float theirs, bool larger) {
    if (std::isnan(mine)) return theirs;
    if (std::isnan(theirs)) return mine;
    return larger ? std::max(mine, theirs) : std::min(mine, theirs);
  };
  const float left = pick(_bounds.left, o->_bounds.left, true);
  const float bottom = pick(_bounds.bottom, o->_bounds.bottom, true);
  const float right = pick(_bounds.right, o->_bounds.right, false);
  const float top = pick(_bounds.top, o->_bounds.top, false);
  const float aspect = (right - left) / (top - bottom);
  const engine::Vec2 mine((_bounds.left + _bounds.right) / 2, (_bounds.bottom + _bounds.top) / 2);
  const engine::Vec2 theirs((o->_bounds.left + o->_bounds.right) / 2,
                            (o->_bounds.bottom + o->_bounds.top) / 2);
  engine::Vec2 v = mine - theirs;
  // A flat overlap is a hit from above or below, a tall one a hit from the side.
  if (aspect > 3) {
    v = engine::Vec2(0, v.y);
  } else if (aspect < 1.0f / 3) {
    v = engine::Vec2(v.x, 0);
  }
  const engine::Vec2 n = v.getNormalized();
  const double radians = _angle * M_PI / 180.0;
  engine::Vec2 d(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
  const float dn = d.x * n.x + d.y * n.y;
  const float nn = n.x * n.x + n.y * n.y;
  if (dn <= 0 && nn != 0) d = d - n * (2 * dn / nn);
  float a = static_cast<float>(std::atan2(d.y, d.x) * 180.0 / M_PI);
  if (std::abs(a) < std::numeric_limits<float>::epsilon()) a = 0;
  setAngle(a);
  return true;
}

void PEInstance::stepPhysics() {
  engine::PhysicsWorld* world = stageWorld();
  if (!world) return;
  const bool autoStep = world->isAutoStep();
  world->setAutoStep(false);
  world->step(kTinyStep);
  world->setAutoStep(autoStep);
}

void PEInstance::stepPhysicsQuietly(PEInstance* a, PEInstance* b) {
  if (a) a->hitEventsSuppressed = true;
  if (b) b->hitEventsSuppressed = true;
  stepPhysics();
  if (a) a->hitEventsSuppressed = false;
  if (b) b->hitEventsSuppressed = false;
}
