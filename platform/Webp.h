// libwebp's decoding functions, loaded at the first WebP picture read.
#pragma once

#include <webp/decode.h>

#include "platform/SharedLibrary.h"

// Every libwebp function the application calls. The header's
// WebPInitDecoderConfig and WebPGetFeatures are inline over these versioned
// ones, which the callers call with WEBP_DECODER_ABI_VERSION.
#define HALCY_WEBP_FUNCTIONS(X) X(WebPInitDecoderConfigInternal) X(WebPGetFeaturesInternal) X(WebPDecode)

namespace platform {

struct WebpFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "libwebp";
  static std::vector<std::string> libraries() { return {"libwebp.so.7"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_WEBP_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const WebpFunctions& webpFunctions() { return loadOnce<WebpFunctions>(); }

}  // namespace platform
