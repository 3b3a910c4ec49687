#include "engine/2d/PolygonTriangulation.h"

// The exact fallbacks of the geometry kernel use the header-only number types,
// so the engine links no multiprecision library.
#define CGAL_DISABLE_GMP 1

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <deque>
#include <exception>

namespace engine {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
// Each face remembers whether it lies inside the outline (-1: not yet known).
using FaceInfo = int;
using VertexBase = CGAL::Triangulation_vertex_base_2<Kernel>;
using FaceBase =
    CGAL::Constrained_triangulation_face_base_2<Kernel,
                                                CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

// Floods inward from the infinite face: faces reached without crossing a
// constraint are outside; each constraint crossed flips inside and outside.
void markInside(Cdt& cdt) {
  for (auto face = cdt.all_faces_begin(); face != cdt.all_faces_end(); ++face) face->info() = -1;
  std::deque<std::pair<Cdt::Face_handle, int>> pending{{cdt.infinite_face(), 0}};
  while (!pending.empty()) {
    auto [face, level] = pending.front();
    pending.pop_front();
    if (face->info() != -1) continue;
    face->info() = level;
    for (int i = 0; i < 3; ++i) {
      Cdt::Face_handle neighbour = face->neighbor(i);
      if (neighbour->info() != -1) continue;
      // Same-level neighbours go first so every face gets its fewest crossings.
      if (cdt.is_constrained({face, i})) {
        pending.push_back({neighbour, level + 1});
      } else {
        pending.push_front({neighbour, level});
      }
    }
  }
}

}  // namespace

std::vector<std::array<Vec2, 3>> triangulatePolygon(const std::vector<Vec2>& outline) {
  std::vector<std::array<Vec2, 3>> result;
  if (outline.size() < 3) return result;
  try {
    Cdt cdt;
    std::vector<Cdt::Vertex_handle> vertices;
    vertices.reserve(outline.size());
    for (const Vec2& point : outline) vertices.push_back(cdt.insert({point.x, point.y}));
    for (size_t i = 0; i < vertices.size(); ++i) {
      const auto& from = vertices[i];
      const auto& to = vertices[(i + 1) % vertices.size()];
      if (from != to) cdt.insert_constraint(from, to);
    }
    markInside(cdt);
    for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face) {
      if (face->info() % 2 != 1) continue;
      std::array<Vec2, 3> triangle;
      for (int corner = 0; corner < 3; ++corner) {
        const auto& point = face->vertex(corner)->point();
        triangle[static_cast<size_t>(corner)] =
            Vec2(static_cast<float>(point.x()), static_cast<float>(point.y()));
      }
      result.push_back(triangle);
    }
  } catch (const std::exception&) {
    // Crossing constraints: the outline was not simple.
    result.clear();
  }
  return result;
}

}  // namespace engine
