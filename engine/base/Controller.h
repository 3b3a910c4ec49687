// A game controller as its listener sees it: the state of each button now and
// at the update before, so the listener can tell a press from a repeat.
//
// Nothing on the desktop reports controllers; the input side that would feed
// this is not part of the engine.
#pragma once

#include <unordered_map>

namespace engine {

class Controller {
 public:
  struct KeyStatus {
    bool isPressed = false;
  };

  // Records a new state of a button; the old one becomes its previous state.
  void setKeyStatus(int keyCode, bool isPressed) {
    KeyStates& states = _keyStates[keyCode];
    states.previous = states.current;
    states.current.isPressed = isPressed;
  }
  KeyStatus getKeyStatus(int keyCode) const { return find(keyCode).current; }
  KeyStatus getPreviousKeyStatus(int keyCode) const { return find(keyCode).previous; }

 private:
  struct KeyStates {
    KeyStatus current;
    KeyStatus previous;
  };

  KeyStates find(int keyCode) const {
    auto found = _keyStates.find(keyCode);
    return found == _keyStates.end() ? KeyStates{} : found->second;
  }

  std::unordered_map<int, KeyStates> _keyStates;
};

}  // namespace engine
