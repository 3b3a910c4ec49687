#include "character_editor/PEImage.h"

#include <algorithm>
#include <cstdlib>

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/PixelFormatUtils.h"
#include "utils/PELog.h"

namespace {

// Bytes the largest QR code holds at the lowest error correction level.
constexpr size_t kMaxQRCodeBytes = 2953;

}  // namespace

PEImage::PEImage(Content content, const std::string& text, int size, const engine::Color4B& foreground,
                 const engine::Color4B& background)
    : _content(content), _encodedText(text), _size(size), _foreground(foreground), _background(background) {}

PEImage* PEImage::createQRCode(const std::string& text, int size, const engine::Color4B& foreground,
                               const engine::Color4B& background) {
  if (text.size() > kMaxQRCodeBytes) return nullptr;
  PEImage* image = new PEImage(Content::QR_CODE, text, size, foreground, background);
  image->autorelease();
  return image;
}

PEImage* PEImage::createBarcode(const std::string& digits, int size, const engine::Color4B& foreground,
                                const engine::Color4B& background) {
  PEImage* image = new PEImage(Content::BARCODE, digits, size, foreground, background);
  image->autorelease();
  return image;
}

namespace {

// Straight RGBA from a decoded file of one of the uncompressed formats a
// picture file decodes to.
bool toStraightRgba(engine::Image* image, std::vector<uint8_t>& out) {
  using engine::backend::PixelFormat;
  const size_t count = static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight());
  const PixelFormat format = image->getPixelFormat();
  if (image->getData() == nullptr || count == 0) return false;
  if (format != PixelFormat::RGBA8888 && format != PixelFormat::RGB888 && format != PixelFormat::I8 &&
      format != PixelFormat::AI88) {
    return false;
  }
  if (image->hasPremultipliedAlpha()) image->reversePremultipliedAlpha();
  unsigned char* converted = nullptr;
  size_t convertedLength = 0;
  const PixelFormat made = engine::backend::PixelFormatUtils::convertDataToFormat(
      image->getData(), static_cast<size_t>(image->getDataLen()), format, PixelFormat::RGBA8888, &converted,
      &convertedLength);
  const bool whole = made == PixelFormat::RGBA8888 && converted != nullptr && convertedLength >= count * 4;
  if (whole) out.assign(converted, converted + count * 4);
  // An RGBA picture is handed back as it is; anything else was made for us.
  if (converted != image->getData()) std::free(converted);
  return whole;
}

// Box-filtered reduction: every target pixel averages the source pixels it covers.
std::vector<uint8_t> scaleDown(const std::vector<uint8_t>& source, int width, int height, int newWidth,
                               int newHeight) {
  std::vector<uint8_t> out(static_cast<size_t>(newWidth) * newHeight * 4);
  for (int y = 0; y < newHeight; ++y) {
    const int y0 = y * height / newHeight;
    const int y1 = std::max(y0 + 1, (y + 1) * height / newHeight);
    for (int x = 0; x < newWidth; ++x) {
      const int x0 = x * width / newWidth;
      const int x1 = std::max(x0 + 1, (x + 1) * width / newWidth);
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = &source[(static_cast<size_t>(sy) * width + x0) * 4];
        for (int sx = x0; sx < x1; ++sx, row += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += row[c];
        }
      }
      const uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
      uint8_t* target = &out[(static_cast<size_t>(y) * newWidth + x) * 4];
      for (int c = 0; c < 4; ++c) target[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace

PEImage* PEImage::readImageFromFile(const std::string& path, bool evictCached, const engine::Size* maxSize) {
  if (evictCached) {
    if (engine::Director* director = engine::Director::existingInstance()) {
      if (director->getTextureCache() != nullptr) director->getTextureCache()->removeTextureForKey(path);
    }
  }
  auto* decoded = new engine::Image();
  std::vector<uint8_t> pixels;
  const bool ok = decoded->initWithImageFile(path) && toStraightRgba(decoded, pixels);
  const int width = decoded->getWidth();
  const int height = decoded->getHeight();
  decoded->release();
  if (!ok) return nullptr;

  auto* image = new PEImage(Content::PICTURE, "", 0, engine::Color4B(), engine::Color4B());
  image->_width = width;
  image->_height = height;
  image->_pixels = std::move(pixels);
  if (maxSize != nullptr && (width > maxSize->width || height > maxSize->height)) {
    const double scale = std::min(static_cast<double>(maxSize->width) / width,
                                  static_cast<double>(maxSize->height) / height);
    const int newWidth = std::max(1, static_cast<int>(width * scale));
    const int newHeight = std::max(1, static_cast<int>(height * scale));
    image->_pixels = scaleDown(image->_pixels, width, height, newWidth, newHeight);
    image->_width = newWidth;
    image->_height = newHeight;
  }
  PELog("readImageFromFile: w=%d h=%d", image->_width, image->_height);
  return image;
}

engine::Texture2D* PEImage::makeTexture(PEImage* image) {
  if (image == nullptr || image->_pixels.empty()) return nullptr;
  auto* texture = new engine::Texture2D();
  if (!texture->initWithData(image->_pixels.data(), static_cast<int64_t>(image->_pixels.size()),
                             engine::backend::PixelFormat::RGBA8888, engine::backend::PixelFormat::RGBA8888,
                             image->_width, image->_height,
                             engine::Size(static_cast<float>(image->_width), static_cast<float>(image->_height)))) {
    texture->release();
    return nullptr;
  }
  return texture;
}

engine::Sprite* PEImage::createSprite(PEImage* image) {
  if (image == nullptr) return nullptr;
  engine::Sprite* sprite = engine::Sprite::create();
  if (sprite == nullptr) return nullptr;
  sprite->setContentSize(engine::Size(static_cast<float>(image->_size), static_cast<float>(image->_size)));
  sprite->setName(image->_encodedText);
  return sprite;
}

engine::Node* PEImage::createCodeNode(PEImage* image) {
  if (image == nullptr) return nullptr;
  engine::Node* node = engine::Node::create();
  node->setContentSize(engine::Size(static_cast<float>(image->_size), static_cast<float>(image->_size)));
  node->setName(image->_encodedText);
  return node;
}
