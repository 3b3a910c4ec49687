// An image made by the program rather than loaded from a file.
//
// QR codes and EAN-13 barcodes are drawn into straight RGBA pixels at a whole
// number of pixels per module, and pictures are read from files; each image
// also remembers what it was made of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/math/Size.h"

namespace engine {
class Node;
class Sprite;
class Texture2D;
}  // namespace engine

class PEImage : public engine::Ref {
 public:
  enum class Content { QR_CODE, BARCODE, PICTURE };

  // An image of a QR code of the text, autoreleased; null when the text is too
  // long for the largest QR code. One module is size / 8 pixels (1 to 100),
  // with one module of light border around the symbol.
  static PEImage* createQRCode(const std::string& text, int size, const engine::Color4B& foreground,
                               const engine::Color4B& background);
  // An image of an EAN-13 barcode of the first twelve digits (padded on the
  // left with zeros) and their check digit, autoreleased; null when any of
  // them is not a digit. One module is size / 12 pixels (1 to 100).
  static PEImage* createBarcode(const std::string& digits, int size, const engine::Color4B& foreground,
                                const engine::Color4B& background);

  // The picture in the file, as straight RGBA, scaled down to fit maxSize (when
  // given) with its proportions kept; evictCached first drops the texture the
  // cache holds for the path. The caller owns the one reference; null when the
  // file cannot be decoded.
  static PEImage* readImageFromFile(const std::string& path, bool evictCached, const engine::Size* maxSize);
  // A new texture of the picture's pixels, whose one reference the caller
  // owns; null when there are no pixels or the texture cannot be made.
  static engine::Texture2D* makeTexture(PEImage* image);

  // The pixels, straight RGBA rows from the top.
  int getWidth() const { return _width; }
  int getHeight() const { return _height; }
  std::vector<uint8_t>& getPixels() { return _pixels; }
  const std::vector<uint8_t>& getPixels() const { return _pixels; }

  // An autoreleased sprite over a new texture of the pixels; null without pixels.
  static engine::Sprite* createSprite(PEImage* image);
  // An autoreleased node with the code's sprite above its caption, the caption
  // in the foreground colour; null without pixels.
  static engine::Node* createCodeNode(PEImage* image);

  Content getContent() const { return _content; }
  const std::string& getEncodedText() const { return _encodedText; }
  int getSize() const { return _size; }
  const engine::Color4B& getForeground() const { return _foreground; }
  const engine::Color4B& getBackground() const { return _background; }
  // The text shown under a code: a QR code's text, or all thirteen digits of a barcode.
  const std::string& getCaption() const { return _caption; }
  int getCaptionFontSize() const { return _captionFontSize; }

 private:
  PEImage(Content content, const std::string& text, int size, const engine::Color4B& foreground,
          const engine::Color4B& background);
  // A code image with room for its pixels, not yet autoreleased; null when
  // the pixels cannot be allocated.
  static PEImage* newCode(Content content, const std::string& text, int size,
                          const engine::Color4B& foreground, const engine::Color4B& background, int width,
                          int height);

  Content _content;
  std::string _encodedText;
  int _size;
  engine::Color4B _foreground;
  engine::Color4B _background;
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
  std::string _caption;
  int _captionFontSize = 0;
};
