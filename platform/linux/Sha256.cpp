// SHA-256 through OpenSSL's one-shot digest.
#include "platform/Sha256.h"

#include "platform/Crypto.h"

namespace platform {

std::string sha256Hex(const void* bytes, size_t length) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  if (bytes == nullptr && length != 0) return "";
  // An empty input may come as a null pointer; hand OpenSSL a real address anyway.
  static const unsigned char kNothing = 0;
  const void* input = bytes != nullptr ? bytes : &kNothing;
  // Without libcrypto the digest answers 0, and so the empty text.
  const CryptoFunctions& crypto = cryptoFunctions();
  if (crypto.EVP_Digest(input, length, digest, &digestLength, crypto.EVP_sha256(), nullptr) != 1) return "";

  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(digestLength * 2);
  for (unsigned int i = 0; i < digestLength; ++i) {
    text.push_back(kDigits[digest[i] >> 4]);
    text.push_back(kDigits[digest[i] & 0x0F]);
  }
  return text;
}

}  // namespace platform
