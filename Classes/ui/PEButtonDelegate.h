// What a screen that owns buttons is told about their taps.
#pragma once

class PEButton;

class PEButtonDelegate {
 public:
  virtual void onButtonTapped(PEButton* button) = 0;
  // A right click or a long press.
  virtual void onButtonSecondaryTapped(PEButton* /*button*/) {}

 protected:
  ~PEButtonDelegate() = default;
};
