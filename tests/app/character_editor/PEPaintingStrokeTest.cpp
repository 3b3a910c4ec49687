// Strokes of the painting editor on small synthetic pictures: the snapshot a
// second finger restores and the tool that returns on release, strokes that
// start outside the picture, the magic eraser's colour gate, the radii at
// zoom 0.3 and 4, the clean-up after an eraser step, and a reference picture
// of another size.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "character_editor/PEPaintingStroke.h"

namespace {

using Cell = PEPixelTools::Cell;
using Tool = PEPaintingStroke::Tool;

std::vector<uint8_t> solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
    pixels[i + 3] = 255;
  }
  return pixels;
}

uint8_t alphaAt(const std::vector<uint8_t>& pixels, int width, int x, int y) {
  return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3];
}

// The run of clear pixels along the row through (x, y).
int clearRun(const std::vector<uint8_t>& pixels, int width, int y) {
  // Counts the clear pixels of the whole row, side by side or not. That equals the width of an
  // erased disc as long as nothing else in the row is clear.
  int run = 0;
  for (int x = 0; x < width; ++x) run += alphaAt(pixels, width, x, y) == 0 ? 1 : 0;
  return run;
}

// The stroke works on raw pointers into the two vectors, so the fixture must outlive its use and
// neither vector may get a new buffer without another setPictures. The reference is initialised
// from working, which therefore has to be declared before it.
struct StrokeFixture {
  int width;
  int height;
  std::vector<uint8_t> working;
  std::vector<uint8_t> reference;
  PEPaintingStroke stroke;

  StrokeFixture(int w, int h) : width(w), height(h), working(solid(w, h, 200, 0, 0)), reference(working) {
    stroke.setPictures(working.data(), w, h, reference.data(), w, h);
  }
};

TEST(PEPaintingStrokeTest, ASecondFingerRestoresTheSnapshotAndTheToolReturnsOnRelease) {
  for (int tool : {Tool::ERASER, Tool::MAGIC_ERASER, Tool::MAGIC_PEN}) {
    StrokeFixture f(40, 40);
    // The pen copies from the red reference, so on an equally red working picture its stroke would
    // leave no difference to detect. Black makes the painting visible.
    if (tool == Tool::MAGIC_PEN) f.working = solid(40, 40, 0, 0, 0);
    // The assignment above can give the vector another buffer, so the stroke has to be handed the
    // pointers again.
    f.stroke.setPictures(f.working.data(), 40, 40, f.reference.data(), 40, 40);
    const std::vector<uint8_t> before = f.working;
    f.stroke.tool = tool;
    EXPECT_TRUE(f.stroke.began({20, 20}, 4.0).texture);
    f.stroke.moved({22, 20}, 4.0);
    EXPECT_NE(f.working, before) << tool;
    bool owned = false;
    const PEPaintingStroke::Effect effect = f.stroke.secondTouch(&owned);
    EXPECT_TRUE(owned);
    EXPECT_EQ(effect.selectTool, Tool::MOVE);
    EXPECT_TRUE(effect.texture && effect.outline);
    // The restore undoes both the first touch and the move, back to the state before the stroke
    // began.
    EXPECT_EQ(f.working, before) << tool;
    EXPECT_EQ(f.stroke.tool, Tool::MOVE);
    // The second finger switched the tool to MOVE; the end of the stroke brings the painting tool
    // back and drops the snapshot.
    EXPECT_EQ(f.stroke.ended().selectTool, tool) << "the painting tool returns";
    EXPECT_EQ(f.stroke.tool, tool);
    EXPECT_FALSE(f.stroke.hasSnapshot());
  }
  StrokeFixture f(10, 10);
  // Starts as true so that the check below shows the call clearing it.
  bool owned = true;
  EXPECT_EQ(f.stroke.secondTouch(&owned).selectTool, 0);
  EXPECT_FALSE(owned) << "the move tool leaves a second finger to the scroller";
}

TEST(PEPaintingStrokeTest, AStrokeFromOutsideTakesNoSnapshotYetErasesWhenMovingIn) {
  StrokeFixture f(40, 40);
  f.stroke.tool = Tool::ERASER;
  const std::vector<uint8_t> before = f.working;
  // At zoom 4 the eraser's radius is 32 / 4 = 8, so a disc around x = -5 would reach column 3. The
  // picture still stays as it was, because a start outside erases nothing.
  EXPECT_FALSE(f.stroke.began({-5, 20}, 4.0).texture);
  EXPECT_FALSE(f.stroke.hasSnapshot());
  EXPECT_EQ(f.working, before) << "nothing at the start";
  f.stroke.moved({3, 20}, 4.0);
  EXPECT_EQ(alphaAt(f.working, 40, 3, 20), 0);
  // Without a snapshot the second finger has nothing to restore, and must not try.
  bool owned = false;
  f.stroke.secondTouch(&owned);
  EXPECT_TRUE(owned);
  EXPECT_EQ(alphaAt(f.working, 40, 3, 20), 0);
  EXPECT_EQ(f.stroke.ended().selectTool, 0) << "no painting stroke started";
}

TEST(PEPaintingStrokeTest, MagicEraserGateClosesOnAnotherColourForTheRestOfTheStroke) {
  StrokeFixture f(40, 10);
  // The right half is blue in both pictures.
  for (int y = 0; y < 10; ++y) {
    // Both pictures get the same blue half, so the working picture and its reference agree on the
    // colour at every point.
    for (int x = 20; x < 40; ++x) {
      for (auto* p : {&f.working, &f.reference}) {
        uint8_t* pixel = p->data() + (static_cast<size_t>(y) * 40 + x) * 4;
        pixel[0] = 0;
        pixel[2] = 200;
      }
    }
  }
  f.stroke.tool = Tool::MAGIC_ERASER;
  f.stroke.began({2, 5}, 8.0);  // radius 4
  EXPECT_TRUE(f.stroke.isArmed());
  EXPECT_EQ(alphaAt(f.working, 40, 2, 5), 0);
  // The point (30, 5) is blue while the stroke started on red, which closes the gate and leaves
  // the blue pixel opaque.
  f.stroke.moved({30, 5}, 8.0);
  EXPECT_FALSE(f.stroke.isArmed());
  EXPECT_EQ(alphaAt(f.working, 40, 30, 5), 255);
  // Column 12 is red again and lies outside the first disc, which ended at column 2 + 4 = 6. It
  // would be erased if the gate could reopen.
  f.stroke.moved({12, 5}, 8.0);
  EXPECT_EQ(alphaAt(f.working, 40, 12, 5), 255) << "disarmed for the rest of the stroke";
  f.stroke.ended();
  f.stroke.began({-1, 5}, 8.0);
  f.stroke.moved({12, 5}, 8.0);
  EXPECT_EQ(alphaAt(f.working, 40, 12, 5), 255) << "a stroke from outside is never armed";
}

TEST(PEPaintingStrokeTest, EraserRadiiFollowTheZoom) {
  struct Case {
    double zoom;
    int run;
  };
  // A disc clears 2 × radius + 1 pixels in its middle row. Zoom 0.3 gives 32 / 0.3 = 106 after
  // truncation and so 213 pixels, columns 44 to 256, which still fit into the 300.
  for (const Case& c : {Case{4.0, 17}, Case{0.3, 213}, Case{1.0, 65}}) {
    StrokeFixture f(300, 300);
    f.stroke.tool = Tool::ERASER;
    f.stroke.began({150, 150}, c.zoom);
    EXPECT_EQ(clearRun(f.working, 300, 150), c.run) << c.zoom;
  }
}

TEST(PEPaintingStrokeTest, AnEraserStepClearsASpeckAtTheEdge) {
  StrokeFixture f(40, 40);
  // Assigning the same number of bytes keeps the vector's buffer, so the pointers held by the
  // stroke stay valid here.
  f.working.assign(f.working.size(), 0);
  for (int y = 10; y < 30; ++y) {
    for (int x = 5; x < 35; ++x) f.working[(static_cast<size_t>(y) * 40 + x) * 4 + 3] = 255;
  }
  // The speck covers rows 2 to 6 and the figure starts at row 10, which leaves three clear rows
  // between them.
  for (int y = 2; y < 7; ++y) {
    for (int x = 12; x < 17; ++x) f.working[(static_cast<size_t>(y) * 40 + x) * 4 + 3] = 255;
  }
  f.stroke.tool = Tool::ERASER;
  // Zoom 32 makes the radius 1, and the disc lies inside the figure. The speck is therefore
  // removed by the clean-up that follows the step, not by the eraser itself.
  f.stroke.began({30, 25}, 32.0);
  const PEPaintingStroke::Effect effect = f.stroke.moved({30, 25}, 32.0);
  EXPECT_TRUE(effect.outline);
  EXPECT_EQ(alphaAt(f.working, 40, 14, 4), 0);
  EXPECT_EQ(PEPixelTools::boundingBox(f.working.data(), 40, 40).top, 10);
}

TEST(PEPaintingStrokeTest, OutlineIsRedrawnEveryFewMoves) {
  StrokeFixture f(60, 60);
  f.stroke.tool = Tool::ERASER;
  f.stroke.outlineEvery = 3;
  f.stroke.began({30, 30}, 32.0);
  std::string redrawn;
  // Moves are counted even when the finger stays in place, and the touch that begins the stroke
  // does not count: the third and sixth moves report an outline.
  for (int i = 0; i < 7; ++i) redrawn += f.stroke.moved({30, 30}, 32.0).outline ? 'o' : '-';
  EXPECT_EQ(redrawn, "--o--o-");
}

TEST(PEPaintingStrokeTest, AReferenceOfAnotherSizeIsReplacedByACopyOfTheWorkingPicture) {
  std::vector<uint8_t> working = solid(8, 8, 10, 20, 30);
  std::vector<uint8_t> reference = solid(4, 4, 200, 200, 200);
  PEPaintingStroke stroke;
  // The 4 × 4 reference has only 64 bytes where the 8 × 8 canvas needs 256, so the call reports
  // false and the stroke continues on a copy of its own.
  EXPECT_FALSE(stroke.setPictures(working.data(), 8, 8, reference.data(), 4, 4));
  EXPECT_NE(stroke.getCanvas().reference, reference.data());
  EXPECT_EQ(std::vector<uint8_t>(stroke.getCanvas().reference, stroke.getCanvas().reference + working.size()),
            working);
  // The magic pen now paints the working picture back over its whole area.
  stroke.tool = Tool::MAGIC_PEN;
  // At zoom 1 the pen's radius is 16, while the far corner is under 10 pixels away, so the whole
  // picture is painted. It stays the same only because the copy equals it; the rejected reference
  // would have left 200s.
  stroke.began({7, 7}, 1.0);
  EXPECT_EQ(working, solid(8, 8, 10, 20, 30));
  std::vector<uint8_t> same = solid(4, 4, 1, 2, 3);
  // A matching size is accepted, and the stroke then reads the caller's buffer itself, which has
  // to stay alive as long as the stroke uses it.
  EXPECT_TRUE(stroke.setPictures(same.data(), 4, 4, reference.data(), 4, 4));
  EXPECT_EQ(stroke.getCanvas().reference, reference.data());
}

}  // namespace
