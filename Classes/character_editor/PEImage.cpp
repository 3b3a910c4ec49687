#include "character_editor/PEImage.h"

#include <qrcodegen.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/PixelFormatUtils.h"
#include "ui/PELabel.h"
#include "utils/PEEan13.h"
#include "utils/PELog.h"

namespace {

// Codes are drawn at a whole number of pixels per module: the size divided by
// the divisor, but never less than 1 nor more than 100.
int moduleScale(int size, int divisor) {
  const int m = size / divisor;
  return m < 2 ? 1 : std::min(m, 100);
}

void putColour(uint8_t* pixel, const engine::Color4B& colour) {
  pixel[0] = colour.r;
  pixel[1] = colour.g;
  pixel[2] = colour.b;
  pixel[3] = colour.a;
}

}  // namespace

PEImage::PEImage(Content content, const std::string& text, int size, const engine::Color4B& foreground,
                 const engine::Color4B& background)
    : _content(content), _encodedText(text), _size(size), _foreground(foreground), _background(background) {}

PEImage* PEImage::newCode(Content content, const std::string& text, int size,
                          const engine::Color4B& foreground, const engine::Color4B& background, int width,
                          int height) {
  auto* image = new PEImage(content, text, size, foreground, background);
  try {
    image->_pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  } catch (const std::bad_alloc&) {
    // A large code at a large scale may not fit in memory: no image then.
    image->release();
    return nullptr;
  }
  image->_width = width;
  image->_height = height;
  return image;
}

PEImage* PEImage::createQRCode(const std::string& text, int size, const engine::Color4B& foreground,
                               const engine::Color4B& background) {
  std::vector<uint8_t> temporary(qrcodegen_BUFFER_LEN_MAX);
  std::vector<uint8_t> code(qrcodegen_BUFFER_LEN_MAX);
  if (!qrcodegen_encodeText(text.c_str(), temporary.data(), code.data(), qrcodegen_Ecc_LOW,
                            qrcodegen_VERSION_MIN, qrcodegen_VERSION_MAX, qrcodegen_Mask_AUTO, true)) {
    return nullptr;
  }
  const int m = moduleScale(size, 8);
  const int n = qrcodegen_getSize(code.data());
  // One light module of quiet border on every side; the library answers
  // light for modules outside the symbol.
  const int side = (n + 2) * m;
  PEImage* image = newCode(Content::QR_CODE, text, size, foreground, background, side, side);
  if (image == nullptr) return nullptr;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool dark = qrcodegen_getModule(code.data(), x / m - 1, y / m - 1);
      putColour(&image->_pixels[(static_cast<size_t>(y) * side + x) * 4], dark ? foreground : background);
    }
  }
  image->_caption = text;
  image->_captionFontSize = 8 * m;
  image->autorelease();
  return image;
}

PEImage* PEImage::createBarcode(const std::string& digits, int size, const engine::Color4B& foreground,
                                const engine::Color4B& background) {
  std::string twelve = digits.substr(0, std::min<size_t>(digits.size(), 12));
  twelve.insert(0, 12 - twelve.size(), '0');
  std::vector<uint8_t> row(static_cast<size_t>(getEan13ModuleCount()));
  const int check = encodeEan13(twelve, row.data());
  if (check < 0) return nullptr;
  const int m = moduleScale(size, 12);
  const int width = getEan13ModuleCount() * m;
  const int height = static_cast<int>(width * 0.4);
  PEImage* image = newCode(Content::BARCODE, digits, size, foreground, background, width, height);
  if (image == nullptr) return nullptr;
  for (int x = 0; x < width; ++x)
    putColour(&image->_pixels[static_cast<size_t>(x) * 4], row[x / m] ? foreground : background);
  // Every row of bars is the same as the first.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int y = 1; y < height; ++y) {
    std::copy_n(image->_pixels.begin(), rowBytes,
                image->_pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
  }
  image->_caption = twelve + std::to_string(check);
  image->_captionFontSize = 12 * m;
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
    const double scale =
        std::min(static_cast<double>(maxSize->width) / width, static_cast<double>(maxSize->height) / height);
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
  if (!texture->initWithData(
          image->_pixels.data(), static_cast<int64_t>(image->_pixels.size()),
          engine::backend::PixelFormat::RGBA8888, engine::backend::PixelFormat::RGBA8888, image->_width,
          image->_height,
          engine::Size(static_cast<float>(image->_width), static_cast<float>(image->_height)))) {
    texture->release();
    return nullptr;
  }
  return texture;
}

engine::Sprite* PEImage::createSprite(PEImage* image) {
  engine::Texture2D* texture = makeTexture(image);
  if (texture == nullptr) return nullptr;
  engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
  // The sprite holds the texture's only reference from here on.
  texture->release();
  return sprite;
}

engine::Node* PEImage::createCodeNode(PEImage* image) {
  engine::Sprite* code = createSprite(image);
  if (code == nullptr) return nullptr;
  engine::Label* caption = PELabel::create(image->_caption, image->_captionFontSize);
  const engine::Size codeSize = code->getContentSize();
  engine::Size captionSize;
  if (caption != nullptr) {
    const engine::Size& content = caption->getContentSize();
    captionSize = engine::Size(content.width * caption->getScaleX(), content.height * caption->getScaleY());
  }
  engine::Node* node = engine::Node::create();
  node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  node->setContentSize(
      engine::Size(std::max(captionSize.width, codeSize.width), codeSize.height + captionSize.height + 10));
  const engine::Size& size = node->getContentSize();
  code->setPosition(engine::Vec2(size.width / 2, size.height - codeSize.height / 2));
  node->addChild(code);
  if (caption != nullptr) {
    caption->setTextColor(
        engine::Color4B(image->_foreground.r, image->_foreground.g, image->_foreground.b, 255));
    caption->setPosition(engine::Vec2(size.width / 2, captionSize.height / 2));
    node->addChild(caption);
  }
  return node;
}
