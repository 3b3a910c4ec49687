// A menu item that cycles through sub-items: it shows one of them, and each
// activation shows the next (wrapping round) before calling back, so the
// callback already sees the new index.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "engine/2d/MenuItem.h"
#include "engine/base/Vector.h"

namespace engine {

class MenuItemToggle : public MenuItem {
 public:
  static constexpr uint32_t kNoIndex = 0xFFFFFFFF;

  // The first sub-item is shown when there is one.
  static MenuItemToggle* createWithCallback(const Callback& callback, const Vector<MenuItem*>& items);
  // The items up to a null.
  static MenuItemToggle* createWithCallback(const Callback& callback, MenuItem* item, ...);
  static MenuItemToggle* create();
  static MenuItemToggle* create(MenuItem* item);

  void cleanup() override;
  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool value) override;

  bool initWithCallback(const Callback& callback, MenuItem* item, va_list args);
  bool initWithItem(MenuItem* item);
  void addSubItem(MenuItem* item);
  // Shows the sub-item at the index and takes its size; an index that is
  // already shown or that has no sub-item changes nothing.
  void setSelectedIndex(uint32_t index);
  uint32_t getSelectedIndex() const { return _selectedIndex; }
  // Null while nothing is shown.
  MenuItem* getSelectedItem() const;
  const Vector<MenuItem*>& getSubItems() const { return _subItems; }

 protected:
  MenuItemToggle() = default;

  uint32_t _selectedIndex = kNoIndex;
  MenuItem* _selectedItem = nullptr;  // the shown sub-item, a child
  Vector<MenuItem*> _subItems;        // each retained
};

}  // namespace engine
