// A layer that draws its children only inside its own rectangle.
//
// The renderer's scissor test is switched on around the subtree; a clipping
// layer inside another one draws only in the intersection of the two.
#pragma once

#include "engine/2d/Layer.h"
#include "engine/math/Rect.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/GroupCommand.h"

class PEClippingLayer : public engine::Layer {
 public:
  // Autoreleased; as large as the window until sized.
  static PEClippingLayer* create();

  void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

  // The rectangle applied at the last draw, in world points; zero before it.
  const engine::Rect& getClipRect() const { return clipRect_; }

  // Off: the layer draws like a plain layer (image captures switch it off).
  void setClippingEnabled(bool enabled);
  bool isClippingEnabled() const { return clippingEnabled_; }

  // Whether the point, given in the coordinates of the layer's parent, lies in
  // the layer's bounding box.
  bool containsParentPoint(const engine::Vec2& point) const { return getBoundingBox().containsPoint(point); }

 protected:
  PEClippingLayer() = default;

 private:
  void onBeforeVisit();
  void onAfterVisit();

  bool clippingEnabled_ = true;
  engine::Rect clipRect_;
  bool scissorWasOn_ = false;
  engine::Rect outerRect_;
  engine::GroupCommand groupCommand_;
  engine::CallbackCommand beforeCommand_;
  engine::CallbackCommand afterCommand_;
  // The box the last visit clipped to, in the parent's space: the scissor is
  // worked out when the frame is drawn, so a frame whose box changed is drawn.
  engine::Rect visitedBox_;
};

// Whether every clipping layer above the node contains the world point: a
// node scrolled out of a clipped list cannot be touched.
bool isInsideClippingAncestors(const engine::Node* node, const engine::Vec2& worldPoint);
