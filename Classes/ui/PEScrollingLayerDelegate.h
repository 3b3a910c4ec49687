// What the owner of a scrolling layer is told, and the touches it is offered
// first so it can take a drag over instead of letting the list scroll.
#pragma once

namespace engine {
class Touch;
}  // namespace engine

class PEScrollingLayer;

class PEScrollingLayerDelegate {
 public:
  // The layer's width changed through the pull tab or resize.
  virtual void onResized(PEScrollingLayer* /*layer*/) {}
  // The inner node moved or was scaled.
  virtual void onScrolled(PEScrollingLayer* /*layer*/) {}
  // True: the delegate takes this touch.
  virtual bool onTouchBegan(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) { return false; }
  // Another touch began while the delegate owns the drag; true: handled.
  virtual bool onSecondTouchBegan(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) { return false; }
  // True: the delegate owns the drag from now on.
  virtual bool onTouchMoved(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) { return false; }
  // True: handled, no fling.
  virtual bool onTouchEnded(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) { return false; }

 protected:
  ~PEScrollingLayerDelegate() = default;
};
