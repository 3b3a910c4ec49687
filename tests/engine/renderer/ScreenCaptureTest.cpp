// Screen capture through the director's frame on the GPU: the next complete
// frame is read back, encoded on the IO worker and written as a file whose
// pixels are the frame's.
#include <memory>
#include <string>
#include <vector>

#include "MetalFixture.h"
#include "engine/base/Director.h"
#include "engine/base/UtilsCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/ProgramType.h"

namespace metaltest {
namespace {

struct Outcome {
  bool called = false;
  bool succeeded = false;
  std::string path;
};

std::function<void(bool, const std::string&)> recordInto(Outcome& outcome) {
  return [&outcome](bool succeeded, const std::string& path) { outcome = {true, succeeded, path}; };
}

class ScreenCaptureTest : public MetalDirectorTest {
 protected:
  void SetUp() override {
    MetalDirectorTest::SetUp();
    if (HasFatalFailure()) return;
    director->setClearColor({0, 0, 1, 1});
    red = textureOf(1, 1, {kRed});
  }

  // Queues a red rectangle for the next frame.
  void drawRed(float x0, float y0, float x1, float y1) {
    quads.push_back(std::make_unique<engine::V3F_C4B_T2F_Quad>(quad(x0, y0, x1, y1)));
    commands.push_back(std::make_unique<engine::QuadCommand>());
    auto* state = newState(be::ProgramType::POSITION_TEXTURE_COLOR);
    state->setTexture(state->getUniformLocation(be::Uniform::TEXTURE), 0, red);
    commands.back()->getPipelineDescriptor().programState = state;
    commands.back()->init(0, red, engine::BlendFunc::DISABLE, quads.back().get(), 1, engine::Mat4::IDENTITY,
                          0);
    director->getRenderer()->addCommand(commands.back().get());
  }

  // Draws frames until every outcome has come back (bounded by a deadline).
  void frameUntilCalled(const std::vector<Outcome*>& outcomes) {
    frameUntil([&outcomes] {
      for (const Outcome* outcome : outcomes) {
        if (!outcome->called) return false;
      }
      return true;
    });
  }

  be::TextureMTL* red = nullptr;
  std::vector<std::unique_ptr<engine::V3F_C4B_T2F_Quad>> quads;
  std::vector<std::unique_ptr<engine::QuadCommand>> commands;
};

TEST_F(ScreenCaptureTest, WritesAWindowSizedPngWithThePixelsOfTheFrame) {
  Outcome first;
  Outcome dropped;
  engine::utils::captureScreen(recordInto(first), "frame.png");
  // A second request while the first waits for its frame is dropped silently.
  engine::utils::captureScreen(recordInto(dropped), "other.png");
  drawRed(0, 3, 4, 6);  // the top-left quarter
  director->mainLoop();
  const std::vector<Rgba> shown = windowPixels;  // what the window showed of that frame
  ASSERT_EQ(shown.size(), static_cast<size_t>(kWidth * kHeight));
  frameUntilCalled({&first});

  ASSERT_TRUE(first.called);
  EXPECT_TRUE(first.succeeded);
  const std::string expectedPath = engine::FileUtils::getInstance()->getWritablePath() + "frame.png";
  EXPECT_EQ(first.path, expectedPath);
  EXPECT_FALSE(dropped.called);

  auto* image = new engine::Image();
  ASSERT_TRUE(image->initWithImageFile(first.path));
  EXPECT_EQ(image->getWidth(), kWidth);
  EXPECT_EQ(image->getHeight(), kHeight);
  // Saved without alpha: three bytes a pixel, top row first.
  const int channels = static_cast<int>(image->getDataLen() / (kWidth * kHeight));
  ASSERT_EQ(channels, 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const unsigned char* p = image->getData() + (y * kWidth + x) * channels;
      const Rgba saved{p[0], p[1], p[2], 255};
      const Rgba expected = x < 4 && y < 3 ? kRed : kBlue;
      EXPECT_EQ(saved, expected) << "pixel " << x << ", " << y;
      // The window's rows are bottom first.
      EXPECT_EQ(saved, shown[static_cast<size_t>((kHeight - 1 - y) * kWidth + x)]) << x << ", " << y;
    }
  }
  image->release();
}

TEST_F(ScreenCaptureTest, OtherExtensionsFailWithTheFullPathAndAbsolutePathsStay) {
  const std::string folder = halcytest::makeTemporaryFolder("captures");
  Outcome unknown;
  engine::utils::captureScreen(recordInto(unknown), "frame.bmp");
  frameUntilCalled({&unknown});
  EXPECT_TRUE(unknown.called);
  EXPECT_FALSE(unknown.succeeded);
  EXPECT_EQ(unknown.path, engine::FileUtils::getInstance()->getWritablePath() + "frame.bmp");

  Outcome absolute;
  engine::utils::captureScreen(recordInto(absolute), folder + "frame.jpg");
  frameUntilCalled({&absolute});
  EXPECT_TRUE(absolute.succeeded);
  EXPECT_EQ(absolute.path, folder + "frame.jpg");
}

TEST_F(ScreenCaptureTest, ContinuationReportsMissingPixelsAndACaptureStillSaving) {
  Outcome none;
  engine::utils::onCaptureScreen(recordInto(none), "x.png", nullptr, 2, 1);
  EXPECT_TRUE(none.called);
  EXPECT_FALSE(none.succeeded);
  EXPECT_EQ(none.path, "");

  // The first capture's completion runs on the main thread at a later frame,
  // so the second arrives while the first is still saving.
  const unsigned char pixels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
  Outcome first;
  Outcome second;
  engine::utils::onCaptureScreen(recordInto(first), "first.png", pixels, 2, 1);
  engine::utils::onCaptureScreen(recordInto(second), "second.png", pixels, 2, 1);
  EXPECT_TRUE(second.called);
  EXPECT_FALSE(second.succeeded);
  EXPECT_EQ(second.path, "second.png");
  frameUntilCalled({&first});
  EXPECT_TRUE(first.succeeded);
  EXPECT_EQ(first.path, engine::FileUtils::getInstance()->getWritablePath() + "first.png");

  // Saving is over: the next capture is accepted.
  Outcome third;
  engine::utils::onCaptureScreen(recordInto(third), "third.png", pixels, 2, 1);
  frameUntilCalled({&third});
  EXPECT_TRUE(third.succeeded);
}

}  // namespace
}  // namespace metaltest
