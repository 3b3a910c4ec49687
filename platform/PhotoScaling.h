// Photos handed to the application: fitted to a long-side limit and stored as JPEG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/RgbaImage.h"

namespace platform {

struct FitSize {
  float width = 0;
  float height = 0;
};

// The size of a w x h picture whose long side is at most `longSide`, the aspect
// kept. Computed in single precision with the division first, as the pixel sizes
// that callers expect (360 for 1280 x 720 gives 202.5) come from exactly that.
FitSize fitSizeForLongSide(float longSide, float width, float height);

// The picture itself when it fits, else drawn once at the fitted size, each side
// truncated toward zero.
RgbaImage resizeAspectFit(const RgbaImage& image, float longSide);

// JPEG bytes of the picture; `quality` in 0..1 (alpha is dropped). Empty for an
// empty picture.
std::vector<uint8_t> encodeJpeg(const RgbaImage& image, float quality);

}  // namespace platform
