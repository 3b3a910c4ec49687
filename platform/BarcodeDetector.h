// Finds barcodes and QR codes in a camera picture (ZBar).
#pragma once

#include <string>
#include <vector>

#include "platform/RgbaImage.h"

namespace platform {

struct BarcodeObservation {
  std::string symbology;  // "EAN-13", "QR-Code", ...
  std::string payload;    // the code's text
  bool hasPayload = false;
};

// Looks for every kind of code ZBar knows, in the order ZBar reports them.
std::vector<BarcodeObservation> detectBarcodes(const RgbaImage& frame);

}  // namespace platform
