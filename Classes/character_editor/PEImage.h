// An image made by the program rather than loaded from a file.
//
// Stand-in: records what a QR code or barcode image is made of; the character
// editor code replaces it with the encoder that draws the pixels.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class PEImage : public engine::Ref {
 public:
  enum class Content { QR_CODE, BARCODE };

  // An image of a QR code of the text, autoreleased; null when the text is too
  // long for the largest QR code.
  static PEImage* createQRCode(const std::string& text, int size, const engine::Color4B& foreground,
                               const engine::Color4B& background);
  // An image of an EAN-13 barcode of the digits, autoreleased.
  static PEImage* createBarcode(const std::string& digits, int size, const engine::Color4B& foreground,
                                const engine::Color4B& background);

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
};
