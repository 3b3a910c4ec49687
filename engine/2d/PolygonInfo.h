// The mesh a sprite draws: textured, coloured vertices with triangle indices,
// the texture rectangle (pixels) it was made for and its image file.
//
// A value either borrows its arrays (a sprite's own quad or nine-slice grid,
// which must outlive it) or owns them; every copy owns its arrays.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/VertexTypes.h"
#include "engine/math/Rect.h"
#include "engine/renderer/TrianglesCommand.h"

namespace engine {

class PolygonInfo {
 public:
  // The most quads setQuads accepts: the shared index table covers nine.
  static constexpr int kMaxQuads = 9;

  PolygonInfo() = default;
  PolygonInfo(const PolygonInfo& other);
  PolygonInfo& operator=(const PolygonInfo& other);
  ~PolygonInfo();

  // Borrow the caller's storage; nothing is copied.
  void setQuad(V3F_C4B_T2F_Quad* quad);
  void setQuads(V3F_C4B_T2F_Quad* quads, int count);
  void setTriangles(const TrianglesCommand::Triangles& other);
  // Takes over arrays from malloc, which this value frees.
  void adoptTriangles(const TrianglesCommand::Triangles& other);

  const TrianglesCommand::Triangles& getTriangles() const { return triangles; }
  int getVertCount() const { return triangles.vertCount; }
  int getTrianglesCount() const { return triangles.indexCount / 3; }
  // The signed sum of the triangles' areas, as wound.
  float getArea() const;
  bool isVertsOwner() const { return _isVertsOwner; }

  TrianglesCommand::Triangles triangles;
  Rect rect;
  std::string filename;

 private:
  void releaseVertsAndIndices();
  void copyFrom(const PolygonInfo& other);

  bool _isVertsOwner = true;
};

}  // namespace engine
