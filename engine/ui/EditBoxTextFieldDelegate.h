// What the engine-drawn text field reports while the user types: the start
// of an edit, every change of its text, and the end with the way it ended.
#pragma once

#include <string>

#include "engine/ui/EditBoxEndAction.h"

namespace engine::ui {

class EditBoxTextField;

class EditBoxTextFieldDelegate {
 public:
  virtual ~EditBoxTextFieldDelegate() = default;

  virtual void textFieldDidBeginEditing(EditBoxTextField* field) = 0;
  virtual void textFieldDidChange(EditBoxTextField* field, const std::string& text) = 0;
  virtual void textFieldDidEndEditing(EditBoxTextField* field, const std::string& text,
                                      EditBoxEndAction action) = 0;
};

}  // namespace engine::ui
