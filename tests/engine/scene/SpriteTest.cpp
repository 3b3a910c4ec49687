// Sprite creation, the white placeholder, program and blend choice, colour,
// flips of render-target textures, dirty marks and the draw command.
#include <cstring>
#include <functional>

#include "SpriteFixture.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"

namespace scenetest {
namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
namespace be = engine::backend;

// Every pointer on the way is followed unchecked, so the sprite must already hold a program state
// with a program. The result is comparable with the be::ProgramType constants.
uint64_t programType(const Sprite* sprite) {
  return sprite->getProgramState()->getProgram()->getProgramType();
}

// The model-view-projection matrix a program state holds for the vertex stage.
engine::Mat4 mvpIn(const be::ProgramState* state) {
  // The vertex location serves as a byte offset into the raw uniform buffer, which is why it is
  // added to a char pointer below.
  const int offset = state->getUniformLocation(be::Uniform::MVP_MATRIX).vertexLocation;
  const char* bytes = nullptr;
  size_t size = 0;
  state->getVertexUniformBuffer(&bytes, size);
  engine::Mat4 matrix;
  // A missing uniform is reported here without stopping, because gtest's ASSERT macros only work
  // in functions that return void. The caller then gets the matrix as it was constructed.
  EXPECT_GE(offset, 0);
  // The sign has to be tested before the cast: an offset of -1 would become the largest size_t,
  // and adding the matrix size would wrap it round to a small number that could pass the bounds
  // test.
  if (offset >= 0 && static_cast<size_t>(offset) + sizeof(matrix.m) <= size) {
    std::memcpy(matrix.m, bytes + offset, sizeof(matrix.m));
  }
  return matrix;
}

// Maps 0..width and 0..height onto -1..1, so the x scale is 2 / width: 0.003125 for 640 and
// 0.00625 for 320. Matrices made for different sizes can therefore be told apart by their values.
engine::Mat4 ortho(float width, float height) {
  engine::Mat4 matrix;
  engine::Mat4::createOrthographicOffCenter(0, width, 0, height, -1024, 1024, &matrix);
  return matrix;
}

// Stricter than a comparison of floats: 0.0 and -0.0 count as different and no tolerance is given.
// That suits matrices which are expected to be copied unchanged, not recomputed.
bool sameBits(const engine::Mat4& a, const engine::Mat4& b) {
  return std::memcmp(a.m, b.m, sizeof(a.m)) == 0;
}

// Creating a sprite with no arguments and creating one with a null texture must lead to the same
// cached texture object, hence the comparison of pointers and not of contents.
TEST_F(SpriteTest, EmptySpriteShowsTheSharedWhitePlaceholder) {
  Sprite* first = Sprite::create();
  Sprite* second = Sprite::createWithTexture(nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  engine::Texture2D* placeholder = director->getTextureCache()->getTextureForKey(Sprite::kWhiteImageKey);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(first->getTexture(), placeholder);
  EXPECT_EQ(second->getTexture(), placeholder);
  EXPECT_EQ(placeholder->getPixelsWide(), 2);
  EXPECT_EQ(placeholder->getPixelsHigh(), 2);
  // The placeholder is 2 x 2 pixels, yet the sprite does not take its size from it: an empty
  // sprite keeps a content size of zero until it is given one.
  EXPECT_TRUE(first->getContentSize().equals(Size::ZERO));
  EXPECT_TRUE(first->getAnchorPoint().equals(Vec2(0.5f, 0.5f)));
  EXPECT_EQ(first->getQuad().tl.colors, engine::Color4B::WHITE);
  EXPECT_EQ(first->getBlendFunc(), engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
  EXPECT_FALSE(first->isOpacityModifyRGB());
  EXPECT_EQ(programType(first), be::ProgramType::POSITION_TEXTURE_COLOR);
}

TEST_F(SpriteTest, PremultipliedTexturesFoldOpacityIntoTheColour) {
  Sprite* sprite = Sprite::createWithTexture(texture(4, 4, true));
  EXPECT_EQ(sprite->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_TRUE(sprite->isOpacityModifyRGB());
  sprite->setColor(engine::Color3B(255, 128, 1));
  sprite->setOpacity(128);
  // Each colour channel is scaled by opacity / 255 and cut down to a whole number: 255 stays at
  // 128, 128 * 128 / 255 = 64.25 gives 64, and 1 * 128 / 255 = 0.5 gives 0. Rounding to nearest
  // would give 1 for the last and fail here.
  EXPECT_EQ(sprite->getQuad().bl.colors, engine::Color4B(128, 64, 0, 128));
  // The triangle list has to carry the same folded colour as the quad, so a change that updates
  // only one of the two is caught.
  EXPECT_EQ(sprite->getPolygonInfo().triangles.verts[3].colors, engine::Color4B(128, 64, 0, 128));
}

// The program follows the texture in both directions: a texture with an alpha companion brings in
// the mask program and a second bound texture, and replacing it with a plain one must bring the
// ordinary program back.
TEST_F(SpriteTest, AlphaCompanionSelectsTheMaskProgramAndSecondSlot) {
  auto* withAlpha = texture(4, 4);
  withAlpha->setAlphaTexture(texture(4, 4));
  Sprite* sprite = Sprite::createWithTexture(withAlpha);
  EXPECT_EQ(programType(sprite), be::ProgramType::TEXTURE_ALPHA_MASK);
  const auto& bound = sprite->getProgramState()->getFragmentTextureInfos();
  ASSERT_EQ(bound.size(), 2u);
  sprite->setTexture(texture(4, 4));
  EXPECT_EQ(programType(sprite), be::ProgramType::POSITION_TEXTURE_COLOR);
}

TEST_F(SpriteTest, RenderTargetTexturesStartFlippedAndRefuseNegativeScale) {
  auto* target = texture(8, 8);
  // The mark is set before the sprite is created, so that the sprite already meets a render target
  // when it takes the texture.
  target->setRenderTarget(true);
  Sprite* sprite = Sprite::createWithTexture(target);
  // For such a texture the stored flag is the opposite of what was asked for: true reads back as
  // false, and false as true.
  sprite->setFlippedY(true);
  EXPECT_FALSE(sprite->isFlippedY());
  sprite->setFlippedY(false);
  EXPECT_TRUE(sprite->isFlippedY());
  // The negative scale is dropped altogether, neither stored nor turned positive by some other
  // route: the scale stays at its initial 1.
  sprite->setScaleY(-1);
  EXPECT_EQ(sprite->getScaleY(), 1.0f);
}

TEST_F(SpriteTest, TransformSettersMarkTheQuadDueOnce) {
  Sprite* sprite = Sprite::createWithTexture(texture(8, 8));
  Sprite* child = Sprite::createWithTexture(texture(8, 8));
  sprite->addChild(child);
  sprite->updateTransform();  // clears the marks left by initialisation
  child->updateTransform();
  EXPECT_FALSE(sprite->isDirty());
  sprite->setPosition(Vec2(3, 4));
  EXPECT_TRUE(sprite->isDirty());
  EXPECT_TRUE(child->isDirty());
  // Only the child's mark is cleared while the parent stays dirty. If the child were marked again
  // below, the mark could only have come from the parent passing it down a second time.
  child->setDirty(false);
  // Already marked: the second change does not push the mark down again.
  sprite->setPosition(Vec2(3, 4));
  EXPECT_FALSE(child->isDirty());
}

TEST_F(SpriteTest, LeavingABatchMakesPolygonsQuadsButKeepsNineSlices) {
  Sprite* polygon = Sprite::createWithTexture(texture(8, 8));
  // An empty PolygonInfo is enough to put the sprite into polygon mode; no vertices are needed to
  // test the change of mode.
  polygon->setPolygonInfo(engine::PolygonInfo());
  polygon->setBatchNode(nullptr);
  EXPECT_EQ(polygon->getRenderMode(), Sprite::RenderMode::QUAD);
  EXPECT_EQ(polygon->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);

  Sprite* sliced = Sprite::createWithTexture(texture(8, 8));
  // The normalized rect is a share of the texture: on 8 x 8 texels it means a centre at (2, 2) of
  // size 4 x 4, with a border of 2 on each side.
  sliced->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
  sliced->setBatchNode(nullptr);
  EXPECT_EQ(sliced->getRenderMode(), Sprite::RenderMode::SLICE9);
}

TEST_F(SpriteTest, FrameWithoutPolygonKeepsThePolygonMode) {
  auto* tex = texture(16, 16);
  Sprite* sprite = Sprite::createWithTexture(tex);
  sprite->setPolygonInfo(engine::PolygonInfo());
  // The frame covers a quarter of the texture and brings no polygon of its own. Taking it must not
  // reset the mode that setPolygonInfo chose.
  sprite->setSpriteFrame(engine::SpriteFrame::createWithTexture(tex, Rect(0, 0, 8, 8)));
  EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::POLYGON);
}

TEST_F(SpriteTest, FrameAnchorAndCentreApplyToTheSprite) {
  auto* tex = texture(16, 16);
  auto* frame = engine::SpriteFrame::createWithTexture(tex, Rect(0, 0, 16, 8));
  frame->setAnchorPoint(Vec2(0.25f, 0.75f));
  // In the 16 x 8 frame this centre leaves borders of 4 pixels left and right (16 - 4 - 8) and 2
  // above and below (8 - 2 - 4). A frame that has a centre rect switches the sprite to nine-slice
  // mode by itself.
  frame->setCenterRectInPixels(Rect(4, 2, 8, 4));
  Sprite* sprite = Sprite::createWithSpriteFrame(frame);
  EXPECT_TRUE(sprite->getAnchorPoint().equals(Vec2(0.25f, 0.75f)));
  EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
  EXPECT_TRUE(sprite->getCenterRect().equals(Rect(4, 2, 8, 4)));
  EXPECT_TRUE(sprite->isFrameDisplayed(frame));
  EXPECT_EQ(sprite->getSpriteFrame(), frame);
}

TEST_F(SpriteTest, SpriteWithoutFrameDescribesItsRectAsANewFrame) {
  director->setContentScaleFactor(2.0f);
  auto* tex = texture(64, 64);
  // The rect is given in points and the frame reports pixels, so with a scale factor of 2 the
  // values 1, 2, 3, 4 come back as 2, 4, 6, 8.
  Sprite* sprite = Sprite::createWithTexture(tex, Rect(1, 2, 3, 4));
  engine::SpriteFrame* frame = sprite->getSpriteFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->getRectInPixels().equals(Rect(2, 4, 6, 8)));
  EXPECT_EQ(frame->getTexture(), tex);
  EXPECT_NE(sprite->getSpriteFrame(), frame);  // not kept
}

TEST_F(SpriteTest, DrawQueuesOneTrianglesCommandWithTheQuad) {
  Sprite* sprite = Sprite::createWithTexture(texture(8, 8));
  sprite->setGlobalZOrder(3);
  engine::Renderer* renderer = director->getRenderer();
  // Nothing is rendered: draw() fills in the sprite's own command and queues it, so the command
  // can be read from the sprite afterwards. Four vertices and six indices are the two triangles of
  // one quad sharing an edge.
  sprite->draw(renderer, engine::Mat4::IDENTITY, 0);
  const engine::TrianglesCommand& command = sprite->getTrianglesCommand();
  EXPECT_EQ(command.getGlobalOrder(), 3);
  EXPECT_EQ(command.getVertexCount(), 4);
  EXPECT_EQ(command.getIndexCount(), 6);
  EXPECT_EQ(command.getTexture(), sprite->getTexture()->getBackendTexture());
  EXPECT_TRUE(command.getPipelineDescriptor().blendDescriptor.blendEnabled);
  EXPECT_EQ(command.getPipelineDescriptor().programState, sprite->getProgramState());
}

// A null texture still gives a sprite with the placeholder, but a file or frame that cannot be
// found gives no sprite at all, so callers of these factories have to check for null.
TEST_F(SpriteTest, MissingFilesAndFramesCreateNothing) {
  EXPECT_EQ(Sprite::create(""), nullptr);
  EXPECT_EQ(Sprite::create("/no/such/image.png"), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrameName("unknown.png"), nullptr);
}

// A sprite leaves the projection in its uniforms alone while neither the
// projection nor its program state's uniforms changed since it wrote it; any
// other change must find the projection written again at the next draw.
TEST_F(SpriteTest, DrawLeavesTheProjectionInTheUniformsWhateverChangedBetweenDraws) {
  engine::Renderer* renderer = director->getRenderer();
  constexpr auto kProjection = engine::MATRIX_STACK_TYPE::PROJECTION;
  Sprite* sprite = Sprite::createWithTexture(texture(8, 8));
  Sprite* sharing = Sprite::createWithTexture(texture(8, 8));
  ASSERT_NE(sprite->getProgramState(), nullptr);
  const engine::Mat4 first = ortho(640, 480);
  const engine::Mat4 second = ortho(320, 240);

  // The cases run in order on one sprite, each starting from what the one before left behind.
  // Adding or moving a case can change what the later ones should expect: from the third on, the
  // current projection is second.
  struct Case {
    const char* what;
    std::function<void()> between;
    engine::Mat4 expected;
  };
  const Case cases[] = {
      {"the first draw", [&] { director->loadMatrix(kProjection, first); }, first},
      {"nothing changed", [] {}, first},
      {"another projection", [&] { director->loadMatrix(kProjection, second); }, second},
      {"the projection pushed, changed and popped",
       [&] {
         // After the pop the top of the stack is second again, as at the last draw, although the
         // stack has changed in between. Loading first without the pop would leave the wrong
         // projection for the cases that follow.
         director->pushMatrix(kProjection);
         director->loadMatrix(kProjection, first);
         director->popMatrix(kProjection);
       },
       second},
      {"the matrix overwritten by another writer",
       [&] {
         // Writes behind the sprite's back. The projection itself is unchanged, so a sprite that
         // watched only the projection would draw with first.
         sprite->getProgramState()->setUniform(
             sprite->getProgramState()->getUniformLocation(be::Uniform::MVP_MATRIX), first.m,
             sizeof(first.m));
       },
       second},
      {"a new program state",
       [&] {
         auto* state = new be::ProgramState(sprite->getProgramState()->getProgram());
         sprite->setProgramState(state);
         // The sprite must hold a reference of its own by now, since state is still used after
         // this release. The matrix is overwritten only after the hand-over, so whatever
         // setProgramState() may have written is gone and only the next draw can put second there.
         state->release();
         const engine::Mat4 zero{};
         state->setUniform(state->getUniformLocation(be::Uniform::MVP_MATRIX), zero.m, sizeof(zero.m));
       },
       second},
      {"the state shared with a sprite drawn under another projection",
       [&] {
         // Both sprites now write to the same uniforms. The other one draws last and leaves first
         // in them, so what this sprite remembers writing no longer says what the state holds.
         sharing->setProgramState(sprite->getProgramState());
         director->pushMatrix(kProjection);
         director->loadMatrix(kProjection, first);
         sharing->draw(renderer, engine::Mat4::IDENTITY, 0);
         director->popMatrix(kProjection);
       },
       second},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.between();
    sprite->draw(renderer, engine::Mat4::IDENTITY, 0);
    // The state is fetched anew each round because one case replaces it. The uniform is compared
    // with the projection alone, as the draw is given an identity transform.
    EXPECT_TRUE(sameBits(mvpIn(sprite->getProgramState()), c.expected));
    // Clears the renderer between rounds in place of rendering, as the same sprite queues its
    // command again in the next one.
    renderer->clean();
  }
}

}  // namespace
}  // namespace scenetest
