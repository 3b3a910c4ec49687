#include "engine/2d/MenuItemToggle.h"

#include <new>

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const Vector<MenuItem*>& items) {
  auto* toggle = new (std::nothrow) MenuItemToggle();
  if (toggle == nullptr) return nullptr;
  toggle->MenuItem::initWithCallback(callback);
  toggle->autorelease();
  toggle->_subItems = items;
  toggle->_selectedIndex = kNoIndex;
  toggle->setSelectedIndex(0);
  return toggle;
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, MenuItem* item, ...) {
  va_list args;
  va_start(args, item);
  auto* toggle = new (std::nothrow) MenuItemToggle();
  if (toggle != nullptr) {
    toggle->initWithCallback(callback, item, args);
    toggle->autorelease();
  }
  va_end(args);
  return toggle;
}

MenuItemToggle* MenuItemToggle::create() { return create(nullptr); }

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
  auto* toggle = new (std::nothrow) MenuItemToggle();
  if (toggle == nullptr) return nullptr;
  toggle->initWithItem(item);
  toggle->autorelease();
  return toggle;
}

bool MenuItemToggle::initWithCallback(const Callback& callback, MenuItem* item, va_list args) {
  MenuItem::initWithCallback(callback);
  for (MenuItem* next = item; next != nullptr; next = va_arg(args, MenuItem*)) _subItems.pushBack(next);
  _selectedIndex = kNoIndex;
  setSelectedIndex(0);
  return true;
}

bool MenuItemToggle::initWithItem(MenuItem* item) {
  MenuItem::initWithCallback(Callback());
  if (item != nullptr) _subItems.pushBack(item);
  _selectedIndex = kNoIndex;
  setSelectedIndex(0);
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) { _subItems.pushBack(item); }

void MenuItemToggle::setSelectedIndex(uint32_t index) {
  if (index == _selectedIndex || index >= _subItems.size()) return;
  _selectedIndex = index;
  if (_selectedItem != nullptr) removeChild(_selectedItem, false);
  _selectedItem = _subItems.at(index);
  addChild(_selectedItem);
  const Size& size = _selectedItem->getContentSize();
  setContentSize(size);
  _selectedItem->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
}

MenuItem* MenuItemToggle::getSelectedItem() const {
  return _selectedIndex < _subItems.size() ? _subItems.at(_selectedIndex) : nullptr;
}

void MenuItemToggle::cleanup() {
  for (MenuItem* item : _subItems) item->cleanup();
  MenuItem::cleanup();
}

void MenuItemToggle::activate() {
  if (!_enabled || _subItems.empty()) return;
  setSelectedIndex(static_cast<uint32_t>((_selectedIndex + 1) % _subItems.size()));
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (_selectedItem != nullptr) _selectedItem->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (_selectedItem != nullptr) _selectedItem->unselected();
}

void MenuItemToggle::setEnabled(bool value) {
  if (_enabled == value) return;
  MenuItem::setEnabled(value);
  for (MenuItem* item : _subItems) item->setEnabled(value);
}

}  // namespace engine
