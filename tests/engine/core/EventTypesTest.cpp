/*
 * Pins down the plain data side of events: default state, numeric codes and what the setters
 * store. Most tests build an event on the stack and query it directly, with no dispatcher
 * involved. The last test needs a running director, because mouse positions are stored in view
 * coordinates and converted only when asked for. Several tests compare enum values as integers,
 * since those numbers are used outside the C++ code and reordering an enum would otherwise go
 * unnoticed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DirectorFixture.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventFocus.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventMouse.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"

namespace engine {
namespace {

using KeyCode = EventKeyboard::KeyCode;

// The events live on the stack with a reference count of 1, which is never released here. Going
// through Event pointers checks the state that the kinds share.
TEST(EventTypesTest, NewEventsAreNotStoppedHaveNoTargetAndTheirTypeCode) {
  EventCustom custom("name");
  EventKeyboard keyboard(KeyCode::KEY_A, true);
  EventMouse mouse(EventMouse::MouseEventType::MOUSE_DOWN);
  EventTouch touch;
  EventFocus focus(nullptr, nullptr);
  const std::pair<Event*, int> events[] = {
      {&touch, 0}, {&keyboard, 1}, {&mouse, 3}, {&focus, 4}, {&custom, 6}};
  for (const auto& [event, code] : events) {
    EXPECT_FALSE(event->isStopped());
    EXPECT_EQ(event->getCurrentTarget(), nullptr);
    EXPECT_EQ(static_cast<int>(event->getType()), code);
    EXPECT_EQ(event->getReferenceCount(), 1u);
  }
  // Codes 2 and 5 have no event object in the table above, so the enum values are checked directly
  // to close the gaps.
  EXPECT_EQ(static_cast<int>(Event::Type::ACCELERATION), 2);
  EXPECT_EQ(static_cast<int>(Event::Type::GAME_CONTROLLER), 5);
}

// Stopping twice must not toggle the flag back.
TEST(EventTypesTest, StopPropagationStaysSet) {
  EventCustom event("x");
  event.stopPropagation();
  event.stopPropagation();
  EXPECT_TRUE(event.isStopped());
}

// The numbers are what the block language receives: they never change.
TEST(EventTypesTest, KeyCodesHaveTheirFixedNumbers) {
  // The numbers have gaps, such as 8 for tab and 11 for caps lock, so they cannot be derived from
  // a key's position in this list. For F keys, digits and letters only the ends are listed; the
  // loops below fill in what lies between.
  const std::pair<KeyCode, int> fixed[] = {
      {KeyCode::KEY_NONE, 0},
      {KeyCode::KEY_PAUSE, 1},
      {KeyCode::KEY_SCROLL_LOCK, 2},
      {KeyCode::KEY_PRINT_SCREEN, 3},
      {KeyCode::KEY_ESCAPE, 6},
      {KeyCode::KEY_BACKSPACE, 7},
      {KeyCode::KEY_TAB, 8},
      {KeyCode::KEY_CAPS_LOCK, 11},
      {KeyCode::KEY_LEFT_SHIFT, 12},
      {KeyCode::KEY_RIGHT_SHIFT, 13},
      {KeyCode::KEY_LEFT_CTRL, 14},
      {KeyCode::KEY_RIGHT_CTRL, 15},
      {KeyCode::KEY_LEFT_ALT, 16},
      {KeyCode::KEY_RIGHT_ALT, 17},
      {KeyCode::KEY_MENU, 18},
      {KeyCode::KEY_SUPER, 19},
      {KeyCode::KEY_INSERT, 20},
      {KeyCode::KEY_HOME, 21},
      {KeyCode::KEY_PAGE_UP, 22},
      {KeyCode::KEY_DELETE, 23},
      {KeyCode::KEY_END, 24},
      {KeyCode::KEY_PAGE_DOWN, 25},
      {KeyCode::KEY_LEFT_ARROW, 26},
      {KeyCode::KEY_RIGHT_ARROW, 27},
      {KeyCode::KEY_UP_ARROW, 28},
      {KeyCode::KEY_DOWN_ARROW, 29},
      {KeyCode::KEY_NUM_LOCK, 30},
      {KeyCode::KEY_KP_PLUS, 31},
      {KeyCode::KEY_KP_MINUS, 32},
      {KeyCode::KEY_KP_MULTIPLY, 33},
      {KeyCode::KEY_KP_DIVIDE, 34},
      {KeyCode::KEY_KP_ENTER, 35},
      {KeyCode::KEY_F1, 47},
      {KeyCode::KEY_F12, 58},
      {KeyCode::KEY_SPACE, 59},
      {KeyCode::KEY_APOSTROPHE, 67},
      {KeyCode::KEY_COMMA, 72},
      {KeyCode::KEY_MINUS, 73},
      {KeyCode::KEY_PERIOD, 74},
      {KeyCode::KEY_SLASH, 75},
      {KeyCode::KEY_0, 76},
      {KeyCode::KEY_9, 85},
      {KeyCode::KEY_SEMICOLON, 87},
      {KeyCode::KEY_EQUAL, 89},
      {KeyCode::KEY_LEFT_BRACKET, 119},
      {KeyCode::KEY_BACKSLASH, 120},
      {KeyCode::KEY_RIGHT_BRACKET, 121},
      {KeyCode::KEY_GRAVE, 123},
      {KeyCode::KEY_A, 124},
      {KeyCode::KEY_Z, 149},
      {KeyCode::KEY_ENTER, 164},
  };
  // EXPECT rather than ASSERT, so one run reports all the codes that moved.
  for (const auto& [code, number] : fixed) EXPECT_EQ(static_cast<int>(code), number);

  // The runs are contiguous: F1..F12, digits and letters.
  const KeyCode functionKeys[] = {KeyCode::KEY_F1, KeyCode::KEY_F2,  KeyCode::KEY_F3,  KeyCode::KEY_F4,
                                  KeyCode::KEY_F5, KeyCode::KEY_F6,  KeyCode::KEY_F7,  KeyCode::KEY_F8,
                                  KeyCode::KEY_F9, KeyCode::KEY_F10, KeyCode::KEY_F11, KeyCode::KEY_F12};
  // Ends at 47 + 11 = 58, the number listed for F12 above.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(static_cast<int>(functionKeys[i]), 47 + i);
  const KeyCode digits[] = {KeyCode::KEY_0, KeyCode::KEY_1, KeyCode::KEY_2, KeyCode::KEY_3, KeyCode::KEY_4,
                            KeyCode::KEY_5, KeyCode::KEY_6, KeyCode::KEY_7, KeyCode::KEY_8, KeyCode::KEY_9};
  // Ends at 76 + 9 = 85, matching KEY_9.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<int>(digits[i]), 76 + i);
  const KeyCode letters[] = {KeyCode::KEY_A, KeyCode::KEY_B, KeyCode::KEY_C, KeyCode::KEY_D, KeyCode::KEY_E,
                             KeyCode::KEY_F, KeyCode::KEY_G, KeyCode::KEY_H, KeyCode::KEY_I, KeyCode::KEY_J,
                             KeyCode::KEY_K, KeyCode::KEY_L, KeyCode::KEY_M, KeyCode::KEY_N, KeyCode::KEY_O,
                             KeyCode::KEY_P, KeyCode::KEY_Q, KeyCode::KEY_R, KeyCode::KEY_S, KeyCode::KEY_T,
                             KeyCode::KEY_U, KeyCode::KEY_V, KeyCode::KEY_W, KeyCode::KEY_X, KeyCode::KEY_Y,
                             KeyCode::KEY_Z};
  // Ends at 124 + 25 = 149, matching KEY_Z. Code may therefore compute a letter's key code as an
  // offset from KEY_A.
  for (int i = 0; i < 26; ++i) EXPECT_EQ(static_cast<int>(letters[i]), 124 + i);
}

TEST(EventTypesTest, KeyboardEventCarriesCodeAndDirection) {
  EventKeyboard released(KeyCode::KEY_ESCAPE, false);
  EXPECT_EQ(released.getKeyCode(), KeyCode::KEY_ESCAPE);
  EXPECT_FALSE(released.isPressed());
}

// Changing the caller's string after construction must not affect the event. User data is the
// opposite: just the pointer is stored, so the pointed-to object has to outlive its use.
TEST(EventTypesTest, CustomEventCopiesItsNameAndStartsWithoutUserData) {
  std::string name = "event_name";
  EventCustom event(name);
  name = "changed";
  EXPECT_EQ(event.getEventName(), "event_name");
  EXPECT_EQ(event.getUserData(), nullptr);
  int data = 0;
  event.setUserData(&data);
  EXPECT_EQ(event.getUserData(), &data);
}

// Zeroed points matter because the first cursor position shifts the current one into the previous
// one, as the next test shows.
TEST(EventTypesTest, NewMouseEventHasNoButtonAndZeroedPoints) {
  EventMouse event(EventMouse::MouseEventType::MOUSE_SCROLL);
  EXPECT_EQ(event.getMouseEventType(), EventMouse::MouseEventType::MOUSE_SCROLL);
  EXPECT_EQ(event.getMouseButton(), EventMouse::MouseButton::BUTTON_UNSET);
  EXPECT_EQ(static_cast<int>(event.getMouseButton()), -1);
  EXPECT_EQ(event.getCursorX(), 0.0f);
  EXPECT_EQ(event.getScrollY(), 0.0f);
  EXPECT_EQ(event.getLocationInView(), Vec2(0, 0));
  EXPECT_EQ(event.getStartLocationInView(), Vec2(0, 0));
}

// The first position becomes the start and stays so, while the previous one still reads (0, 0).
// The second call moves (10, 20) into the previous position and leaves the start alone.
TEST(EventTypesTest, CursorPositionsCaptureTheStartOnceAndShiftThePrevious) {
  EventMouse event(EventMouse::MouseEventType::MOUSE_MOVE);
  event.setCursorPosition(10, 20);
  EXPECT_EQ(event.getStartLocationInView(), Vec2(10, 20));
  EXPECT_EQ(event.getLocationInView(), Vec2(10, 20));
  EXPECT_EQ(event.getPreviousLocationInView(), Vec2(0, 0));
  event.setCursorPosition(15, 25);
  EXPECT_EQ(event.getStartLocationInView(), Vec2(10, 20));
  EXPECT_EQ(event.getLocationInView(), Vec2(15, 25));
  EXPECT_EQ(event.getPreviousLocationInView(), Vec2(10, 20));
  EXPECT_EQ(event.getCursorX(), 15.0f);
  EXPECT_EQ(event.getCursorY(), 25.0f);
}

// The button is cast from a plain number and comes back as 5, and negative scroll values keep
// their sign: the setters neither check nor clamp.
TEST(EventTypesTest, MouseButtonAndScrollAreStoredAsGiven) {
  EventMouse event(EventMouse::MouseEventType::MOUSE_SCROLL);
  event.setMouseButton(static_cast<EventMouse::MouseButton>(5));
  event.setScrollData(-1.5f, 3.0f);
  EXPECT_EQ(static_cast<int>(event.getMouseButton()), 5);
  EXPECT_EQ(event.getScrollX(), -1.5f);
  EXPECT_EQ(event.getScrollY(), 3.0f);
}

// The event stores bare pointers and takes no reference, so whoever sends it must keep the touches
// alive while it is in use.
TEST(EventTypesTest, TouchEventKeepsEveryTouchItIsGivenWithoutOwningThem) {
  EventTouch event;
  // Room for the usual maximum is reserved up front, before any touch is set.
  EXPECT_GE(event.getTouches().capacity(), static_cast<size_t>(EventTouch::MAX_TOUCHES));
  // Owns the touches for the length of the test; the second vector holds just the pointers handed
  // to the event.
  std::vector<std::unique_ptr<Touch>> owned;
  std::vector<Touch*> touches;
  for (int i = 0; i < 20; ++i) {
    owned.push_back(std::make_unique<Touch>());
    touches.push_back(owned.back().get());
  }
  event.setTouches(touches);
  // Emptying the caller's vector shows that the event has its own list of pointers.
  touches.clear();
  EXPECT_EQ(event.getTouches().size(), 20u);
  // Still 1, so the event did not retain the touch.
  EXPECT_EQ(owned.front()->getReferenceCount(), 1u);
  event.setEventCode(EventTouch::EventCode::CANCELLED);
  EXPECT_EQ(static_cast<int>(event.getEventCode()), 3);
}

TEST(EventTypesTest, FocusEventTakesTheLosingWidgetFirst) {
  // Invented addresses, good only for comparison; nothing here may dereference them.
  auto* a = reinterpret_cast<ui::Widget*>(0x10);
  auto* b = reinterpret_cast<ui::Widget*>(0x20);
  EventFocus event(a, b);
  EXPECT_EQ(event.getWidgetLoseFocus(), a);
  EXPECT_EQ(event.getWidgetGetFocus(), b);
}

}  // namespace
}  // namespace engine

namespace enginetest {
namespace {

// Conversions into drawing coordinates go through the director at call time.
TEST_F(DirectorTest, MouseLocationsAreConvertedByTheDirector) {
  // Frame and design size are equal, so one view unit maps to one drawing unit and the delta can
  // be checked against plain numbers further down.
  view->setFrameSize(1280.0f, 800.0f);
  view->setDesignResolutionSize(1280.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);
  engine::EventMouse event(engine::EventMouse::MouseEventType::MOUSE_MOVE);
  // The first call fixes the start at (0, 0); the second leaves (0, 0) as the previous position
  // and makes (30, 40) the current one.
  event.setCursorPosition(0, 0);
  event.setCursorPosition(30, 40);
  EXPECT_EQ(event.getLocation(), director->convertToGL({30, 40}));
  EXPECT_EQ(event.getPreviousLocation(), director->convertToGL({0, 0}));
  EXPECT_EQ(event.getStartLocation(), director->convertToGL({0, 0}));
  // Both points are converted before subtracting. Converting the difference (30, 40) itself would
  // be wrong, because the conversion also moves the origin.
  EXPECT_EQ(event.getDelta(), director->convertToGL({30, 40}) - director->convertToGL({0, 0}));
  // View y grows downwards, drawing y upwards; the default projection is a
  // perspective one, hence the tolerance.
  EXPECT_NEAR(event.getDelta().x, 30.0f, 0.05f);
  EXPECT_NEAR(event.getDelta().y, -40.0f, 0.05f);
  // Repeating the position makes previous and current equal. Both go through the same conversion,
  // so the delta is exactly zero and needs no tolerance.
  event.setCursorPosition(30, 40);
  EXPECT_EQ(event.getDelta(), engine::Vec2(0, 0));
}

}  // namespace
}  // namespace enginetest
