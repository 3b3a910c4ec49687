// Anti-aliased Euclidean distance transform for glyph images: for every pixel
// of a coverage image with soft edges, the distance in pixels to the contour,
// with sub-pixel edge positions estimated from the local gradient.
//
// Images are row-major arrays of w x h doubles (index y * w + x); the caller
// supplies every array, so nothing here allocates.
#pragma once

#include <cstdint>

namespace engine {

// Fills gx and gy (supplied zeroed) with the normalised gradient of each edge
// pixel (coverage strictly between 0 and 1) away from the border.
void computegradient(const double* img, int w, int h, double* gx, double* gy);

// Distance from a pixel's centre to the edge line through it, for an edge pixel
// of coverage a whose edge normal is (gx, gy).
double edgedf(double gx, double gy, double a);

// Distance from pixel c to the edge pixel (xc, yc) away from it, where (xi, yi)
// is the whole-pixel vector from that edge pixel to c.
double distaa3(const double* img, const double* gx, const double* gy, int w, int c, int xc, int yc, int xi,
               int yi);

// Fills distx, disty (offsets to each pixel's nearest edge pixel) and dist (the
// distance to the contour; 0 inside, 1000000.0 where no edge was reachable).
void edtaa3(const double* img, const double* gx, const double* gy, int w, int h, int16_t* distx, int16_t* disty,
            double* dist);

}  // namespace engine
