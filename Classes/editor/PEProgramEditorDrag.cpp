// Picking a chain up off the canvas, dropping it back where the preview shows
// it (or as a free program), deleting it on the palette, and sliding the
// palette. The dragged chain holds one reference of the editor's while it is
// dragged; its blocks keep their ids, so history records find them again.
#include <cmath>
#include <memory>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "editor/PEConnectionPlace.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/Repeat.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "script/PEVariable.h"
#include "script/PEVariableScope.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "ui/PEScrollingLayer.h"

namespace {

// Only a variable block whose variable has LOCAL scope counts, and one without a variable does
// not. setDraggingBlock uses this to leave a copy in the header, and discardDraggedBlock to drop
// the block anywhere on the canvas.
bool isParameter(const PEBlock* block) {
  return block->is(PEBlockKind::VARIABLE) && block->getVariable() != nullptr &&
         block->getVariable()->getScope() == static_cast<int>(PEVariableScope::LOCAL);
}

}  // namespace

// Goes through world space, so the canvas's scroll position is taken into account. Without either
// layer the point comes back unchanged, and canvasToDrag does the same, so the two still cancel
// out.
engine::Vec2 PEProgramEditor::dragToCanvas(const engine::Vec2& point) const {
  if (_dragLayer == nullptr || _scriptsCanvas == nullptr) return point;
  return _scriptsCanvas->innerNode->convertToNodeSpace(_dragLayer->convertToWorldSpace(point));
}

engine::Vec2 PEProgramEditor::canvasToDrag(const engine::Vec2& point) const {
  if (_dragLayer == nullptr || _scriptsCanvas == nullptr) return point;
  return _dragLayer->convertToNodeSpace(_scriptsCanvas->innerNode->convertToWorldSpace(point));
}

// Works on a copy of the character's programs, so the erase does not touch the character. It is
// needed because a free-standing chain stays among the programs while it is dragged, and it must
// not be offered as its own target.
std::set<PEBlock*> PEProgramEditor::dropCandidates() const {
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr) return {};
  std::set<PEBlock*> programs = character->getPrograms();
  programs.erase(draggedChain);
  return programs;
}

// Lays the root out from one above topDepth and keeps the returned depth, which is where the next
// call starts.
void PEProgramEditor::bringToFront(PEBlock* root) { topDepth = root->layout(topDepth + 1); }

// With end null the whole chain from block on is taken and a new history record is pushed.
// undoDraggedBlock passes end and out instead, and the current record is overwritten. Returns
// false, with nothing changed, when there is no character or block or a chain is already being
// dragged.
bool PEProgramEditor::setDraggingBlock(PEBlock* block, PEBlock* end, PEBlock* out) {
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr || block == nullptr || draggedChain != nullptr) return false;
  engine::Node* inner = _scriptsCanvas != nullptr ? _scriptsCanvas->innerNode : nullptr;
  // The links and the position are read before anything is unlinked: the record, the return of the
  // tail and the relayout of the old program all need them afterwards.
  PEBlock* prev = block->getPrevious();
  PEBlock* parent = block->getParent();
  const engine::Vec2 pos = canvasToDrag(engine::Vec2(block->getX(), block->getY()));
  PEHistoryRecord* record = end != nullptr ? character->getCurrentHistory() : nullptr;
  if (record == nullptr) record = pushHistoryRecord(false);
  // A chain that hung on no other block keeps these values, so its record says only where it
  // stood. Both points are in the drag layer's space.
  record->from = record->to = pos;
  record->place = PLACE_NONE;
  record->source = 0;
  record->out = 0;

  // The editor's own reference, which keeps the chain alive once its old holder lets go.
  // releaseDraggedChain gives it back.
  block->retain();
  if (!block->isReporter()) {
    const int type = block->getChainType();
    if (prev != nullptr) {
      record->source = prev->getId();
      record->place = PLACE_AFTER;
    } else if (parent != nullptr) {
      record->source = parent->getId();
      // A block with a parent but no previous block is the first of a branch, and the chain type
      // tells which: 2 is the body, 3 the else branch.
      record->place = type == 2 ? PLACE_BODY : type == 3 ? PLACE_ELSE : PLACE_AFTER;
    }
    // A replay lifts only the run from block to end. With A-B-C-D and the run B to C, D is cut off
    // and joined to A, leaving A-D on the canvas and B-C in the drag.
    PEBlock* tail = end != nullptr ? end->getNext() : nullptr;
    if (tail != nullptr) {
      // Held across the cut, while the tail belongs to no chain, and released once it is linked
      // again.
      tail->retain();
      end->cutNext();
    }
    if (prev != nullptr || parent != nullptr) block->removeFromParent();
    if (tail != nullptr) {
      // The blocks after the replayed run stay where they were.
      if (prev != nullptr) {
        prev->insertNext(tail);
      } else if (parent != nullptr) {
        if (type == 3) {
          parent->prependElse(tail);
        } else {
          parent->prependChild(tail);
        }
      } else {
        // With nothing above it, the tail becomes a program of its own at the coordinates it had
        // inside the chain.
        tail->setPosition(engine::Vec2(tail->getX(), tail->getY()));
        character->addProgram(tail);
      }
      tail->release();
    }
  } else if (parent != nullptr && parent->is(PEBlockKind::DEFINE) && isParameter(block)) {
    // A parameter leaves a copy of itself in the header.
    PEBlock* copy = block->clone();
    // The dragged block keeps its id and the copy is given one by the character. The copy is then
    // the record's source, so undo drops the parameter back onto it.
    block->replaceWith(copy);
    character->assignBlockId(copy);
    copy->measure();
    if (inner != nullptr) copy->addToLayer(inner, false);
    record->source = copy->getId();
    record->place = PLACE_SLOT;
  } else if (parent != nullptr) {
    // The gap is filled by the first of three that exists: the block named by the replay, the
    // block displaced when this reporter was dropped, or a new placeholder.
    PEBlock* slot = out;
    if (slot != nullptr) {
      slot->retain();
      // The block may be standing on the canvas as a program or still be held as the displaced
      // block. Both ties are cut before it goes back into the slot, so it is not in two places;
      // the retain above keeps it alive meanwhile.
      character->removeProgram(slot);
      if (block->getDisplacedBlock() == slot) block->setDisplacedBlock(nullptr);
    } else if (block->getDisplacedBlock() != nullptr) {
      slot = block->getDisplacedBlock();
      slot->retain();
      block->setDisplacedBlock(nullptr);
    } else {
      slot = character->createSlotPlaceholder(block);
      if (slot != nullptr) slot->retain();
    }
    if (slot != nullptr) {
      slot->measure();
      if (inner != nullptr) slot->addToLayer(inner, false);
      block->replaceWith(slot);
      character->assignBlockId(slot);
      record->source = slot->getId();
      record->place = PLACE_SLOT;
      slot->release();
    } else {
      // Without a placeholder the reporter is simply taken out and the record keeps source 0, so
      // undo can move it but not put it back in a slot.
      block->removeSingle();
    }
  } else if (prev != nullptr) {
    block->removeFromParent();
  }
  // Read after the tail was cut, so end names the last block really dragged: C in the example
  // above, not D.
  record->top = block->getId();
  record->end = block->getLastInChain()->getId();

  // The program left behind has changed size, so it is measured and laid out again from its root.
  // A chain that was a program itself leaves no holder.
  PEBlock* holder = prev != nullptr ? prev : parent;
  if (holder != nullptr) {
    PEBlock* root = holder->getRoot();
    root->measure();
    if (inner != nullptr) root->addToLayer(inner, true);
    root->layout(-1);
  }
  if (_dragLayer != nullptr) block->addToLayer(_dragLayer, true);
  draggedChain = block;
  draggingBlock = true;
  // Tells which space the chain's coordinates are in. Whoever takes the chain off the drag layer
  // converts them once and clears this; a second conversion would shift the chain.
  _chainInDragLayer = true;
  block->measure();
  block->setPosition(pos);
  block->layout(0);
  return true;
}

// Without a preview the chain becomes a free program where it is; with one it takes the preview's
// exact place. Returns the root of the program that now holds it. The drag's reference is left for
// the caller to release.
PEBlock* PEProgramEditor::moveBlocksToProgramArea_(PEBlock* chain) {
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr || chain == nullptr) return chain;
  engine::Node* inner = _scriptsCanvas != nullptr ? _scriptsCanvas->innerNode : nullptr;
  if (previewChain == nullptr) {
    chain->setDeleteMode(false);
    const engine::Vec2 at(chain->getX(), chain->getY());
    chain->setPosition(_chainInDragLayer ? dragToCanvas(at) : at);
    _chainInDragLayer = false;
    if (inner != nullptr) chain->addToLayer(inner, true);
    bringToFront(chain);
    character->addProgram(chain);
    return chain;
  }

  // Copied out because forgetPreview runs before they are last needed. The reference held through
  // replacedSlot passes to slot and is released further down.
  const int place = _previewPlace;
  PEBlock* target = _previewTarget;
  PEBlock* slot = replacedSlot;
  replacedSlot = nullptr;
  if (inner != nullptr) PEBlock::transferSprites(previewChain, chain, inner);
  const engine::Vec2 previewPos(previewChain->getX(), previewChain->getY());
  PEBlock* after = nullptr;
  // The preview run is unlinked and the real chain linked into the spot it left, with the same
  // block following it.
  const ChainSpot spot = unlinkRun(previewChain, previewLast, &after);
  character->removeProgram(chain);
  // Placed above a program, the chain becomes the new root. It needs the preview's position, and
  // it replaces the target in the character's list of programs.
  if (place == PLACE_ABOVE) {
    chain->setPosition(previewPos);
    linkRun(chain, spot, after);
    character->removeProgram(target);
    character->addProgram(chain);
  } else {
    linkRun(chain, spot, after);
  }
  forgetPreview();
  _chainInDragLayer = false;

  if (slot != nullptr) {
    // Undo hands this block back to setDraggingBlock as out, which returns it to the slot.
    if (PEHistoryRecord* record = character->getCurrentHistory()) record->out = slot->getId();
    chain->setDeleteMode(slot->isDeleteMode());
    if (slot->is(PEBlockKind::VALUE) || slot->is(PEBlockKind::VARIABLE)) {
      // Kept inside the reporter, to come back when it is dragged out again.
      chain->setDisplacedBlock(slot);
    } else {
      // A reporter that filled the slot moves out beside the block holding it.
      PEBlock* holder = chain->getParent() != nullptr ? chain->getParent() : chain;
      while (holder->is(PEBlockKind::FUNCTION) && holder->getParent() != nullptr) holder = holder->getParent();
      // The loop has climbed out of nested reporters, so the block lands beside the outer one.
      // With a holder at x 100 that is 80 wide, it goes to x 190.
      slot->setPosition(engine::Vec2(holder->getX() + holder->getWidth() + 10, holder->getY() - 10));
      slot->setDeleteMode(false);
      if (inner != nullptr) slot->addToLayer(inner, true);
      topDepth = slot->layout(topDepth + 10);
      character->addProgram(slot);
    }
    slot->release();
  }
  PEBlock* root = chain->getRoot();
  root->measure();
  bringToFront(root);
  return root;
}

// Returns true when the chain was thrown away. The palette lies left of the canvas, so a negative
// x in the canvas's space means a drop on it. A free parameter goes wherever it is dropped, since
// its copy remains in the header.
bool PEProgramEditor::discardDraggedBlock(const engine::Vec2& worldPosition) {
  PEBlock* chain = draggedChain;
  if (chain == nullptr || _scriptsCanvas == nullptr) return false;
  // Only a chain of its own: one already joined to a program stays.
  if (chain->getParent() != nullptr || chain->getPrevious() != nullptr) return false;
  const bool onPalette = _scriptsCanvas->convertToNodeSpace(worldPosition).x < 0;
  if (!onPalette && !isParameter(chain)) return false;
  if (previewChain != nullptr) revertTmpInsertBlocks_();
  if (onPalette) PEAudio::playEffect("se/cancel.m4a");
  if (_chainInDragLayer) {
    // Kept in canvas space: undo picks it up from there.
    chain->setPosition(dragToCanvas(engine::Vec2(chain->getX(), chain->getY())));
    _chainInDragLayer = false;
  }
  chain->removeSpritesRecursive();
  PECharacter* character = getCurrentCharacter();
  if (character != nullptr) {
    character->removeProgram(chain);
    if (onPalette) character->removeBlockCountsRecursivly(chain);
  }
  // Worked out before releaseDraggedChain, after which the chain may no longer exist.
  const bool definition = onPalette && chain->is(PEBlockKind::DEFINE) && character != nullptr;
  releaseDraggedChain();
  if (definition) {
    // A definition is never lost this way: it comes back on the next frame and
    // its deletion cannot be redone.
    std::weak_ptr<PEProgramEditor*> token = _liveToken;
    // The id is kept rather than the pointer: by the next frame another character may be open, and
    // then nothing is undone.
    const int32_t characterId = character->getId();
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([token, characterId] {
      std::shared_ptr<PEProgramEditor*> live = token.lock();
      if (!live) return;
      PEProgramEditor* editor = *live;
      PECharacter* current = editor->getCurrentCharacter();
      if (current == nullptr || current->getId() != characterId || editor->draggedChain != nullptr) return;
      editor->undoDraggedBlock(false);
      // Cuts off the record just undone. With index 4 and end 5, the undo leaves index 3 and the
      // end becomes 4, so no redo is left. The buttons are refreshed again because the undo set
      // them by the old end.
      current->historyEnd = current->historyIndex + 1;
      editor->updateHistoryButtons();
    });
  } else {
    recalcProgramContentArea_();
  }
  if (onPalette) onScroll(_scriptsCanvas);
  return true;
}

// May run twice in a row: undoDraggedBlock calls it after discardDraggedBlock may already have
// done so. The pointer is null by then, so the reference is dropped only once.
void PEProgramEditor::releaseDraggedChain() {
  if (draggedChain != nullptr) draggedChain->release();
  draggedChain = nullptr;
  draggingBlock = false;
  _chainInDragLayer = false;
}

// With dropIt the chain lands in the script as if let go there. Otherwise an open preview is
// reverted and the chain merely released.
void PEProgramEditor::releaseDragState(bool dropIt) {
  if (dropIt && draggedChain != nullptr && getCurrentCharacter() != nullptr) {
    moveBlocksToProgramArea_(draggedChain);
  } else if (previewChain != nullptr) {
    revertTmpInsertBlocks_();
  }
  releaseDraggedChain();
  if (tappedValueBlock != nullptr) tappedValueBlock->release();
  tappedValueBlock = nullptr;
  pickedPaletteBlock = nullptr;
  hoverTarget = nullptr;
  hoverPlace = 0;
  lastPreviewTarget = nullptr;
  grabbedPullTab = nullptr;
  isTap = false;
  pressFrames = 0;
  shakeCount = shakeDirection = shakeTicks = 0;
}

void PEProgramEditor::moveBlockPickerLayerTo(float x, float duration) {
  if (_blockPicker == nullptr) return;
  const float t = 1.0f / static_cast<float>(std::max(1, framesOf(1)));
  // One run per frame, plus one so that the last comes after the move has ended. At 30 frames a
  // second and a duration of 0.25, 7.5 rounds up to 8 and gives 9 runs.
  const auto times = static_cast<unsigned int>(std::ceil(duration / t)) + 1;
  std::weak_ptr<PEProgramEditor*> token = _liveToken;
  auto* follow = engine::CallFunc::create([token] {
    if (std::shared_ptr<PEProgramEditor*> live = token.lock()) {
      PEProgramEditor* editor = *live;
      if (editor->_blockPicker != nullptr) editor->onScrollingLayerResized(editor->_blockPicker->blocksArea);
    }
  });
  _blockPicker->runAction(engine::Repeat::create(engine::Sequence::create(engine::DelayTime::create(t), follow, nullptr), times));
  _blockPicker->runAction(engine::MoveTo::create(duration, engine::Vec2(x, _blockPicker->getPositionY())));
}
