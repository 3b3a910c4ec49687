// Small saved pictures in a real window: a sprite's region drawn at twice the
// size, read back, halved and written as a palette PNG; one save at a time,
// and a resampler destroyed mid-save still answers its caller once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ui/AppWindowFixture.h"
#include "app/utils/PngFiles.h"
#include "character_editor/PEImage.h"
#include "character_editor/PEImageResampler.h"
#include "engine/2d/Sprite.h"
#include "support/TestEnvironment.h"

namespace {

class PEImageResamplerSaveTest : public uitest::AppWindowTest {
 protected:
  // A sprite of a 340 × 240 picture: left half red, right half blue.
  engine::Sprite* makeSprite() {
    PEImage* picture = PEImage::createBlank(340, 240);
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 340; ++x) {
        unsigned char* p = picture->getData() + (static_cast<size_t>(y) * 340 + x) * 4;
        p[0] = x < 170 ? 255 : 0;
        p[2] = x < 170 ? 0 : 255;
        p[3] = 255;
      }
    }
    engine::Sprite* sprite = picture->createSprite();
    picture->release();
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    return sprite;
  }

  static int pngColourType(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The IHDR chunk's colour type follows the signature, the chunk header and the size.
    return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
  }
};

TEST_F(PEImageResamplerSaveTest, ThumbnailIsWrittenAsAHalvedPalettePng) {
  const std::string path = halcytest::makeTemporaryFolder("thumbnail") + "thumbnail.png";
  engine::Sprite* sprite = makeSprite();
  PEImageResampler resampler;
  int calls = 0;
  ASSERT_TRUE(resampler.saveResize(sprite, engine::Rect(0, 0, 340, 240), engine::Size(170, 120), path,
                                   [&calls] { ++calls; }));
  EXPECT_TRUE(resampler.isBusy());
  EXPECT_FALSE(resampler.saveResize(sprite, engine::Rect(0, 0, 340, 240), engine::Size(170, 120), path,
                                    [] { ADD_FAILURE() << "a second save while one is pending"; }));
  for (int i = 0; i < 10 && calls == 0; ++i) frame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(resampler.isBusy());
  EXPECT_EQ(pngColourType(path), 3);
  int width = 0, height = 0;
  const std::vector<uint8_t> pixels = halcytest::readRgbaPng(path, &width, &height);
  ASSERT_EQ(width, 170);
  ASSERT_EQ(height, 120);
  const auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; };
  EXPECT_GT(at(20, 60)[0], 200);
  EXPECT_LT(at(20, 60)[2], 50);
  EXPECT_GT(at(150, 60)[2], 200);
  EXPECT_LT(at(150, 60)[0], 50);
  frames(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(PEImageResamplerSaveTest, DestroyedBusyResamplerCallsItsCallbackOnce) {
  const std::string path = halcytest::makeTemporaryFolder("thumbnail") + "thumbnail.png";
  engine::Sprite* sprite = makeSprite();
  int calls = 0;
  {
    PEImageResampler resampler;
    ASSERT_TRUE(resampler.saveResize(sprite, engine::Rect(0, 0, 340, 240), engine::Size(170, 120), path,
                                     [&calls] { ++calls; }));
  }
  EXPECT_EQ(calls, 1);
  // The drawing still ends and its file is still made small.
  frames(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(pngColourType(path), 3);
}

TEST_F(PEImageResamplerSaveTest, TheOldPictureStaysUntilTheNewOneIsWholeAndWhenItCannotBeWritten) {
  const std::string folder = halcytest::makeTemporaryFolder("thumbnail");
  const std::string path = folder + "thumbnail.png";
  std::ofstream(path, std::ios::binary) << "old";
  const auto content = [&path] {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  };
  // Held across the frames between the two saves, which drain the autorelease pool.
  engine::Sprite* sprite = makeSprite();
  sprite->retain();
  // The small picture's name taken by a folder: it cannot be written.
  ASSERT_EQ(::mkdir((path + ".small.png").c_str(), 0755), 0);
  int calls = 0;
  {
    PEImageResampler resampler;
    ASSERT_TRUE(resampler.saveResize(sprite, engine::Rect(0, 0, 340, 240), engine::Size(170, 120), path,
                                     [&calls] { ++calls; }));
    EXPECT_EQ(content(), "old") << "the drawing does not touch the old picture";
    for (int i = 0; i < 10 && calls == 0; ++i) frame();
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(content(), "old");
  EXPECT_FALSE(std::ifstream(path + ".drawn.png").good()) << "no drawing is left behind";

  std::error_code ignored;
  std::filesystem::remove(path + ".small.png", ignored);
  calls = 0;
  PEImageResampler resampler;
  ASSERT_TRUE(resampler.saveResize(sprite, engine::Rect(0, 0, 340, 240), engine::Size(170, 120), path,
                                   [&calls] { ++calls; }));
  for (int i = 0; i < 10 && calls == 0; ++i) frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(pngColourType(path), 3);
  EXPECT_FALSE(std::ifstream(path + ".drawn.png").good());
  EXPECT_FALSE(std::ifstream(path + ".small.png").good());
  sprite->release();
}

}  // namespace
