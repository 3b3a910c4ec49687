// Accumulates 2-D shapes (dots, lines, rectangles, polygons, circles, curves,
// thick segments, triangles, points) in three growing vertex arrays, each
// drawn with one command per frame however many shapes it holds: filled
// shapes as triangles, points, and lines. The pen of the stage appends to one
// for as long as a program runs, so appends upload only their own vertices
// and the GPU buffer is remade only when an array grows.
//
// Filled shapes rely on the round-shape program: a fragment whose
// interpolated texture coordinate is longer than 1 is dropped, which turns
// dots into discs and segment ends into round caps.
#pragma once

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/VertexTypes.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {

class PointArray;

class DrawNode : public Node {
 public:
  static constexpr int INITIAL_TRIANGLE_CAPACITY = 512;
  static constexpr int INITIAL_POINT_CAPACITY = 64;
  static constexpr int INITIAL_LINE_CAPACITY = 256;

  // One array of vertices with the command that draws it. Counts and
  // capacities count vertices.
  struct VertexArray {
    int capacity = 0;
    int count = 0;
    V2F_C4B_T2F* vertices = nullptr;  // C allocator block
    CustomCommand command;
    backend::ProgramState* programState = nullptr;  // owned
    backend::UniformLocation mvpLocation;
    backend::UniformLocation alphaLocation;
  };

  static DrawNode* create(float lineWidth = 2.0f);

  ~DrawNode() override;

  bool init() override;

  void drawPoint(const Vec2& position, float pointSize, const Color4F& color);
  void drawPoints(const Vec2* positions, unsigned int numberOfPoints, const Color4F& color);
  void drawPoints(const Vec2* positions, unsigned int numberOfPoints, float pointSize, const Color4F& color);
  void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
  void drawPoly(const Vec2* points, unsigned int numberOfPoints, bool closePolygon, const Color4F& color);
  void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                  float scaleX, float scaleY, const Color4F& color);
  void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                  const Color4F& color);
  void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                      const Color4F& color);
  void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                       const Vec2& destination, unsigned int segments, const Color4F& color);
  // An open polyline of segments + 1 points along the spline through the
  // control points; tension 0.5 is the Catmull-Rom spline.
  void drawCardinalSpline(const PointArray* config, float tension, unsigned int segments,
                          const Color4F& color);
  void drawCatmullRom(const PointArray* points, unsigned int segments, const Color4F& color);
  void drawDot(const Vec2& position, float radius, const Color4F& color);
  // A thick line with round ends reaching radius past both end points.
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  // A fan fill, and a band of borderWidth to each side of the outline when the
  // border is visible (width and alpha above zero).
  void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                   const Color4F& borderColor);
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawSolidPoly(const Vec2* points, unsigned int numberOfPoints, const Color4F& color);
  void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                       float scaleY, const Color4F& color);
  void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                       const Color4F& color);
  void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);

  // Forgets every shape and sets the line width to 0; capacities and GPU buffers stay.
  virtual void clear();

  const BlendFunc& getBlendFunc() const { return _blendFunc; }
  void setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    noteSceneChanged();
  }
  void setLineWidth(float lineWidth) {
    _lineWidth = lineWidth;
    noteSceneChanged();
  }
  float getLineWidth() const { return _lineWidth; }
  // An isolated node ignores its ancestors' transforms.
  void setIsolated(bool isolated) {
    _isolated = isolated;
    noteSceneChanged();
  }
  bool isIsolated() const { return _isolated; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::draw;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  using Node::visit;

  const VertexArray& getTriangles() const { return _triangles; }
  const VertexArray& getPoints() const { return _points; }
  const VertexArray& getLines() const { return _lines; }

 protected:
  explicit DrawNode(float lineWidth);

  // Makes room for n more vertices: the array and its GPU buffer grow to at
  // least double when they must.
  static void ensureCapacity(VertexArray& array, int n);
  // Appends n vertices and uploads only them.
  static void append(VertexArray& array, const V2F_C4B_T2F* vertices, int n);
  void setUpCommand(VertexArray& array, uint64_t programType, backend::PrimitiveType primitive);
  void drawArray(Renderer* renderer, VertexArray& array, const Mat4& mvp);

  VertexArray _triangles;
  VertexArray _points;
  VertexArray _lines;
  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  bool _isolated = false;
  float _lineWidth = 0.0f;
};

}  // namespace engine
