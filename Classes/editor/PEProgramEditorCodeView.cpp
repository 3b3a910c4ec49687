// The code view: the scripts canvas with its palettes that slides in from the
// left over the stage when a character of the list is tapped, and out again.
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/Sequence.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"

namespace {

// The hide level of the blocks the user sees: a student's own, or everything
// a teacher may change.
int visibleLevel() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  return user != nullptr && user->getRole() != 0 ? 1 : 0;
}

}  // namespace

void PEProgramEditor::onCharacterSelected(PECharacter* character) {
  if (_characterPicker) _characterPicker->selectCharacter(character);
  onCharacterPickerLayerTapped(character);
}

void PEProgramEditor::onCharacterPickerLayerTapped(PECharacter* /*character*/) {
  // The list has already selected the tapped character, so closing the view of
  // another one reopens it for the tapped one.
  switch (getEditingState()) {
    case 0:
      openEditor(0.2f);
      break;
    case 1:
      closeEditor(0.2f);
      break;
    default:
      break;
  }
}

void PEProgramEditor::openEditor(float duration) {
  PECharacter* selected = _characterPicker ? _characterPicker->getSelectedCharacter() : nullptr;
  if (selected == nullptr) {
    PELog("No character selected");
    return;
  }
  if (getEditingState() != 0) return;
  setCharacter(selected, false);
  PELog("program_character=%d(%s)", selected->getId(), selected->getName().c_str());
  if (selected->exceedsMaxBlocks(visibleLevel(), kLargeProgramBlocks)) {
    // A large program's layout takes a while: the dialog gets drawn first.
    beginLoadingDialog(tr("Loading"));
    engine::Action* later = engine::Sequence::create(
        engine::DelayTime::create(0.01f), engine::CallFunc::create([this, duration] { onEditorOpening_(duration); }),
        nullptr);
    later->setTag(kSlideActionTag);
    runAction(later);
    return;
  }
  onEditorOpening_(duration);
}

void PEProgramEditor::onEditorOpening_(float duration) {
  prepare(getCurrentCharacter());
  if ((scrapped && _star <= 0) || lock) {
    if (_blockPicker) _blockPicker->setRevealWidth(0);
  }
  if (_nameNode) _nameNode->setVisible(false);
  setEditingState(2);
  if (_editorPanel == nullptr) {
    onEditorOpened_();
    return;
  }
  engine::Action* slide = engine::Sequence::create(engine::MoveTo::create(duration, engine::Vec2(0, 0)),
                                                   engine::CallFunc::create([this] { onEditorOpened_(); }), nullptr);
  slide->setTag(kSlideActionTag);
  _editorPanel->runAction(slide);
  // The hand pointed at the character to open: the child did.
  if (pendingTutorialSteps.count(TUTORIAL_DRAG_ENTRY_POINT) > 0) stopTutorialAction();
}

void PEProgramEditor::closeEditor(float duration) {
  if (draggedChain != nullptr || getEditingState() == 0) return;
  stopActionByTag(kSlideActionTag);
  if (_editorPanel) _editorPanel->stopActionByTag(kSlideActionTag);
  endLoadingDialog();
  setEditingState(2);
  if (_blockChooser) {
    _blockChooser->setVisible(false);
    if (_undoButton) _undoButton->setVisible(true);
    if (_redoButton) _redoButton->setVisible(true);
  }
  if (_editorPanel == nullptr) {
    onEditorClosed_();
    return;
  }
  const float w = _editorPanel->getContentSize().width;
  engine::Action* slide = engine::Sequence::create(
      engine::MoveTo::create(duration, engine::Vec2(-10 - w, 0)), engine::CallFunc::create([this, duration] {
        // Closing forgets the current character; which one was shown decides
        // whether the tapped one gets the view next.
        PECharacter* shown = getCurrentCharacter();
        onEditorClosed_();
        PECharacter* selected = _characterPicker ? _characterPicker->getSelectedCharacter() : nullptr;
        if (duration > 0 && selected != nullptr && shown != selected) openEditor(duration);
      }),
      nullptr);
  slide->setTag(kSlideActionTag);
  _editorPanel->runAction(slide);
}

void PEProgramEditor::openShowBlocks() {
  if (_blockChooser == nullptr) return;
  if (_undoButton) _undoButton->setVisible(false);
  if (_redoButton) _redoButton->setVisible(false);
  openEditor(0.2f);
  // Shown with its columns laid out: made hidden, the chooser laid them out
  // out of sight and empty.
  _blockChooser->show();
  if (_blockPicker) onScrollingLayerResized(_blockPicker->blocksArea);
}
