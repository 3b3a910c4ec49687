/*
 * Checks the outside distance transform on images small enough to work out by hand. Images are
 * row-major arrays of coverage from 0 to 1. The Transform helper runs computegradient to find the
 * edge directions and then edtaa3, which reads those gradients and writes a distance for each
 * pixel. Two tests call edgedf and computegradient directly, to pin down the edge correction and
 * the gradient's limits.
 */
#include "engine/2d/DistanceFieldTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// What the distance of a pixel stays at when the image has no covered pixel to measure from.
constexpr double kUnset = 1000000.0;

// The outside distances of an image, as the glyph code computes them.
struct Transform {
  // The arrays take their size from img, so img must stay declared before them: members are
  // initialised in declaration order. The gradients have to be computed before edtaa3 uses them.
  Transform(int width, int height, std::vector<double> image)
      : w(width), h(height), img(std::move(image)), gx(img.size(), 0.0), gy(img.size(), 0.0),
        distx(img.size()), disty(img.size()), dist(img.size()) {
    engine::computegradient(img.data(), w, h, gx.data(), gy.data());
    engine::edtaa3(img.data(), gx.data(), gy.data(), w, h, distx.data(), disty.data(), dist.data());
  }
  double at(int x, int y) const { return dist[y * w + x]; }

  int w, h;
  std::vector<double> img, gx, gy;
  std::vector<int16_t> distx, disty;
  std::vector<double> dist;
};

TEST(DistanceFieldTransformTest, EmptyAndFullImagesKeepTheirExtremes) {
  Transform empty(5, 4, std::vector<double>(20, 0.0));
  for (double d : empty.dist) EXPECT_EQ(d, kUnset);
  Transform full(5, 4, std::vector<double>(20, 1.0));
  for (double d : full.dist) EXPECT_EQ(d, 0.0);
}

TEST(DistanceFieldTransformTest, SinglePixelReachesItsNeighboursWithEdgeCorrection) {
  std::vector<double> image(25, 0.0);
  image[2 * 5 + 2] = 1.0;
  Transform t(5, 5, image);
  EXPECT_EQ(t.at(2, 2), 0.0);
  // One step, corrected by the full pixel's edge distance: 1 + (0.5 - 1) = 0.5.
  for (auto [x, y] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}}) EXPECT_NEAR(t.at(x, y), 0.5, 1e-6) << x << "," << y;
  for (auto [x, y] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}}) {
    // A diagonal step is 1.41421 long and the correction for a full pixel in that direction is
    // -0.70711, which leaves 0.70711.
    EXPECT_NEAR(t.at(x, y), 0.70710678, 1e-6) << x << "," << y;
  }
  // Two steps away straight: 2 + (0.5 - 1).
  EXPECT_NEAR(t.at(0, 2), 1.5, 1e-6);
  // No edge pixel exists, so no gradient was made.
  for (double g : t.gx) EXPECT_EQ(g, 0.0);
}

TEST(DistanceFieldTransformTest, VerticalHalfCoveredEdgeGivesWholePixelDistances) {
  // Columns 0-3 empty, column 4 half covered, columns 5-7 full.
  const int w = 8, h = 5;
  std::vector<double> image(w * h, 0.0);
  for (int y = 0; y < h; ++y) {
    image[y * w + 4] = 0.5;
    for (int x = 5; x < w; ++x) image[y * w + x] = 1.0;
  }
  Transform t(w, h, image);
  // The first and last rows are left out because border pixels get no gradient.
  for (int y = 1; y < h - 1; ++y) {
    EXPECT_NEAR(t.gx[y * w + 4], 1.0, 1e-6);
    EXPECT_NEAR(t.gy[y * w + 4], 0.0, 1e-6);
  }
  for (int y = 0; y < h; ++y) {
    // Half coverage puts the edge through the middle of column 4, so its own correction is 0.5 -
    // 0.5 = 0 and the columns to its left are whole steps away.
    EXPECT_NEAR(t.at(4, y), 0.0, 1e-6);
    EXPECT_NEAR(t.at(3, y), 1.0, 1e-6);
    EXPECT_NEAR(t.at(2, y), 2.0, 1e-6);
    EXPECT_NEAR(t.at(1, y), 3.0, 1e-6);
    for (int x = 5; x < w; ++x) EXPECT_EQ(t.at(x, y), 0.0);
  }
}

TEST(DistanceFieldTransformTest, EdgeDistanceFollowsCoverageAndDirection) {
  // The expected value is the signed distance from the pixel's centre to the edge, negative when
  // the centre is covered. On a diagonal it reaches half the pixel's diagonal, 0.70711. With half
  // coverage the edge passes through the centre whatever the direction.
  struct Case {
    double gx, gy, a, expected;
  } cases[] = {
      {1.0, 0.0, 0.5, 0.0},                         // axis-aligned: 0.5 - a
      {0.0, 1.0, 0.25, 0.25},
      {1.0, 1.0, 0.5, 0.0},                         // diagonal, half covered
      {1.0, 1.0, 1.0, -0.70710678},                 // diagonal, full
      {1.0, 1.0, 0.0, 0.70710678},                  // diagonal, empty
      {-2.0, 1.0, 0.5, 0.0},                        // signs and lengths do not matter
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(engine::edgedf(c.gx, c.gy, c.a), c.expected, 1e-6) << c.gx << "," << c.gy << "," << c.a;
  }
}

TEST(DistanceFieldTransformTest, GradientSkipsSmallImagesAndBorders) {
  // A 2 by 2 image is all border. Its partly covered pixels would otherwise be the kind that gets
  // a gradient.
  std::vector<double> image(4, 0.5), gx(4, 0.0), gy(4, 0.0);
  engine::computegradient(image.data(), 2, 2, gx.data(), gy.data());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gx[i] + gy[i], 0.0);
}

}  // namespace
