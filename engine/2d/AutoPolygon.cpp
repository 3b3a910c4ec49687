/*
 * Turns an image into a triangle mesh that hugs its visible pixels. generateTriangles runs the
 * whole chain: the rectangle goes to pixels, marchSquare walks the outline, reduce thins it,
 * expand adds the margin and clips, triangulate builds the mesh, and calculateUV maps its vertices
 * back to the image. Outlines are in points while rectangles and pixel lookups are in pixels, so
 * steps that mix them convert by _scaleFactor. An outline of fewer than three points ends as an
 * empty mesh.
 */
#include "engine/2d/AutoPolygon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/2d/PolygonTriangulation.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/backend/PixelFormatUtils.h"

namespace engine {

AutoPolygon::AutoPolygon(const std::string& filename)
    : _image(new Image()),
      _filename(filename),
      _scaleFactor(Director::getInstance()->getContentScaleFactor()) {
  _image->initWithImageFile(filename);
  takePixels();
}

AutoPolygon::~AutoPolygon() {
  std::free(_converted);
  _image->release();
}

void AutoPolygon::takePixels() {
  _width = static_cast<unsigned int>(_image->getWidth());
  _height = static_cast<unsigned int>(_image->getHeight());
  _data = _image->getData();
  if (_data == nullptr || _image->getPixelFormat() == backend::PixelFormat::RGBA8888) return;
  unsigned char* out = nullptr;
  size_t outLength = 0;
  const auto format = backend::PixelFormatUtils::convertDataToFormat(
      _image->getData(), static_cast<size_t>(_image->getDataLen()), _image->getPixelFormat(),
      backend::PixelFormat::RGBA8888, &out, &outLength);
  // The destructor frees _converted, so a pointer equal to the image's own data must not be stored
  // there; only a separate buffer is kept.
  if (format == backend::PixelFormat::RGBA8888 && out != _image->getData()) {
    _converted = out;
    _data = out;
    return;
  }
  // Reading four bytes per pixel from anything else would run past the pixels.
  _data = nullptr;
  _width = 0;
  _height = 0;
}

PolygonInfo AutoPolygon::generateTriangles(const Rect& rect, float epsilon, float threshold) {
  const Rect realRect = getRealRect(rect);
  std::vector<Vec2> points = trace(realRect, threshold);
  points = reduce(points, realRect, epsilon);
  points = expand(points, realRect, epsilon);
  const TrianglesCommand::Triangles triangles = triangulate(points);
  calculateUV(realRect, triangles.verts, triangles.vertCount);
  PolygonInfo info;
  info.adoptTriangles(triangles);
  info.filename = _filename;
  info.rect = realRect;
  return info;
}

PolygonInfo AutoPolygon::generatePolygon(const std::string& filename, const Rect& rect, float epsilon,
                                         float threshold) {
  AutoPolygon polygon(filename);
  return polygon.generateTriangles(rect, epsilon, threshold);
}

Rect AutoPolygon::getRealRect(const Rect& rect) const {
  // An all-zero rectangle means the whole image, already in pixels; others are scaled from points,
  // so a width of 50 at scale 2 becomes 100.
  if (rect.equals(Rect::ZERO)) return {0, 0, static_cast<float>(_width), static_cast<float>(_height)};
  const float scale = Director::getInstance()->getContentScaleFactor();
  return {rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale};
}

std::vector<Vec2> AutoPolygon::trace(const Rect& rect, float threshold) {
  const Vec2 start = findFirstNoneTransparentPixel(rect, threshold);
  return marchSquare(rect, start, threshold);
}

Vec2 AutoPolygon::findFirstNoneTransparentPixel(const Rect& rect, float threshold) const {
  float x = rect.origin.x;
  float y = rect.origin.y;
  for (; y < rect.getMaxY(); ++y) {
    for (x = rect.origin.x; x < rect.getMaxX(); ++x) {
      // The corner under the hit lies on the outline: the hit is its upper-right pixel, and its
      // upper-left one was scanned as transparent or lies outside the rectangle.
      if (static_cast<float>(getAlphaByPos({x, y})) > threshold) return {x, y + 1};
    }
  }
  // With no hit this is past the last pixel, where the square value is 0; marchSquare then stays
  // in place and returns a single point, too few for a mesh.
  return {x, y};
}

unsigned int AutoPolygon::getSquareValue(unsigned int x, unsigned int y, const Rect& rect,
                                         float threshold) const {
  // Pixels on the last row and column of the rectangle never count, so the
  // march stays inside it.
  const Rect inner(rect.origin.x, rect.origin.y, rect.size.width - 2, rect.size.height - 2);
  struct Corner {
    int dx, dy;
    unsigned int weight;
  };
  // The weights give each pattern of opaque pixels its own number: upper left 1, upper right 2,
  // lower left 4, lower right 8. Both right-hand pixels opaque give 2 + 8 = 10.
  static constexpr Corner kCorners[] = {{-1, -1, 1}, {0, -1, 2}, {-1, 0, 4}, {0, 0, 8}};
  unsigned int value = 0;
  for (const Corner& corner : kCorners) {
    const Vec2 pixel(static_cast<float>(static_cast<int>(x) + corner.dx),
                     static_cast<float>(static_cast<int>(y) + corner.dy));
    // The bounds test has to come first: at x = 0 the left neighbour is -1, which must not reach
    // getAlphaByPos and its unsigned index.
    if (inner.containsPoint(pixel) && static_cast<float>(getAlphaByPos(pixel)) > threshold) {
      value += corner.weight;
    }
  }
  return value;
}

// Walks from pixel corner to pixel corner, keeping the opaque side on the left of the direction of
// travel, until it is back at the start. Value 8, only the lower right opaque, steps down; value
// 2, only the upper right, steps right.
std::vector<Vec2> AutoPolygon::marchSquare(const Rect& rect, const Vec2& start, float threshold) {
  const int startX = static_cast<int>(start.x);
  const int startY = static_cast<int>(start.y);
  int curX = startX;
  int curY = startY;
  int stepX = 0, stepY = 0, prevX = 0, prevY = 0;
  // Saddle squares are crossed twice; these remember which way was taken first.
  std::vector<int> seen9;
  std::vector<int> seen6;
  std::vector<Vec2> points;
  // The walk cannot visit a corner more often than this; a bound in case the
  // start was not on an outline.
  const long long maxSteps =
      4LL * (static_cast<long long>(_width) + 2) * (static_cast<long long>(_height) + 2);
  long long steps = 0;
  do {
    const unsigned int value =
        getSquareValue(static_cast<unsigned int>(curX), static_cast<unsigned int>(curY), rect, threshold);
    const int index = curY * static_cast<int>(_width) + curX;
    auto toggle = [index](std::vector<int>& seen) {
      auto found = std::find(seen.begin(), seen.end(), index);
      if (found != seen.end()) {
        seen.erase(found);
        return true;
      }
      seen.push_back(index);
      return false;
    };
    switch (value) {
      case 1:
      case 5:
      case 13:
        stepX = 0, stepY = -1;
        break;
      case 8:
      case 10:
      case 11:
        stepX = 0, stepY = 1;
        break;
      case 4:
      case 12:
      case 14:
        stepX = -1, stepY = 0;
        break;
      case 2:
      case 3:
      case 7:
        stepX = 1, stepY = 0;
        break;
      case 9:
        // Upper left and lower right are opaque: the first visit goes up and the second down, so
        // the parts touching at this corner both get outlined.
        stepX = 0, stepY = toggle(seen9) ? 1 : -1;
        break;
      case 6:
        stepY = 0, stepX = toggle(seen6) ? -1 : 1;
        break;
      default:
        // 0 and 15: keep going the same way.
        break;
    }
    curX += stepX;
    curY += stepY;
    // With a rectangle at the origin, 100 high, and scale 2, image row 30 becomes (100 - 30) / 2 =
    // 35, counted from the bottom.
    const Vec2 point((static_cast<float>(curX) - rect.origin.x) / _scaleFactor,
                     (rect.size.height - static_cast<float>(curY) + rect.origin.y) / _scaleFactor);
    // A straight run keeps only its far end.
    if (stepX == prevX && stepY == prevY && !points.empty()) {
      points.back() = point;
    } else {
      points.push_back(point);
    }
    prevX = stepX;
    prevY = stepY;
  } while ((curX != startX || curY != startY) && ++steps < maxSteps);
  return points;
}

std::vector<Vec2> AutoPolygon::reduce(const std::vector<Vec2>& points, const Rect& rect,
                                      float epsilon) const {
  const size_t size = points.size();
  if (size < 3) {
    log("AUTOPOLYGON: cannot reduce points for %s that has less than 3 points in input, e: %f",
        _filename.c_str(), static_cast<double>(epsilon));
    return {};
  }
  if (size < 9) {
    log("AUTOPOLYGON: cannot reduce points for %s e: %f", _filename.c_str(), static_cast<double>(epsilon));
    return points;
  }
  // Half the shorter side is the limit: 64 by 40 pixels at scale 2 give 40 / 2 * 0.5 = 10, so a
  // tolerance of 25 drops to 10. std::clamp needs its bounds in order, hence the branch for a
  // negative limit.
  const float maxEp = std::min(rect.size.width, rect.size.height) / _scaleFactor * 0.5f;
  const float ep = maxEp >= 0 ? std::clamp(epsilon, 0.0f, maxEp) : std::clamp(epsilon, maxEp, 0.0f);
  std::vector<Vec2> result = rdp(points, ep);
  // Close a gap the trace left between its end and its start.
  Vec2& first = result.front();
  const Vec2 last = result.back();
  // rdp keeps both end points, so nearly coincident ones are merged here: the first takes the
  // higher y and the last goes.
  if (last.y > first.y && last.distance(first) < ep * 0.5f) {
    first.y = last.y;
    result.pop_back();
  }
  return result;
}

// Ramer-Douglas-Peucker: splits at the point farthest from the line between the ends until none
// lies beyond the tolerance, then keeps only the ends. For (0,0), (5,1), (10,0) and tolerance 2,
// the distance is 1 and the middle point goes.
std::vector<Vec2> AutoPolygon::rdp(const std::vector<Vec2>& points, float optimization) const {
  if (points.size() < 3) return points;
  size_t index = 0;
  float dist = 0;
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    const float current = perpendicularDistance(points[i], points.front(), points.back());
    if (current > dist) {
      dist = current;
      index = i;
    }
  }
  if (dist > optimization) {
    const std::vector<Vec2> left(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    const std::vector<Vec2> right(points.begin() + static_cast<std::ptrdiff_t>(index), points.end());
    std::vector<Vec2> result = rdp(left, optimization);
    const std::vector<Vec2> rest = rdp(right, optimization);
    // The split point ends the left half and starts the right one; skipping one copy avoids a
    // duplicate.
    result.insert(result.end(), rest.begin() + 1, rest.end());
    return result;
  }
  return {points.front(), points.back()};
}

float AutoPolygon::perpendicularDistance(const Vec2& point, const Vec2& lineStart,
                                         const Vec2& lineEnd) const {
  // A vertical line has no finite slope, so it must be handled before the division.
  if (lineStart.x == lineEnd.x) return std::fabs(point.x - lineEnd.x);
  if (lineStart.y == lineEnd.y) return std::fabs(point.y - lineEnd.y);
  const float slope = (lineEnd.y - lineStart.y) / (lineEnd.x - lineStart.x);
  const float intercept = lineStart.y - slope * lineStart.x;
  return std::fabs(slope * point.x - point.y + intercept) / std::sqrt(slope * slope + 1);
}

void AutoPolygon::calculateUV(const Rect& rect, V3F_C4B_T2F* verts, int count) const {
  for (int i = 0; i < count; ++i) {
    // Undoes the conversion made in marchSquare, then divides by the image size, not the
    // rectangle's. Vertex y 35 at scale 2 in a 100-high rectangle at the origin gives 100 - 70 =
    // 30; in an image 200 high, v is 0.15.
    verts[i].texCoords.u = (verts[i].vertices.x * _scaleFactor + rect.origin.x) / static_cast<float>(_width);
    verts[i].texCoords.v =
        (rect.origin.y + rect.size.height - verts[i].vertices.y * _scaleFactor) / static_cast<float>(_height);
  }
}

TrianglesCommand::Triangles AutoPolygon::triangulate(const std::vector<Vec2>& points) const {
  TrianglesCommand::Triangles triangles;
  if (points.size() < 3) {
    log("AUTOPOLYGON: cannot triangulate %s with less than 3 points", _filename.c_str());
    return triangles;
  }
  std::vector<V3F_C4B_T2F> verts;
  std::vector<unsigned short> indices;
  for (const auto& triangle : triangulatePolygon(points)) {
    for (const Vec2& corner : triangle) {
      const Vec3 position(corner.x, corner.y, 0);
      // Corners with exactly equal coordinates share one vertex: a square cut into two triangles
      // gives 4 vertices and 6 indices.
      auto same = std::find_if(verts.begin(), verts.end(), [&](const V3F_C4B_T2F& v) {
        return v.vertices.x == position.x && v.vertices.y == position.y && v.vertices.z == position.z;
      });
      if (same != verts.end()) {
        indices.push_back(static_cast<unsigned short>(same - verts.begin()));
      } else {
        indices.push_back(static_cast<unsigned short>(verts.size()));
        verts.push_back({position, Color4B::WHITE, {0, 0}});
      }
    }
  }
  if (verts.empty()) return triangles;
  // Nothing here frees these two blocks; generateTriangles passes them on to the PolygonInfo.
  triangles.verts = static_cast<V3F_C4B_T2F*>(std::malloc(verts.size() * sizeof(V3F_C4B_T2F)));
  triangles.indices = static_cast<unsigned short*>(std::malloc(indices.size() * sizeof(unsigned short)));
  std::copy(verts.begin(), verts.end(), triangles.verts);
  std::copy(indices.begin(), indices.end(), triangles.indices);
  triangles.vertCount = static_cast<int>(static_cast<unsigned short>(verts.size()));
  triangles.indexCount = static_cast<int>(static_cast<unsigned short>(indices.size()));
  return triangles;
}

}  // namespace engine
