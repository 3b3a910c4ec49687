// Vertex records shared by nodes, render commands and the renderer. Their
// layouts are fixed: vertex layouts and the GPU read them byte by byte.
#pragma once

#include "engine/base/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// Texture coordinates.
struct Tex2F {
  float u = 0.0f;
  float v = 0.0f;
};

struct V2F_C4B_T2F {
  Vec2 vertices;
  Color4B colors;
  Tex2F texCoords;
};

struct V3F_C4B_T2F {
  Vec3 vertices;
  Color4B colors;
  Tex2F texCoords;
};

// Corners in the order top-left, bottom-left, top-right, bottom-right.
struct V3F_C4B_T2F_Quad {
  V3F_C4B_T2F tl;
  V3F_C4B_T2F bl;
  V3F_C4B_T2F tr;
  V3F_C4B_T2F br;
};

static_assert(sizeof(V2F_C4B_T2F) == 20);
static_assert(sizeof(V3F_C4B_T2F) == 24);
static_assert(sizeof(V3F_C4B_T2F_Quad) == 96);

}  // namespace engine
