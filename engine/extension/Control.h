// Base of the value controls: a layer that takes touches one at a time, keeps
// an enabled / selected / highlighted state, and calls the target-action pairs
// registered for each control event when that event is sent.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/extension/ControlEvents.h"

namespace engine::extension {

class Invocation;

class Control : public Layer {
 public:
  using EventType = ControlEvent;
  using State = ControlState;
  using Handler = ControlHandler;

  static Control* create();

  Control();
  ~Control() override;

  bool init() override;

  virtual void setEnabled(bool enabled);
  virtual bool isEnabled() const { return _enabled; }
  virtual void setSelected(bool selected);
  virtual bool isSelected() const { return _selected; }
  virtual void setHighlighted(bool highlighted);
  virtual bool isHighlighted() const { return _highlighted; }
  // Subclasses redraw themselves for a new state here.
  virtual void needsLayout() {}

  virtual void sendActionsForControlEvents(EventType mask);
  virtual void addTargetWithActionForControlEvents(Ref* target, Handler action, EventType mask);
  // A null target or action matches every target or action.
  virtual void removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType mask);

  // The touch point in this node's space.
  virtual Vec2 getTouchLocation(Touch* touch);
  // The touch point, in the parent's space, lies inside this node's bounding box.
  virtual bool isTouchInside(Touch* touch);
  virtual State getState() const { return _state; }

  void addTargetWithActionForControlEvent(Ref* target, Handler action, EventType event);
  void removeTargetWithActionForControlEvent(Ref* target, Handler action, EventType event);
  // False as soon as one ancestor is invisible.
  bool hasVisibleParents() const;

  void setOpacityModifyRGB(bool value) override;
  bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }

  // A plain control claims no touches.
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

 private:
  using InvocationList = std::vector<Invocation*>;  // each holds one reference

  InvocationList& dispatchListForControlEvent(EventType event);

  bool _enabled = false;
  bool _selected = false;
  bool _highlighted = false;
  std::unordered_map<uint32_t, std::unique_ptr<InvocationList>> _dispatchTable;
  bool _isOpacityModifyRGB = false;
  State _state = State::NORMAL;
};

}  // namespace engine::extension
