// A RenderTexture round trip on the GPU: nodes drawn into it, the texture
// saved as a PNG file and loaded back give the pixels drawn, the right way
// up and with straight alpha; the completion callback learns where the file
// went and whether it was written.
#include <string>
#include <vector>

#include "PixelFixture.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "support/TestEnvironment.h"

namespace scenetest {
namespace {

using engine::Color4B;
using engine::RenderTexture;
using metaltest::Rgba;

struct Saved {
  int calls = 0;
  std::string path;
  bool written = false;
};

class RenderTexturePixelTest : public PixelTest {
 protected:
  // A 32 × 16 texture: an opaque red bottom half and a half-transparent blue
  // square at the top right, drawn premultiplied as the texture keeps it.
  RenderTexture* paintedTarget() {
    RenderTexture* target = RenderTexture::create(32, 16);
    auto* red = engine::LayerColor::create(Color4B(255, 0, 0, 255), 32, 8);
    auto* blue = engine::DrawNode::create();
    blue->drawSolidRect({24, 8}, {32, 16}, engine::Color4F(0, 0, 1, 128 / 255.0f));
    renderer->beginFrame();
    target->beginWithClear(0, 0, 0, 0);
    red->visit(renderer, engine::Mat4::IDENTITY, 1);
    blue->visit(renderer, engine::Mat4::IDENTITY, 1);
    target->end();
    return target;
  }

  // Queues the save, renders the frame, and answers what the callback saw.
  Saved save(RenderTexture* target, const std::string& name) {
    Saved saved;
    target->saveToFile(name, true, [&saved](RenderTexture*, const std::string& path, bool written) {
      ++saved.calls;
      saved.path = path;
      saved.written = written;
    });
    renderer->render();
    renderer->endFrame();
    return saved;
  }

  // Pixels of a PNG file, straight alpha, top row first.
  static metaltest::Image load(const std::string& path) {
    auto* image = new engine::Image();
    metaltest::Image pixels;
    if (image->initWithImageFile(path)) {
      if (image->hasPremultipliedAlpha()) image->reversePremultipliedAlpha();
      pixels = metaltest::imageOf(image->getData(), static_cast<size_t>(image->getWidth()),
                                  static_cast<size_t>(image->getHeight()));
    }
    image->release();
    return pixels;
  }
};

TEST_F(RenderTexturePixelTest, DrawnPixelsComeBackFromAPngFileTheRightWayUp) {
  const std::string path = halcytest::makeTemporaryFolder("render-texture") + "drawn.png";
  const Saved saved = save(paintedTarget(), path);
  ASSERT_EQ(saved.calls, 1);
  EXPECT_TRUE(saved.written);
  EXPECT_EQ(saved.path, path);

  const metaltest::Image image = load(path);
  // The GPU takes any size: the texture is exactly the size asked for.
  ASSERT_EQ(image.width, 32);
  ASSERT_EQ(image.height, 16);
  // Rows top first: the red half is the bottom eight rows.
  EXPECT_EQ(image.at(0, 15), metaltest::kRed);
  EXPECT_EQ(image.at(31, 8), metaltest::kRed);
  EXPECT_EQ(image.at(0, 0), metaltest::kClear);
  EXPECT_EQ(image.at(23, 7), metaltest::kClear);
  // The file holds the blue at full strength with its own alpha, not the
  // darker premultiplied colour the texture keeps.
  const Rgba blue = image.at(28, 3);
  EXPECT_EQ(blue.r, 0);
  EXPECT_NEAR(blue.b, 255, 3);
  EXPECT_NEAR(blue.a, 128, 1);
}

TEST_F(RenderTexturePixelTest, TheCallbackLearnsWhenTheFileCouldNotBeWritten) {
  RenderTexture* target = paintedTarget();
  const std::string folder = halcytest::makeTemporaryFolder("render-texture");
  const Saved missingFolder = save(target, folder + "no/such/folder/drawn.png");
  EXPECT_EQ(missingFolder.calls, 1);
  EXPECT_FALSE(missingFolder.written);
  EXPECT_EQ(missingFolder.path, folder + "no/such/folder/drawn.png");

  renderer->beginFrame();
  const Saved unknownKind = save(target, folder + "drawn.bmp");
  EXPECT_EQ(unknownKind.calls, 1);
  EXPECT_FALSE(unknownKind.written);
}

TEST_F(RenderTexturePixelTest, ARelativeNameIsSavedInTheWritableFolder) {
  RenderTexture* target = paintedTarget();
  const Saved saved = save(target, "thumbnail.PNG");
  EXPECT_TRUE(saved.written);
  const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
  EXPECT_EQ(saved.path, writable + "thumbnail.PNG");
  EXPECT_EQ(load(saved.path).at(0, 15), metaltest::kRed);

  // The straight-alpha form always writes below the writable folder.
  renderer->beginFrame();
  std::string nonPmaPath;
  target->saveToFileAsNonPMA("/picture.png", true,
                             [&](RenderTexture*, const std::string& path, bool) { nonPmaPath = path; });
  renderer->render();
  renderer->endFrame();
  EXPECT_EQ(nonPmaPath, writable + "/picture.png");
}

TEST_F(RenderTexturePixelTest, ItsSpriteShowsWhatWasDrawnTheRightWayUp) {
  RenderTexture* target = paintedTarget();
  renderer->render();
  renderer->endFrame();
  // The sprite is centred on the node: at (32, 32) it covers x 16..48 and y 24..40.
  target->setPosition(32, 32);
  const metaltest::Image image = drawFrame(target, metaltest::kBlack);
  EXPECT_EQ(image.at(20, kSide - 1 - 26), metaltest::kRed);
  EXPECT_EQ(image.at(20, kSide - 1 - 36), metaltest::kBlack);
  EXPECT_EQ(image.at(10, kSide - 1 - 26), metaltest::kBlack);
  const Rgba blue = image.at(44, kSide - 1 - 36);
  EXPECT_NEAR(blue.b, 128, 2);
  EXPECT_EQ(blue.r, 0);
}

TEST_F(RenderTexturePixelTest, NewImageReadsTheTextureBackPremultiplied) {
  RenderTexture* target = paintedTarget();
  renderer->render();
  renderer->endFrame();
  metaltest::Image pixels;
  bool premultiplied = false;
  target->newImage([&](engine::Image* image) {
    premultiplied = image->hasPremultipliedAlpha();
    pixels = metaltest::imageOf(image->getData(), static_cast<size_t>(image->getWidth()),
                                static_cast<size_t>(image->getHeight()));
    image->release();
  });
  EXPECT_TRUE(premultiplied);
  ASSERT_EQ(pixels.width, 32);
  EXPECT_EQ(pixels.at(0, 15), metaltest::kRed);
  EXPECT_NEAR(pixels.at(28, 3).b, 128, 1);
}

}  // namespace
}  // namespace scenetest
