// A menu item that shows a text node (a Label, a LabelAtlas or any node that
// holds a line of text). Pressing it zooms it to 1.2 times its scale; a
// disabled item shows the disabled colour through colour cascading.
#pragma once

#include <string>

#include "engine/2d/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
 public:
  // The tag of the zoom action, so a second press finds the first one's.
  static constexpr int kZoomActionTag = 0x7A0F5002;

  static MenuItemLabel* create(Node* label, const Callback& callback);
  static MenuItemLabel* create(Node* label);

  // Snaps the zoom back to the original scale before calling back.
  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool value) override;

  bool initWithLabel(Node* label, const Callback& callback);
  // The label is placed at the item's origin and gives the item its size.
  void setLabel(Node* label);
  Node* getLabel() const { return _label; }
  // Need a label that holds text; other nodes give an empty string.
  void setString(const std::string& text);
  std::string getString() const;
  void setDisabledColor(const Color3B& color) { _disabledColor = color; }
  const Color3B& getDisabledColor() const { return _disabledColor; }

 protected:
  MenuItemLabel() = default;

  Color3B _colorBackup = Color3B::WHITE;
  float _originalScale = 1.0f;
  Color3B _disabledColor{126, 126, 126};
  Node* _label = nullptr;  // a child
};

}  // namespace engine
