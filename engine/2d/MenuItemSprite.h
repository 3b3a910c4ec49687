// A menu item that shows one of up to three nodes: the normal image, the
// selected image while pressed, and the disabled image while disabled. Any
// of them may be missing; the normal image gives the item its size.
#pragma once

#include "engine/2d/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
  static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                const Callback& callback);
  static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const Callback& callback);

  void selected() override;
  void unselected() override;
  void setEnabled(bool value) override;
  // Shows the image that matches the enabled flag and hides the others.
  virtual void updateImagesVisibility();

  bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                            const Callback& callback);
  Node* getNormalImage() const { return _normalImage; }
  void setNormalImage(Node* image);
  Node* getSelectedImage() const { return _selectedImage; }
  void setSelectedImage(Node* image);
  Node* getDisabledImage() const { return _disabledImage; }
  void setDisabledImage(Node* image);

 protected:
  MenuItemSprite() = default;

  // Makes the node the image held in the slot: added at the item's origin,
  // the previous one removed with cleanup.
  void replaceImage(Node*& slot, Node* image);

  Node* _normalImage = nullptr;    // a child
  Node* _selectedImage = nullptr;  // a child
  Node* _disabledImage = nullptr;  // a child
};

}  // namespace engine
