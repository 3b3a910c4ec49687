/*
 * Stores the delete handler and the edited flag, and enables or disables the matching button if it
 * is already built.
 */
#include "character_editor/CharacterEditorLayer.h"

#include "ui/PEButton.h"

void CharacterEditorLayer::setOnDelete(const std::function<void()>& callback) {
  onDelete = callback;
  if (PEButton* remove = getButton(kDeleteTag)) remove->setEnabled(static_cast<bool>(callback));
}

void CharacterEditorLayer::setEdited(bool flag) {
  edited = flag;
  if (PEButton* ok = getButton(kOkTag)) ok->setEnabled(flag);
}
