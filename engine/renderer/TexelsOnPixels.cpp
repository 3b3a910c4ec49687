#include "engine/renderer/TexelsOnPixels.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// How far a quad's size in pixels may be from its size in texels: over the
// quad, the texel under a pixel centre then moves by far less than the margin.
constexpr double kSizeTolerance = 1.0 / 8192;
// How near a pixel centre may come to the edge between two texels, in texels.
// The rasteriser's arithmetic and the vertex stage's own rounding both stay
// well inside it.
constexpr double kEdgeMargin = 1.0 / 1024;

}  // namespace

std::optional<TexelsOnPixels> TexelsOnPixels::of(const float* m, int viewportX, int viewportY,
                                                 int viewportWidth, int viewportHeight) {
  // x from x alone and y from y alone, and the divide from depth alone, so
  // that each depth's plane maps to the target by a scale and an offset.
  if (m[1] != 0 || m[4] != 0 || m[3] != 0 || m[7] != 0 || m[0] == 0 || m[5] == 0 || viewportWidth <= 0 ||
      viewportHeight <= 0) {
    return std::nullopt;
  }
  return TexelsOnPixels(m, viewportX, viewportY, viewportWidth, viewportHeight);
}

TexelsOnPixels::TexelsOnPixels(const float* m, int viewportX, int viewportY, int viewportWidth,
                               int viewportHeight)
    : _xByX(m[0]),
      _xByZ(m[8]),
      _x(m[12]),
      _yByY(m[5]),
      _yByZ(m[9]),
      _y(m[13]),
      _wByZ(m[11]),
      _w(m[15]),
      _viewportX(viewportX),
      _viewportY(viewportY),
      _halfWidth(viewportWidth * 0.5),
      _halfHeight(viewportHeight * 0.5),
      _flat(planeAt(0)) {}

TexelsOnPixels::Plane TexelsOnPixels::planeAt(double z) const {
  const double w = _wByZ * z + _w;
  if (!(w > 0)) return Plane{};
  return Plane{_xByX / w * _halfWidth, _viewportX + ((_xByZ * z + _x) / w + 1.0) * _halfWidth,
               _yByY / w * _halfHeight, _viewportY + ((_yByZ * z + _y) / w + 1.0) * _halfHeight, true};
}

bool TexelsOnPixels::axisHolds(double pixelFrom, double pixelTo, double texelFrom, double texelTo) {
  const double pixels = pixelTo - pixelFrom;
  const double texels = texelTo - texelFrom;
  if (std::abs(pixels) < 1 || std::abs(std::abs(pixels) - std::abs(texels)) > kSizeTolerance) return false;
  // Pixel centres lie a whole number of pixels, so a whole number of texels,
  // apart: the texel coordinate under one of them tells them all.
  const double centre = std::floor(std::min(pixelFrom, pixelTo)) + 0.5;
  // One texel a pixel, forwards or backwards.
  const double texel = texelFrom + ((texels > 0) == (pixels > 0) ? centre - pixelFrom : pixelFrom - centre);
  return std::abs(texel - std::floor(texel + 0.5)) > kEdgeMargin;
}

bool TexelsOnPixels::holdFor(const V3F_C4B_T2F* v, int count, float textureWidth, float textureHeight) const {
  if (count <= 0 || count % 4 != 0) return false;
  for (int i = 0; i < count; i += 4) {
    const V3F_C4B_T2F& topLeft = v[i];
    const V3F_C4B_T2F& bottomLeft = v[i + 1];
    const V3F_C4B_T2F& topRight = v[i + 2];
    const V3F_C4B_T2F& bottomRight = v[i + 3];
    const float z = topLeft.vertices.z;
    const bool straight =
        topLeft.vertices.x == bottomLeft.vertices.x && topRight.vertices.x == bottomRight.vertices.x &&
        topLeft.vertices.y == topRight.vertices.y && bottomLeft.vertices.y == bottomRight.vertices.y &&
        bottomLeft.vertices.z == z && topRight.vertices.z == z && bottomRight.vertices.z == z &&
        topLeft.texCoords.u == bottomLeft.texCoords.u && topRight.texCoords.u == bottomRight.texCoords.u &&
        topLeft.texCoords.v == topRight.texCoords.v && bottomLeft.texCoords.v == bottomRight.texCoords.v;
    if (!straight) return false;
    const Plane plane = z == 0 ? _flat : planeAt(z);
    if (!plane.inFront) return false;
    if (!axisHolds(plane.scaleX * topLeft.vertices.x + plane.offsetX,
                   plane.scaleX * topRight.vertices.x + plane.offsetX,
                   static_cast<double>(topLeft.texCoords.u) * textureWidth,
                   static_cast<double>(topRight.texCoords.u) * textureWidth) ||
        !axisHolds(plane.scaleY * topLeft.vertices.y + plane.offsetY,
                   plane.scaleY * bottomLeft.vertices.y + plane.offsetY,
                   static_cast<double>(topLeft.texCoords.v) * textureHeight,
                   static_cast<double>(bottomLeft.texCoords.v) * textureHeight)) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
