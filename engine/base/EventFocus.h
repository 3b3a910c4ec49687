// A change of keyboard focus between two user-interface widgets.
//
// The widgets are only carried along, never dereferenced here; either may be
// null.
#pragma once

#include "engine/base/Event.h"

namespace engine {

namespace ui {
class Widget;
}

class EventFocus : public Event {
 public:
  // The widget losing focus comes first, as the widget layer hands them over.
  EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)
      : Event(Type::FOCUS), _widgetGetFocus(widgetGetFocus), _widgetLoseFocus(widgetLoseFocus) {}

  ui::Widget* getWidgetGetFocus() const { return _widgetGetFocus; }
  ui::Widget* getWidgetLoseFocus() const { return _widgetLoseFocus; }

 private:
  ui::Widget* _widgetGetFocus;   // not owned
  ui::Widget* _widgetLoseFocus;  // not owned
};

}  // namespace engine
