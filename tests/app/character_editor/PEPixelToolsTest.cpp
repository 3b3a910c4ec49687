// The painting editor's pixel operations on small synthetic pictures, each
// checked against the exact buffer it must leave: eraser and magic pen discs,
// the magic eraser's colour edges, alpha gate and visit marks, the bounding
// box, the edge clean-up, flips at every rotation, brightness, the touch
// mapping and the crop of parts scrolled out of the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "character_editor/PEPixelTools.h"

namespace {

using Box = PEPixelTools::Box;
using Cell = PEPixelTools::Cell;

struct Rgba {
  uint8_t r, g, b, a;
};

// The colour is zero as well as the alpha, so a byte comparison with a clear picture also catches
// colour left behind.
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kRed{200, 0, 0, 255};
// Differs from kRed by at most 10 in a channel, for an area of almost the same colour behind the
// blue line.
constexpr Rgba kNearRed{210, 10, 5, 255};
constexpr Rgba kBlue{0, 0, 200, 255};

// A picture of width × height pixels, rows from the top.
struct Picture {
  int width;
  int height;
  std::vector<uint8_t> bytes;

  // Sizes the buffer before filling it, as set writes straight into the bytes. The member order
  // matters: width and height come first.
  Picture(int w, int h, Rgba fill = kClear) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 4) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) set(x, y, fill);
    }
  }

  // One character a pixel: '.' clear, 'r' red, 'n' near red, 'b' blue.
  static Picture fromRows(const std::vector<std::string>& rows) {
    // The width comes from the first row and every row is indexed up to it, so there must be at
    // least one row and none may be shorter than the first.
    Picture picture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        // Any character without a colour of its own becomes clear.
        picture.set(x, y, c == 'r' ? kRed : c == 'n' ? kNearRed : c == 'b' ? kBlue : kClear);
      }
    }
    return picture;
  }

  // Gives the first of the pixel's four bytes without checking the range, so callers must stay
  // inside the picture.
  uint8_t* at(int x, int y) { return bytes.data() + (static_cast<size_t>(y) * width + x) * 4; }
  void set(int x, int y, Rgba value) {
    uint8_t* p = at(x, y);
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
  }
  // All four bounds are inclusive. A right bound below the left one fills nothing, which
  // figureWithTopPiece uses for a piece of width 0.
  void fill(int left, int top, int right, int bottom, Rgba value) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) set(x, y, value);
    }
  }
  uint8_t alpha(int x, int y) const { return bytes[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// The size is taken from the working picture, so the reference must have the same one. The canvas
// holds plain pointers, and both pictures have to outlive it.
PEPixelTools::Canvas canvasOf(Picture& working, const Picture& reference) {
  return {working.bytes.data(), reference.bytes.data(), working.width, working.height};
}

// Which pixels are opaque, one row a string, for readable failure messages.
std::vector<std::string> mask(const Picture& picture) {
  std::vector<std::string> rows;
  for (int y = 0; y < picture.height; ++y) {
    std::string row;
    // Any alpha other than 0 counts as opaque, even 1. Tests that care about the exact alpha or
    // colour compare the bytes instead.
    for (int x = 0; x < picture.width; ++x) row += picture.alpha(x, y) == 0 ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

TEST(PEPixelToolsTest, RadiiCoverTheSameScreenAreaAtEveryZoom) {
  struct Case {
    double zoom;
    int eraser;
    int pen;
  };
  // The radius is 32 / zoom for the eraser and 16 / zoom for the pen, truncated: at 0.3 these are
  // 106.67 and 53.33, so 106 and 53.
  for (const Case& c : {Case{1.0, 32, 16}, Case{4.0, 8, 4}, Case{0.3, 106, 53}, Case{2.0, 16, 8}}) {
    EXPECT_EQ(PEPixelTools::eraserRadius(c.zoom), c.eraser) << c.zoom;
    EXPECT_EQ(PEPixelTools::magicPenRadius(c.zoom), c.pen) << c.zoom;
  }
}

TEST(PEPixelToolsTest, EraserClearsTheDiscWithInclusiveBounds) {
  struct Case {
    const char* name;
    int x, y, radius;
    std::vector<std::string> expected;
  };
  // A pixel belongs to the disc when dx² + dy² is at most radius². With radius 1 the diagonal
  // neighbour has 2 and stays, which leaves a plus; with radius 2 it goes, while (2, 1) has 5 and
  // stays.
  const std::vector<Case> cases = {
      {"radius 0 clears the one pixel", 2, 2, 0, {"#####", "#####", "##.##", "#####", "#####"}},
      {"radius 1 is a plus", 2, 2, 1, {"#####", "##.##", "#...#", "##.##", "#####"}},
      {"radius 2 reaches the rows two away", 2, 2, 2, {"##.##", "#...#", ".....", "#...#", "##.##"}},
      {"at the corner the outside is skipped", 0, 0, 1, {"..###", ".####", "#####", "#####", "#####"}},
      {"a negative radius does nothing", 2, 2, -1, {"#####", "#####", "#####", "#####", "#####"}},
      {"a centre outside still reaches in", 5, 2, 1, {"#####", "#####", "####.", "#####", "#####"}},
  };
  for (const Case& c : cases) {
    Picture working(5, 5, kRed);
    // The working picture also serves as its own reference, since the eraser's result here depends
    // only on the disc.
    PEPixelTools::erase(canvasOf(working, working), c.x, c.y, c.radius);
    EXPECT_EQ(mask(working), c.expected) << c.name;
    // Erased pixels lose their colour too, not only their alpha.
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        if (working.alpha(x, y) == 0) {
          EXPECT_EQ(working.at(x, y)[0], 0) << c.name;
        }
      }
    }
  }
}

TEST(PEPixelToolsTest, MagicPenPaintsTheReferenceBackWithExclusiveUpperBounds) {
  Picture reference(5, 5, Rgba{100, 200, 30, 255});
  // This pixel is inside the square of rows and columns visited but at a squared distance of 2
  // from the centre, so painting it would show that the disc test was skipped.
  reference.set(1, 1, Rgba{100, 200, 30, 90});
  {
    Picture working(5, 5);
    // The ranges run from 2 up to but excluding 2. This differs from the eraser, where radius 0
    // still clears the one pixel.
    PEPixelTools::paintBack(canvasOf(working, reference), 2, 2, 0, 1.0f);
    EXPECT_EQ(working.bytes, Picture(5, 5).bytes) << "radius 0 has empty ranges";
  }
  Picture working(5, 5);
  // The factor 2 turns the reference colour 100, 200, 30 into 200, 400 and 60, and the 400 is
  // limited to 255.
  PEPixelTools::paintBack(canvasOf(working, reference), 2, 2, 1, 2.0f);
  // Rows and columns 1 up to but excluding 3, within the disc: (2,1), (1,2), (2,2).
  EXPECT_EQ(mask(working), (std::vector<std::string>{".....", "..#..", ".##..", ".....", "....."}));
  const uint8_t* p = working.at(2, 2);
  EXPECT_EQ(p[0], 200);
  EXPECT_EQ(p[1], 255) << "limited to 255";
  EXPECT_EQ(p[2], 60);
  EXPECT_EQ(p[3], 255);
  EXPECT_EQ(working.alpha(1, 1), 0) << "(1,1) lies outside the disc";
}

TEST(PEPixelToolsTest, MagicEraserStopsAtAOnePixelColourLine) {
  Picture reference = Picture::fromRows({"rrrbnnn", "rrrbnnn", "rrrbnnn", "rrrbnnn"});
  Picture working = reference;
  // Radius 10 covers the whole picture, as its farthest pixel (6, 3) has a squared distance of 29.
  // What holds the eraser back is therefore the blue column, not the edge of the disc.
  PEPixelTools::magicErase(canvasOf(working, reference), 1, 1, 10, kRed.r, kRed.g, kRed.b);
  EXPECT_EQ(mask(working), (std::vector<std::string>{"...####", "...####", "...####", "...####"}));
  // The mask shows only the alpha, so the colour of the erased pixels is checked separately.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(working.at(x, y)[0], 0) << x << "," << y;
  }
  // The near-red area on the other side is untouched, colour and all.
  EXPECT_EQ(working.at(5, 2)[0], kNearRed.r);
}

TEST(PEPixelToolsTest, MagicEraserPassesThroughErasedPixelsOfTheSameColour) {
  Picture reference = Picture::fromRows({"rrrrrrr", "rrrrrrr", "rrrrrrr"});
  Picture working = reference;
  // Column 3 is already clear in the working picture but still red in the reference. The eraser
  // has to cross it to reach the three columns on the right.
  working.fill(3, 0, 3, 2, kClear);
  PEPixelTools::magicErase(canvasOf(working, reference), 0, 1, 10, kRed.r, kRed.g, kRed.b);
  EXPECT_EQ(working.bytes, Picture(7, 3).bytes);
}

TEST(PEPixelToolsTest, MagicEraserKeepsToItsDisc) {
  Picture reference(20, 1, kRed);
  Picture working = reference;
  // The disc includes its rim: columns 0 to 5 go, and column 6, at distance 6, is the first to
  // stay.
  PEPixelTools::magicErase(canvasOf(working, reference), 0, 0, 5, kRed.r, kRed.g, kRed.b);
  EXPECT_EQ(mask(working), (std::vector<std::string>{"......##############"}));
}

TEST(PEPixelToolsTest, MagicEraserAlphaGateAndVisitMarks) {
  struct Case {
    const char* name;
    uint8_t startAlpha;
    std::vector<std::string> expected;
  };
  // A stray pixel of alpha 1 of another colour lies apart from the red area.
  const std::vector<Case> cases = {
      {"a qualifying start also clears the stray mark in its square", 255, {"......", "......", "......"}},
      {"a start on alpha 128 changes nothing at all", 128, {"###...", "###.#.", "###..."}},
      {"alpha 250 does not qualify either", 250, {"###...", "###.#.", "###..."}},
      {"alpha 251 does", 251, {"......", "......", "......"}},
  };
  for (const Case& c : cases) {
    Picture reference = Picture::fromRows({"rrr...", "rrr.b.", "rrr..."});
    Picture working = reference;
    // Alpha 1 is taken as a visit mark. This pixel is blue and not connected to the red area, but
    // it lies three columns from the start, just inside the square of radius 3, and is cleared
    // with the marks.
    working.set(4, 1, Rgba{0, 0, 200, 1});
    // Only the start pixel's alpha changes, which isolates the gate: 251 lets the erasing begin,
    // and 250 does not.
    working.at(1, 1)[3] = c.startAlpha;
    const Picture before = working;
    PEPixelTools::magicErase(canvasOf(working, reference), 1, 1, 3, kRed.r, kRed.g, kRed.b);
    EXPECT_EQ(mask(working), c.expected) << c.name;
    // An opaque first corner stands for a case without any change. Comparing the bytes there also
    // catches an altered alpha or visit mark, which the mask would show as just another opaque
    // pixel.
    if (c.expected[0][0] == '#') {
      EXPECT_EQ(working.bytes, before.bytes) << c.name;
    }
  }
  Picture reference(3, 3, kRed);
  Picture working = reference;
  // Column 3 is one past the last, yet a disc of radius 5 would cover the whole picture. Nothing
  // changes, unlike the plain eraser, which reaches in from a centre outside.
  PEPixelTools::magicErase(canvasOf(working, reference), 3, 1, 5, kRed.r, kRed.g, kRed.b);
  EXPECT_EQ(working.bytes, reference.bytes) << "a start outside the picture";
}

TEST(PEPixelToolsTest, BoundingBoxOfTheOpaquePixels) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Box expected;
  };
  // The box is given as left, top, right, bottom, all inclusive, so a single pixel at (2, 1) has
  // equal opposite sides. A picture without opaque pixels gives 200 in all four, the same as no
  // picture at all.
  const std::vector<Case> cases = {
      {"fully transparent", {"....", "....", "...."}, {200, 200, 200, 200}},
      {"one pixel", {"....", "..r.", "...."}, {2, 1, 2, 1}},
      {"an L shape", {"....", ".r..", ".rrr"}, {1, 1, 3, 2}},
      {"the whole picture", {"rr", "rr"}, {0, 0, 1, 1}},
  };
  for (Case c : cases) {
    Picture picture = Picture::fromRows(c.rows);
    EXPECT_EQ(PEPixelTools::boundingBox(picture.bytes.data(), picture.width, picture.height), c.expected)
        << c.name;
  }
  EXPECT_EQ(PEPixelTools::boundingBox(nullptr, 0, 0), (Box{200, 200, 200, 200}));
}

// A figure of 30 × 20 with something of the given width above it, one clear
// gap of three rows between them.
Picture figureWithTopPiece(int pieceWidth) {
  // The figure fills rows 10 to 29 and the piece rows 2 to 6, so rows 7 to 9 are the gap.
  Picture picture(40, 40);
  picture.fill(5, 10, 34, 29, kRed);
  picture.fill(12, 2, 12 + pieceWidth - 1, 6, kRed);
  return picture;
}

TEST(PEPixelToolsTest, EdgeCleanUpRemovesSpecksButKeepsBars) {
  struct Case {
    const char* name;
    int pieceWidth;
    bool goes;
  };
  // Widths 11 and 12 lie on the two sides of the limit between a speck and a bar that has to stay.
  for (const Case& c : {Case{"a 5 x 5 speck goes", 5, true}, Case{"an 11 wide piece goes", 11, true},
                        Case{"a 12 wide bar stays", 12, false}}) {
    Picture picture = figureWithTopPiece(c.pieceWidth);
    // A width of 0 draws no piece, which is the picture expected once the speck is gone.
    Picture expected = c.goes ? figureWithTopPiece(0) : picture;
    // The return value tells whether the clean-up removed anything, so a bar that stays has to
    // give false.
    EXPECT_EQ(PEPixelTools::cleanEdgesFully(picture.bytes.data(), picture.width, picture.height), c.goes)
        << c.name;
    EXPECT_EQ(mask(picture), mask(expected)) << c.name;
    // The box shrinks to the figure's first row, 10, when the piece goes, and still starts at the
    // piece's row 2 when it stays.
    const Box box = PEPixelTools::boundingBox(picture.bytes.data(), picture.width, picture.height);
    EXPECT_EQ(box.top, c.goes ? 10 : 2) << c.name;
  }
}

TEST(PEPixelToolsTest, EdgeCleanUpAtEachSideAndOnlyOverAGap) {
  struct Case {
    const char* name;
    int left, top, right, bottom;
    bool goes;
  };
  // The figure fills columns and rows 8 to 31 of a 40 x 40 picture.
  const std::vector<Case> cases = {
      {"below the figure", 15, 35, 19, 39, true},
      {"left of the figure", 0, 15, 2, 19, true},
      {"right of the figure", 37, 15, 39, 19, true},
      {"touching the figure stays", 15, 32, 19, 36, false},
      {"too close to the figure for a gap stays", 3, 15, 5, 19, false},
  };
  for (const Case& c : cases) {
    Picture picture(40, 40);
    picture.fill(8, 8, 31, 31, kRed);
    // Copied before the piece is drawn, so this is the cleaned result; a piece that stays replaces
    // it with the full picture.
    Picture expected = picture;
    picture.fill(c.left, c.top, c.right, c.bottom, kRed);
    if (!c.goes) expected = picture;
    EXPECT_EQ(PEPixelTools::cleanEdgesFully(picture.bytes.data(), picture.width, picture.height), c.goes)
        << c.name;
    EXPECT_EQ(mask(picture), mask(expected)) << c.name;
  }
  // Clearing keeps the colour channels: only the alpha goes.
  Picture picture = figureWithTopPiece(5);
  PEPixelTools::cleanEdgesFully(picture.bytes.data(), picture.width, picture.height);
  // Pixel (14, 4) is inside the 5 × 5 speck, and its red survives although it is now transparent.
  // The eraser, in contrast, clears the colour too.
  EXPECT_EQ(picture.at(14, 4)[0], kRed.r);
  Picture empty(10, 10);
  // The box for an empty picture lies outside a 10 × 10 one, so there is nothing to clean and the
  // answer is false.
  EXPECT_FALSE(PEPixelTools::cleanEdges(empty.bytes.data(), 10, 10, {200, 200, 200, 200})) << "the empty box";
}

TEST(PEPixelToolsTest, FlipMirrorsOnScreenAtEveryRotation) {
  const Picture source = Picture::fromRows({"rb.", "...", "..n"});
  struct Case {
    float rotation;
    std::vector<std::string> expected;
  };
  // At a quarter turn the picture's rows run left to right on screen.
  const std::vector<Case> cases = {
      {0.0f, {".br", "...", "n.."}},
      {90.0f, {"..n", "...", "rb."}},
      {180.0f, {".br", "...", "n.."}},
      {270.0f, {"..n", "...", "rb."}},
  };
  // At 0 and 180 degrees the columns are mirrored, so "rb." becomes ".br". At 90 and 270 the rows
  // swap places instead, because a left-right mirror on screen then runs along the picture's
  // columns.
  for (const Case& c : cases) {
    Picture working = source;
    Picture reference = source;
    PEPixelTools::flipOnScreen(canvasOf(working, reference), c.rotation);
    const Picture expected = Picture::fromRows(c.expected);
    EXPECT_EQ(working.bytes, expected.bytes) << c.rotation;
    // The reference has to turn with the working picture. Otherwise the magic pen would afterwards
    // paint back pixels from the unflipped side.
    EXPECT_EQ(reference.bytes, expected.bytes) << c.rotation;
  }
}

TEST(PEPixelToolsTest, FourRotatesReturnToZero) {
  float rotation = 0.0f;
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    // Each step adds 90 and wraps into the range from 0 up to 360: 270 returns to 0, and -180 goes
    // through -90 to 270.
    rotation = PEPixelTools::nextRotation(rotation);
    seen.push_back(rotation);
  }
  EXPECT_EQ(seen, (std::vector<float>{90.0f, 180.0f, 270.0f, 0.0f}));
  EXPECT_EQ(PEPixelTools::nextRotation(-90.0f), 0.0f);
  EXPECT_EQ(PEPixelTools::nextRotation(-180.0f), 270.0f);
}

TEST(PEPixelToolsTest, BrightnessScalesTheReferenceOfVisiblePixels) {
  Picture reference(3, 1);
  reference.set(0, 0, Rgba{200, 100, 7, 255});
  reference.set(1, 0, Rgba{200, 100, 7, 255});
  reference.set(2, 0, Rgba{200, 100, 7, 40});
  Picture working = reference;
  // Erased in the working picture but still visible in the reference, so the pixel would reappear
  // if brightness looked only at the reference.
  working.set(1, 0, kClear);
  PEPixelTools::applyBrightness(canvasOf(working, reference), 2.0f);
  EXPECT_EQ(std::vector<uint8_t>(working.at(0, 0), working.at(0, 0) + 4),
            (std::vector<uint8_t>{255, 200, 14, 255}));
  EXPECT_EQ(std::vector<uint8_t>(working.at(1, 0), working.at(1, 0) + 4), (std::vector<uint8_t>{0, 0, 0, 0}))
      << "erased pixels stay untouched";
  // Only the colour is scaled; the alpha of 40 stays as it is.
  EXPECT_EQ(std::vector<uint8_t>(working.at(2, 0), working.at(2, 0) + 4),
            (std::vector<uint8_t>{255, 200, 14, 40}));
  // A second call does not build on the first: 200 × 0.5 gives 100 from the reference, while the
  // brightened 255 would give 127. The 7 becomes 3.5 and is cut to 3.
  PEPixelTools::applyBrightness(canvasOf(working, reference), 0.5f);
  EXPECT_EQ(std::vector<uint8_t>(working.at(0, 0), working.at(0, 0) + 4),
            (std::vector<uint8_t>{100, 50, 3, 255}))
      << "always from the reference, truncated";
}

TEST(PEPixelToolsTest, TouchMappingUndoesTheRotation) {
  struct Case {
    float x, y, rotation;
    Cell expected;
  };
  // A picture of 10 × 6 turns about (5, 3).
  const std::vector<Case> cases = {
      {0.5f, 5.5f, 0.0f, {0, 0}},  {9.5f, 0.5f, 0.0f, {9, 5}},   {3.2f, 2.9f, 0.0f, {3, 3}},
      {5.5f, 3.5f, 90.0f, {4, 2}}, {5.5f, 3.5f, 180.0f, {4, 3}}, {5.5f, 3.5f, 270.0f, {5, 3}},
      {-0.5f, 3.0f, 0.0f, {0, 3}}, {3.0f, 7.0f, 0.0f, {3, -1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PEPixelTools::cellAt(c.x, c.y, c.rotation, 10, 6), c.expected)
        << c.x << "," << c.y << " @" << c.rotation;
  }
}

TEST(PEPixelToolsTest, CropCutsOnlyWhereTheWindowEdgeCrossesTransparency) {
  struct Case {
    const char* name;
    // The window's edges in the picture's own coordinates. An edge beyond the picture, such as -5
    // or 20, cuts nothing.
    float left, right, bottom, top;
    bool cropped;
    std::vector<std::string> expected;
  };
  // Rows are given from the top; the window's bottom and top count from the bottom.
  const std::vector<std::string> rows = {"r.......r", ".........", "...rrr...", "...rrr...", "r.......r"};
  // An edge cuts only when the line of pixels it crosses is clear. Left 1.5 crosses the clear
  // column 1, and what lies left of it goes; left 3.5 crosses column 3 of the figure, and all
  // stays. Vertically, top 3.5 falls into the fourth row from the bottom, which is row 1 from the
  // top and clear, so row 0 goes. Bottom 1.2 meets row 3 of the figure and keeps everything.
  const std::vector<Case> cases = {
      {"the whole picture in view", -5.0f, 20.0f, -5.0f, 20.0f, false, rows},
      {"left edge through transparency",
       1.5f,
       20.0f,
       -5.0f,
       20.0f,
       true,
       {"........r", ".........", "...rrr...", "...rrr...", "........r"}},
      {"left edge through the figure keeps it", 3.5f, 20.0f, -5.0f, 20.0f, false, rows},
      {"right edge through transparency",
       -5.0f,
       6.5f,
       -5.0f,
       20.0f,
       true,
       {"r........", ".........", "...rrr...", "...rrr...", "r........"}},
      {"top edge through the empty row",
       -5.0f,
       20.0f,
       -5.0f,
       3.5f,
       true,
       {".........", ".........", "...rrr...", "...rrr...", "r.......r"}},
      {"bottom edge through the figure keeps it", -5.0f, 20.0f, 1.2f, 20.0f, false, rows},
      {"all four sides at once",
       1.0f,
       7.5f,
       0.5f,
       20.0f,
       true,
       {".........", ".........", "...rrr...", "...rrr...", "........."}},
      {"bottom edge above a figure pushed out of view",
       0.5f,
       20.0f,
       3.5f,
       20.0f,
       true,
       {"r.......r", ".........", ".........", ".........", "........."}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh picture, because the crop clears pixels in place.
    Picture picture = Picture::fromRows(rows);
    // The result tells whether any side was cut, so an edge that runs through the figure has to
    // give false.
    EXPECT_EQ(PEPixelTools::cropToWindow(picture.bytes.data(), picture.width, picture.height, c.left, c.right,
                                         c.bottom, c.top),
              c.cropped)
        << c.name;
    EXPECT_EQ(mask(picture), mask(Picture::fromRows(c.expected))) << c.name;
  }
}

}  // namespace
