// Fonts and atlases on a recording GPU whose 2D textures keep their pixels, so
// atlas pages can be read back after the atlas uploaded them. The bundle's
// Resources folder (with its font) is the one the build lays out.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/base/Configuration.h"
#include "engine/core/DirectorFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/UploadRecorder.h"
#include "support/BuildPaths.h"

namespace enginetest {

inline const char* const kBundleFont = "font/rounded-x-mplus-1p-bold.ttf";
// A face with a classic kerning table, for the kerning cases.
inline const char* const kKerningFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct SubUpload {
  size_t x, y, width, height;
};

// A texture that applies every upload to a pixel copy of itself.
class PageTexture : public UploadTexture {
 public:
  explicit PageTexture(const be::TextureDescriptor& descriptor) : UploadTexture(descriptor) {}

  size_t bytesPerPixel() const { return getBitsPerElement() / 8; }

  void updateData(uint8_t* data, size_t width, size_t height, size_t level) override {
    UploadTexture::updateData(data, width, height, level);
    pixelsWide = width;
    pixels.assign(data, data + width * height * bytesPerPixel());
  }
  void updateSubData(size_t x, size_t y, size_t width, size_t height, size_t level, uint8_t* data) override {
    UploadTexture::updateSubData(x, y, width, height, level, data);
    bands.push_back({x, y, width, height});
    const size_t bpp = bytesPerPixel();
    // Rows past the image are the atlas's fault; the bands show them to the test.
    const size_t rowsHigh = pixels.size() / (pixelsWide * bpp);
    for (size_t row = 0; row < height && y + row < rowsHigh; ++row) {
      std::copy(data + row * width * bpp, data + (row + 1) * width * bpp,
                pixels.begin() + static_cast<std::ptrdiff_t>(((y + row) * pixelsWide + x) * bpp));
    }
  }

  size_t pixelsWide = 0;
  std::vector<unsigned char> pixels;
  std::vector<SubUpload> bands;
};

class PageDevice : public UploadRecordingDevice {
 public:
  be::TextureBackend* newTexture(const be::TextureDescriptor& descriptor) override {
    if (descriptor.textureType != be::TextureType::TEXTURE_2D) return RecordingDevice::newTexture(descriptor);
    created.push_back(descriptor);
    return new PageTexture(descriptor);
  }
};

class TextTest : public DirectorTest {
 protected:
  void SetUp() override {
    ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
    engine::FileUtils::destroyInstance();
    DirectorTest::SetUp();
  }

  void TearDown() override {
    DirectorTest::TearDown();
    engine::FileUtils::destroyInstance();
  }

  static PageTexture* page(engine::FontAtlas* atlas, int slot) {
    engine::Texture2D* texture = atlas->getTexture(slot);
    return texture == nullptr ? nullptr : dynamic_cast<PageTexture*>(texture->getBackendTexture());
  }

  // A texture of white pixels, held by the autorelease pool.
  static engine::Texture2D* whiteTexture(int width, int height) {
    auto* made = new engine::Texture2D();
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 255);
    made->initWithData(pixels.data(), static_cast<int64_t>(pixels.size()), engine::Texture2D::PixelFormat::RGBA8888,
                       engine::Texture2D::PixelFormat::RGBA8888, width, height, engine::Size(width, height));
    made->autorelease();
    return made;
  }

  // Writes a PNG of white pixels.
  static std::string whitePng(const std::string& path, int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4), 255);
    auto* image = new engine::Image();
    image->initWithRawData(rgba.data(), static_cast<int64_t>(rgba.size()), width, height, 8);
    image->saveToFile(path, false);
    image->release();
    return path;
  }

  ScopedUploadDevice scoped{new PageDevice()};
};

}  // namespace enginetest
