// The one keyboard focus of the process and its movement with the direction keys.
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventFocus.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// Keeps one focused widget for the process and moves it with the arrow keys. A key release reaches
// the navigation controller, which asks its current widget for the next one and remembers the
// answer. The search uses the widget's own override callback first, then the enclosing layout.
// Changes are announced to both widgets' callbacks and then as an EventFocus, while setFocused
// records the holder and keeps the controller's start in step.
void Widget::setFocused(bool focus) {
  _focused = focus;
  if (!focus) return;
  s_focusedWidget = this;
  if (s_focusNavigationController != nullptr) s_focusNavigationController->setFirstFocsuedWidget(this);
}

Widget* Widget::getCurrentFocusedWidget() { return s_focusedWidget; }

void Widget::requestFocus() {
  if (this == s_focusedWidget) return;
  dispatchFocusEvent(s_focusedWidget, this);
}

void Widget::dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus) {
  // A widget that no longer holds focus cannot lose it; the holder does.
  if (widgetLoseFocus != nullptr && !widgetLoseFocus->isFocused()) widgetLoseFocus = s_focusedWidget;
  // Also covers a stale loser: if B holds focus and the call is (A, B) with A unfocused, the loser
  // becomes B and nothing is announced. Two nulls end here as well.
  if (widgetGetFocus == widgetLoseFocus) return;
  // The gaining widget is told first, the losing one second, and event listeners last.
  if (widgetGetFocus != nullptr && widgetGetFocus->onFocusChanged)
    widgetGetFocus->onFocusChanged(widgetLoseFocus, widgetGetFocus);
  if (widgetLoseFocus != nullptr && widgetLoseFocus->onFocusChanged)
    widgetLoseFocus->onFocusChanged(widgetLoseFocus, widgetGetFocus);
  // The event lives on the stack, so listeners must not keep a pointer to it after the dispatch.
  EventFocus event(widgetLoseFocus, widgetGetFocus);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

Widget* Widget::findNextFocusedWidget(FocusDirection direction, Widget* current) {
  if (onNextFocusedWidget != nullptr && onNextFocusedWidget(direction) != nullptr) {
    Widget* next = onNextFocusedWidget(direction);
    dispatchFocusEvent(this, next);
    return next;
  }
  auto* currentLayout = dynamic_cast<Layout*>(current);
  // Only a focused widget or a layout may start a search; otherwise focus stays where it is.
  if (!isFocused() && currentLayout == nullptr) return current;
  // The parent layout is asked before the current one, since it knows the siblings.
  if (auto* parentLayout = dynamic_cast<Layout*>(getParent()))
    return parentLayout->findNextFocusedWidget(direction, current);
  if (currentLayout != nullptr) return currentLayout->findNextFocusedWidget(direction, current);
  return current;
}

void Widget::enableDpadNavigation(bool enable) {
  if (enable) {
    if (s_focusNavigationController == nullptr) {
      s_focusNavigationController = new FocusNavigationController();
      // Focus may have been set before navigation was switched on, so the controller starts from
      // the present holder.
      if (s_focusedWidget != nullptr) s_focusNavigationController->setFirstFocsuedWidget(s_focusedWidget);
    }
    s_focusNavigationController->enableFocusNavigation(true);
  } else {
    // The destructor removes the keyboard listener; deleting null is harmless when navigation was
    // already off.
    delete s_focusNavigationController;
    s_focusNavigationController = nullptr;
  }
}

// ---- Navigation controller ----

Widget::FocusNavigationController::~FocusNavigationController() { removeKeyboardEventListener(); }

void Widget::FocusNavigationController::enableFocusNavigation(bool enable) {
  if (_enableFocusNavigation == enable) return;
  _enableFocusNavigation = enable;
  if (enable) {
    addKeyboardEventListener();
  } else {
    removeKeyboardEventListener();
  }
}

void Widget::FocusNavigationController::addKeyboardEventListener() {
  if (_keyboardListener != nullptr) return;
  _keyboardListener = EventListenerKeyboard::create();
  // Captures the controller by raw pointer, so the listener must be removed before the controller
  // dies.
  _keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode keyCode, Event*) {
    onKeypadKeyPressed(static_cast<int>(keyCode));
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_keyboardListener,
                                                                                   _keyboardEventPriority);
}

void Widget::FocusNavigationController::removeKeyboardEventListener() {
  if (_keyboardListener == nullptr) return;
  Director::getInstance()->getEventDispatcher()->removeEventListener(_keyboardListener);
  // Clearing the pointer lets a later enable create a new listener, and makes a second removal do
  // nothing.
  _keyboardListener = nullptr;
}

void Widget::FocusNavigationController::onKeypadKeyPressed(int keyCode) {
  if (!_enableFocusNavigation || _firstFocusedWidget == nullptr) return;
  // The direction keys of this engine's key map, in the order left, right, up, down.
  using Key = EventKeyboard::KeyCode;
  static constexpr struct {
    Key key;
    FocusDirection direction;
  } kKeys[] = {{Key::KEY_LEFT_ARROW, FocusDirection::LEFT},
               {Key::KEY_RIGHT_ARROW, FocusDirection::RIGHT},
               {Key::KEY_UP_ARROW, FocusDirection::UP},
               {Key::KEY_DOWN_ARROW, FocusDirection::DOWN}};
  for (const auto& entry : kKeys) {
    if (keyCode == static_cast<int>(entry.key)) {
      // The result becomes the start for the next key, so repeated presses walk on from widget to
      // widget.
      _firstFocusedWidget = _firstFocusedWidget->findNextFocusedWidget(entry.direction, _firstFocusedWidget);
      return;
    }
  }
}

}  // namespace engine::ui
