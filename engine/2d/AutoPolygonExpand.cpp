// The outward margin and the clip to the traced rectangle, through the
// polygon clipping library, which works on integers: coordinates go in at ten
// times the point resolution.
#include <polyclipping/clipper.hpp>

#include "engine/2d/AutoPolygon.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr float kPrecision = 10.0f;

// Skips holes and returns null for a tree without an outer contour. The node belongs to the tree,
// so the pointer is valid only while that lives.
const ClipperLib::PolyNode* firstOuter(const ClipperLib::PolyTree& tree) {
  const ClipperLib::PolyNode* node = tree.GetFirst();
  while (node != nullptr && node->IsHole()) node = node->GetNext();
  return node;
}

}  // namespace

std::vector<Vec2> AutoPolygon::expand(const std::vector<Vec2>& points, const Rect& rect,
                                      float epsilon) const {
  if (points.size() < 3) {
    log("AUTOPOLYGON: cannot expand points for %s with less than 3 points, e: %f", _filename.c_str(),
        static_cast<double>(epsilon));
    return {};
  }
  ClipperLib::Path subject;
  for (const Vec2& point : points) {
    // The cast cuts toward zero: 12.37 becomes 123 and returns as 12.3.
    subject.emplace_back(static_cast<ClipperLib::cInt>(point.x * kPrecision),
                         static_cast<ClipperLib::cInt>(point.y * kPrecision));
  }
  // The 2.0 limits how far sharp corners stick out, as a multiple of the margin; the 0.25 concerns
  // rounded joins, which jtMiter does not use.
  ClipperLib::ClipperOffset offset(2.0, 0.25);
  offset.AddPath(subject, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  ClipperLib::PolyTree grown;
  // The margin needs the same scale as the coordinates: 2 points are 20 units.
  offset.Execute(grown, static_cast<double>(epsilon * kPrecision));
  if (grown.GetFirst() == nullptr) {
    log("AUTOPOLYGON: Clipper failed to expand the points");
    return points;
  }
  const ClipperLib::PolyNode* outline = firstOuter(grown);
  ClipperLib::Clipper clipper;
  clipper.StrictlySimple(true);
  // Only the outer contour goes on, so holes are covered by the mesh.
  if (outline != nullptr) clipper.AddPath(outline->Contour, ClipperLib::ptSubject, true);
  // A 64-pixel width at scale 2 becomes 320 units. The clip stops the margin from reaching past
  // the rectangle into neighbouring parts of the image.
  const auto width = static_cast<ClipperLib::cInt>(rect.size.width / _scaleFactor * kPrecision);
  const auto height = static_cast<ClipperLib::cInt>(rect.size.height / _scaleFactor * kPrecision);
  const ClipperLib::Path bounds{{0, 0}, {width, 0}, {width, height}, {0, height}};
  clipper.AddPath(bounds, ClipperLib::ptClip, true);
  ClipperLib::PolyTree clipped;
  clipper.Execute(ClipperLib::ctIntersection, clipped, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  std::vector<Vec2> result;
  const ClipperLib::PolyNode* clippedOutline = firstOuter(clipped);
  // Nothing left inside the rectangle yields an empty outline and so an empty mesh.
  if (clippedOutline == nullptr) return result;
  for (const auto& point : clippedOutline->Contour) {
    result.emplace_back(static_cast<float>(point.X) / kPrecision, static_cast<float>(point.Y) / kPrecision);
  }
  return result;
}

}  // namespace engine
