// What a client of the on-screen keyboard hears from it. Every call carries
// the client's user data and the edited label.
#pragma once

namespace engine {
class Label;
class Node;
}  // namespace engine

class PEKeyboardDelegate {
 public:
  // Every live keyboard that reports to this object forgets it, so no keyboard
  // ever calls a destroyed delegate.
  virtual ~PEKeyboardDelegate();
  virtual void onKeyboardTextChanged(void* /*userData*/, engine::Label* /*label*/) {}
  // Also right after opening, with both indices at the end of the text.
  virtual void onKeyboardCursorMoved(void* /*userData*/, engine::Label* /*label*/, int /*previousIndex*/,
                                     int /*index*/) {}
  // The keyboard is gone; the label holds the final text.
  virtual void onDismissKeyboard(void* /*userData*/, engine::Label* /*label*/) {}
  // A node whose whole box must stay above the panel instead of the label.
  virtual engine::Node* getNodeAboveKeyboard() { return nullptr; }
  // A node whose top the rise over the panel never carries out of the window.
  virtual engine::Node* getNodeKeptInWindow() { return nullptr; }
};
