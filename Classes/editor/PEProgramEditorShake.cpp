// Shaking a dragged chain left and right breaks off what hangs below its top
// block: six quick reversals over a wide enough path, once per drag.
#include <cmath>

#include "blocks/PEBlock.h"
#include "editor/PEConnectionPlace.h"
#include "editor/PEProgramEditor.h"
#include "stage/PECharacter.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"

namespace {

bool canShake(const PEBlock* block) {
  return block->is(PEBlockKind::ACTION) || block->is(PEBlockKind::LOOP) || block->is(PEBlockKind::IF) ||
         block->is(PEBlockKind::IFELSE) || block->is(PEBlockKind::DEFINE) || block->is(PEBlockKind::LISTENER);
}

}  // namespace

// Returns true only when a part was broken off. A shakeCount of -1 ends the detection for this
// drag, whether it succeeded or not.
bool PEProgramEditor::shakeAndDropBlock(float dx, float dy) {
  PEBlock* top = draggedChain;
  if (top == nullptr || shakeCount < 0 || (dx == 0 && dy == 0) || !canShake(top)) return false;
  if (touchMax.y - touchMin.y > 100) {
    // A drag that wanders vertically is not a shake.
    shakeCount = -1;
    return false;
  }
  if ((dx > 5 && shakeDirection < 0) || (dx < -5 && shakeDirection > 0)) {
    // At 60 fps a reversal within 30 ticks of the last adds one; a slower one starts again at 1.
    // The first stroke only sets the direction, so six reversals take seven strokes.
    shakeCount = shakeTicks < framesOf(0.5f) ? shakeCount + 1 : 1;
    PELog(dx > 5 ? "@@@ shake <= => (tick=%d, count=%d)" : "@@@ shake => <= (tick=%d, count=%d)", shakeTicks,
          shakeCount);
    // Starts at 1 because update advances the counter only above zero.
    shakeTicks = 1;
  }
  if (dx > 5) shakeDirection = 1;
  if (dx < -5) shakeDirection = -1;
  if (shakeCount < 6 || touchMax.x - touchMin.x < 32) return false;
  shakeCount = -1;

  PECharacter* character = getCurrentCharacter();
  int place = PLACE_AFTER;
  PEBlock* part = top->getNext();
  if (part == nullptr) {
    place = PLACE_ELSE;
    part = top->getElseChain();
  }
  if (part == nullptr) {
    place = PLACE_BODY;
    part = top->getChildren();
  }
  if (part == nullptr || character == nullptr) return false;
  if (previewChain != nullptr) revertTmpInsertBlocks_();

  const engine::Vec2 before(part->getX(), part->getY());
  // Cutting may drop the chain's own reference, so the part is held until the canvas and the
  // character have taken it.
  part->retain();
  if (place == PLACE_AFTER) {
    top->cutNext();
  } else {
    part->removeFromParent();
  }
  // What followed the top block lands 20 lower; an else or body chain lands 40 to the right.
  const engine::Vec2 offset = place == PLACE_AFTER ? engine::Vec2(0, -20) : engine::Vec2(40, 0);
  if (_scriptsCanvas != nullptr) part->addToLayer(_scriptsCanvas->innerNode, true);
  part->setPosition(dragToCanvas(before) + offset);
  bringToFront(part);
  character->addProgram(part);
  part->release();

  PEHistoryRecord* record = pushHistoryRecord(false);
  record->source = top->getId();
  record->place = place;
  // Both hold the position the part had before the cut, not its new place on the canvas.
  record->from = record->to = before;
  record->top = part->getId();
  record->end = part->getLastInChain()->getId();
  return true;
}
