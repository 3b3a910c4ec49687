// The touches of the scripts canvas and of the palette's block list, which the
// editor receives as the delegate of both scrolling layers: picking a block
// up, taking a copy out of the palette, the pull tab, and following the finger
// with the dragged chain and its connection preview.
#include <cmath>
#include <memory>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "editor/PEConnectionPlace.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Touch.h"
#include "stage/PECharacter.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"

namespace {

// The kind of definition a NEW palette entry starts, 0 for none.
int newDefinitionKind(const std::string& name) {
  // A name that matches none of these gives 0, and the caller then opens no dialog.
  if (name == "defineVariable") return static_cast<int>(PEBlockKind::VARIABLE);
  if (name == "defineAction") return static_cast<int>(PEBlockKind::ACTION);
  if (name == "defineFunction") return static_cast<int>(PEBlockKind::FUNCTION);
  return 0;
}

// Ids in the order a program read from the file would get them.
void assignIds(PECharacter* character, PEBlock* chain) {
  // The set serves only as a filter. It is ordered by address, so handing out ids from it directly
  // would give an order that changes from run to run; the visit supplies the stable one.
  std::set<PEBlock*> blocks;
  chain->collectBlocks(blocks, true, true, true, true);
  chain->visit([&](PEBlock* block) {
    if (blocks.count(block) > 0) character->assignBlockId(block);
    return false;
  });
}

}  // namespace

bool PEProgramEditor::isChooserVisible() const { return _blockChooser != nullptr && _blockChooser->isVisible(); }

float PEProgramEditor::paletteWidth() const {
  if (_blockPicker == nullptr) return 0;
  return _blockPicker->tabBar->getContentSize().width + _blockPicker->blocksArea->getContentSize().width;
}

// Returns true only when the pull tab or a chain has been taken. A press on a palette block or a
// value returns false but leaves pickedPaletteBlock or tappedValueBlock behind, and onTouchMoved
// and onTouchEnded carry on from those.
bool PEProgramEditor::onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) {
  // A scene on its way out takes no new drag: its project is saved already.
  if (lock || closing || draggedChain != nullptr || getEditingState() != 1 || touch == nullptr || _dragLayer == nullptr) {
    return false;
  }
  // A chain is drawn in the drag layer at the canvas's scale.
  syncDragLayerScale();
  const engine::Vec2 p = _dragLayer->convertToNodeSpace(touch->getLocation());
  touchStart = touchPrev = touchMax = touchMin = p;
  isTap = false;
  pressFrames = 1;
  grabbedPullTab = nullptr;
  shakeCount = shakeDirection = shakeTicks = 0;

  if (_blockPicker != nullptr && layer == _blockPicker->blocksArea) {
    const std::vector<PEBlock*>& shown = _blockPicker->getShownList();
    const std::set<PEBlock*> blocks(shown.begin(), shown.end());
    PEBlock* block = PEBlock::findBlockAt(blocks, true, layer->innerNode->convertToNodeSpace(touch->getLocation()));
    // A NEW entry acts on the press itself and cannot be dragged out. With the chooser open it is
    // picked like other palette blocks.
    if (block != nullptr && block->is(PEBlockKind::NEW) && !isChooserVisible()) {
      if (const int kind = newDefinitionKind(block->getName())) beginBlockDialogCreate(kind);
      return false;
    }
    // Also assigned when no block was hit, which clears an earlier pick.
    pickedPaletteBlock = block;
    if (block != nullptr) {
      // The pressed point relative to the block's position; takeOutOfPalette uses it to place the
      // copy under the finger.
      pickedPaletteOffset = layer->innerNode->convertToNodeSpace(touch->getLocation()) -
                            engine::Vec2(block->getX(), block->getY());
    }
    return false;
  }
  if (layer != _scriptsCanvas || isChooserVisible() || getCurrentCharacter() == nullptr) return false;
  // The pull tab is tested before the blocks, so it wins where it covers one, and it can be
  // grabbed only while no program runs.
  if (_pullTab != nullptr && _pullTab->isVisible() && runMode == RUN_STOPPED &&
      _pullTab->getBoundingBox().containsPoint(layer->convertToNodeSpace(touch->getLocation()))) {
    grabbedPullTab = _pullTab;
    return true;
  }
  const engine::Vec2& velocity = layer->getVelocity();
  // A press on a canvas that is still gliding does not pick up a block.
  if (std::fabs(velocity.x) > 1 || std::fabs(velocity.y) > 1) return false;
  PEBlock* block = PEBlock::findBlockAt(getCurrentCharacter()->getPrograms(), false,
                                        layer->innerNode->convertToNodeSpace(touch->getLocation()));
  if (block == nullptr) return false;
  if (block->is(PEBlockKind::VALUE) || block->is(PEBlockKind::ADD_VALUE)) {
    // Held until endTappedValue releases it, or onTouchMoved does once the finger has gone too far
    // for a tap.
    block->retain();
    tappedValueBlock = block;
    isTap = true;
    return false;
  }
  setDraggingBlock(block, nullptr, nullptr);
  // The finger has not moved yet, so this pass is there for its search for a drop target. isTap is
  // set after it, since a move can only clear that flag.
  onTouchMoved(layer, touch);
  if (_blockPicker != nullptr) _blockPicker->setDeleteOverlayVisible(true);
  isTap = true;
  return true;
}

// A second finger can take over the drag: the held chain is put down and the block under the new
// finger becomes the dragged one. That block may lie inside the held chain, which splits it there.
// Reporters, value blocks and the chain's own first block are refused.
bool PEProgramEditor::onSecondTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) {
  if (layer != _scriptsCanvas || draggedChain == nullptr || draggedChain->isReporter() || touch == nullptr) return false;
  isTap = false;
  pressFrames = 0;
  shakeCount = shakeDirection = shakeTicks = 0;
  const engine::Vec2 p = _dragLayer->convertToNodeSpace(touch->getLocation());
  PEBlock* block = PEBlock::findBlockAt({draggedChain}, false, p);
  if (block == nullptr) {
    // The dragged chain was searched in the drag layer's coordinates; the programs on the canvas
    // need the canvas's own.
    block = PEBlock::findBlockAt(dropCandidates(), false, layer->innerNode->convertToNodeSpace(touch->getLocation()));
  }
  if (block == nullptr || block == draggedChain || block->is(PEBlockKind::VALUE) ||
      block->is(PEBlockKind::ADD_VALUE)) {
    return false;
  }
  // The old chain must be placed and released before the next one is taken, because both use the
  // same drag fields.
  moveBlocksToProgramArea_(draggedChain);
  releaseDraggedChain();
  setDraggingBlock(block, nullptr, nullptr);
  // The drag starts again from the second finger. Otherwise the next move would shift the block by
  // the distance between the two fingers.
  touchStart = touchPrev = touchMax = touchMin = p;
  layer->setTrackedTouch(touch);
  return true;
}

void PEProgramEditor::takeOutOfPalette(const engine::Vec2& p) {
  PECharacter* character = getCurrentCharacter();
  PEBlock* source = pickedPaletteBlock;
  // Cleared at once, so one press yields at most one copy.
  pickedPaletteBlock = nullptr;
  if (character == nullptr || source == nullptr) return;
  // The point of the block the finger pressed stays under the finger; the
  // copy is drawn at the canvas's scale, which the drag layer has taken.
  const engine::Vec2 pos = p - pickedPaletteOffset;
  PEBlock* copy = source->cloneChain();
  copy->retain();
  draggedChain = copy;
  draggingBlock = true;
  _chainInDragLayer = true;
  // The ids have to exist before the history record below, which stores those of the first and the
  // last block.
  assignIds(character, copy);
  character->incrementBlockCount(copy->getName());
  if (!isChooserVisible()) {
    PEHistoryRecord* record = pushHistoryRecord(false);
    record->top = copy->getId();
    record->end = copy->getLastInChain()->getId();
    // Both ends start at the same place; later moves update only the record's end position.
    record->from = record->to = pos;
  }
  if (copy->getHideLevel() > 0) copy->setHideLevel(0);
  copy->setDeleteMode(false);
  if (_dragLayer != nullptr) copy->addToLayer(_dragLayer, true);
  copy->setPosition(pos);
  copy->layout(0);
  // The caller goes on to move the chain by p - touchPrev. With p at (120, 300) and an offset of
  // (10, 8), the copy is placed at (110, 292), and the zero difference keeps it there for this
  // pass.
  touchPrev = p;
}

bool PEProgramEditor::onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) {
  if (_dragLayer == nullptr) return false;
  // Without a touch the last position is used again, so the distance moved is zero.
  const engine::Vec2 p = touch != nullptr ? _dragLayer->convertToNodeSpace(touch->getLocation()) : touchPrev;
  touchMax = engine::Vec2(std::max(touchMax.x, p.x), std::max(touchMax.y, p.y));
  touchMin = engine::Vec2(std::min(touchMin.x, p.x), std::min(touchMin.y, p.y));
  const engine::Vec2& s = touchStart;

  if (_blockPicker != nullptr && layer == _blockPicker->blocksArea) {
    const float w = paletteWidth();
    // A block leaves the palette on a mostly sideways move, on one longer than half the palette's
    // width, or once well past its right edge. With a width of 300, a move of 20 across and 5 down
    // takes it out; 20 across and 40 down does not, which leaves room for scrolling; 160 across
    // does so whatever the height.
    if (pickedPaletteBlock != nullptr && draggedChain == nullptr &&
        ((std::fabs(s.y - p.y) < 16 && std::fabs(s.x - p.x) > 16) || std::fabs(s.x - p.x) > w / 2 ||
         p.x > w + kColumnWidth)) {
      takeOutOfPalette(p);
    }
    if (draggedChain != nullptr && touch != nullptr && isChooserVisible() && _blockChooser->containsTouch(touch)) {
      _blockChooser->makeRoomAt(draggedChain, touch);
    }
  }
  if (touch != nullptr && grabbedPullTab != nullptr) {
    if (_blockPicker != nullptr) {
      // The finger's x is measured from the canvas's left edge and is negative over the palette:
      // with a palette 300 wide, x = -40 reveals 260.
      _blockPicker->setRevealWidth(paletteWidth() + _scriptsCanvas->convertToNodeSpace(touch->getLocation()).x);
    }
    return true;
  }
  if (tappedValueBlock != nullptr) {
    // Up to 16 sideways and 32 up or down still counts as a tap. touchPrev stays at the start
    // meanwhile, so when the drag does begin, the holder is moved by the whole distance and
    // catches up with the finger.
    if (std::fabs(s.x - p.x) <= 16 && std::fabs(s.y - p.y) <= 32) return true;
    // Moved too far for a tap: the block that holds the value is dragged.
    PEBlock* holder = tappedValueBlock->getParent();
    tappedValueBlock->release();
    tappedValueBlock = nullptr;
    if (holder != nullptr) setDraggingBlock(holder, nullptr, nullptr);
  }
  // The flag is never set back during a drag, so returning to the starting point does not make it
  // a tap again.
  if (std::fabs(s.x - p.x) >= 5 || std::fabs(s.y - p.y) >= 10) isTap = false;
  if (draggedChain == nullptr) return false;
  // Small moves near the chosen target keep the preview still.
  if (previewChain != nullptr && std::fabs(hoverPos.x - p.x) < 10 && std::fabs(hoverPos.y - p.y) < 10) return false;
  // Moves skipped just above did not update touchPrev, so their distance is included here. From
  // 100, a step to 106 near the target is skipped; the next, to 112, moves the chain by 12.
  const engine::Vec2 d = p - touchPrev;
  shakeAndDropBlock(d.x, d.y);
  draggedChain->moveBy(d);
  // The chain is moved first, because the search goes by its position and not by the finger's.
  if (!isChooserVisible()) findDropTargetAt(p);
  touchPrev = p;
  if (!isChooserVisible()) {
    PECharacter* character = getCurrentCharacter();
    PEHistoryRecord* record = character != nullptr ? character->getCurrentHistory() : nullptr;
    // Keeps the record's end position in step with the drag. A value record has no such position
    // and is left alone.
    if (record != nullptr && !record->isValueRecord()) record->to = engine::Vec2(draggedChain->getX(), draggedChain->getY());
  }
  return true;
}

void PEProgramEditor::findDropTargetAt(const engine::Vec2& p) {
  const engine::Vec2 c = dragToCanvas(engine::Vec2(draggedChain->getX(), draggedChain->getY()));
  // The preview is undone before the search, so that targets are looked for among the blocks in
  // their real places.
  if (previewChain != nullptr) revertTmpInsertBlocks_();
  PEBlock* previous = hoverTarget;
  int place = PLACE_NONE;
  PEBlock* target = PEBlock::findDropTarget(dropCandidates(), draggedChain, &place, c);
  if (target != nullptr && target != hoverTarget) {
    // A reporter only makes the slot blink and remembers the place for onTouchEnded. Other chains
    // are inserted on trial, and the next search or the drop takes that into account.
    if (draggedChain->isReporter()) {
      PELog("[hit] pBlock=%s", PEBlock::toText(target, false).c_str());
      blinkSlot(target);
      hoverPlace = place;
    } else {
      tmpInsertBlocks_(target, place);
    }
  }
  // The slot just left may be half faded by its blinking, so it is made opaque at once; the
  // blinking itself ends at its next check.
  if (previous != nullptr && previous != target) previous->setOpacity(255);
  hoverTarget = target;
  hoverPos = p;
  if (previewChain == nullptr) lastPreviewTarget = nullptr;
}

// A slot with id 0 does not blink, because the check between the fades finds its block again by
// id.
void PEProgramEditor::blinkSlot(PEBlock* slot) {
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr || slot->getId() == 0) return;
  std::weak_ptr<PEProgramEditor*> token = _liveToken;
  const int64_t id = slot->getId();
  // The check holds only the token and the id. Between two fades the editor may close, the
  // character may change or the block may be deleted, and a stored pointer would then be stale.
  auto check = [token, id] {
    std::shared_ptr<PEProgramEditor*> live = token.lock();
    if (!live) return;
    PEProgramEditor* editor = *live;
    PECharacter* current = editor->getCurrentCharacter();
    PEBlock* block = current != nullptr ? current->getBlockById(id) : nullptr;
    // The blinking goes on only while this block is the target and a chain is being dragged, so a
    // drop ends it even if hoverTarget is still set.
    if (block == nullptr || (block == editor->hoverTarget && editor->draggedChain != nullptr)) return;
    block->stopAllActions(nullptr);
    // The check can come when the block is at opacity 0 or 128, so stopping alone would leave it
    // faded.
    block->runAction(engine::FadeTo::create(0.2f, 255), nullptr);
  };
  // Stops an earlier blink of the same slot, so that two do not run against each other. One round
  // takes 0.8 seconds with a check after each fade, so a slot that is no longer the target stops
  // blinking within about 0.2 seconds.
  slot->stopAllActions(nullptr);
  slot->runAction(engine::RepeatForever::create(engine::Sequence::create(
                      engine::FadeTo::create(0.2f, 0), engine::CallFunc::create(check),
                      engine::FadeTo::create(0.2f, 128), engine::CallFunc::create(check),
                      engine::FadeTo::create(0.2f, 255), engine::CallFunc::create(check),
                      engine::FadeTo::create(0.2f, 128), engine::CallFunc::create(check), nullptr)),
                  nullptr);
}
