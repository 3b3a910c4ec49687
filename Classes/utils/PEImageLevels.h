// Brightening photos by their histogram, and palette reduction of PNG files the
// application wrote itself.
#pragma once

#include <cstdint>
#include <string>

// Rewrites an RGBA buffer (width x height pixels, rows one after another) so that
// the brightest tenth of the pixels reaches full brightness, stretching a dark
// photo by at most a factor of two, then lifts the mid-tones. Every channel of a
// pixel is scaled by the same factor, so hues are kept; alpha is never changed.
void autoLevelImage(uint8_t* pixels, int width, int height);

// Replaces the PNG file at the path with a palette image (colour type 3) of at
// most 256 colours, without dithering. On any failure the file stays as it was.
// Safe to call from several threads at once; the threads the reduction starts
// have ended when it returns.
void quantizePng(const std::string& path);
