/*
 * Makes, loads and converts pictures held as pixel buffers, and turns them into textures, sprites
 * or captioned nodes. The factories end in an RGBA image with four bytes per pixel, or in null on
 * failure, and the caller has to release what it receives. QR codes and barcodes also record their
 * text, colours and caption, which createCodeNode later needs to set the caption under the code.
 * Buffers come from malloc and are handed over through adopt, which frees the previous one.
 * Texture creation and level adjustment do nothing for an image without data or in another pixel
 * format.
 */
#include "character_editor/PEImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "character_editor/PEImageResampler.h"
#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "platform/QrCode.h"
#include "ui/PELabel.h"
#include "utils/PEEan13.h"
#include "utils/PEImageLevels.h"
#include "utils/PELog.h"

namespace {

using engine::backend::PixelFormat;

// Codes are drawn at a whole number of pixels per module: the size divided by
// the divisor, but never less than 1 nor more than 100, and never so large
// that `modules` of them pass the side cap.
int moduleScale(int size, int divisor, int modules) {
  // With divisor 8, size 15 gives 1, size 100 gives 12, and size 1000 gives 125, which is cut to
  // 100. The outer max below brings the result back to 1 if there are more modules than the side
  // cap has pixels.
  const int m = size / divisor;
  const int scale = m < 2 ? 1 : std::min(m, 100);
  return std::max(1, std::min(scale, PEImage::kMaxCodeSide / modules));
}

void putColour(unsigned char* pixel, const engine::Color4B& colour) {
  // Written byte by byte in RGBA order, so the layout does not depend on the machine's byte order.
  pixel[0] = colour.r;
  pixel[1] = colour.g;
  pixel[2] = colour.b;
  pixel[3] = colour.a;
}

unsigned char* allocatePixels(int width, int height) {
  // Null covers both an empty size and a failed allocation. The memory is not cleared, so callers
  // must fill it, and it has to be freed with std::free, as adopt does.
  if (width <= 0 || height <= 0) return nullptr;
  return static_cast<unsigned char*>(
      std::malloc(static_cast<size_t>(width) * static_cast<size_t>(height) * 4));
}

}  // namespace

PEImage::~PEImage() = default;

// Takes ownership of `pixels`, which must come from malloc and hold width * height * 4 bytes. The
// old buffer is freed first, so it must not be the one passed in.
void PEImage::adopt(unsigned char* pixels, int width, int height) {
  std::free(_data);
  _data = pixels;
  _width = width;
  _height = height;
  // Widened before multiplying, so the length of a large picture does not overflow an int.
  _dataLen = static_cast<int64_t>(width) * height * 4;
  _pixelFormat = PixelFormat::RGBA8888;
  // The pixels are straight colours: a saved file or a texture takes them as they are.
  _hasPremultipliedAlpha = false;
}

// Starts out fully transparent black. The image returned carries one reference that belongs to the
// caller.
PEImage* PEImage::createBlank(int width, int height) {
  unsigned char* pixels = allocatePixels(width, height);
  if (pixels == nullptr) return nullptr;
  std::memset(pixels, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  auto* image = new PEImage();
  image->adopt(pixels, width, height);
  return image;
}

// Makes an independent copy, and just of RGBA sources with data; other formats give null instead
// of being converted.
PEImage* PEImage::create(const engine::Image& source) {
  if (source.getPixelFormat() != PixelFormat::RGBA8888 || source.getData() == nullptr) return nullptr;
  PEImage* image = createBlank(source.getWidth(), source.getHeight());
  if (image == nullptr) return nullptr;
  std::memcpy(image->_data, source.getData(), static_cast<size_t>(image->_dataLen));
  // The bytes were copied unchanged, so the flag must follow the source and replace the false that
  // adopt has set.
  image->_hasPremultipliedAlpha = source.hasPremultipliedAlpha();
  return image;
}

// Nothing is checked: the image must hold four-byte pixels, and x and y must lie within its width
// and height.
engine::Color4B PEImage::pixelAt(int x, int y) const {
  const unsigned char* p = _data + (static_cast<size_t>(y) * _width + x) * 4;
  return engine::Color4B(p[0], p[1], p[2], p[3]);
}

PEImage* PEImage::createQRCode(const std::string& text, int size, const engine::Color4B& foreground,
                               const engine::Color4B& background) {
  // Without qrcodegen no code is encoded, and no image made; the loader has told why.
  const platform::QrCodeFunctions& qr = platform::qrCode();
  // The encoder needs a scratch buffer besides the one for the result. Both have the library's
  // maximum length because versions up to the maximum are allowed.
  std::vector<uint8_t> temporary(qrcodegen_BUFFER_LEN_MAX);
  std::vector<uint8_t> code(qrcodegen_BUFFER_LEN_MAX);
  // Fails when the text is too long even for the largest version. The last argument lets the
  // library raise the error correction level when that does not need a larger symbol.
  if (!qr.qrcodegen_encodeText(text.c_str(), temporary.data(), code.data(), qrcodegen_Ecc_LOW,
                               qrcodegen_VERSION_MIN, qrcodegen_VERSION_MAX, qrcodegen_Mask_AUTO, true)) {
    return nullptr;
  }
  const int n = qr.qrcodegen_getSize(code.data());
  const int m = moduleScale(size, 8, n + 2);
  // One light module of quiet border on every side; the library answers
  // light for modules outside the symbol.
  const int side = (n + 2) * m;
  PEImage* image = createBlank(side, side);
  if (image == nullptr) return nullptr;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Dividing by m maps pixels to modules, and the -1 shifts them past the border. With m = 4
      // and n = 21 the side is 92: x = 3 gives module -1, x = 4 gives 0, and x = 91 gives 21,
      // which is border again.
      const bool dark = qr.qrcodegen_getModule(code.data(), x / m - 1, y / m - 1);
      putColour(image->_data + (static_cast<size_t>(y) * side + x) * 4, dark ? foreground : background);
    }
  }
  image->_content = Content::QR_CODE;
  image->_encodedText = text;
  image->_size = size;
  image->_foreground = foreground;
  image->_background = background;
  image->_caption = text;
  // The caption grows with the modules: at 3 pixels per module its font size is 24.
  image->_captionFontSize = 8 * m;
  return image;
}

PEImage* PEImage::createBarcode(const std::string& digits, int size, const engine::Color4B& foreground,
                                const engine::Color4B& background) {
  // Digits after the twelfth are dropped, since the check digit is computed here. Shorter input is
  // filled with zeros on the left, so "12345" becomes "000000012345".
  std::string twelve = digits.substr(0, std::min<size_t>(digits.size(), 12));
  twelve.insert(0, 12 - twelve.size(), '0');
  std::vector<uint8_t> row(static_cast<size_t>(getEan13ModuleCount()));
  const int check = encodeEan13(twelve, row.data());
  // A negative result means no code could be made from these twelve characters, and no image is
  // allocated.
  if (check < 0) return nullptr;
  const int m = moduleScale(size, 12, getEan13ModuleCount());
  const int width = getEan13ModuleCount() * m;
  // Bars are 40 percent as high as the code is wide, rounded down: a width of 202 gives 80.
  const int height = static_cast<int>(width * 0.4);
  PEImage* image = createBlank(width, height);
  if (image == nullptr) return nullptr;
  for (int x = 0; x < width; ++x)
    putColour(image->_data + static_cast<size_t>(x) * 4, row[x / m] ? foreground : background);
  // Every row of bars is the same as the first.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int y = 1; y < height; ++y) std::memcpy(image->_data + y * rowBytes, image->_data, rowBytes);
  image->_content = Content::BARCODE;
  image->_encodedText = digits;
  image->_size = size;
  image->_foreground = foreground;
  image->_background = background;
  // The caption shows the padded twelve digits and the check digit, while _encodedText keeps the
  // input as it was given.
  image->_caption = twelve + std::to_string(check);
  image->_captionFontSize = 12 * m;
  return image;
}

PEImage* PEImage::readImageFromFile(const std::string& path, bool evictTexture, const float* maxSize) {
  // Dropping the cached texture makes a later load by this path read the file again.
  // existingInstance is tested for null, so a picture can also be read when there is no director.
  if (evictTexture) {
    if (engine::Director* director = engine::Director::existingInstance()) {
      if (director->getTextureCache() != nullptr) director->getTextureCache()->removeTextureForKey(path);
    }
  }
  // The engine's decoders refuse pictures of more pixels than anything drawn
  // needs before they allocate them.
  auto* image = new PEImage();
  if (!image->initWithImageFile(path)) {
    image->release();
    PELog("%s: cannot create an image from %s", "readImageFromFile", path.c_str());
    return nullptr;
  }
  PELog("readImageFromFile: w=%d h=%d", image->_width, image->_height);
  // Just these two layouts are handled below: RGBA is kept and RGB gets an alpha channel at the
  // end.
  const PixelFormat format = image->_pixelFormat;
  if (format != PixelFormat::RGBA8888 && format != PixelFormat::RGB888) {
    PELog("unsupported format (%s:L%d)", __FILE__, __LINE__);
    image->release();
    return nullptr;
  }
  // The decoder premultiplies; the application's images hold straight colours.
  if (image->_hasPremultipliedAlpha) image->reversePremultipliedAlpha();

  if (maxSize != nullptr && (image->_width > maxSize[0] || image->_height > maxSize[1])) {
    // maxSize points to two floats, width and height. The longer side is brought to the smaller of
    // them: 1200 x 600 with limits 400 and 300 becomes 300 x 150.
    const int limit = static_cast<int>(std::min(maxSize[0], maxSize[1]));
    const int64_t w = image->_width;
    const int64_t h = image->_height;
    int rw = limit;
    int rh = limit;
    // A thin picture keeps at least one row or column.
    if (h < w) {
      // Multiplied in 64 bits before dividing. A picture 1000 wide and 1 high at limit 300 would
      // come to 0 rows, which the max raises to 1.
      rh = std::max(1, static_cast<int>(h * limit / w));
    } else {
      rw = std::max(1, static_cast<int>(w * limit / h));
    }
    PELog("readImageFromFile: rw=%d rh=%d", rw, rh);
    // If resizing fails, the picture goes on at its full size, so callers cannot rely on the limit
    // being met.
    if (PEImage* resized = PEImageResampler::resize(*image, rw, rh)) {
      image->release();
      image = resized;
    }
  }
  // Expanding comes after the resize, so just the pixels that remain are converted. Each gets
  // alpha 255 and is thus opaque.
  if (image->_pixelFormat == PixelFormat::RGB888) {
    PEImage* expanded = createBlank(image->_width, image->_height);
    if (expanded == nullptr) {
      image->release();
      return nullptr;
    }
    const size_t count = static_cast<size_t>(image->_width) * static_cast<size_t>(image->_height);
    for (size_t i = 0; i < count; ++i) {
      std::memcpy(expanded->_data + i * 4, image->_data + i * 3, 3);
      expanded->_data[i * 4 + 3] = 255;
    }
    image->release();
    image = expanded;
  }
  return image;
}

// The caller owns the texture returned and has to release it, as createSprite does once the sprite
// holds it.
engine::Texture2D* PEImage::newTexture() const {
  if (_data == nullptr || _pixelFormat != PixelFormat::RGBA8888) return nullptr;
  auto* texture = new engine::Texture2D();
  if (!texture->initWithData(_data, _dataLen, PixelFormat::RGBA8888, PixelFormat::RGBA8888, _width, _height,
                             engine::Size(static_cast<float>(_width), static_cast<float>(_height)), false)) {
    texture->release();
    return nullptr;
  }
  return texture;
}

engine::Sprite* PEImage::createSprite() const {
  engine::Texture2D* texture = newTexture();
  if (texture == nullptr) return nullptr;
  engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
  // The sprite holds the texture's only reference from here on.
  texture->release();
  return sprite;
}

// Stacks the code above its caption in one node. A code of 92 x 92 with a caption of 120 x 20
// gives a node of 120 x 122: the caption covers y 0 to 20, the code 30 to 122, with a gap of 10
// between them.
engine::Node* PEImage::createCodeNode() const {
  engine::Sprite* code = createSprite();
  if (code == nullptr) return nullptr;
  engine::Label* caption = PELabel::create(_caption, _captionFontSize);
  const engine::Size codeSize = code->getContentSize();
  engine::Size captionSize;
  if (caption != nullptr) {
    const engine::Size& content = caption->getContentSize();
    // The content size does not include the label's scale, so it is multiplied in to get the space
    // the caption really takes.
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
    // The alpha is fixed at 255, so the caption stays readable even when the code's foreground is
    // translucent.
    caption->setTextColor(engine::Color4B(_foreground.r, _foreground.g, _foreground.b, 255));
    caption->setPosition(engine::Vec2(size.width / 2, captionSize.height / 2));
    node->addChild(caption);
  }
  return node;
}

// Changes the pixels in place, so textures have to be made afterwards to show the result.
void PEImage::adjustLevels() {
  if (_data == nullptr || _pixelFormat != PixelFormat::RGBA8888) return;
  autoLevelImage(_data, _width, _height);
}
