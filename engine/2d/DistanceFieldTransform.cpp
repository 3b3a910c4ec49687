/*
 * Turns a coverage image into distances to its contour. computegradient has to run first, as
 * edtaa3 uses its edge directions to give edge pixels a sub-pixel starting distance. edtaa3 then
 * spreads nearest-edge offsets between neighbours by sweeping until nothing improves. Each
 * candidate comes from distaa3, which adds edgedf's sub-pixel correction to the whole-pixel
 * length.
 */
#include "engine/2d/DistanceFieldTransform.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr double kSqrt2 = 1.4142136;
constexpr double kUnset = 1000000.0;
// An update must beat the current distance by more than this, so that rounding
// noise cannot keep the sweeps going.
constexpr double kEpsilon = 0.001;

// The candidate of one sweep step: the neighbour's vector to its edge pixel,
// extended by the step from the neighbour to this pixel.
struct Sweep {
  const double* img;
  const double* gx;
  const double* gy;
  int w;
  int16_t* distx;
  int16_t* disty;
  double* dist;
  bool changed = false;

  // The step leads from neighbour n to pixel i. If n lies 3 right and 1 below its edge pixel, a
  // step of (1, 0) proposes (4, 1) for i. Offsets have to fit in 16 bits.
  void test(int i, int n, int stepX, int stepY) {
    const int cx = distx[n];
    const int cy = disty[n];
    const int newX = cx + stepX;
    const int newY = cy + stepY;
    const double newdist = distaa3(img, gx, gy, w, n, cx, cy, newX, newY);
    if (newdist < dist[i] - kEpsilon) {
      distx[i] = static_cast<int16_t>(newX);
      disty[i] = static_cast<int16_t>(newY);
      dist[i] = newdist;
      changed = true;
    }
  }
};

}  // namespace

void computegradient(const double* img, int w, int h, double* gx, double* gy) {
  if (w < 3 || h < 3) return;
  for (int y = 1; y < h - 1; ++y) {
    for (int x = 1; x < w - 1; ++x) {
      const int k = y * w + x;
      if (img[k] <= 0.0 || img[k] >= 1.0) continue;
      const double nw = img[k - w - 1], n = img[k - w], ne = img[k - w + 1];
      const double west = img[k - 1], east = img[k + 1];
      const double sw = img[k + w - 1], s = img[k + w], se = img[k + w + 1];
      gx[k] = -nw - kSqrt2 * west - sw + ne + kSqrt2 * east + se;
      gy[k] = -nw - kSqrt2 * n - ne + sw + kSqrt2 * s + se;
      const double length = gx[k] * gx[k] + gy[k] * gy[k];
      // Neighbours that cancel out, as on a symmetric one-pixel line, leave a zero gradient, which
      // must not be divided by.
      if (length > 0.0) {
        const double root = std::sqrt(length);
        gx[k] /= root;
        gy[k] /= root;
      }
    }
  }
}

double edgedf(double gx, double gy, double a) {
  // For an axis-aligned edge, or with no known direction, distance is linear in coverage: a = 0.8
  // gives -0.3, the centre lying inside.
  if (gx == 0.0 || gy == 0.0) return 0.5 - a;
  const double length = std::sqrt(gx * gx + gy * gy);
  if (length > 0.0) {
    gx /= length;
    gy /= length;
  }
  gx = std::fabs(gx);
  gy = std::fabs(gy);
  // By symmetry every direction folds into gx >= gy, leaving three cases: the edge covers just a
  // corner, crosses two opposite sides, or leaves just a corner uncovered. At 45 degrees a1 is 0.5
  // and the middle case vanishes.
  if (gx < gy) std::swap(gx, gy);
  const double a1 = 0.5 * gy / gx;
  if (a < a1) return 0.5 * (gx + gy) - std::sqrt(2.0 * gx * gy * a);
  if (a < 1.0 - a1) return (0.5 - a) * gx;
  return -0.5 * (gx + gy) + std::sqrt(2.0 * gx * gy * (1.0 - a));
}

double distaa3(const double* img, const double* gx, const double* gy, int w, int c, int xc, int yc, int xi,
               int yi) {
  // xc and yc point from the edge pixel to c, so subtracting them leads back: with w = 10, c = 34
  // and offset (2, 1) it is pixel 22.
  const int closest = c - xc - yc * w;
  double a = img[closest];
  if (a > 1.0) a = 1.0;
  if (a < 0.0) a = 0.0;
  // An empty pixel here means the neighbour knows no edge yet; the value returned is too large to
  // win in Sweep::test.
  if (a == 0.0) return kUnset;
  const double dx = xi;
  const double dy = yi;
  const double di = std::sqrt(dx * dx + dy * dy);
  const double df = di == 0.0 ? edgedf(gx[closest], gy[closest], a) : edgedf(dx, dy, a);
  return di + df;
}

void edtaa3(const double* img, const double* gx, const double* gy, int w, int h, int16_t* distx, int16_t* disty,
            double* dist) {
  for (int i = 0; i < w * h; ++i) {
    distx[i] = 0;
    disty[i] = 0;
    if (img[i] <= 0.0) {
      dist[i] = kUnset;
    } else if (img[i] < 1.0) {
      dist[i] = edgedf(gx[i], gy[i], img[i]);
    } else {
      dist[i] = 0.0;
    }
  }

  Sweep sweep{img, gx, gy, w, distx, disty, dist};
  // Index steps to the rows above and below.
  const int up = -w, down = w;
  // The downward pass pulls from the left and the row above, the upward pass from the right and
  // the row below, each with a return run along the row. An accepted change lowers a distance by
  // more than kEpsilon, so the loop ends.
  do {
    sweep.changed = false;

    for (int y = 1; y < h; ++y) {
      int i = y * w;
      // Full pixels, and edge pixels more than half covered, sit at or below 0 and are already
      // settled.
      if (dist[i] > 0.0) {
        sweep.test(i, i + up, 0, 1);
        if (w > 1) sweep.test(i, i + up + 1, -1, 1);
      }
      for (int x = 1; x < w - 1; ++x) {
        i = y * w + x;
        if (dist[i] <= 0.0) continue;
        sweep.test(i, i - 1, 1, 0);
        sweep.test(i, i + up - 1, 1, 1);
        sweep.test(i, i + up, 0, 1);
        sweep.test(i, i + up + 1, -1, 1);
      }
      i = y * w + w - 1;
      if (w > 1 && dist[i] > 0.0) {
        sweep.test(i, i - 1, 1, 0);
        sweep.test(i, i + up - 1, 1, 1);
        sweep.test(i, i + up, 0, 1);
      }
      for (int x = w - 2; x >= 0; --x) {
        i = y * w + x;
        if (dist[i] > 0.0) sweep.test(i, i + 1, -1, 0);
      }
    }

    for (int y = h - 2; y >= 0; --y) {
      int i = y * w + w - 1;
      if (dist[i] > 0.0) {
        sweep.test(i, i + down, 0, -1);
        if (w > 1) sweep.test(i, i + down - 1, 1, -1);
      }
      for (int x = w - 2; x >= 1; --x) {
        i = y * w + x;
        if (dist[i] <= 0.0) continue;
        sweep.test(i, i + 1, -1, 0);
        sweep.test(i, i + down + 1, -1, -1);
        sweep.test(i, i + down, 0, -1);
        sweep.test(i, i + down - 1, 1, -1);
      }
      i = y * w;
      if (w > 1 && dist[i] > 0.0) {
        sweep.test(i, i + 1, -1, 0);
        sweep.test(i, i + down + 1, -1, -1);
        sweep.test(i, i + down, 0, -1);
      }
      for (int x = 1; x < w; ++x) {
        i = y * w + x;
        if (dist[i] > 0.0) sweep.test(i, i - 1, 1, 0);
      }
    }
  } while (sweep.changed);
}

}  // namespace engine
