/*
 * Holds a triangle mesh whose arrays are either owned or borrowed, as _isVertsOwner records. Each
 * setter first releases the old arrays under the old flag and only then sets the new one; the
 * other order would leak owned arrays or free borrowed ones. Copies are always deep and own their
 * arrays, even if the source borrows.
 */
#include "engine/2d/PolygonInfo.h"

#include <cstdlib>
#include <cstring>

#include "engine/renderer/QuadIndices.h"

namespace engine {

namespace {

// Read-only after its one-time fill; borrowed by every quad-shaped mesh.
unsigned short* sharedQuadIndices() {
  static unsigned short table[PolygonInfo::kMaxQuads * 6] = {};
  static const bool filled = [] {
    fillQuadIndices(table, PolygonInfo::kMaxQuads);
    return true;
  }();
  (void)filled;
  return table;
}

template <typename T>
T* duplicate(const T* source, int count) {
  if (source == nullptr || count <= 0) return nullptr;
  // Uses malloc because releaseVertsAndIndices gives the arrays back with free.
  auto* copy = static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(count)));
  if (copy != nullptr) std::memcpy(copy, source, sizeof(T) * static_cast<size_t>(count));
  return copy;
}

}  // namespace

PolygonInfo::PolygonInfo(const PolygonInfo& other) { copyFrom(other); }

PolygonInfo& PolygonInfo::operator=(const PolygonInfo& other) {
  // Without this test a self-assignment would free the arrays it is about to copy.
  if (this != &other) {
    releaseVertsAndIndices();
    copyFrom(other);
  }
  return *this;
}

PolygonInfo::~PolygonInfo() { releaseVertsAndIndices(); }

void PolygonInfo::copyFrom(const PolygonInfo& other) {
  triangles.vertCount = other.triangles.vertCount;
  triangles.indexCount = other.triangles.indexCount;
  triangles.verts = duplicate(other.triangles.verts, other.triangles.vertCount);
  triangles.indices = duplicate(other.triangles.indices, other.triangles.indexCount);
  _isVertsOwner = true;
  rect = other.rect;
  filename = other.filename;
}

void PolygonInfo::setQuad(V3F_C4B_T2F_Quad* quad) { setQuads(quad, 1); }

// Borrows the quads, which must outlive this use, and reads them as four consecutive vertices
// each. The count must not exceed kMaxQuads, where the shared index table ends.
void PolygonInfo::setQuads(V3F_C4B_T2F_Quad* quads, int count) {
  releaseVertsAndIndices();
  _isVertsOwner = false;
  triangles.verts = reinterpret_cast<V3F_C4B_T2F*>(quads);
  triangles.indices = sharedQuadIndices();
  triangles.vertCount = 4 * count;
  triangles.indexCount = 6 * count;
}

void PolygonInfo::setTriangles(const TrianglesCommand::Triangles& other) {
  releaseVertsAndIndices();
  _isVertsOwner = false;
  triangles = other;
}

// Takes ownership, so both arrays must come from malloc and the caller must not free them.
void PolygonInfo::adoptTriangles(const TrianglesCommand::Triangles& other) {
  releaseVertsAndIndices();
  _isVertsOwner = true;
  triangles = other;
}

float PolygonInfo::getArea() const {
  float area = 0.0f;
  const V3F_C4B_T2F* verts = triangles.verts;
  const unsigned short* indices = triangles.indices;
  for (int i = 0; i + 2 < triangles.indexCount; i += 3) {
    const Vec3& a = verts[indices[i]].vertices;
    const Vec3& b = verts[indices[i + 1]].vertices;
    const Vec3& c = verts[indices[i + 2]].vertices;
    // The area is signed: (0, 0), (4, 0), (0, 3) gives 6, and the same corners in clockwise order
    // give −6.
    area += (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y)) / 2.0f;
  }
  return area;
}

void PolygonInfo::releaseVertsAndIndices() {
  if (_isVertsOwner) {
    std::free(triangles.verts);
    std::free(triangles.indices);
  }
  triangles.verts = nullptr;
  triangles.indices = nullptr;
  triangles.vertCount = 0;
  triangles.indexCount = 0;
}

}  // namespace engine
