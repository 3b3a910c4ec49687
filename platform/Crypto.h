// OpenSSL's digest functions, loaded at the first digest.
//
// Linked in, libcrypto binds some three thousand symbols on every start; only
// the device identifier and the checks of signed records need it.
#pragma once

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/SharedLibrary.h"

// Every libcrypto function the application calls.
#define HALCY_CRYPTO_FUNCTIONS(X) X(EVP_Digest) X(EVP_sha256) X(HMAC)

namespace platform {

struct CryptoFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "libcrypto";
  // The major version the headers were written for.
  static std::vector<std::string> libraries() { return {"libcrypto.so.3"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_CRYPTO_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const CryptoFunctions& cryptoFunctions() { return loadOnce<CryptoFunctions>(); }

}  // namespace platform
