// The editor's look during a run and after it: what is hidden, dimmed and
// moved aside, and where the stage goes.
#include <algorithm>

#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/Sequence.h"
#include "stage/PEStage.h"
#include "ui/PEScrollingLayer.h"

namespace {

// The smaller ratio keeps the whole stage visible: a 400 by 200 stage in an 800 by 600 area gives
// 2 and 3, so 2. A side of zero counts as ratio 1.
float scaleInto(const engine::Size& area, const engine::Size& stage) {
  const float across = stage.width > 0 ? area.width / stage.width : 1.0f;
  const float down = stage.height > 0 ? area.height / stage.height : 1.0f;
  return std::min(across, down);
}

// Puts the stage at its new place: after a short wait when the stage is just
// being moved by a run's own action, so that the two do not fight.
void placeStage(PEStage* stage, const engine::Vec2& at) {
  // With no tagged move under way the place is set at once. Otherwise the stage jumps there after
  // 0.1 seconds, since the MoveTo has no duration.
  if (stage->getActionByTag(PEProgramEditor::kStageMoveActionTag) == nullptr) {
    stage->setPosition(at);
    return;
  }
  stage->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::MoveTo::create(0, at), nullptr));
}

}  // namespace

// Scales to the given area but places against the editor's right edge, centred vertically. A 400
// by 300 stage with a 500 by 600 area in a 1000 by 600 editor gets scale 1.25 and position (500,
// 112.5).
void PEProgramEditor::fitStage(const engine::Size& area) {
  if (stage == nullptr) return;
  const engine::Size size = stage->getContentSize();
  const float scale = scaleInto(area, size);
  stage->setScale(scale);
  const engine::Size editor = getContentSize();
  placeStage(stage, engine::Vec2(editor.width - size.width * scale, (editor.height - size.height * scale) * 0.5f));
}

// Uses the whole editor and centres both ways: a 400 by 300 stage in a 1000 by 600 editor gets
// scale 2 and position (100, 0).
void PEProgramEditor::fillStage() {
  if (stage == nullptr) return;
  const engine::Size size = stage->getContentSize();
  const engine::Size editor = getContentSize();
  const float scale = scaleInto(editor, size);
  stage->setScale(scale);
  placeStage(stage, engine::Vec2((editor.width - size.width * scale) * 0.5f,
                                 (editor.height - size.height * scale) * 0.5f));
}

void PEProgramEditor::changeLooksForStartPlay() {
  // A headless editor has no layout to change.
  if (_editorPanel == nullptr) return;
  // Only Play with tapBlockToPlay 0 gives the stage the whole editor; other runs keep the
  // character column in place, dimmed, and fit the stage to the panel.
  const bool wholeStage = runMode == RUN_PLAY && tapBlockToPlay == 0;
  if (wholeStage && _characterPicker) {
    _characterPicker->setEnabled(false);
    _characterColumn->setPositionX(-160);
  }
  if (runMode == RUN_PLAY && _nameNode) _nameNode->setVisible(false);
  if (_buttonLayer) {
    _buttonLayer->setVisible(false);
    _buttonLayer->setPositionX(-1000);
  }
  if (_pullTab) _pullTab->setVisible(false);
  if (_characterPicker && _characterPicker->isAddButtonVisible()) _characterPicker->setAddButtonEnabled(false);
  if (_characterColumn) _characterColumn->setOpacity(128);
  if (_scriptsCanvas) _scriptsCanvas->innerNode->setVisible(false);
  if (_blockPicker) {
    _blockPicker->setVisible(false);
    onScrollingLayerResized(_blockPicker->blocksArea);
  }
  if (wholeStage) {
    fillStage();
  } else if (_editorPanel) {
    fitStage(_editorPanel->getContentSize());
  }
  drawProgramNavigator();
}

// Sets the moved, dimmed and hidden parts back to fixed values instead of remembered ones, so it
// also works when no run had changed them.
void PEProgramEditor::changeLooksForStopPlay() {
  if (_editorPanel == nullptr) return;
  if (_characterPicker) _characterPicker->setEnabled(true);
  if (_characterColumn) {
    _characterColumn->setOpacity(255);
    _characterColumn->setPositionX(0);
  }
  if (_nameNode) _nameNode->setVisible(getEditingState() == 0);
  if (_buttonLayer) {
    _buttonLayer->setVisible(true);
    _buttonLayer->setPositionX(0);
  }
  if (_pullTab) _pullTab->setVisible(true);
  if (_characterPicker && _characterPicker->isAddButtonVisible()) _characterPicker->setAddButtonEnabled(true);
  if (_scriptsCanvas) _scriptsCanvas->innerNode->setVisible(true);
  if (_blockPicker) {
    _blockPicker->setVisible(true);
    onScrollingLayerResized(_blockPicker->blocksArea);
  }
  // With the code view open the stage is sized by the scripts canvas, otherwise by the panel.
  if (getEditingState() == 1 && _scriptsCanvas) {
    fitStage(_scriptsCanvas->getContentSize());
  } else if (_editorPanel) {
    fitStage(_editorPanel->getContentSize());
  }
  drawProgramNavigator();
}
