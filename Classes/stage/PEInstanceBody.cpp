// The physics body and the outline an instance gets from its pose's hit shape.
#include <algorithm>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Sprite.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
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

}  // namespace

void PEInstance::updatePhysicsBody() {
  if (!_sprite || !_pose || !_stage || isBackdropInstance()) return;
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
}

void PEInstance::redrawOutline() {
  if (!_outlineNode || !_pose) return;
  drawShape(_outlineNode, _pose->hitShape, _width * _pose->hitShapeScaleX, _height * _pose->hitShapeScaleY);
  _outlineNode->setPosition(engine::Vec2(_width / 2, _height / 2));
}

bool PEInstance::isTouching(const PEInstance* other) const {
  if (!other || !_sprite || !other->_sprite) return false;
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
