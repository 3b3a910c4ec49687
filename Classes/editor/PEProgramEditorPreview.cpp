// The connection preview: while a chain is dragged, a copy of it sits where the
// chain would connect and wears the chain's sprites, so the program makes room
// and shows the chain in place. Links are changed only through the block's own
// chain operations, so every reference the links stand for stays balanced.
#include "blocks/PEBlock.h"
#include "editor/PEConnectionPlace.h"
#include "editor/PEProgramEditor.h"
#include "sound/PEAudio.h"
#include "ui/PEScrollingLayer.h"

PEProgramEditor::ChainSpot PEProgramEditor::unlinkRun(PEBlock* first, PEBlock* last, PEBlock** after) {
  *after = last->getNext();
  if (*after != nullptr) {
    (*after)->retain();
    last->cutNext();
  }
  ChainSpot spot;
  spot.before = first->getPrevious();
  spot.holder = first->getParentLink();
  spot.type = first->getChainType();
  first->retain();
  if (spot.before != nullptr) {
    spot.before->cutNext();
  } else if (spot.holder != nullptr) {
    first->removeFromParent();
  }
  return spot;
}

void PEProgramEditor::linkRun(PEBlock* first, const ChainSpot& spot, PEBlock* after) {
  if (spot.before != nullptr) {
    spot.before->insertNext(first);
  } else if (spot.holder != nullptr) {
    if (spot.type == 1) {
      spot.holder->prependArgument(first);
    } else if (spot.type == 3) {
      spot.holder->prependElse(first);
    } else {
      spot.holder->prependChild(first);
    }
  }
  if (after != nullptr) {
    first->getLastInChain()->insertNext(after);
    after->release();
  }
}

void PEProgramEditor::relayoutAround(PEBlock* block) {
  if (PEBlock* holder = block->getParent()) holder->measureSelf();
  block->getRoot()->layout(-1);
}

void PEProgramEditor::tmpInsertBlocks_(PEBlock* target, int place) {
  if (draggedChain == nullptr || target == nullptr || previewChain != nullptr) return;
  const bool reporter = draggedChain->isReporter();
  if (reporter && target->getParent() == nullptr && target->getPrevious() == nullptr) return;
  if (place < PLACE_ABOVE || place > PLACE_SLOT) return;
  if (target != lastPreviewTarget) {
    lastPreviewTarget = target;
    PEAudio::playEffect("se/connected.m4a");
  }
  previewChain = draggedChain->cloneChain();
  previewChain->retain();
  engine::Node* inner = _scriptsCanvas != nullptr ? _scriptsCanvas->innerNode : nullptr;
  if (inner != nullptr) PEBlock::transferSprites(draggedChain, previewChain, inner);
  previewLast = reporter ? previewChain : previewChain->getLastInChain();
  switch (place) {
    case PLACE_ABOVE: {
      float height = 0;
      for (PEBlock* block = previewChain; block != nullptr; block = block->getNext()) height += block->getHeight();
      previewChain->setPosition(engine::Vec2(target->getX(), target->getY() + height));
      target->linkAfter(previewLast);
      break;
    }
    case PLACE_BODY:
      target->prependChild(previewChain);
      break;
    case PLACE_ELSE:
      target->prependElse(previewChain);
      break;
    case PLACE_AFTER:
      target->insertNext(previewChain);
      break;
    default:
      // The slot leaves its line for the preview; it is kept to come back,
      // whole: its blinking ends here, where leaving the canvas would stop
      // it halfway through a fade.
      target->stopAllActions(nullptr);
      target->setOpacity(255);
      target->retain();
      replacedSlot = target;
      target->replaceWith(previewChain);
      replacedSlot->detachSpritesRecursive();
      break;
  }
  _previewTarget = target;
  _previewPlace = place;
  hoverTarget = reporter ? previewChain : target;
  relayoutAround(previewChain);
}

void PEProgramEditor::revertTmpInsertBlocks_() {
  if (previewChain == nullptr) return;
  PEBlock* after = nullptr;
  const ChainSpot spot = unlinkRun(previewChain, previewLast, &after);
  PEBlock* changed = nullptr;
  if (replacedSlot != nullptr) {
    linkRun(replacedSlot, spot, after);
    if (_scriptsCanvas != nullptr) replacedSlot->addToLayer(_scriptsCanvas->innerNode, false);
    changed = replacedSlot;
  } else if (spot.before != nullptr || spot.holder != nullptr) {
    changed = spot.before != nullptr ? spot.before : spot.holder;
    if (after != nullptr) {
      linkRun(after, spot, nullptr);
      after->release();
    }
  } else if (after != nullptr) {
    // A program joined from above: it stays a program of its own.
    changed = after;
    after->release();
  }
  if (changed != nullptr) {
    if (changed == spot.holder) changed->measureSelf();
    relayoutAround(changed);
  }
  if (draggedChain != nullptr && _dragLayer != nullptr) {
    PEBlock::transferSprites(previewChain, draggedChain, _dragLayer);
    draggedChain->layout(0);
  }
  if (replacedSlot != nullptr) {
    replacedSlot->release();
    replacedSlot = nullptr;
  }
  forgetPreview();
}

void PEProgramEditor::forgetPreview() {
  // The editor's reference and the one unlinkRun handed over.
  previewChain->release();
  previewChain->release();
  previewChain = nullptr;
  previewLast = nullptr;
  _previewTarget = nullptr;
  _previewPlace = 0;
  hoverTarget = nullptr;
  hoverPlace = 0;
  hoverPos = engine::Vec2::ZERO;
}
