// Characters and sounds edited from the code view: the pose and sound editor
// scenes pushed over the programming scene, what the editor does when they
// report a change, a new character from the list's add button, and the dialog
// of a character at its instance limit.
#include <memory>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/CharacterEditorScene.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Director.h"
#include "sound/PESound.h"
#include "sound/SoundEditorScene.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

// Waits 0.1 seconds on the runner, which must not be null, before pushing. A null scene is
// ignored.
void PEProgramEditor::pushSceneLater(engine::Node* runner, engine::Scene* scene) {
  if (scene == nullptr) return;
  // Held by the action: a push dropped unrun, as when the programming scene
  // goes within the delay, lets the scene go with it.
  scene->retain();
  // The callback may be copied, so the reference is shared among the copies; the last one to go
  // releases the scene once, matching the retain above.
  const std::shared_ptr<engine::Scene> held(scene, [](engine::Scene* s) { s->release(); });
  runner->runAction(engine::Sequence::create(
      engine::DelayTime::create(0.1f),
      engine::CallFunc::create([held] { engine::Director::getInstance()->pushScene(held.get()); }), nullptr));
}

// Null asks for a new character, which is built here and held in _addingCharacter until
// onCharacterUpdated learns that its first pose has an image. An existing character goes straight
// to the pose editor.
void PEProgramEditor::openCharacterEditor(PECharacter* character) {
  if (character == nullptr) {
    closeEditor(0.2f);
    // Without a picker to hand out the next id, a fixed one just past the first sprite id is used.
    const int32_t id = _characterPicker ? _characterPicker->getNextCharacterId() : PECharacter::kFirstSpriteId + 1;
    PELog("add_character=%d", id);
    character = PECharacter::create(id, "");
    character->manualPose = true;
    PEPoseImage* pose = PEPoseImage::createWithNextId(charactersFolder);
    pose->canFlipX = true;
    character->setPoseImage(pose);
    // Only the pose editor knows the new character until its first pose is saved.
    character->retain();
    // An earlier addition that never got a saved pose still holds its reference here. It is
    // dropped before the pointer is overwritten, so the retain of that character is balanced.
    if (_addingCharacter) _addingCharacter->release();
    _addingCharacter = character;
  }
  pushCharacterEditor(character);
}

void PEProgramEditor::pushCharacterEditor(PECharacter* character) {
  const std::string& folder = character->isBackdrop() ? backgroundsFolder : charactersFolder;
  pushSceneLater(this, CharacterEditorScene::createScene(character, folder, canHaveMultiPoses(character)));
}

// Takes over the picker's selection first, so the pose editor opens for the character selected
// there and not for one shown earlier. The right to edit is then checked on that character.
void PEProgramEditor::onButtonTappedOpenPicture() {
  if (_characterPicker) setCharacter(_characterPicker->getSelectedCharacter(), false);
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr || !canEditPose(character)) return;
  PELog("edit_character=%d(%s)", character->getId(), character->getName().c_str());
  openCharacterEditor(character);
}

void PEProgramEditor::onButtonTappedOpenSound() {
  if (_characterPicker) setCharacter(_characterPicker->getSelectedCharacter(), false);
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr || !canEditSound(character)) return;
  PELog("edit_sound=%d(%s)", character->getId(), character->getName().c_str());
  pushSceneLater(this, SoundEditorScene::createScene(character, soundsFolder));
}

// Handles three cases: a character of the project is refreshed, the one being added may join it,
// and any other changes nothing itself. For a character that is not null, blocks, title and
// project are then refreshed and saved.
void PEProgramEditor::onCharacterUpdated(PECharacter* character, PEPoseImage* pose, bool quiet) {
  if (character == nullptr) return;
  // A quiet report, or one without a pose, leaves the review status and the times as they are.
  if (pose != nullptr && !quiet) {
    keepReviewStatus = false;
    const int64_t now = static_cast<int64_t>(getCurrentTime());
    if (PECharacter* current = getCurrentCharacter()) current->updatedAt = now;
    pose->updatedAt = now;
  }
  if (findCharacter(character->getId()) != nullptr) {
    if (_characterPicker) _characterPicker->refreshCharacter(character);
    for (PEInstance* instance : character->getInstances()) {
      // Instances that still have a pose keep it; those left without one are reset.
      if (instance->getPose() == nullptr) instance->resetPose();
    }
  } else if (character == _addingCharacter) {
    if (pose != nullptr && pose->getImageExists()) {
      // The pose editor saved the first pose: the character joins the project
      // with the include libraries' blocks, as a loaded one has them.
      if (includeCharacter) character->addIncludedBlocks(includeCharacter.get());
      addCharacter(character);
      if (_characterPicker) _characterPicker->addCharacter(character, false);
      // Released after the character has been added, because until then this reference is what
      // keeps it alive.
      _addingCharacter->release();
      _addingCharacter = nullptr;
    } else if (pose != nullptr) {
      // No image was saved, so the pose's files go. The character stays in _addingCharacter: a
      // later report with an image can still add it, and the next addition releases it otherwise.
      pose->deleteFiles();
    }
  }
  refreshBlocks();
  refreshSelectedSpriteLabel();
  saveProject();
}

// Works like onCharacterUpdated for a sound, but leaves the title alone, as that shows just the
// icon and name.
void PEProgramEditor::onSoundUpdated(PECharacter* /*character*/, PESound* sound, bool quiet) {
  if (sound != nullptr && !quiet) {
    keepReviewStatus = false;
    const int64_t now = static_cast<int64_t>(getCurrentTime());
    if (PECharacter* current = getCurrentCharacter()) current->updatedAt = now;
    sound->updatedAt = now;
  }
  refreshBlocks();
  saveProject();
}

// The character must not be null, since its id is logged before the other checks. While a dialog
// is open or the run is stopped the report is dropped, so a script that keeps hitting the limit
// does not pile up dialogs.
void PEProgramEditor::onMaxInstances(PECharacter* character) {
  PELog("max_instance_character=%d", character->getId());
  if (dialogBox != nullptr || maxInstancesDialog != nullptr || runMode == RUN_STOPPED || _rootLayer == nullptr) {
    PELog("busy");
    return;
  }
  const std::string message =
      I18N::format(tr("Cannot create sprite more than %d1").c_str(), static_cast<int>(maxInstances));
  maxInstancesDialog = PEDialogBox::createMenu(
      _rootLayer, this, tr("Oops!"), message,
      {{tr("Continue"), kInk, kContinueItemTag, 0}, {tr("Stop"), engine::Color3B(255, 0, 0), kStopItemTag, 0}},
      [this](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::Node*>(sender);
        const int tag = item != nullptr ? item->getTag() : 0;
        // The dialog is dismissed and its pointer cleared before the stop button is tapped, so
        // whatever the tap sets off finds no limit dialog open. Clearing it also lets a later
        // report show the dialog again.
        PEDialogBox::dismissLatest(0);
        maxInstancesDialog = nullptr;
        if (tag == kStopItemTag && _scene) _scene->getStopButton()->tap();
      },
      1, engine::Size::ZERO);
  if (maxInstancesDialog == nullptr) return;
  maxInstancesDialog->modal = true;
  maxInstancesDialog->setCloseButton(-1);
}

// Connects whichever parts exist. The callbacks capture this editor, so they must not be called
// after it is gone.
void PEProgramEditor::connectCharacterButtons() {
  if (_characterPicker) {
    // Null selects the path in openCharacterEditor that creates a character.
    _characterPicker->onAddCharacter = [this] { openCharacterEditor(nullptr); };
    _characterPicker->onEditShowBlocks = [this](PECharacter*) { openShowBlocks(); };
  }
  if (_blockChooser) _blockChooser->doneCallback = [this] { openShowBlockMenu(); };
  if (_pictureButton) _pictureButton->onTap = [this](PEButton*) { onButtonTappedOpenPicture(); };
  if (_soundButton) _soundButton->onTap = [this](PEButton*) { onButtonTappedOpenSound(); };
  // The character menu opens only here: for the character whose scripts show.
  if (_settingsButton) {
    _settingsButton->onTap = [this](PEButton*) {
      // The picker and the lock are checked at the tap, not when connecting, since either may have
      // changed by then.
      if (_characterPicker != nullptr && !lock) _characterPicker->showCharacterMenu(getCurrentCharacter());
    };
  }
  refreshEditButtons();
}
