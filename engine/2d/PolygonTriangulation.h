// Constrained Delaunay triangulation of one simple polygon outline.
//
// Kept behind this one function so the heavy geometry headers are compiled in a
// single file.
#pragma once

#include <array>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

// The triangles covering the inside of the closed outline (the last point joins
// the first). Empty for fewer than 3 points or an outline that crosses itself.
std::vector<std::array<Vec2, 3>> triangulatePolygon(const std::vector<Vec2>& outline);

}  // namespace engine
