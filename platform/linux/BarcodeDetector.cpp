/*
 * Finds barcodes in an RGBA picture by handing ZBar a grey copy of it. The picture is checked,
 * turned into luma, wrapped as a ZBar image and scanned, and each symbol found is copied into an
 * observation of its own. A missing library, an unusable picture and a failed scan all give the
 * same empty list as a picture without codes.
 */
#include "platform/BarcodeDetector.h"

#include <cstdlib>
#include <memory>

#include "platform/Zbar.h"

namespace platform {
namespace {

// Luma from the picture's colours; ZBar reads grey pictures only.
std::vector<unsigned char> greyOf(const RgbaImage& frame) {
  std::vector<unsigned char> grey(static_cast<size_t>(frame.width) * frame.height);
  for (size_t i = 0; i < grey.size(); ++i) {
    const uint8_t* p = &frame.pixels[i * 4];
    // The weights add up to 256, so the shift divides by their sum and 128 rounds: white stays
    // 255, pure red becomes 77. The fourth byte is not read.
    grey[i] = static_cast<unsigned char>((77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8);
  }
  return grey;
}

}  // namespace

std::vector<BarcodeObservation> detectBarcodes(const RgbaImage& frame) {
  std::vector<BarcodeObservation> found;
  const ZbarFunctions& library = zbarFunctions();
  if (!library.loaded) return found;
  // greyOf() reads four bytes for each pixel without checking, so a short buffer must stop here.
  if (frame.empty() || frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height * 4)
    return found;
  std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)> scanner(
      library.zbar_image_scanner_create(), library.zbar_image_scanner_destroy);
  // ZBAR_NONE addresses every symbology at once.
  library.zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
  // Declared before the image, so it is destroyed after it: ZBar reads these bytes in place and,
  // given no cleanup handler, does not free them.
  std::vector<unsigned char> grey = greyOf(frame);
  std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> image(library.zbar_image_create(),
                                                                           library.zbar_image_destroy);
  library.zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  library.zbar_image_set_size(image.get(), static_cast<unsigned>(frame.width),
                              static_cast<unsigned>(frame.height));
  library.zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
  if (library.zbar_scan_image(scanner.get(), image.get()) < 0) return found;
  for (const zbar::zbar_symbol_t* symbol = library.zbar_image_first_symbol(image.get()); symbol != nullptr;
       symbol = library.zbar_symbol_next(symbol)) {
    BarcodeObservation observation;
    observation.symbology = library.zbar_get_symbol_name(library.zbar_symbol_get_type(symbol));
    const char* data = library.zbar_symbol_get_data(symbol);
    const unsigned length = library.zbar_symbol_get_data_length(symbol);
    if (data != nullptr && length > 0) {
      // Copied by length, as a payload may hold zero bytes, and before the image that owns the
      // symbols goes.
      observation.payload.assign(data, length);
      observation.hasPayload = true;
    }
    found.push_back(std::move(observation));
  }
  return found;
}

}  // namespace platform
