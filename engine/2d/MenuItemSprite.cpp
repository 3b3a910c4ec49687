#include "engine/2d/MenuItemSprite.h"

#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite) {
  return create(normalSprite, selectedSprite, disabledSprite, Callback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, const Callback& callback) {
  return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const Callback& callback) {
  return autoreleasedAfter(new (std::nothrow) MenuItemSprite(), [&](MenuItemSprite* item) {
    return item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback);
  });
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const Callback& callback) {
  initWithCallback(callback);
  setNormalImage(normalSprite);
  setSelectedImage(selectedSprite);
  setDisabledImage(disabledSprite);
  if (_normalImage != nullptr) setContentSize(_normalImage->getContentSize());
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
  if (image != nullptr) {
    addChild(image);
    image->setAnchorPoint(Vec2(0.0f, 0.0f));
  }
  if (slot != nullptr) removeChild(slot, true);
  slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
  if (image == _normalImage) return;
  replaceImage(_normalImage, image);
  if (image != nullptr) setContentSize(image->getContentSize());
  updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
  // The normal image is already a child: adding it again would fail.
  if (image == _normalImage || image == _selectedImage) return;
  replaceImage(_selectedImage, image);
  updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
  if (image == _normalImage || image == _disabledImage) return;
  replaceImage(_disabledImage, image);
  updateImagesVisibility();
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  if (_normalImage == nullptr) return;
  if (_disabledImage != nullptr) _disabledImage->setVisible(false);
  if (_selectedImage != nullptr) {
    _normalImage->setVisible(false);
    _selectedImage->setVisible(true);
  } else {
    _normalImage->setVisible(true);
  }
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool value) {
  if (_enabled == value) return;
  MenuItem::setEnabled(value);
  updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
  const bool showDisabled = !_enabled && _disabledImage != nullptr;
  if (_normalImage != nullptr) _normalImage->setVisible(!showDisabled);
  if (_selectedImage != nullptr) _selectedImage->setVisible(false);
  if (_disabledImage != nullptr) _disabledImage->setVisible(showDisabled);
}

}  // namespace engine
