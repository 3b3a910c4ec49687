// The node a Menu selects and activates: it holds the callback and the
// enabled and selected flags. The subclasses add what the item shows and how
// it reacts to being pressed.
#pragma once

#include <functional>
#include <string>

#include "engine/2d/Node.h"

namespace engine {

class MenuItem : public Node {
 public:
  // Receives the item that was activated.
  using Callback = std::function<void(Ref*)>;

  static MenuItem* create();
  static MenuItem* create(const Callback& callback);

  std::string getDescription() const override;

  // Calls the callback when the item is enabled and has one.
  virtual void activate();
  // The menu's touch is on the item.
  virtual void selected();
  // The menu's touch left the item or ended.
  virtual void unselected();
  virtual bool isEnabled() const { return _enabled; }
  virtual void setEnabled(bool value) { _enabled = value; }
  virtual bool isSelected() const { return _selected; }

  bool initWithCallback(const Callback& callback);
  void setCallback(const Callback& callback) { _callback = callback; }
  // The item's box in its parent: position less the anchor's share of the size.
  Rect rect() const;

 protected:
  MenuItem() = default;

  bool _selected = false;
  bool _enabled = true;
  Callback _callback;
};

}  // namespace engine
