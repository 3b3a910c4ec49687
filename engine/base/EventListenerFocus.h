// Receives keyboard-focus changes between user-interface widgets.
#pragma once

#include <functional>

#include "engine/base/EventListener.h"

namespace engine {

namespace ui {
class Widget;
}

class EventListenerFocus : public EventListener {
 public:
  static const std::string LISTENER_ID;

  using FocusCallback = std::function<void(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)>;

  static EventListenerFocus* create();

  EventListenerFocus() = default;
  bool init();

  bool checkAvailable() override { return static_cast<bool>(onFocusChanged); }
  EventListenerFocus* clone() override;

  FocusCallback onFocusChanged;
};

}  // namespace engine
