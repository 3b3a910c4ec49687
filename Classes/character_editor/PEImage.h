// The application's image: a picture in straight RGBA8888 pixels with a
// caption, its font size and two colours.
//
// Pictures are read from files, down-scaled to a limit; QR codes and EAN-13
// barcodes are drawn at a whole number of pixels per module, with the text
// they encode as their caption.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/renderer/Image.h"

namespace engine {
class Node;
class Sprite;
class Texture2D;
}  // namespace engine

class PEImage : public engine::Image {
 public:
  enum class Content { QR_CODE, BARCODE, PICTURE };

  // No code image may be wider or higher than this: the scale of a module
  // comes from block programs, and a large symbol at the largest scale would
  // take gigabytes.
  static constexpr int kMaxCodeSide = 4096;

  ~PEImage() override;

  // The picture in the file as RGBA8888, scaled down to fit maxSize (null, or
  // the maximum width and height) with its proportions kept; evictTexture
  // first drops the texture the cache holds for the path. The caller owns the
  // one reference; null when the file cannot be decoded or holds another
  // pixel format.
  static PEImage* readImageFromFile(const std::string& path, bool evictTexture, const float* maxSize);
  // An image of a QR code of the text, owned by the caller; null when the text
  // is too long for the largest QR code. One module is size / 8 pixels (1 to
  // 100, and smaller when the side would pass the cap), with one module of
  // light border around the symbol.
  static PEImage* createQRCode(const std::string& text, int size, const engine::Color4B& foreground,
                               const engine::Color4B& background);
  // An image of an EAN-13 barcode of the first twelve digits (padded on the
  // left with zeros) and their check digit, owned by the caller; null when any
  // of them is not a digit. One module is size / 12 pixels (1 to 100, and
  // smaller when the width would pass the cap).
  static PEImage* createBarcode(const std::string& digits, int size, const engine::Color4B& foreground,
                                const engine::Color4B& background);
  // A copy of the source's RGBA8888 pixels with the default caption settings;
  // null for another format or without memory.
  static PEImage* create(const engine::Image& source);
  // A new image of width × height RGBA8888 pixels, all zero; null without memory.
  static PEImage* createBlank(int width, int height);

  // A new texture of the pixels, not premultiplied, whose one reference the
  // caller owns; null when there are no pixels or the texture cannot be made.
  engine::Texture2D* newTexture() const;
  // An autoreleased sprite that holds the only reference of a new texture; null without pixels.
  engine::Sprite* createSprite() const;
  // An autoreleased node with the sprite above its caption, the caption in the
  // foreground colour; null without pixels.
  engine::Node* createCodeNode() const;
  // Brightens a dark photo in place by its histogram.
  void adjustLevels();

  // The pixel (x, y) from the top left, as r, g, b, a.
  engine::Color4B pixelAt(int x, int y) const;

  Content getContent() const { return _content; }
  const std::string& getEncodedText() const { return _encodedText; }
  int getSize() const { return _size; }
  const engine::Color4B& getForeground() const { return _foreground; }
  const engine::Color4B& getBackground() const { return _background; }
  // The text shown under a code: a QR code's text, or all thirteen digits of a barcode.
  const std::string& getCaption() const { return _caption; }
  int getCaptionFontSize() const { return _captionFontSize; }

 private:
  PEImage() = default;
  // Takes pixels from malloc as the image's RGBA8888 data.
  void adopt(unsigned char* pixels, int width, int height);

  int _captionFontSize = 24;
  engine::Color4B _foreground{0, 0, 0, 255};
  engine::Color4B _background{255, 255, 255, 255};
  std::string _caption;
  // What a code image was made of, for the values that show it.
  Content _content = Content::PICTURE;
  std::string _encodedText;
  int _size = 0;
};
