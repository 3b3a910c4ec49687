// What an edit box reports to its user while text is typed into it. Every
// end of an edit is followed by editBoxReturn, not only the Return key.
#pragma once

#include <string>

#include "engine/ui/EditBoxEndAction.h"

namespace engine::ui {

class EditBox;

class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;

  virtual void editBoxEditingDidBegin(EditBox* editBox) = 0;
  virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) = 0;
  virtual void editBoxReturn(EditBox* editBox) = 0;
  virtual void editBoxEditingDidEndWithAction(EditBox* /*editBox*/, EditBoxEndAction /*action*/) {}
};

}  // namespace engine::ui
