#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PngFiles.h"
#include "support/TestEnvironment.h"
#include "utils/PEImageLevels.h"

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

std::vector<uint8_t> bufferOf(const std::vector<Rgba>& pixels) {
  std::vector<uint8_t> bytes;
  for (const Rgba& p : pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
  return bytes;
}

Rgba pixelAt(const std::vector<uint8_t>& bytes, size_t index) {
  return {bytes[index * 4], bytes[index * 4 + 1], bytes[index * 4 + 2], bytes[index * 4 + 3]};
}

// What the levelling does to one channel of a pixel of brightness v, worked out
// by hand from the stretch to maxV and the 5/6 gamma.
int expectedChannel(int channel, int v, float maxV) {
  const int level = v > maxV ? 255 : static_cast<int>(v * 255 / maxV);
  const int u = v > 0 ? static_cast<int>(std::pow(level / 255.0f, 0.8333333f) * 255) : 1;
  return std::min(u * channel / (v >= 2 ? v : 1), 255);
}

TEST(ImageLevelsTest, DarkPhotoIsStretchedByAtMostTwo) {
  // Nine pixels at brightness 60 and one black: maxV is 127.5.
  std::vector<Rgba> pixels(9, Rgba{60, 30, 15, 200});
  pixels.push_back({0, 0, 0, 77});
  std::vector<uint8_t> bytes = bufferOf(pixels);
  autoLevelImage(bytes.data(), 5, 2);
  // L = 120 and u = 136: every channel times 136 / 60.
  const Rgba lifted = pixelAt(bytes, 0);
  EXPECT_EQ(lifted.r, 136);
  EXPECT_EQ(lifted.g, 30 * 136 / 60);
  EXPECT_EQ(lifted.b, 15 * 136 / 60);
  EXPECT_EQ(lifted.a, 200);
  const Rgba black = pixelAt(bytes, 9);
  EXPECT_EQ(black.r, 0);
  EXPECT_EQ(black.g, 0);
  EXPECT_EQ(black.b, 0);
  EXPECT_EQ(black.a, 77);
}

TEST(ImageLevelsTest, BrightPhotoOnlyGetsTheGamma) {
  // A fifth of the pixels are white, so the brightest tenth are at 255 already.
  std::vector<Rgba> pixels;
  for (int i = 0; i < 20; ++i) pixels.push_back({255, 255, 255, 255});
  for (int i = 0; i < 80; ++i)
    pixels.push_back({static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i), 9, 255});
  std::vector<uint8_t> bytes = bufferOf(pixels);
  autoLevelImage(bytes.data(), 10, 10);
  for (size_t i = 20; i < 100; ++i) {
    const Rgba before = pixels[i];
    const int v = std::max({before.r, before.g, before.b});
    const Rgba after = pixelAt(bytes, i);
    EXPECT_EQ(after.r, expectedChannel(before.r, v, 255)) << i;
    EXPECT_EQ(after.g, expectedChannel(before.g, v, 255)) << i;
    EXPECT_EQ(after.b, expectedChannel(before.b, v, 255)) << i;
  }
  EXPECT_EQ(pixelAt(bytes, 0).r, 255);
}

TEST(ImageLevelsTest, MidPhotoStretchesItsBrightestTenthToFull) {
  // Brightness 0..199 once each: the running count passes 20 at bin 179.
  std::vector<Rgba> pixels;
  for (int v = 0; v < 200; ++v) pixels.push_back({static_cast<uint8_t>(v), static_cast<uint8_t>(v), 0, 1});
  std::vector<uint8_t> bytes = bufferOf(pixels);
  autoLevelImage(bytes.data(), 20, 10);
  for (int v = 0; v < 200; ++v) {
    const Rgba after = pixelAt(bytes, static_cast<size_t>(v));
    EXPECT_EQ(after.r, expectedChannel(v, v, 179)) << v;
    EXPECT_EQ(after.g, after.r) << "grey stays grey at " << v;
    EXPECT_EQ(after.b, 0);
  }
  EXPECT_EQ(pixelAt(bytes, 190).r, 255);
}

TEST(ImageLevelsTest, EmptySizesChangeNothing) {
  std::vector<uint8_t> bytes = bufferOf({{10, 20, 30, 40}});
  const std::vector<uint8_t> before = bytes;
  autoLevelImage(bytes.data(), 0, 1);
  autoLevelImage(bytes.data(), 1, -3);
  EXPECT_EQ(bytes, before);
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// The colour type byte of the PNG header and the number of distinct colours.
std::pair<int, size_t> inspectPng(const std::string& path) {
  const std::string bytes = readFile(path);
  const int colourType = bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
  const std::vector<uint8_t> rgba = halcytest::readRgbaPng(path);
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    colours.insert(rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16 | static_cast<uint32_t>(rgba[i + 3]) << 24);
  }
  return {colourType, colours.size()};
}

TEST(ImageLevelsTest, QuantizedPngHasAPaletteOfAtMost256Colours) {
  const std::string path = halcytest::makeTemporaryFolder("quantize") + "gradient.png";
  const int width = 128, height = 96;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2),
                               static_cast<uint8_t>((x * y) & 0xFF), static_cast<uint8_t>(x < 8 ? 0 : 255)});
    }
  }
  ASSERT_TRUE(halcytest::writeRgbaPng(path, width, height, rgba));
  ASSERT_EQ(inspectPng(path).first, 6);
  ASSERT_GT(inspectPng(path).second, 256u);

  quantizePng(path);
  const auto [colourType, colours] = inspectPng(path);
  EXPECT_EQ(colourType, 3);
  EXPECT_LE(colours, 256u);
  EXPECT_GT(colours, 16u);
  // The transparent stripe stays transparent.
  int readWidth = 0;
  const std::vector<uint8_t> after = halcytest::readRgbaPng(path, &readWidth);
  ASSERT_EQ(readWidth, width);
  EXPECT_EQ(after[3], 0);
  EXPECT_EQ(after[(width - 1) * 4 + 3], 255);
}

// The process's thread count, from /proc/self/status.
int threadCount() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
  }
  return -1;
}

// The reduction works on a pool of threads (one per core); asked from a
// thread that lives on, as the main thread does, it leaves none behind.
TEST(ImageLevelsTest, QuantizeLeavesNoThreadsBehind) {
  const std::string folder = halcytest::makeTemporaryFolder("quantize-threads");
  const int side = 512;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 255});
    }
  }
  const int before = threadCount();
  ASSERT_GT(before, 0);
  for (int i = 0; i < 2; ++i) {
    const std::string path = folder + "noise" + std::to_string(i) + ".png";
    ASSERT_TRUE(halcytest::writeRgbaPng(path, side, side, rgba));
    quantizePng(path);
    ASSERT_EQ(inspectPng(path).first, 3);
  }
  // The pool's threads are on their way out when the call returns.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (threadCount() > before && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(threadCount(), before);
}

TEST(ImageLevelsTest, QuantizeLeavesOtherFilesAlone) {
  const std::string folder = halcytest::makeTemporaryFolder("notpng");
  const std::string text = folder + "notes.png";
  { std::ofstream(text) << "not a picture"; }
  quantizePng(text);
  EXPECT_EQ(readFile(text), "not a picture");
  quantizePng(folder + "missing.png");
  EXPECT_FALSE(std::ifstream(folder + "missing.png").good());
}

}  // namespace
