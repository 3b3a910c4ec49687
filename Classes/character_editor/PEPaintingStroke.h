// The painting editor's strokes on its two pictures: which tool a touch
// paints with, the snapshot a second finger undoes a stroke to, the magic
// eraser's colour gate, and the edge clean-up after each step.
//
// The editor maps touches to picture cells and applies the returned effects
// (texture rebuild, outline redraw, selecting a tool); the pixels change here.
#pragma once

#include <cstdint>
#include <vector>

#include "character_editor/PEPixelTools.h"

class PEPaintingStroke {
 public:
  enum Tool : int { MOVE = 1, ERASER = 2, MAGIC_ERASER = 3, MAGIC_PEN = 4 };

  // What the editor must refresh after a touch.
  struct Effect {
    bool texture = false;
    bool outline = false;
    // A tool whose button is to be tapped, or 0.
    int selectTool = 0;
  };

  // Takes the pictures the tools work on: the working pixels are edited in
  // place, the reference is read. A reference of another size than the
  // working picture (files changed outside the application) would be read
  // past its end: a copy of the working picture stands in for it then.
  // Returns false in that case.
  bool setPictures(uint8_t* working, int width, int height, const uint8_t* reference, int referenceWidth,
                   int referenceHeight);
  const PEPixelTools::Canvas& getCanvas() const { return canvas; }

  // A finger went down on the cell; zoom is the canvas scale.
  Effect began(const PEPixelTools::Cell& cell, double zoom);
  Effect moved(const PEPixelTools::Cell& cell, double zoom);
  // A second finger arrived: a painting stroke is undone and the move tool
  // takes over. Owned is set when the tool was a painting tool.
  Effect secondTouch(bool* owned);
  Effect ended();

  int tool = MOVE;
  float brightness = 1.0f;
  // The outline is redrawn at every this many moves of a stroke.
  int outlineEvery = 30;

  int getStrokeTool() const { return strokeTool; }
  bool isArmed() const { return strokeArmed; }
  bool hasSnapshot() const { return !snapshot.empty(); }

 private:
  bool inside(const PEPixelTools::Cell& cell) const;
  const uint8_t* referenceAt(const PEPixelTools::Cell& cell) const;
  // Counts the step, redraws the outline now and then, and clears remnants at the edges.
  void afterStep(Effect& effect);

  PEPixelTools::Canvas canvas;
  std::vector<uint8_t> ownReference;
  std::vector<uint8_t> snapshot;
  int strokeTool = MOVE;
  bool strokeArmed = false;
  uint8_t strokeColour[4] = {0, 0, 0, 0};
  int moveCount = 0;
};
