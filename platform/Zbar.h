// ZBar's functions, loaded at the first barcode scan.
#pragma once

#include <zbar.h>

#include "platform/SharedLibrary.h"

// Every ZBar function the application calls.
// clang-format off
#define HALCY_ZBAR_FUNCTIONS(X) \
  X(zbar_image_scanner_create) X(zbar_image_scanner_destroy) X(zbar_image_scanner_set_config) \
  X(zbar_image_create) X(zbar_image_destroy) X(zbar_image_set_format) X(zbar_image_set_size) \
  X(zbar_image_set_data) X(zbar_scan_image) X(zbar_image_first_symbol) X(zbar_symbol_next) \
  X(zbar_get_symbol_name) X(zbar_symbol_get_type) X(zbar_symbol_get_data) \
  X(zbar_symbol_get_data_length)
// clang-format on

namespace platform {

// ZBar's C++ header declares its C functions inside namespace zbar.
#define HALCY_ZBAR_POINTER_(name) decltype(&::zbar::name) name = nullptr;

struct ZbarFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "ZBar";
  static std::vector<std::string> libraries() { return {"libzbar.so.0"}; }
  HALCY_ZBAR_FUNCTIONS(HALCY_ZBAR_POINTER_)
  HALCY_LIBRARY_EACH(HALCY_ZBAR_FUNCTIONS)
};

#undef HALCY_ZBAR_POINTER_

// Loads the library at the first call, from any thread.
inline const ZbarFunctions& zbarFunctions() { return loadOnce<ZbarFunctions>(); }

}  // namespace platform
