// The director reads the texture settings of the engine configuration at start.
#include <gtest/gtest.h>

#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

namespace {

using engine::backend::PixelFormat;

// A configuration string and the default alpha format expected from it.
struct Setting {
  const char* value;
  PixelFormat format;
};

TEST(TextureSettingsTest, PngFormatSettingChoosesTheDefaultAlphaFormat) {
  const Setting settings[] = {{"rgba8888", PixelFormat::RGBA8888},
                              {"rgba4444", PixelFormat::RGBA4444},
                              {"rgba5551", PixelFormat::RGB5A1},
                              {"rgb565", PixelFormat::AUTO},
                              {"", PixelFormat::AUTO}};
  for (const Setting& setting : settings) {
    // The default format is static and outlives the director. Without this reset, a value that
    // selects no format, such as "rgb565", would show the previous row's result.
    engine::Texture2D::setDefaultAlphaPixelFormat(PixelFormat::AUTO);
    auto* configuration = engine::Configuration::getInstance();
    configuration->setValue("engine.texture.pixel_format_for_png", engine::Value(setting.value));
    configuration->setValue("engine.texture.pvrv2_has_alpha_premultiplied", engine::Value(true));
    // The values must be set before this call, which creates the director that reads them.
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), setting.format) << setting.value;
    EXPECT_TRUE(engine::Image::getPVRImagesHavePremultipliedAlpha());
    // Cleared so that the next round's check depends on the setting being read again.
    engine::Image::setPVRImagesHavePremultipliedAlpha(false);
    // end requests the shutdown and the mainLoop call carries it out, so the next round gets a new
    // director.
    director->end();
    director->mainLoop();
  }
}

}  // namespace
