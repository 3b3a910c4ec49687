// Sprite meshes: borrowed and owned arrays, copies, areas and the shared quad indices.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/2d/PolygonInfo.h"

namespace {

using engine::PolygonInfo;
using engine::V3F_C4B_T2F;

// An owning mesh of one triangle with the corners in the given index order.
PolygonInfo triangle(unsigned short a, unsigned short b, unsigned short c) {
  engine::TrianglesCommand::Triangles triangles;
  // calloc zeroes the vertices, which leaves corner 0 at the origin. Together with the two corners
  // set below it makes a right triangle with legs of length 1. Neither array is freed here,
  // because adoptTriangles passes both to the mesh.
  triangles.verts = static_cast<V3F_C4B_T2F*>(std::calloc(3, sizeof(V3F_C4B_T2F)));
  triangles.indices = static_cast<unsigned short*>(std::malloc(3 * sizeof(unsigned short)));
  triangles.verts[1].vertices = {1, 0, 0};
  triangles.verts[2].vertices = {0, 1, 0};
  triangles.indices[0] = a;
  triangles.indices[1] = b;
  triangles.indices[2] = c;
  triangles.vertCount = 3;
  triangles.indexCount = 3;
  PolygonInfo info;
  info.adoptTriangles(triangles);
  return info;
}

TEST(PolygonInfoTest, AreaIsSignedByWinding) {
  // Corners (0,0), (1,0), (0,1) run counter-clockwise: half the cross product is (1 * 1 - 0 * 0) /
  // 2 = 0.5. Reversing the indices flips only the sign, and a mesh without triangles has area 0.
  EXPECT_FLOAT_EQ(triangle(0, 1, 2).getArea(), 0.5f);
  EXPECT_FLOAT_EQ(triangle(2, 1, 0).getArea(), -0.5f);
  EXPECT_FLOAT_EQ(PolygonInfo().getArea(), 0.0f);
}

TEST(PolygonInfoTest, NineQuadsUseTheWholeSharedIndexTable) {
  engine::V3F_C4B_T2F_Quad quads[9];
  PolygonInfo info;
  info.setQuads(quads, 9);
  EXPECT_EQ(info.getVertCount(), 36);
  EXPECT_EQ(info.getTrianglesCount(), 18);
  EXPECT_FALSE(info.isVertsOwner());
  const unsigned short* indices = info.triangles.indices;
  for (unsigned short k = 0; k < 9; ++k) {
    // Quad k owns vertices 4k to 4k + 3, so quad 1 expects 4, 5, 6, 7, 6, 5. The second triangle
    // crosses the shared edge in the opposite direction to the first, which gives both the same
    // winding.
    const unsigned short expected[6] = {
        static_cast<unsigned short>(4 * k),     static_cast<unsigned short>(4 * k + 1),
        static_cast<unsigned short>(4 * k + 2), static_cast<unsigned short>(4 * k + 3),
        static_cast<unsigned short>(4 * k + 2), static_cast<unsigned short>(4 * k + 1)};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(indices[6 * k + i], expected[i]) << "quad " << k;
  }
}

TEST(PolygonInfoTest, CopyOfABorrowedQuadOwnsItsOwnArrays) {
  engine::V3F_C4B_T2F_Quad quad;
  // The top right corner is the quad's third vertex, so the copy must show this 5 in verts[2].
  quad.tr.vertices = {5, 6, 0};
  PolygonInfo borrowed;
  borrowed.setQuad(&quad);
  borrowed.filename = "a.png";
  borrowed.rect = engine::Rect(1, 2, 3, 4);
  {
    PolygonInfo copy(borrowed);
    EXPECT_TRUE(copy.isVertsOwner());
    EXPECT_NE(copy.triangles.verts, borrowed.triangles.verts);
    EXPECT_NE(copy.triangles.indices, borrowed.triangles.indices);
    EXPECT_EQ(copy.triangles.verts[2].vertices.x, 5.0f);
    EXPECT_EQ(copy.filename, "a.png");
    EXPECT_TRUE(copy.rect.equals(borrowed.rect));
  }
  // The copy freed only its own arrays: the borrowed ones are untouched.
  EXPECT_EQ(borrowed.triangles.verts, reinterpret_cast<V3F_C4B_T2F*>(&quad));
  EXPECT_EQ(borrowed.triangles.indices[5], 1);

  PolygonInfo assigned = triangle(0, 1, 2);
  // The target already owns a mesh of three vertices, which the assignment has to replace with its
  // own copy of the four borrowed ones.
  assigned = borrowed;
  EXPECT_TRUE(assigned.isVertsOwner());
  EXPECT_EQ(assigned.getVertCount(), 4);
  PolygonInfo& self = assigned;
  // Self-assignment: releasing the old arrays before copying from them would read freed memory
  // here.
  assigned = self;
  EXPECT_EQ(assigned.getVertCount(), 4);
}

TEST(PolygonInfoTest, BorrowedTrianglesAreNotFreed) {
  V3F_C4B_T2F verts[3] = {};
  unsigned short indices[3] = {0, 1, 2};
  engine::TrianglesCommand::Triangles triangles{verts, indices, 3, 3};
  // The mesh starts out owning heap arrays, so setTriangles has to switch it from owning to
  // borrowing, not just fill an empty mesh.
  auto* info = new PolygonInfo(triangle(0, 1, 2));
  info->setTriangles(triangles);
  EXPECT_FALSE(info->isVertsOwner());
  EXPECT_EQ(info->triangles.verts, verts);
  delete info;  // must not free the stack arrays
  SUCCEED();
}

}  // namespace
