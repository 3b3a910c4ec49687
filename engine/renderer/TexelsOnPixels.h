// Where a batch's quads fall on the pixels of the target they are drawn into:
// whether each texel of a quad's texture covers exactly one pixel, with no
// pixel centre on the line between two texels.
//
// Mesa's software rasteriser fills straight rectangles drawn from a texture
// kept in the drawables' B, G, R, A byte order with fixed-point arithmetic of
// its own, much cheaper than its general path. For quads that fall texel on
// pixel it samples the texels the general path samples and blends them to the
// same bytes; scaled, filtered or turned quads, or a pixel centre exactly
// between two texels, it samples otherwise. The renderer draws the quads that
// hold here from such a copy of their texture and the others from the texture.
#pragma once

#include <optional>

#include "engine/base/VertexTypes.h"

namespace engine {

class TexelsOnPixels {
 public:
  // The mapping from world positions to pixels of a projection (column-major,
  // as the vertex stage applies it) and a viewport, or none for a projection
  // that turns or shears the plane, or whose depth divide varies across it.
  static std::optional<TexelsOnPixels> of(const float* projection, int viewportX, int viewportY,
                                          int viewportWidth, int viewportHeight);

  // Whether every four vertices, the corners of a quad in world positions in
  // a sprite's order (top left, bottom left, top right, bottom right) and at
  // one depth, stand straight with each texel of a texture of this size on
  // one pixel, flipped or not, and no pixel centre nearer than a small margin
  // to a texel's edge. False for a count that is not a whole number of quads.
  bool holdFor(const V3F_C4B_T2F* vertices, int count, float textureWidth, float textureHeight) const;

 private:
  TexelsOnPixels(const float* projection, int viewportX, int viewportY, int viewportWidth,
                 int viewportHeight);

  // Pixels from world positions on the plane at one depth.
  struct Plane {
    double scaleX = 0, offsetX = 0, scaleY = 0, offsetY = 0;
    bool inFront = false;
  };
  Plane planeAt(double z) const;

  // One axis of a quad: where its edges fall in pixels, and the texture
  // coordinates there in texels.
  static bool axisHolds(double pixelFrom, double pixelTo, double texelFrom, double texelTo);

  // The projection's terms that reach x, y and the divide.
  double _xByX, _xByZ, _x;
  double _yByY, _yByZ, _y;
  double _wByZ, _w;
  double _viewportX, _viewportY, _halfWidth, _halfHeight;
  // The plane of depth 0, where 2D scenes draw.
  Plane _flat;
};

}  // namespace engine
