// Builds a sprite mesh that covers only the visible pixels of an image: traces
// the outline of the pixels above an alpha threshold, simplifies it, grows it
// by a margin, clips it to the rectangle and triangulates it.
//
// Outline points are in points (pixels divided by the content scale factor),
// relative to the traced rectangle, with y pointing up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/PolygonInfo.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {

class Image;

class AutoPolygon {
 public:
  // Decodes the image at once. Images whose pixels are not four bytes each are
  // converted to RGBA8888 first; ones that cannot be (compressed textures) are
  // treated like an image that failed to load: zero size, no pixels.
  explicit AutoPolygon(const std::string& filename);
  ~AutoPolygon();
  AutoPolygon(const AutoPolygon&) = delete;
  AutoPolygon& operator=(const AutoPolygon&) = delete;

  // The mesh of the image's opaque part within rect (points; zero for the whole
  // image). epsilon is the simplification tolerance and outward margin in
  // points; threshold is on the 0-255 alpha scale.
  PolygonInfo generateTriangles(const Rect& rect = Rect::ZERO, float epsilon = 2.0f, float threshold = 0.05f);
  static PolygonInfo generatePolygon(const std::string& filename, const Rect& rect = Rect::ZERO,
                                     float epsilon = 2.0f, float threshold = 0.05f);

  // The steps, in pipeline order.
  Rect getRealRect(const Rect& rect) const;
  std::vector<Vec2> trace(const Rect& rect, float threshold);
  Vec2 findFirstNoneTransparentPixel(const Rect& rect, float threshold) const;
  std::vector<Vec2> marchSquare(const Rect& rect, const Vec2& start, float threshold);
  unsigned int getSquareValue(unsigned int x, unsigned int y, const Rect& rect, float threshold) const;
  std::vector<Vec2> reduce(const std::vector<Vec2>& points, const Rect& rect, float epsilon) const;
  std::vector<Vec2> rdp(const std::vector<Vec2>& points, float optimization) const;
  float perpendicularDistance(const Vec2& point, const Vec2& lineStart, const Vec2& lineEnd) const;
  std::vector<Vec2> expand(const std::vector<Vec2>& points, const Rect& rect, float epsilon) const;
  TrianglesCommand::Triangles triangulate(const std::vector<Vec2>& points) const;
  void calculateUV(const Rect& rect, V3F_C4B_T2F* verts, int count) const;

  uint8_t getAlphaByIndex(unsigned int index) const { return _data[index * 4 + 3]; }
  uint8_t getAlphaByPos(const Vec2& pos) const {
    return _data[(static_cast<unsigned int>(pos.y) * _width + static_cast<unsigned int>(pos.x)) * 4 + 3];
  }

  unsigned int getWidth() const { return _width; }
  unsigned int getHeight() const { return _height; }

 private:
  // Makes _data point at four bytes per pixel, or drops the image's size.
  void takePixels();

  Image* _image = nullptr;
  const unsigned char* _data = nullptr;
  // A converted copy of the pixels, when the image was not RGBA8888.
  unsigned char* _converted = nullptr;
  std::string _filename;
  unsigned int _width = 0;
  unsigned int _height = 0;
  float _scaleFactor = 1.0f;
};

}  // namespace engine
