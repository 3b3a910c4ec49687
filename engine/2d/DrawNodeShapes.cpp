// The primitives of DrawNode: each turns its shape into vertices of one of
// the three arrays. Outlines go through drawPoly, filled shapes through
// drawPolygon, so each array's vertex counts follow from those two.
#include <cmath>
#include <vector>

#include "engine/2d/DrawNode.h"
#include "engine/2d/PointArray.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.2831855f;

// Builds one vertex. Points keep their size in the texture x, dots and segments their offset in
// units of the radius, borders their edge normal; lines and fills leave it zero.
V2F_C4B_T2F vertex(const Vec2& position, const Color4B& color, const Vec2& texture = Vec2::ZERO) {
  return {position, color, {texture.x, texture.y}};
}

// The perpendicular of (x, y) turned counter-clockwise: (-y, x).
Vec2 perpendicular(const Vec2& v) { return {-v.y, v.x}; }

}  // namespace

void DrawNode::drawPoint(const Vec2& position, float pointSize, const Color4F& color) {
  const V2F_C4B_T2F point = vertex(position, Color4B(color), {pointSize, 0.0f});
  append(_points, &point, 1);
}

void DrawNode::drawPoints(const Vec2* positions, unsigned int numberOfPoints, const Color4F& color) {
  drawPoints(positions, numberOfPoints, 1.0f, color);
}

void DrawNode::drawPoints(const Vec2* positions, unsigned int numberOfPoints, float pointSize,
                          const Color4F& color) {
  const Color4B color4B(color);
  std::vector<V2F_C4B_T2F> points(numberOfPoints);
  for (unsigned int i = 0; i < numberOfPoints; ++i)
    points[i] = vertex(positions[i], color4B, {pointSize, 0.0f});
  append(_points, points.data(), static_cast<int>(numberOfPoints));
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  const Color4B color4B(color);
  const V2F_C4B_T2F line[2] = {vertex(origin, color4B), vertex(destination, color4B)};
  append(_lines, line, 2);
}

// Takes any two opposite corners and appends the four edges one by one, 8 vertices in all, without
// going through drawPoly.
void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  drawLine(origin, Vec2(destination.x, origin.y), color);
  drawLine(Vec2(destination.x, origin.y), destination, color);
  drawLine(destination, Vec2(origin.x, destination.y), color);
  drawLine(Vec2(origin.x, destination.y), origin, color);
}

void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4,
                        const Color4F& color) {
  drawLine(p1, p2, color);
  drawLine(p2, p3, color);
  drawLine(p3, p4, color);
  drawLine(p4, p1, color);
}

// Stores each segment as its own pair of vertices: 4 points give 3 segments and 6 vertices when
// open, 4 and 8 when closed.
void DrawNode::drawPoly(const Vec2* points, unsigned int numberOfPoints, bool closePolygon,
                        const Color4F& color) {
  // Must come before the unsigned numberOfPoints - 1, which would wrap to a huge count for 0
  // points.
  if (numberOfPoints == 0) return;
  const Color4B color4B(color);
  const unsigned int segments = closePolygon ? numberOfPoints : numberOfPoints - 1;
  std::vector<V2F_C4B_T2F> lines;
  lines.reserve(segments * 2);
  for (unsigned int i = 0; i < segments; ++i) {
    lines.push_back(vertex(points[i], color4B));
    // The remainder matters only for the closing segment: with 4 points, i = 3 pairs point 3 with
    // point 0.
    lines.push_back(vertex(points[(i + 1) % numberOfPoints], color4B));
  }
  append(_lines, lines.data(), static_cast<int>(lines.size()));
}

// Samples segments + 1 points, the last meeting the first after a full turn. The scales apply
// after the angle, so angle moves the starting point along the ellipse without tilting its axes.
void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, float scaleX, float scaleY, const Color4F& color) {
  std::vector<Vec2> points(segments + 2);
  const float step = kTwoPi / static_cast<float>(segments);
  for (unsigned int i = 0; i <= segments; ++i) {
    const float theta = static_cast<float>(i) * step + angle;
    points[i] =
        Vec2(std::cos(theta) * radius * scaleX + center.x, std::sin(theta) * radius * scaleY + center.y);
  }
  unsigned int used = segments + 1;
  // Placed last, the centre is joined to the final rim point and, by the closing segment, to the
  // first. With 4 segments that makes 6 points and 12 vertices.
  if (drawLineToCenter) points[used++] = center;
  drawPoly(points.data(), used, true, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
  drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

// Joins samples at evenly spaced t into an open polyline. With 4 segments, i = 2 has t = 0.5 and
// weighs the points 0.25, 0.5 and 0.25.
void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination,
                              unsigned int segments, const Color4F& color) {
  std::vector<Vec2> points(segments + 1);
  float t = 0.0f;
  for (unsigned int i = 0; i < segments; ++i) {
    const float u = 1.0f - t;
    points[i] = origin * (u * u) + control * (2.0f * u * t) + destination * (t * t);
    t += 1.0f / static_cast<float>(segments);
  }
  // Set directly, so rounding gathered in t cannot move the end off destination.
  points[segments] = destination;
  drawPoly(points.data(), segments + 1, false, color);
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                               const Vec2& destination, unsigned int segments, const Color4F& color) {
  std::vector<Vec2> points(segments + 1);
  float t = 0.0f;
  for (unsigned int i = 0; i < segments; ++i) {
    const float u = 1.0f - t;
    // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    points[i] = origin * std::pow(u, 3.0f) + control1 * (3.0f * u * u * t) + control2 * (3.0f * u * t * t) +
                destination * (t * t * t);
    t += 1.0f / static_cast<float>(segments);
  }
  points[segments] = destination;
  drawPoly(points.data(), segments + 1, false, color);
}

void DrawNode::drawCardinalSpline(const PointArray* config, float tension, unsigned int segments,
                                  const Color4F& color) {
  // With no control point there is no curve, and without a segment the
  // polyline would be a single point, which draws nothing either.
  if (config == nullptr || config->count() == 0 || segments == 0) return;
  std::vector<Vec2> points(segments + 1);
  // Each control point gets an equal share of the curve. With 4 points and 8 segments, i = 3 gives
  // lt = 0.375, so p = 1 and the local position is (0.375 - 0.25) / 0.25 = 0.5.
  const float deltaT = 1.0f / static_cast<float>(config->count());
  for (unsigned int i = 0; i <= segments; ++i) {
    float lt = static_cast<float>(i) / static_cast<float>(segments);
    ssize_t p = 0;
    // At the end the division would give p = 4 for 4 points, one past the last index, so p is
    // pinned to 3 and lt stays 1.
    if (lt == 1.0f) {
      p = config->count() - 1;
    } else {
      p = static_cast<ssize_t>(lt / deltaT);
      lt = (lt - deltaT * static_cast<float>(p)) / deltaT;
    }
    // At both ends of the curve these indices leave the array, from -1 upwards, so
    // getControlPointAtIndex has to accept them.
    points[i] = cardinalSplineAt(config->getControlPointAtIndex(p - 1), config->getControlPointAtIndex(p),
                                 config->getControlPointAtIndex(p + 1), config->getControlPointAtIndex(p + 2),
                                 tension, lt);
  }
  drawPoly(points.data(), segments + 1, false, color);
}

void DrawNode::drawCatmullRom(const PointArray* points, unsigned int segments, const Color4F& color) {
  drawCardinalSpline(points, 0.5f, segments, color);
}

// Covers the dot's bounding square with two triangles. The texture coordinates run from -1 to 1
// across it, so their length is 1 at radius from the centre.
void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
  const Color4B c(color);
  const float x = position.x, y = position.y, r = radius;
  const V2F_C4B_T2F a = vertex({x - r, y - r}, c, {-1, -1});
  const V2F_C4B_T2F b = vertex({x - r, y + r}, c, {-1, 1});
  const V2F_C4B_T2F cc = vertex({x + r, y + r}, c, {1, 1});
  const V2F_C4B_T2F d = vertex({x + r, y - r}, c, {1, -1});
  const V2F_C4B_T2F triangles[6] = {a, b, cc, a, cc, d};
  append(_triangles, triangles, 6);
}

// Builds a thick line from three quads: a cap beyond to, the body and a cap beyond from. Along the
// body the texture coordinates depend only on the distance from the centre line.
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
  const Color4B c(color);
  const Vec2 n = perpendicular(to - from).getNormalized();
  // Turning twice makes t point from to back towards from. For (0, 0) to (10, 0) with radius 1, n
  // is (0, 1) and t is (-1, 0), so c0 is (11, -1) and c7 is (-1, 1).
  const Vec2 t = perpendicular(n);
  const Vec2 nw = n * radius;
  const Vec2 tw = t * radius;
  const Vec2 c0 = to - (nw + tw), c1 = to + (nw - tw), c2 = to - nw, c3 = to + nw;
  const Vec2 c4 = from - nw, c5 = from + nw, c6 = from - (nw - tw), c7 = from + (nw + tw);
  const V2F_C4B_T2F triangles[18] = {
      vertex(c0, c, -(n + t)), vertex(c1, c, n - t), vertex(c2, c, -n),  //
      vertex(c3, c, n),        vertex(c1, c, n - t), vertex(c2, c, -n),  //
      vertex(c3, c, n),        vertex(c4, c, -n),    vertex(c2, c, -n),  //
      vertex(c3, c, n),        vertex(c4, c, -n),    vertex(c5, c, n),   //
      vertex(c6, c, t - n),    vertex(c4, c, -n),    vertex(c5, c, n),   //
      vertex(c6, c, t - n),    vertex(c7, c, n + t), vertex(c5, c, n),
  };
  append(_triangles, triangles, 18);
}

// Sends the fill and the optional border in one append. The fill is a fan from vertices[0], which
// suits convex polygons; the border reaches borderWidth to both sides of each edge.
void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
  const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
  // A fill needs three vertices, a border two.
  if (count < (outline ? 2 : 3)) return;
  // The border takes two triangles per edge: 4 corners with an outline give 2 + 8 = 10 triangles,
  // 30 vertices.
  const int triangleCount = outline ? 3 * count - 2 : count - 2;
  std::vector<V2F_C4B_T2F> triangles;
  triangles.reserve(static_cast<size_t>(triangleCount) * 3);

  const Color4B fill(fillColor);
  for (int i = 0; i + 2 < count; ++i) {
    triangles.push_back(vertex(vertices[0], fill));
    triangles.push_back(vertex(vertices[i + 1], fill));
    triangles.push_back(vertex(vertices[i + 2], fill));
  }

  if (outline) {
    // Per vertex: the mitred offset of the band and the normal of its outgoing edge.
    std::vector<Vec2> offsets(static_cast<size_t>(count));
    std::vector<Vec2> normals(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      // Adding count keeps the index from going negative at i = 0, where the previous vertex is
      // the last one.
      const Vec2 prev = vertices[(i - 1 + count) % count];
      const Vec2 cur = vertices[i];
      const Vec2 next = vertices[(i + 1) % count];
      const Vec2 na = perpendicular(cur - prev).getNormalized();
      const Vec2 nb = perpendicular(next - cur).getNormalized();
      // For unit normals this vector reaches exactly 1 along each of them, which keeps the band
      // equally wide on both edges. At a right angle, (0, 1) and (-1, 0) give (-1, 1).
      offsets[static_cast<size_t>(i)] = (na + nb) * (1.0f / (Vec2::dot(na, nb) + 1.0f));
      normals[static_cast<size_t>(i)] = nb;
    }
    const Color4B border(borderColor);
    // Needs a second pass, as each edge also uses the offset of its end vertex. Neighbouring edges
    // share those corners, so the band has no gaps, and the texture runs from -ne to ne across it.
    for (int i = 0; i < count; ++i) {
      const int j = (i + 1) % count;
      const Vec2 ne = normals[static_cast<size_t>(i)];
      const Vec2 offsetI = offsets[static_cast<size_t>(i)] * borderWidth;
      const Vec2 offsetJ = offsets[static_cast<size_t>(j)] * borderWidth;
      const Vec2 inner0 = vertices[i] - offsetI, inner1 = vertices[j] - offsetJ;
      const Vec2 outer0 = vertices[i] + offsetI, outer1 = vertices[j] + offsetJ;
      triangles.push_back(vertex(inner0, border, -ne));
      triangles.push_back(vertex(inner1, border, -ne));
      triangles.push_back(vertex(outer1, border, ne));
      triangles.push_back(vertex(inner0, border, -ne));
      triangles.push_back(vertex(outer0, border, ne));
      triangles.push_back(vertex(outer1, border, ne));
    }
  }
  append(_triangles, triangles.data(), static_cast<int>(triangles.size()));
}

// A border width of 0 switches the outline off in drawPolygon, so the four corners become 2
// triangles.
void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
  drawPolygon(corners, 4, color, 0.0f, Color4F(0, 0, 0, 0));
}

void DrawNode::drawSolidPoly(const Vec2* points, unsigned int numberOfPoints, const Color4F& color) {
  drawPolygon(points, static_cast<int>(numberOfPoints), color, 0.0f, Color4F(0, 0, 0, 0));
}

// Stops at segments points, unlike drawCircle, as the fan needs no repeated starting point; fewer
// than 3 segments draw nothing.
void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               float scaleX, float scaleY, const Color4F& color) {
  std::vector<Vec2> points(segments);
  const float step = kTwoPi / static_cast<float>(segments);
  for (unsigned int i = 0; i < segments; ++i) {
    const float theta = static_cast<float>(i) * step + angle;
    points[i] =
        Vec2(std::cos(theta) * radius * scaleX + center.x, std::sin(theta) * radius * scaleY + center.y);
  }
  drawPolygon(points.data(), static_cast<int>(segments), color, 0.0f, Color4F(0, 0, 0, 0));
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
  drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
  const Color4B c(color);
  const V2F_C4B_T2F triangle[3] = {vertex(p1, c), vertex(p2, c), vertex(p3, c)};
  append(_triangles, triangle, 3);
}

}  // namespace engine
