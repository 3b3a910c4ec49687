// Which editors a child may open from the code view: the pose editor, the
// sound editor and the pose editor's camera, by role and project options.
#include <algorithm>
#include <functional>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "ui/PEButton.h"

namespace {

// The category of the character blocks, where the sound blocks are.
constexpr int kCharacterCategory = 5;

// With no current user the answer is 0, the one role the checks below hold to the project's
// options, so a missing user gains no extra rights.
int currentRole() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  return user != nullptr ? user->getRole() : 0;
}

bool namesPose(const std::string& name) {
  return name.find("Pose") != std::string::npos || name.find("pose") != std::string::npos;
}

bool namesSound(const std::string& name) { return name.find("Sound") != std::string::npos; }

}  // namespace

// A definition counts only if the include character has one of the same name, so a name found in
// this character alone opens nothing.
bool PEProgramEditor::hasAllowedDefinition(PECharacter* character,
                                           const std::function<bool(PEBlock*)>& test) const {
  if (character == nullptr || includeCharacter == nullptr) return false;
  const std::set<PEBlock*>& definitions = character->getDefinitions();
  return std::any_of(definitions.begin(), definitions.end(), [this, &test](PEBlock* definition) {
    return includeCharacter->findDefinition(definition->getName()) != nullptr && test(definition);
  });
}

// The first rule that applies decides. For role 0, cameraEnabled 0 refuses even when
// showblocksHasPose is set, because the blocks are asked only when the option is negative.
bool PEProgramEditor::canEditPose(PECharacter* character) const {
  if (lock || runMode != RUN_STOPPED) return false;
  if (currentRole() != 0) return true;
  // Asked before cameraEnabled, so a character with two pose images and no manualPose is refused
  // even where the option is 1.
  if (character != nullptr && !character->manualPose && character->getPoseImages().size() > 1) return false;
  if (cameraEnabled > 0) return true;
  if (cameraEnabled == 0) return false;
  if (showblocksHasPose) return true;
  return hasAllowedDefinition(character, [](PEBlock* definition) { return namesPose(definition->getName()); });
}

bool PEProgramEditor::canEditSound(PECharacter* character) const {
  if (lock || runMode != RUN_STOPPED) return false;
  if (currentRole() != 0) return true;
  // A negative value leaves the decision to the blocks below; 0 refuses and a positive value
  // grants.
  if (recorderEnabled >= 0) return recorderEnabled != 0;
  if (showblocksHasSound) return true;
  if (character == nullptr) return false;
  return hasAllowedDefinition(character, [](PEBlock* definition) {
    return definition->getCategory() == kCharacterCategory && namesSound(definition->getName());
  });
}

bool PEProgramEditor::canHaveMultiPoses(PECharacter* character) const {
  const int role = currentRole();
  if (role != 2) {
    // Role 1 passes with cameraEnabled -1 but not with 2; role 0 needs a positive value other than
    // 2, and then still a pose block below. Role 2 skips the gate, lock included.
    const bool gate = !lock && cameraEnabled != 2 && (role != 0 || cameraEnabled > 0);
    if (!gate) return false;
  }
  if (showblocksHasPose || role != 0) return true;
  if (character == nullptr) return false;
  return hasAllowedDefinition(character, [](PEBlock* definition) { return namesPose(definition->getName()); });
}

void PEProgramEditor::refreshEditButtons() {
  PECharacter* character = getCurrentCharacter();
  // Both checks accept null, and a nonzero role would pass them, so the missing character is ruled
  // out here.
  if (_pictureButton) _pictureButton->setEnabled(character != nullptr && canEditPose(character));
  if (_soundButton) _soundButton->setEnabled(character != nullptr && canEditSound(character));
}

// For role 0 the character must not be null. The backdrop is hidden only while cameraEnabled is
// negative; 0 shows it.
bool PEProgramEditor::isHiddenInList(const PECharacter* character) const {
  if (currentRole() != 0) return false;
  if (character->invisibleOnPalet) return true;
  return character->isBackdrop() && cameraEnabled < 0;
}
