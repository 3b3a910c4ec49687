// libjpeg's functions, loaded at the first JPEG read or written.
//
// The first screens show only PNG pictures; the photos, the camera's pictures
// and the pictures saved as JPEG come later, if at all.
#pragma once

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <cstddef>
#include <cstdio>

#include "platform/SharedLibrary.h"

// Every libjpeg function the application calls. The header's
// jpeg_create_compress and jpeg_create_decompress are macros over the
// versioned jpeg_CreateCompress and jpeg_CreateDecompress, which the callers
// call with JPEG_LIB_VERSION and the size of their structure.
// clang-format off
#define HALCY_JPEG_FUNCTIONS(X) \
  X(jpeg_std_error) X(jpeg_CreateDecompress) X(jpeg_destroy_decompress) X(jpeg_mem_src) \
  X(jpeg_read_header) X(jpeg_start_decompress) X(jpeg_read_scanlines) X(jpeg_CreateCompress) \
  X(jpeg_destroy_compress) X(jpeg_abort_compress) X(jpeg_stdio_dest) X(jpeg_mem_dest) \
  X(jpeg_set_defaults) X(jpeg_set_quality) X(jpeg_start_compress) X(jpeg_write_scanlines) \
  X(jpeg_finish_compress)
// clang-format on

namespace platform {

struct JpegFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "libjpeg";
  // The library of the interface version the header was written for.
  static std::vector<std::string> libraries() { return {"libjpeg.so.62"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_JPEG_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const JpegFunctions& jpegFunctions() { return loadOnce<JpegFunctions>(); }

}  // namespace platform
