// Commands and render targets given engine textures use their backend textures.
#include <gtest/gtest.h>

#include "UploadRecorder.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderFlags.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace {

// Gives each test two blank textures on a recording device. Members are constructed in declaration
// order, so scoped has installed the device before the textures are created. TearDown releases
// them before scoped is destroyed and takes the device away.
class TextureCommandsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    texture->release();
    alpha->release();
  }
  enginetest::ScopedUploadDevice scoped;
  engine::Texture2D* texture = new engine::Texture2D();
  engine::Texture2D* alpha = new engine::Texture2D();
};

TEST_F(TextureCommandsTest, QuadCommandFollowsTheAlphaCompanion) {
  engine::V3F_C4B_T2F_Quad quad{};
  engine::QuadCommand command;
  command.init(0, texture, engine::BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, engine::Mat4::IDENTITY, 0);
  EXPECT_EQ(command.getTexture(), texture->getBackendTexture());
  EXPECT_FALSE(command.isAlphaTextureEnabled());
  // Setting the companion does not reach back into the command; the init that follows picks it up.
  texture->setAlphaTexture(alpha);
  command.init(0, texture, engine::BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, engine::Mat4::IDENTITY, 0);
  EXPECT_TRUE(command.isAlphaTextureEnabled());
  // The cast gives the null a type, which selects the overload for engine textures. A null texture
  // must also clear the backend texture and the alpha flag left by the previous init.
  command.init(0, static_cast<engine::Texture2D*>(nullptr), engine::BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1,
               engine::Mat4::IDENTITY, 0);
  EXPECT_EQ(command.getTexture(), nullptr);
  EXPECT_FALSE(command.isAlphaTextureEnabled());
}

TEST_F(TextureCommandsTest, TrianglesCommandTakesTheBackendTexture) {
  engine::TrianglesCommand command;
  command.init(0, texture, engine::BlendFunc::ALPHA_PREMULTIPLIED, {}, engine::Mat4::IDENTITY, 0);
  EXPECT_EQ(command.getTexture(), texture->getBackendTexture());
}

TEST_F(TextureCommandsTest, RenderTargetTakesTheBackendTextures) {
  engine::Renderer renderer;
  // Only the COLOR flag is given, so alpha, passed in the depth position, is ignored and the depth
  // attachment stays null.
  renderer.setRenderTarget(engine::RenderTargetFlag::COLOR, texture, alpha,
                           static_cast<engine::Texture2D*>(nullptr));
  EXPECT_EQ(renderer.getColorAttachment(), texture->getBackendTexture());
  EXPECT_EQ(renderer.getDepthAttachment(), nullptr);
}

}  // namespace
