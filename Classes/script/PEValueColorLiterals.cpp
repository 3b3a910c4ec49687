// Colour literals ("@color:rrggbb") and the images of QR code and barcode literals.
#include "utils/PEColorUtils.h"
#include "character_editor/PEImage.h"
#include "script/PEValue.h"
#include "engine/base/Color.h"

namespace {

const std::string kColorPrefix = "@color:";
const std::string kQRCodePrefix = "@qrcode:";
const std::string kBarcodePrefix = "@barcode:";

}  // namespace

std::string PEValue::makeColorLiteral(const engine::Color3B& color) {
  return kColorPrefix + toHexColor(color);
}

void PEValue::setColor(const engine::Color3B& color) { setText(makeColorLiteral(color)); }

// Any text that is no colour literal gives black. For "@color:ff8000" the first 7 characters are
// dropped and "ff8000" is parsed.
engine::Color3B PEValue::parseColor(const std::string& text) {
  if (!isColorLiteral(text)) return engine::Color3B::BLACK;
  return parseHexColor(text.substr(kColorPrefix.size()));
}

// Reads through references, since getText resolves them first.
engine::Color3B PEValue::getColor() const { return parseColor(getText()); }

PEImage* PEValue::createQRCodeImage(const std::string& literal, int size, const engine::Color4B& foreground,
                                    const engine::Color4B& background) {
  if (!isQRCodeLiteral(literal)) return nullptr;
  PEImage* image = PEImage::createQRCode(literal.substr(kQRCodePrefix.size()), size, foreground, background);
  // The image is handed back autoreleased: a caller that keeps it must retain it. Null means
  // another kind of text or a failed creation.
  if (image != nullptr) image->autorelease();
  return image;
}

PEImage* PEValue::createBarcodeImage(const std::string& literal, int size, const engine::Color4B& foreground,
                                     const engine::Color4B& background) {
  if (!isBarcodeLiteral(literal)) return nullptr;
  PEImage* image = PEImage::createBarcode(literal.substr(kBarcodePrefix.size()), size, foreground, background);
  if (image != nullptr) image->autorelease();
  return image;
}
