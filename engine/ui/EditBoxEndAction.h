// How an edit ended: the key that ended it, or anything else (focus lost).
#pragma once

namespace engine::ui {

enum class EditBoxEndAction : int {
  UNKNOWN = 0,
  TAB_TO_NEXT = 1,
  TAB_TO_PREVIOUS = 2,
  RETURN = 3,
};

}  // namespace engine::ui
