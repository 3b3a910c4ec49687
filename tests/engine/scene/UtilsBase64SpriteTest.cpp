// Sprites from Base64 image text: a PNG written by the engine's own image writer,
// encoded, and shown again with and without the texture cache.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SpriteFixture.h"
#include "engine/base/Base64.h"
#include "engine/base/Utils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "support/TestEnvironment.h"

namespace scenetest {
namespace {

using engine::Sprite;

class UtilsBase64SpriteTest : public SpriteTest {
 protected:
  // The Base64 text of a 3 x 2 RGBA PNG.
  static std::string pngAsBase64() {
    std::vector<unsigned char> pixels(3 * 2 * 4, 200);
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithRawData(pixels.data(), static_cast<int64_t>(pixels.size()), 3, 2, 8));
    std::string path = halcytest::makeTemporaryFolder("base64") + "small.png";
    EXPECT_TRUE(image->saveToFile(path, false));
    image->release();
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    char* text = nullptr;
    engine::base64Encode(bytes.data(), static_cast<unsigned int>(bytes.size()), &text);
    std::string result = text ? text : "";
    std::free(text);
    return result;
  }
};

TEST_F(UtilsBase64SpriteTest, SpriteShowsTheDecodedImage) {
  const std::string text = pngAsBase64();
  Sprite* sprite = engine::utils::createSpriteFromBase64(text.c_str());
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->getTexture(), nullptr);
  EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 3);
  EXPECT_EQ(sprite->getTexture()->getPixelsHigh(), 2);
  EXPECT_EQ(sprite->getTexture()->getReferenceCount(), 1u) << "the sprite holds the only reference";
  EXPECT_EQ(director->getTextureCache()->getTextureForKey(text), nullptr)
      << "the uncached form stays out of the cache";
}

TEST_F(UtilsBase64SpriteTest, TextThatIsNotAnImageGivesNoSprite) {
  const char* texts[] = {"", "aGVsbG8gd29ybGQ=" /* "hello world" */, "A==="};
  for (const char* text : texts) {
    EXPECT_EQ(engine::utils::createSpriteFromBase64(text), nullptr) << text;
    EXPECT_EQ(engine::utils::createSpriteFromBase64Cached(text, "bad"), nullptr) << text;
  }
  EXPECT_EQ(director->getTextureCache()->getTextureForKey("bad"), nullptr);
}

TEST_F(UtilsBase64SpriteTest, CachedSpritesShareOneTextureAndSkipDecoding) {
  const std::string text = pngAsBase64();
  Sprite* first = engine::utils::createSpriteFromBase64Cached(text.c_str(), "icon");
  ASSERT_NE(first, nullptr);
  engine::Texture2D* cached = director->getTextureCache()->getTextureForKey("icon");
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(first->getTexture(), cached);
  EXPECT_EQ(cached->getPixelsWide(), 3);
  // Once the key is cached the text is never decoded, so even text that is no image works.
  Sprite* second = engine::utils::createSpriteFromBase64Cached("not an image", "icon");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getTexture(), cached);
}

}  // namespace
}  // namespace scenetest
