/*
 * Turns one touch, from began() through moved() to ended(), into edits of the working pixels, and
 * answers with an Effect naming what the caller has to refresh. setPictures() comes first, since
 * without a working picture the strokes change nothing. The canvas only points at the caller's
 * buffers, so these must outlive its use. tool is the current choice and strokeTool the one the
 * stroke began with; the difference lets ended() hand the painting tool back after secondTouch()
 * has switched to MOVE.
 */
#include "character_editor/PEPaintingStroke.h"

#include <algorithm>
#include <cstdlib>

#include "utils/PELog.h"

bool PEPaintingStroke::setPictures(uint8_t* working, int width, int height, const uint8_t* reference,
                                   int referenceWidth, int referenceHeight) {
  canvas = {working, reference, width, height};
  ownReference.clear();
  snapshot.clear();
  if (working == nullptr || (reference != nullptr && referenceWidth == width && referenceHeight == height)) {
    return true;
  }
  PELog("character_edit_reference_mismatch=%dx%d,%dx%d", referenceWidth, referenceHeight, width, height);
  // The copy keeps the colours of this moment while strokes change the working pixels. A null
  // reference beside a working picture also takes this path and returns false.
  ownReference.assign(working, working + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  canvas.reference = ownReference.data();
  return false;
}

bool PEPaintingStroke::inside(const PEPixelTools::Cell& cell) const {
  return cell.column >= 0 && cell.row >= 0 && cell.column < canvas.width && cell.row < canvas.height;
}

// Does no bounds check of its own: the cell must have passed inside().
const uint8_t* PEPaintingStroke::referenceAt(const PEPixelTools::Cell& cell) const {
  return canvas.reference + (static_cast<size_t>(cell.row) * canvas.width + cell.column) * 4;
}

PEPaintingStroke::Effect PEPaintingStroke::began(const PEPixelTools::Cell& cell, double zoom) {
  Effect effect;
  // A stroke that starts outside the picture must not inherit the last
  // stroke's colour gate.
  strokeArmed = false;
  if (canvas.working == nullptr || !inside(cell)) return effect;
  strokeArmed = true;
  moveCount = 0;
  snapshot.assign(canvas.working, canvas.working + static_cast<size_t>(canvas.width) *
                                                       static_cast<size_t>(canvas.height) * 4);
  strokeTool = tool;
  // Read from the reference because an erased working pixel is zeroed and no longer tells its
  // colour.
  const uint8_t* colour = referenceAt(cell);
  for (int c = 0; c < 4; ++c) strokeColour[c] = colour[c];
  const uint8_t* under = canvas.working + (static_cast<size_t>(cell.row) * canvas.width + cell.column) * 4;
  switch (tool) {
    case MAGIC_PEN:
      PEPixelTools::paintBack(canvas, cell.column, cell.row, PEPixelTools::magicPenRadius(zoom), brightness);
      break;
    case MAGIC_ERASER:
      PEPixelTools::magicErase(canvas, cell.column, cell.row, PEPixelTools::eraserRadius(zoom), under[0],
                               under[1], under[2]);
      break;
    case ERASER:
      PEPixelTools::erase(canvas, cell.column, cell.row, PEPixelTools::eraserRadius(zoom));
      break;
    default:
      break;
  }
  effect.texture = true;
  return effect;
}

PEPaintingStroke::Effect PEPaintingStroke::moved(const PEPixelTools::Cell& cell, double zoom) {
  Effect effect;
  if (canvas.working == nullptr) return effect;
  if (tool == ERASER) {
    // No inside() test is needed: erase() clips its disc, so a finger just off the picture still
    // erases the part that reaches in.
    PEPixelTools::erase(canvas, cell.column, cell.row, PEPixelTools::eraserRadius(zoom));
    effect.texture = true;
    afterStep(effect);
  } else if (tool == MAGIC_PEN) {
    if (inside(cell)) {
      // The pen skips afterStep(), so the edge clean-up does not run on what it has just painted
      // back.
      PEPixelTools::paintBack(canvas, cell.column, cell.row, PEPixelTools::magicPenRadius(zoom), brightness);
      effect.texture = true;
    }
  } else if (tool == MAGIC_ERASER && strokeArmed && inside(cell)) {
    const uint8_t* colour = referenceAt(cell);
    bool close = true;
    // Each channel may differ by 30 at most: from a start value of 200, 230 passes and 231 stops
    // the erasing until the next began().
    for (int c = 0; c < 3; ++c) close = close && std::abs(colour[c] - strokeColour[c]) <= 30;
    if (!close) {
      // Another colour ends this stroke's erasing.
      strokeArmed = false;
      return effect;
    }
    PEPixelTools::magicErase(canvas, cell.column, cell.row, PEPixelTools::eraserRadius(zoom), colour[0],
                             colour[1], colour[2]);
    effect.texture = true;
    afterStep(effect);
  }
  return effect;
}

void PEPaintingStroke::afterStep(Effect& effect) {
  moveCount += 1;
  // With outlineEvery at 30, steps 30, 60 and 90 ask for the outline; the test for zero keeps the
  // remainder defined.
  if (outlineEvery > 0 && moveCount % outlineEvery == 0) effect.outline = true;
  if (PEPixelTools::cleanEdgesFully(canvas.working, canvas.width, canvas.height)) {
    effect.outline = true;
    effect.texture = true;
  }
}

PEPaintingStroke::Effect PEPaintingStroke::secondTouch(bool* owned) {
  Effect effect;
  const bool painting = tool == ERASER || tool == MAGIC_ERASER || tool == MAGIC_PEN;
  if (owned != nullptr) *owned = painting;
  if (!painting) return effect;
  // A stroke that began outside the picture took no snapshot: nothing to undo.
  if (!snapshot.empty() && canvas.working != nullptr) {
    std::copy(snapshot.begin(), snapshot.end(), canvas.working);
  }
  effect.texture = true;
  effect.outline = true;
  effect.selectTool = MOVE;
  // strokeTool stays as it was, which is how ended() knows what to restore; with MOVE set, further
  // moves change no pixels.
  tool = MOVE;
  return effect;
}

PEPaintingStroke::Effect PEPaintingStroke::ended() {
  Effect effect;
  snapshot.clear();
  // clear() alone would keep the capacity, a full picture's worth of bytes, between strokes.
  snapshot.shrink_to_fit();
  if (strokeTool != tool) {
    effect.selectTool = strokeTool;
    tool = strokeTool;
  }
  strokeTool = MOVE;
  effect.outline = canvas.working != nullptr;
  return effect;
}
