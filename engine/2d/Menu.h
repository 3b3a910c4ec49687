// A layer that routes single touches to its menu items: a touch that starts
// on an enabled, visible item selects it, moving the touch moves the
// selection to the item under it, and lifting it activates the item selected
// then. It also lays its children out in a column, a row, or a grid.
//
// Children that are not menu items are laid out but never touched.
#pragma once

#include <cstdarg>
#include <string>

#include "engine/2d/Layer.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"

namespace engine {

class Camera;
class MenuItem;

class Menu : public Layer {
 public:
  enum class State { WAITING = 0, TRACKING_TOUCH = 1 };

  static Menu* create();
  // The items up to a null.
  static Menu* create(MenuItem* item, ...);
  static Menu* createWithItem(MenuItem* item);
  static Menu* createWithItems(MenuItem* firstItem, va_list args);
  static Menu* createWithArray(const Vector<MenuItem*>& items);

  bool init() override;
  std::string getDescription() const override;
  // Forgets the selection when the selected item goes.
  void removeChild(Node* child, bool cleanup = true) override;
  // A touch being tracked is dropped: its item is unselected.
  void onExit() override;

  // The touch listener calls these, so a subclass's overrides are the ones called.
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

  virtual bool isEnabled() const { return _enabled; }
  virtual void setEnabled(bool value) { _enabled = value; }
  // The first enabled, visible item whose box holds the touch as seen through the camera.
  virtual MenuItem* getItemForTouch(Touch* touch, const Camera* camera);

  bool initWithArray(const Vector<MenuItem*>& items);

  // The children stacked top to bottom (or left to right) about the menu's
  // origin, `padding` points apart; the plain forms use 5.
  void alignItemsVertically();
  void alignItemsVerticallyWithPadding(float padding);
  void alignItemsHorizontally();
  void alignItemsHorizontallyWithPadding(float padding);
  // Rows of the given numbers of items, top row first, up to a 0. The sizes
  // must add up to the number of children; rows past the list are not placed.
  void alignItemsInColumns(int columns, ...);
  void alignItemsInColumnsWithArray(const ValueVector& rows);
  // Columns of the given numbers of items, left column first, up to a 0.
  void alignItemsInRows(int rows, ...);
  void alignItemsInRowsWithArray(const ValueVector& columns);

  State getState() const { return _state; }
  MenuItem* getSelectedItem() const { return _selectedItem; }

 protected:
  Menu() = default;

  bool _enabled = false;
  State _state = State::WAITING;
  MenuItem* _selectedItem = nullptr;            // one of the children
  const Camera* _selectedWithCamera = nullptr;  // not retained
};

}  // namespace engine
