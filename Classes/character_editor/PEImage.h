// An image made by the program rather than loaded from a file.
//
// Stand-in: records what a QR code or barcode image is made of, and holds the
// decoded pixels of image files; the character editor code replaces it with
// the encoder that draws the pixels.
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
  // long for the largest QR code.
  static PEImage* createQRCode(const std::string& text, int size, const engine::Color4B& foreground,
                               const engine::Color4B& background);
  // An image of an EAN-13 barcode of the digits, autoreleased.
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

  // A picture's pixels, straight RGBA rows from the top; empty for code images.
  int getWidth() const { return _width; }
  int getHeight() const { return _height; }
  std::vector<uint8_t>& getPixels() { return _pixels; }
  const std::vector<uint8_t>& getPixels() const { return _pixels; }

  // A sprite showing the image. Stand-in: an empty sprite of the image's size
  // named after the encoded text.
  static engine::Sprite* createSprite(PEImage* image);
  // The code with its caption below it. Stand-in: a node of the image's size
  // named after the encoded text.
  static engine::Node* createCodeNode(PEImage* image);

  Content getContent() const { return _content; }
  const std::string& getEncodedText() const { return _encodedText; }
  int getSize() const { return _size; }
  const engine::Color4B& getForeground() const { return _foreground; }
  const engine::Color4B& getBackground() const { return _background; }

 private:
  PEImage(Content content, const std::string& text, int size, const engine::Color4B& foreground,
          const engine::Color4B& background);

  Content _content;
  std::string _encodedText;
  int _size;
  engine::Color4B _foreground;
  engine::Color4B _background;
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
};
