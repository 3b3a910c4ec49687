/*
 * Edits RGBA pictures in place, four bytes a pixel with row 0 at the top, and treats alpha 0 as an
 * empty cell. The magic pen, magic eraser and brightness read the reference at the same offset
 * they write in the working picture, so both must keep one size and orientation, which is why
 * flipOnScreen() turns them together. Edge clean-up is a cycle: boundingBox() finds the limits,
 * cleanEdges() removes small remnants there, and cleanEdgesFully() repeats this until nothing
 * changes. No state is kept between calls.
 */
#include "character_editor/PEPixelTools.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <numbers>
#include <utility>

namespace {

// Widens to size_t before multiplying, so a large picture cannot overflow int. Column 2 of row 1
// at width 10 gives (10 + 2) * 4 = 48. The cell must lie inside the picture, as a negative value
// would wrap to a huge offset.
size_t offsetOf(int column, int row, int width) {
  return (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) * 4;
}

bool inside(int column, int row, int width, int height) {
  return column >= 0 && row >= 0 && column < width && row < height;
}

// Saturates at the top and drops the fraction: 200 at brightness 1.5 would be 300 and becomes 255,
// while 101 at 0.5 is 50.5 and becomes 50.
uint8_t scaled(uint8_t channel, float brightness) {
  const float value = static_cast<float>(channel) * brightness;
  return value >= 255.0f ? 255 : static_cast<uint8_t>(value);
}

// A work entry of the magic eraser: a cell and the direction it was reached in.
struct Step {
  int column;
  int row;
  int direction;
};

// Offsets of the eight directions, 0 up then clockwise to 7 up-left.
constexpr int kColumnStep[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kRowStep[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// From a cell reached in direction d the region grows straight on and to both
// diagonal sides of it, so each cell pushes three entries instead of eight.
constexpr int kAhead[8][3] = {{0, 7, 1}, {1, 0, 2}, {2, 1, 3}, {3, 2, 4},
                              {4, 3, 5}, {5, 4, 6}, {6, 5, 7}, {7, 6, 0}};

// True when the cell is outside the picture or transparent.
bool clearAt(const uint8_t* pixels, int width, int height, int column, int row) {
  // The bounds test has to stand first, because it stops the pixel read for cells outside.
  return !inside(column, row, width, height) || pixels[offsetOf(column, row, width) + 3] == 0;
}

// Cells outside the picture are clear, so the ranges are limited to it.
bool columnClear(const uint8_t* pixels, int width, int height, int column, int fromRow, int toRow) {
  if (column < 0 || column >= width) return true;
  for (int row = std::max(0, fromRow); row <= std::min(height - 1, toRow); ++row) {
    if (!clearAt(pixels, width, height, column, row)) return false;
  }
  return true;
}

bool rowClear(const uint8_t* pixels, int width, int height, int row, int fromColumn, int toColumn) {
  if (row < 0 || row >= height) return true;
  for (int column = std::max(0, fromColumn); column <= std::min(width - 1, toColumn); ++column) {
    if (!clearAt(pixels, width, height, column, row)) return false;
  }
  return true;
}

// Sets the alpha of the rectangle's pixels inside the picture to 0; true when
// any of them was opaque.
bool clearBlock(uint8_t* pixels, int width, int height, int left, int top, int right, int bottom) {
  bool changed = false;
  for (int row = std::max(0, top); row <= std::min(height - 1, bottom); ++row) {
    for (int column = std::max(0, left); column <= std::min(width - 1, right); ++column) {
      // Only alpha is cleared here and the colour bytes stay, unlike in erase(), so a cleared cell
      // has to be recognised by its alpha and not by its colour.
      uint8_t& alpha = pixels[offsetOf(column, row, width) + 3];
      if (alpha != 0) {
        alpha = 0;
        changed = true;
      }
    }
  }
  return changed;
}

// A block of 11 × 6 at the top or bottom edge, column c at its middle, goes
// when the one-cell ring on its three inner sides is clear.
bool cleanHorizontalEdge(uint8_t* pixels, int width, int height, const PEPixelTools::Box& box, bool top) {
  bool changed = false;
  // With box.top at 20, the block is rows 20 to 25 and the ring row is 26. For c = 50 the ring is
  // columns 44 and 56 plus row 26 from 44 to 56, and columns 45 to 55 are cleared. The outer side
  // needs no test, since nothing opaque lies beyond the bounding box.
  const int first = top ? box.top : box.bottom - 5;
  const int last = first + 5;
  const int ringRow = top ? box.top + 6 : box.bottom - 6;
  for (int c = box.left; c <= box.right; ++c) {
    if (columnClear(pixels, width, height, c - 6, first, last) &&
        columnClear(pixels, width, height, c + 6, first, last) &&
        rowClear(pixels, width, height, ringRow, c - 6, c + 6)) {
      changed |= clearBlock(pixels, width, height, c - 5, first, c + 5, last);
    }
  }
  return changed;
}

// The same at the left or right edge: blocks of 6 × 11 about row w.
bool cleanVerticalEdge(uint8_t* pixels, int width, int height, const PEPixelTools::Box& box, bool left) {
  bool changed = false;
  const int first = left ? box.left : box.right - 5;
  const int last = first + 5;
  const int ringColumn = left ? box.left + 6 : box.right - 6;
  for (int w = box.top; w <= box.bottom; ++w) {
    if (rowClear(pixels, width, height, w - 6, first, last) &&
        rowClear(pixels, width, height, w + 6, first, last) &&
        columnClear(pixels, width, height, ringColumn, w - 6, w + 6)) {
      changed |= clearBlock(pixels, width, height, first, w - 5, last, w + 5);
    }
  }
  return changed;
}

}  // namespace

// Dividing by the zoom keeps the brush about the same size on screen: zoom 1 gives 32 cells, zoom
// 3 gives 10. Zoom must be positive. Above 32 the radius is 0, with which erase() still clears the
// one cell under the finger.
int PEPixelTools::eraserRadius(double zoom) { return static_cast<int>(32.0 / zoom); }

// Above zoom 16 this becomes 0, and paintBack() then changes nothing.
int PEPixelTools::magicPenRadius(double zoom) { return static_cast<int>(16.0 / zoom); }

// Takes a point measured from the bottom left and returns a cell counted from the top left, which
// may lie outside the picture, so callers must test it. In a 100 × 100 picture turned by 90, the
// point (60.5, 80.5) is 10.5 and 30.5 from the centre, turns back to (19.5, 60.5) and gives column
// 19, row 39.
PEPixelTools::Cell PEPixelTools::cellAt(float x, float y, float rotation, int width, int height) {
  double px = x;
  double py = y;
  if (rotation != 0.0f) {
    // Turning back counter-clockwise undoes the sprite's clockwise rotation.
    const double centreX = width / 2;
    const double centreY = height / 2;
    const double angle = (static_cast<double>(rotation) + 360.0) * std::numbers::pi / 180.0;
    const double dx = px - centreX;
    const double dy = py - centreY;
    px = centreX + dx * std::cos(angle) - dy * std::sin(angle);
    py = centreY + dx * std::sin(angle) + dy * std::cos(angle);
  }
  return {static_cast<int>(px), static_cast<int>(static_cast<double>(height) - py)};
}

void PEPixelTools::erase(const Canvas& canvas, int x, int y, int radius) {
  if (radius < 0 || canvas.working == nullptr) return;
  // Squares are taken in long long so that a large radius, as a small zoom produces, does not
  // overflow int.
  const long long r2 = static_cast<long long>(radius) * radius;
  for (int i = std::max(0, y - radius); i <= std::min(canvas.height - 1, y + radius); ++i) {
    for (int j = std::max(0, x - radius); j <= std::min(canvas.width - 1, x + radius); ++j) {
      const long long dy = y - i;
      const long long dx = x - j;
      // The rim is included: radius 1 clears the centre and its four direct neighbours.
      if (dy * dy + dx * dx <= r2) {
        uint8_t* pixel = canvas.working + offsetOf(j, i, canvas.width);
        pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
      }
    }
  }
}

void PEPixelTools::paintBack(const Canvas& canvas, int x, int y, int radius, float brightness) {
  if (canvas.working == nullptr || canvas.reference == nullptr) return;
  const long long r2 = static_cast<long long>(radius) * radius;
  // The upper bounds are exclusive, so radius 0 paints nothing.
  for (int i = std::max(0, y - radius); i < std::min(canvas.height, y + radius); ++i) {
    for (int j = std::max(0, x - radius); j < std::min(canvas.width, x + radius); ++j) {
      const long long dy = y - i;
      const long long dx = x - j;
      if (dy * dy + dx * dx > r2) continue;
      const size_t at = offsetOf(j, i, canvas.width);
      for (int c = 0; c < 3; ++c) canvas.working[at + c] = scaled(canvas.reference[at + c], brightness);
      canvas.working[at + 3] = canvas.reference[at + 3];
    }
  }
}

// Fills outward from the start cell through touching cells, diagonals included, whose reference
// colour is close to the given one and which lie within the radius. Visited cells are marked with
// alpha 1 in the working picture itself, and a last sweep zeroes the marked ones, so no separate
// visited map is needed.
void PEPixelTools::magicErase(const Canvas& canvas, int x, int y, int radius, uint8_t red, uint8_t green,
                              uint8_t blue) {
  if (canvas.working == nullptr || canvas.reference == nullptr) return;
  const int width = canvas.width;
  const int height = canvas.height;
  if (!inside(x, y, width, height)) return;
  // Partly transparent pixels (alpha 1 to 250) never qualify, which also keeps
  // a visited pixel, marked with alpha 1, from being visited again.
  auto candidate = [&](int column, int row) {
    const size_t at = offsetOf(column, row, width);
    const uint8_t alpha = canvas.working[at + 3];
    // Cells already at alpha 0 still qualify, so the fill can cross an erased area and reach
    // matching colour beyond it.
    if (alpha != 0 && alpha < 251) return false;
    const int distance = std::abs(canvas.reference[at] - red) + std::abs(canvas.reference[at + 1] - green) +
                         std::abs(canvas.reference[at + 2] - blue);
    // The three channel differences are added up: 13 + 13 + 13 = 39 matches, 20 + 20 + 0 = 40 does
    // not.
    return distance < 40;
  };
  if (!candidate(x, y)) return;
  canvas.working[offsetOf(x, y, width) + 3] = 1;
  // An explicit work list instead of recursion, so a large region cannot exhaust the call stack.
  // Entries are pushed unchecked and tested when they are taken out.
  std::deque<Step> pending;
  for (int d = 0; d < 8; ++d) pending.push_back({x + kColumnStep[d], y + kRowStep[d], d});
  const long long r2 = static_cast<long long>(radius) * radius;
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    const long long du = x - step.column;
    const long long dv = y - step.row;
    if (!inside(step.column, step.row, width, height) || du * du + dv * dv > r2 ||
        !candidate(step.column, step.row))
      continue;
    canvas.working[offsetOf(step.column, step.row, width) + 3] = 1;
    for (int d : kAhead[step.direction])
      pending.push_back({step.column + kColumnStep[d], step.row + kRowStep[d], d});
  }
  // Marks lie within the radius of the centre, so this square reaches them all without a scan of
  // the whole picture.
  for (int row = std::max(0, y - radius - 1); row <= std::min(height - 1, y + radius + 1); ++row) {
    for (int column = std::max(0, x - radius - 1); column <= std::min(width - 1, x + radius + 1); ++column) {
      uint8_t* pixel = canvas.working + offsetOf(column, row, width);
      if (pixel[3] == 1) pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
    }
  }
}

// Gives the inclusive limits of the pixels with non-zero alpha: opaque cells at (3, 2) and (7, 5)
// give left 3, top 2, right 7, bottom 5. A negative top or left means that none has been found
// yet. The column pass needs only the rows between top and bottom, as the others are known to be
// clear.
PEPixelTools::Box PEPixelTools::boundingBox(const uint8_t* pixels, int width, int height) {
  const Box empty{kEmptyBoxCell, kEmptyBoxCell, kEmptyBoxCell, kEmptyBoxCell};
  if (pixels == nullptr || width < 1 || height < 1) return empty;
  Box box;
  for (int row = 0; row < height; ++row) {
    if (!rowClear(pixels, width, height, row, 0, width - 1)) {
      if (box.top < 0) box.top = row;
      box.bottom = row;
    }
  }
  if (box.top < 0) return empty;
  for (int column = 0; column < width; ++column) {
    if (!columnClear(pixels, width, height, column, box.top, box.bottom)) {
      if (box.left < 0) box.left = column;
      box.right = column;
    }
  }
  return box;
}

bool PEPixelTools::cleanEdges(uint8_t* pixels, int width, int height, const Box& box) {
  if (pixels == nullptr) return false;
  bool changed = cleanHorizontalEdge(pixels, width, height, box, true);
  // The |= runs each pass even after an earlier one has changed something; a short-circuiting ||
  // would skip the remaining edges.
  changed |= cleanHorizontalEdge(pixels, width, height, box, false);
  changed |= cleanVerticalEdge(pixels, width, height, box, true);
  changed |= cleanVerticalEdge(pixels, width, height, box, false);
  return changed;
}

// Clearing a remnant can move the picture's edge inwards and expose another, so the box is
// measured anew for each round. The loop ends because a round counts as a change only when it has
// turned some non-zero alpha to 0, and no round ever raises one.
bool PEPixelTools::cleanEdgesFully(uint8_t* pixels, int width, int height) {
  bool any = false;
  while (cleanEdges(pixels, width, height, boundingBox(pixels, width, height))) any = true;
  return any;
}

void PEPixelTools::flip(uint8_t* pixels, int width, int height, bool reverseRows) {
  if (pixels == nullptr) return;
  auto swapPixels = [&](int c1, int r1, int c2, int r2) {
    uint8_t* a = pixels + offsetOf(c1, r1, width);
    uint8_t* b = pixels + offsetOf(c2, r2, width);
    std::swap_ranges(a, a + 4, b);
  };
  if (reverseRows) {
    // Stopping at half the height swaps each pair once; going on would swap them back. Of five
    // rows, 0 and 4 then 1 and 3 change places and row 2 stays.
    for (int j = 0; j < height / 2; ++j) {
      for (int i = 0; i < width; ++i) swapPixels(i, j, i, height - 1 - j);
    }
  } else {
    for (int j = 0; j < height; ++j) {
      for (int i = 0; i < width / 2; ++i) swapPixels(i, j, width - 1 - i, j);
    }
  }
}

// Both buffers are written, so the reference must point to writable memory. It must also be
// separate from the working picture, or the second flip would undo the first.
void PEPixelTools::flipOnScreen(const Canvas& canvas, float rotation) {
  // At 90 or 270 degrees the picture's rows run across the screen's width, so a left-to-right
  // mirror on screen has to reverse the rows. The cosine of 90 degrees comes out as a tiny value
  // rather than exactly 0, hence the comparison with an epsilon.
  const bool reverseRows =
      std::fabs(std::cos(static_cast<double>(rotation) * std::numbers::pi / 180.0)) < FLT_EPSILON;
  flip(canvas.working, canvas.width, canvas.height, reverseRows);
  // The reference is the same picture as loaded; the magic pen and eraser must
  // keep reading it at the working picture's coordinates.
  flip(const_cast<uint8_t*>(canvas.reference), canvas.width, canvas.height, reverseRows);
}

float PEPixelTools::nextRotation(float rotation) {
  float turned = std::fmod(rotation + 90.0f, 360.0f);
  // fmod keeps the sign of its first argument: -100 becomes -10 and then 350, while 270 becomes
  // 360 and wraps to 0.
  if (turned < 0.0f) turned += 360.0f;
  return turned;
}

void PEPixelTools::applyBrightness(const Canvas& canvas, float brightness) {
  if (canvas.working == nullptr || canvas.reference == nullptr) return;
  const size_t count = static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* pixel = canvas.working + i * 4;
    if (pixel[3] == 0) continue;
    // Starts from the reference each time, so repeated calls do not add up: a channel of 100 is
    // 150 at brightness 1.5, and a later call with 0.5 gives 50, not 75.
    for (int c = 0; c < 3; ++c) pixel[c] = scaled(canvas.reference[i * 4 + c], brightness);
  }
}

// Cuts away what lies beyond each window edge, but only where the line along that edge is
// transparent between the two neighbouring edges, so a cut never goes through visible pixels
// inside the window. The sides are judged separately, and the result is true once one has been
// cut, even if nothing opaque was there.
bool PEPixelTools::cropToWindow(uint8_t* pixels, int width, int height, float left, float right, float bottom,
                                float top) {
  if (pixels == nullptr || width < 1 || height < 1) return false;
  // A window far off the picture cuts as one just beside it; limiting the
  // values first keeps their conversion to int defined.
  auto whole = [](float value, int size) {
    return static_cast<int>(std::clamp(value, -1.0f, static_cast<float>(size)));
  };
  const int l = whole(left, width);
  const int r = whole(right, width);
  const int b = whole(bottom, height);
  const int t = whole(top, height);
  // Rows counted from the bottom, turned into rows from the top.
  const int rowsTop = height - 1 - t;
  const int rowsBottom = height - 1 - b;
  auto clearColumns = [&](int from, int to) { clearBlock(pixels, width, height, from, 0, to, height - 1); };
  auto clearRowsFromBottom = [&](int from, int to) {
    clearBlock(pixels, width, height, 0, height - 1 - to, width - 1, height - 1 - from);
  };
  bool cropped = false;
  // Tests the unclamped value, so an edge beyond the picture cuts nothing on its side. The cut
  // includes the edge itself: left 10 clears columns 0 to 10.
  if (left >= 0.0f && columnClear(pixels, width, height, l, rowsTop, rowsBottom)) {
    clearColumns(0, l);
    cropped = true;
  }
  if (static_cast<float>(width) > right && columnClear(pixels, width, height, r, rowsTop, rowsBottom)) {
    clearColumns(r, width - 1);
    cropped = true;
  }
  if (static_cast<float>(height) > top && rowClear(pixels, width, height, height - 1 - t, l, r)) {
    clearRowsFromBottom(t, height - 1);
    cropped = true;
  }
  if (bottom >= 0.0f && rowClear(pixels, width, height, height - 1 - b, l, r)) {
    clearRowsFromBottom(0, b);
    cropped = true;
  }
  return cropped;
}
