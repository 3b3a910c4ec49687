#include "character_editor/PEImage.h"

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"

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
