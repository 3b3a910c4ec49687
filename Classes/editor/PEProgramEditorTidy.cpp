// Operations on whole blocks and programs: the delete button of a block,
// clearing, aligning and taking apart a character's programs, and the dimming
// overlay that stands in for the display's brightness.
#include <algorithm>
#include <cmath>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "script/PETimerManager.h"
#include "stage/PECharacter.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"

void PEProgramEditor::onButtonTappedDeleteBlock(PEButton* button) {
  if (lock) return;
  pressFrames = 0;
  if (button == nullptr || button->getTag() != kDeleteButtonTag) return;
  // The button and its block may be gone by the next pass (the chain dropped,
  // the canvas cleared, the character switched), so only ids travel.
  const auto* block = static_cast<const PEBlock*>(button->getUserData());
  PECharacter* character = getCurrentCharacter();
  if (block == nullptr || character == nullptr) return;
  const int32_t characterId = character->getId();
  const int64_t blockId = block->getId();
  std::string name = blockId == 0 ? block->getName() : std::string();
  if (blockId == 0 && name.empty()) return;
  std::weak_ptr<PEProgramEditor*> live = _liveToken;
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
      [live, characterId, blockId, name = std::move(name)] {
        if (auto editor = live.lock()) (*editor)->deletePostedBlock(characterId, blockId, name);
      });
}

void PEProgramEditor::deletePostedBlock(int32_t characterId, int64_t blockId, const std::string& definitionName) {
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr || character->getId() != characterId) return;
  if (blockId == 0) {
    // Only a user definition shown in the palette is looked up by name.
    PEBlock* definition = character->findDefinition(definitionName);
    if (definition != nullptr && _blockPicker != nullptr && definition->isDeleteMode() &&
        definition->getSpriteParent() == _blockPicker->blocksArea->innerNode)
      editOrDeleteBlock(definition);
    return;
  }
  PEBlock* block = character->getBlockById(blockId);
  // A block whose sprites left the canvas belongs to no shown program any more.
  if (block == nullptr || _scriptsCanvas == nullptr || block->getSpriteParent() != _scriptsCanvas->innerNode)
    return;
  editOrDeleteBlock(block);
}

void PEProgramEditor::resetCharacterView(PECharacter* character, const engine::Rect& rect) {
  const float h = _scriptsCanvas != nullptr ? _scriptsCanvas->getContentSize().height : 0.0f;
  storeCharacterView(character, engine::Vec2(0, h), 1, rect);
  if (character != getCurrentCharacter() || _scriptsCanvas == nullptr) return;
  showCanvasView(engine::Vec2(0, h), 1, rect);
  recalcProgramContentArea_();
  onScroll(_scriptsCanvas);
}

void PEProgramEditor::clearPrograms(PECharacter* character) {
  if (character == nullptr) return;
  character->clearDefinitionsAndPrograms(false);
  resetCharacterView(character, engine::Rect(0, 0, 0, 0));
}

void PEProgramEditor::rearrangePrograms(PECharacter* character) {
  if (character == nullptr) return;
  resetCharacterView(character, character->rearrangePrograms());
}

int PEProgramEditor::scrapPrograms() {
  int pieces = 0;
  for (PECharacter* character : getCharacters()) pieces += static_cast<int>(character->scrapPrograms());
  scrapped = true;
  saveProject();
  PELog("TOTAL %d PIECES", pieces);
  return pieces;
}

void PEProgramEditor::simulateDisplayBrightness(float brightness) {
  if (_rootLayer != nullptr) _rootLayer->removeChildByTag(kDimmingOverlayTag);
  if (!(brightness >= 0)) return;
  if (_rootLayer != nullptr) {
    const auto alpha = static_cast<uint8_t>((1 - std::min(brightness, 1.0f)) * 220);
    const engine::Size& size = _rootLayer->getContentSize();
    engine::LayerColor* overlay =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, alpha), size.width, size.height);
    overlay->setTag(kDimmingOverlayTag);
    _rootLayer->addChild(overlay, 2001);
  }
  PETimerManager::getInstance()->setFps(brightness * 50 + 10);
}
