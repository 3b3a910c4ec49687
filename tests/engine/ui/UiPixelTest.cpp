// Widgets drawn for real on the GPU layer and read back: nine-slice corners
// that keep their size, the gray state, and layouts that clip their contents
// by stencil or scissor over their colour background.
#include "engine/2d/LayerColor.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/PixelFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Scale9Sprite.h"

namespace uitest {
namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::Scale9Sprite;
using metaltest::Rgba;
namespace be = engine::backend;

class UiPixelTest : public scenetest::PixelTest {
 protected:
  void SetUp() override {
    PixelTest::SetUp();
    if (HasFatalFailure()) return;
    depthStencil = newTexture(kSide, kSide, be::PixelFormat::D24S8, be::TextureUsage::RENDER_TARGET);
  }
  void TearDown() override {
    for (engine::Texture2D* texture : textures) texture->release();
    textures.clear();
    PixelTest::TearDown();
  }

  // An engine texture of the pixels, row 0 on top, sampled without blending
  // neighbours so that region borders stay sharp.
  engine::Texture2D* texture(int width, int height, const std::vector<Rgba>& pixels) {
    auto* made = new engine::Texture2D();
    EXPECT_TRUE(made->initWithData(pixels.data(), static_cast<int64_t>(pixels.size() * 4),
                                   engine::backend::PixelFormat::RGBA8888, engine::backend::PixelFormat::RGBA8888,
                                   width, height, Size(static_cast<float>(width), static_cast<float>(height))));
    made->setAliasTexParameters();
    textures.push_back(made);
    return made;
  }

  Scale9Sprite* sprite(engine::Texture2D* image, const Rect& insets) {
    const Size size = image->getContentSize();
    return Scale9Sprite::createWithSpriteFrame(
        engine::SpriteFrame::createWithTexture(image, Rect(0, 0, size.width, size.height)), insets);
  }

  // A frame drawn with a stencil buffer beside the colour target.
  metaltest::Image drawWithStencil(engine::Node* root) {
    renderer->beginFrame();
    renderer->setRenderTarget(engine::RenderTargetFlag::ALL, target, depthStencil, depthStencil);
    renderer->setViewPort(0, 0, kSide, kSide);
    renderer->clear(engine::ClearFlag::ALL, {0, 0, 0, 1}, 1.0f, 0, -1000.0f);
    root->visit(renderer, engine::Mat4::IDENTITY, 0);
    renderer->render();
    renderer->endFrame();
    return readBack(target);
  }

  // The pixel at a point in engine coordinates (origin at the bottom left).
  static Rgba at(const metaltest::Image& image, int x, int y) { return image.at(x, kSide - 1 - y); }

  be::TextureMTL* depthStencil = nullptr;
  std::vector<engine::Texture2D*> textures;
};

TEST_F(UiPixelTest, NineSliceCornersKeepTheirSizeWhileEdgesAndCentreStretch) {
  // 12 × 12: red 4 × 4 corners, green edges, a blue centre.
  std::vector<Rgba> pixels;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool edgeX = x < 4 || x >= 8;
      const bool edgeY = y < 4 || y >= 8;
      pixels.push_back(edgeX && edgeY ? metaltest::kRed : edgeX || edgeY ? metaltest::kGreen : metaltest::kBlue);
    }
  }
  Scale9Sprite* panel = sprite(texture(12, 12, pixels), Rect(4, 4, 4, 4));
  ASSERT_NE(panel, nullptr);
  panel->setAnchorPoint(Vec2::ZERO);
  panel->setPosition(Vec2(8, 8));
  panel->setPreferredSize(Size(48, 40));  // spans (8, 8) to (56, 48)
  const metaltest::Image image = drawFrame(panel);

  const struct {
    int x, y;
    Rgba expected;
  } probes[] = {
      {9, 9, metaltest::kRed},      {11, 11, metaltest::kRed},   {13, 9, metaltest::kGreen},
      {52, 9, metaltest::kRed},     {54, 46, metaltest::kRed},   {9, 45, metaltest::kRed},
      {30, 10, metaltest::kGreen},  {9, 28, metaltest::kGreen},  {54, 28, metaltest::kGreen},
      {30, 46, metaltest::kGreen},  {13, 13, metaltest::kBlue},  {30, 28, metaltest::kBlue},
      {50, 42, metaltest::kBlue},   {5, 5, metaltest::kBlack},   {58, 50, metaltest::kBlack},
  };
  for (const auto& probe : probes) {
    EXPECT_EQ(at(image, probe.x, probe.y), probe.expected) << "at (" << probe.x << ", " << probe.y << ")";
  }

  // The simple rendering type stretches the whole image: the red corner grows.
  panel->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
  const metaltest::Image stretched = drawFrame(panel);
  EXPECT_EQ(at(stretched, 20, 18), metaltest::kRed);
  EXPECT_EQ(at(image, 20, 18), metaltest::kBlue);

  // Switching nine-slice off also switches the sprite's stretching off: the
  // image shows at its own size in the middle of the box.
  panel->setScale9Enabled(false);
  const metaltest::Image natural = drawFrame(panel);
  EXPECT_EQ(at(natural, 20, 18), metaltest::kBlack);
  EXPECT_EQ(at(natural, 27, 23), metaltest::kRed);
  EXPECT_EQ(at(natural, 32, 28), metaltest::kBlue);
}

TEST_F(UiPixelTest, TheGrayStateShowsTheLuminanceOfTheColour) {
  Scale9Sprite* panel = sprite(texture(2, 2, std::vector<Rgba>(4, Rgba{255, 0, 0, 255})), Rect::ZERO);
  ASSERT_NE(panel, nullptr);
  panel->setAnchorPoint(Vec2::ZERO);
  panel->setPreferredSize(Size(kSide, kSide));
  EXPECT_EQ(drawFrame(panel).at(32, 32), metaltest::kRed);
  panel->setState(Scale9Sprite::State::GRAY);
  const Rgba gray = drawFrame(panel).at(32, 32);
  EXPECT_NEAR(gray.r, 54, 1);  // 0.2126 × 255
  EXPECT_EQ(gray.g, gray.r);
  EXPECT_EQ(gray.b, gray.r);
  panel->setState(Scale9Sprite::State::NORMAL);
  EXPECT_EQ(drawFrame(panel).at(32, 32), metaltest::kRed);
}

TEST_F(UiPixelTest, ALayoutClipsItsChildrenByStencilOrScissorOverItsBackground) {
  for (const auto type : {Layout::ClippingType::STENCIL, Layout::ClippingType::SCISSOR}) {
    SCOPED_TRACE(type == Layout::ClippingType::STENCIL ? "stencil" : "scissor");
    engine::Node* root = engine::Node::create();
    Layout* layout = Layout::create();
    layout->setContentSize(Size(32, 24));
    layout->setPosition(Vec2(8, 16));
    layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(engine::Color3B(0, 0, 255));
    layout->setClippingType(type);
    layout->setClippingEnabled(true);
    root->addChild(layout);
    // A red square over the layout's right half, reaching far outside it.
    engine::LayerColor* red = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 40, 60);
    red->setPosition(Vec2(16, -10));
    layout->addChild(red);

    const metaltest::Image image = drawWithStencil(root);
    EXPECT_EQ(at(image, 10, 20), metaltest::kBlue);
    EXPECT_EQ(at(image, 30, 20), metaltest::kRed);
    EXPECT_EQ(at(image, 39, 39), metaltest::kRed);
    EXPECT_EQ(at(image, 30, 12), metaltest::kBlack) << "below the layout";
    EXPECT_EQ(at(image, 45, 20), metaltest::kBlack) << "right of the layout";
    EXPECT_EQ(at(image, 30, 42), metaltest::kBlack) << "above the layout";

    // Unclipped, the square shows whole.
    layout->setClippingEnabled(false);
    const metaltest::Image open = drawWithStencil(root);
    EXPECT_EQ(at(open, 45, 20), metaltest::kRed);
    EXPECT_EQ(at(open, 30, 12), metaltest::kRed);
  }
}

}  // namespace
}  // namespace uitest
