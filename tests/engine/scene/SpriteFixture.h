// Sprites on a headless director with a recording GPU: textures of any size
// made from blank pixels, and quads compared corner by corner.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "SceneGraphFixture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/VertexTypes.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/UploadRecorder.h"

namespace scenetest {

// One corner's texture coordinates, an aggregate so that a test can list a whole expected quad in
// nested braces.
struct Uv {
  float u, v;
};
struct Xy {
  float x, y;
};
// Corners in the order bottom-left, bottom-right, top-left, top-right.
using Corners = std::array<Uv, 4>;
using Positions = std::array<Xy, 4>;

// Uses non-fatal checks, so one wrong corner does not hide the others. The pointer and name arrays
// must keep the order of Corners, since all three are read with the same index.
inline void expectUvs(const engine::V3F_C4B_T2F_Quad& quad, const Corners& expected,
                      float tolerance = 1e-6f) {
  const engine::V3F_C4B_T2F* corners[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
  const char* names[4] = {"bottom-left", "bottom-right", "top-left", "top-right"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i]->texCoords.u, expected[i].u, tolerance) << names[i];
    EXPECT_NEAR(corners[i]->texCoords.v, expected[i].v, tolerance) << names[i];
  }
}

// Positions run into the hundreds, where neighbouring floats lie about 1.5e-5 apart, so the
// tolerance is wider than the 1e-6 used for texture coordinates.
inline void expectPositions(const engine::V3F_C4B_T2F_Quad& quad, const Positions& expected,
                            float tolerance = 1e-4f) {
  const engine::V3F_C4B_T2F* corners[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
  const char* names[4] = {"bottom-left", "bottom-right", "top-left", "top-right"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i]->vertices.x, expected[i].x, tolerance) << names[i];
    EXPECT_NEAR(corners[i]->vertices.y, expected[i].y, tolerance) << names[i];
  }
}

// Base for the sprite tests. It owns the textures it makes, so a test can hand them to sprites and
// frames without releasing them.
class SpriteTest : public SceneGraphTest {
 protected:
  void TearDown() override {
    for (auto* texture : textures) texture->release();
    textures.clear();
    SceneGraphTest::TearDown();
  }

  // A texture of blank RGBA8888 pixels, kept until the test ends.
  engine::Texture2D* texture(int width, int height, bool premultiplied = false) {
    auto* made = new engine::Texture2D();
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 0);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a method returning a
    // pointer cannot do.
    EXPECT_TRUE(made->initWithData(
        pixels.data(), static_cast<int64_t>(pixels.size()), engine::backend::PixelFormat::RGBA8888,
        engine::backend::PixelFormat::RGBA8888, width, height,
        engine::Size(static_cast<float>(width), static_cast<float>(height)), premultiplied));
    textures.push_back(made);
    return made;
  }

  // As a member it exists before SetUp runs and outlives TearDown, so it is in place for both the
  // creation and the release of the textures.
  enginetest::ScopedUploadDevice scoped;
  // Holds the reference that came from each new; TearDown gives it back.
  std::vector<engine::Texture2D*> textures;
};

}  // namespace scenetest
