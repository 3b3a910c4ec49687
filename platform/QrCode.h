// qrcodegen's functions, loaded at the first QR code drawn.
#pragma once

#include <qrcodegen.h>

#include "platform/SharedLibrary.h"

// Every qrcodegen function the application calls.
#define HALCY_QR_CODE_FUNCTIONS(X) X(qrcodegen_encodeText) X(qrcodegen_getSize) X(qrcodegen_getModule)

namespace platform {

struct QrCodeFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "qrcodegen";
  static std::vector<std::string> libraries() { return {"libqrcodegen.so.1"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_QR_CODE_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const QrCodeFunctions& qrCode() { return loadOnce<QrCodeFunctions>(); }

}  // namespace platform
