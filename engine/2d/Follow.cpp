/*
 * Each step places the target at half the window size plus the offsets minus the followed node's
 * position, and clamps the result when a world rectangle is set. The init methods compute the
 * limits once from the window size at that moment, so a later resize needs another init. An init
 * must succeed before isDone or step runs, since both use the followed node unchecked.
 */
#include "engine/2d/Follow.h"

#include <new>
#include <utility>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
// Limits given the wrong way round are swapped first.
float clampBetween(float value, float low, float high) {
  if (low > high) std::swap(low, high);
  if (value < low) return low;
  return value < high ? value : high;
}
}  // namespace

Follow* Follow::create(Node* followedNode, const Rect& rect) { return createWithOffset(followedNode, 0.0f, 0.0f, rect); }

Follow* Follow::createWithOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect) {
  return autoreleasedAfter(new (std::nothrow) Follow(), [&](Follow* made) {
    return made->initWithTargetAndOffset(followedNode, xOffset, yOffset, rect);
  });
}

Follow::~Follow() {
  if (_followedNode != nullptr) _followedNode->release();
}

bool Follow::initWithTarget(Node* followedNode, const Rect& rect) {
  return initWithTargetAndOffset(followedNode, 0.0f, 0.0f, rect);
}

bool Follow::initWithTargetAndOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect) {
  if (followedNode == nullptr) {
    log("Follow::initWithTarget error: followedNode is nullptr!");
    return false;
  }
  // Retaining the new node before releasing the old one keeps a node alive when it is passed in
  // again and this action holds its last reference.
  followedNode->retain();
  if (_followedNode != nullptr) _followedNode->release();
  _followedNode = followedNode;
  _worldRect = rect;
  _boundarySet = !rect.equals(Rect::ZERO);
  _boundaryFullyCovered = false;

  const Size winSize = Director::getInstance()->getWinSize();
  _offsetX = xOffset;
  _offsetY = yOffset;
  _fullScreenSize.set(winSize.width, winSize.height);
  _halfScreenSize.set(winSize.width * 0.5f + xOffset, winSize.height * 0.5f + yOffset);

  if (_boundarySet) {
    // These limit the target's position, not the node's. With a window 480 wide and a world from x
    // 0 to 1000, left is -(0 + 1000 - 480) = -520 and right is 0, so the window shows nothing
    // outside the world.
    _leftBoundary = -(rect.origin.x + rect.size.width - _fullScreenSize.x);
    _rightBoundary = -rect.origin.x;
    _topBoundary = -rect.origin.y;
    _bottomBoundary = -(rect.origin.y + rect.size.height - _fullScreenSize.y);
    // A world narrower (or lower) than the window stays centred in it.
    if (_rightBoundary < _leftBoundary) _rightBoundary = _leftBoundary = (_leftBoundary + _rightBoundary) * 0.5f;
    // A world 200 high in a window 320 high gives top 0 and bottom 120; both become 60, which
    // leaves 60 above and below.
    if (_topBoundary < _bottomBoundary) _topBoundary = _bottomBoundary = (_topBoundary + _bottomBoundary) * 0.5f;
    _boundaryFullyCovered = _topBoundary == _bottomBoundary && _leftBoundary == _rightBoundary;
  }
  return true;
}

Follow* Follow::clone() const { return createWithOffset(_followedNode, _offsetX, _offsetY, _worldRect); }

bool Follow::isDone() const { return !_followedNode->isRunning(); }

void Follow::step(float /*dt*/) {
  const Vec2 wanted = _halfScreenSize - _followedNode->getPosition();
  if (!_boundarySet) {
    _target->setPosition(wanted);
    return;
  }
  if (_boundaryFullyCovered) return;
  _target->setPosition(clampBetween(wanted.x, _leftBoundary, _rightBoundary),
                       clampBetween(wanted.y, _bottomBoundary, _topBoundary));
}

}  // namespace engine
