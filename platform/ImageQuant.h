// libimagequant's functions, loaded at the first palette reduction.
#pragma once

#include <libimagequant.h>

#include "platform/SharedLibrary.h"

// Every libimagequant function the application calls.
// clang-format off
#define HALCY_IMAGE_QUANT_FUNCTIONS(X) \
  X(liq_attr_create) X(liq_attr_destroy) X(liq_set_max_colors) X(liq_image_create_rgba) X(liq_image_destroy) \
  X(liq_image_quantize) X(liq_result_destroy) X(liq_set_dithering_level) X(liq_write_remapped_image) \
  X(liq_get_palette)
// clang-format on

namespace platform {

struct ImageQuantFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "libimagequant";
  static std::vector<std::string> libraries() { return {"libimagequant.so.0"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_IMAGE_QUANT_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const ImageQuantFunctions& imageQuant() { return loadOnce<ImageQuantFunctions>(); }

}  // namespace platform
