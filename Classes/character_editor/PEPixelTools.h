// The painting editor's pixel operations: eraser, magic pen, magic eraser,
// the clean-up of small remnants at the figure's edge, the opaque bounding
// box, flip, brightness and the crop of parts scrolled out of view.
//
// Every operation works in place on RGBA8888 buffers, rows from the top,
// width × height pixels; the caller rebuilds the canvas texture afterwards.
// A pixel is opaque when its alpha is not 0.
#pragma once

#include <cstdint>

class PEPixelTools {
 public:
  // The pixels being edited and the picture as loaded, of the same size. The
  // reference is only read; tools that do not need it accept null.
  struct Canvas {
    uint8_t* working = nullptr;
    const uint8_t* reference = nullptr;
    int width = 0;
    int height = 0;
  };

  // The opaque bounding box, columns and rows from the top, both ends inclusive.
  struct Box {
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    bool operator==(const Box&) const = default;
  };

  // A column and row of the picture under a touch.
  struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
  };

  // The box of a picture without opaque pixels: the one pixel at column 200, row 200.
  static constexpr int kEmptyBoxCell = 200;

  // Radii that cover the same screen area at every zoom.
  static int eraserRadius(double zoom);
  static int magicPenRadius(double zoom);

  // The picture cell under a point of the canvas's inner node, where the
  // picture sits with its bottom-left corner at the origin, one unit a pixel,
  // turned clockwise by rotation degrees about its centre. May lie outside.
  static Cell cellAt(float x, float y, float rotation, int width, int height);

  // Clears every pixel of the disc of radius r about (x, y); r < 0 does nothing.
  static void erase(const Canvas& canvas, int x, int y, int radius);
  // Paints the reference picture back over the disc at the given brightness.
  static void paintBack(const Canvas& canvas, int x, int y, int radius, float brightness);
  // Erases the area about (x, y), within the disc, whose reference colour is
  // close to (red, green, blue); it stops at colour edges and passes through
  // pixels already erased.
  static void magicErase(const Canvas& canvas, int x, int y, int radius, uint8_t red, uint8_t green,
                         uint8_t blue);

  static Box boundingBox(const uint8_t* pixels, int width, int height);
  // One round of clearing isolated remnants that touch the edges of the box;
  // true when any pixel went from opaque to transparent. The caller recomputes
  // the box and repeats until it returns false.
  static bool cleanEdges(uint8_t* pixels, int width, int height, const Box& box);
  // Repeats the clean-up with a fresh box until nothing more goes; true when
  // anything went.
  static bool cleanEdgesFully(uint8_t* pixels, int width, int height);

  // Swaps whole pixels: rows top with bottom, or columns left with right.
  static void flip(uint8_t* pixels, int width, int height, bool reverseRows);
  // Mirrors both buffers left to right as seen on screen: at a quarter turn
  // the rows are reversed, otherwise the columns.
  static void flipOnScreen(const Canvas& canvas, float rotation);
  // A quarter turn further, in [0, 360).
  static float nextRotation(float rotation);
  // Each visible pixel takes the reference colour times the brightness.
  static void applyBrightness(const Canvas& canvas, float brightness);

  // Cuts away the parts outside the window's left, right, bottom and top
  // edges (picture x and y, y counted from the bottom), but only at an edge
  // that runs through transparent pixels. True when any side was cut.
  static bool cropToWindow(uint8_t* pixels, int width, int height, float left, float right, float bottom,
                           float top);
};
