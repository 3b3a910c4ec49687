// Keeps its target (usually a layer) positioned so that another node stays
// in the middle of the window, optionally within a world rectangle.
//
// It never ends on its own while the followed node runs; it ends when that
// node leaves the running scene or when it is removed.
#pragma once

#include "engine/2d/Action.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {

class Follow : public Action {
 public:
  // The zero rectangle means no boundary.
  static Follow* create(Node* followedNode, const Rect& rect = Rect::ZERO);
  static Follow* createWithOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect = Rect::ZERO);

  ~Follow() override;

  bool initWithTarget(Node* followedNode, const Rect& rect = Rect::ZERO);
  bool initWithTargetAndOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect = Rect::ZERO);

  bool isBoundarySet() const { return _boundarySet; }
  void setBoundarySet(bool value) { _boundarySet = value; }

  Follow* clone() const override;
  Follow* reverse() const override { return clone(); }
  bool isDone() const override;
  void step(float dt) override;

 protected:
  Node* _followedNode = nullptr;  // retained
  bool _boundarySet = false;
  // The window covers the whole world rectangle both ways: the target never moves.
  bool _boundaryFullyCovered = false;
  Vec2 _halfScreenSize;  // half the window plus the offsets
  Vec2 _fullScreenSize;
  float _leftBoundary = 0.0f;
  float _rightBoundary = 0.0f;
  float _topBoundary = 0.0f;
  float _bottomBoundary = 0.0f;
  float _offsetX = 0.0f;
  float _offsetY = 0.0f;
  Rect _worldRect;
};

}  // namespace engine
