// The base of every application screen and most widgets: a window-sized node
// whose position names its bottom-left corner, with empty input hooks that
// subclasses override. A layer registers no listeners of its own; subclasses
// that want input create them.
#pragma once

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/EventKeyboard.h"

namespace engine {

class Event;
class EventListener;
class Touch;
struct Acceleration;

class Layer : public Node {
 public:
  static Layer* create();

  // Window size in points.
  bool init() override;
  std::string getDescription() const override;

  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
  virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
  virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
  virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
  virtual void onAcceleration(Acceleration* acceleration, Event* event);
  virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
  virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

 protected:
  Layer();

  // Kept for subclasses that manage their own input; the layer never reads them.
  bool _touchEnabled = false;
  bool _accelerometerEnabled = false;
  bool _keyboardEnabled = false;
  EventListener* _touchListener = nullptr;
  EventListener* _keyboardListener = nullptr;
  EventListener* _accelerationListener = nullptr;
  int _touchMode = 0;
  bool _swallowsTouches = true;
};

}  // namespace engine
