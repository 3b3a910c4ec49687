/*
 * Builds hexadecimal texts and masked digests and compares them; the two builders turn a failed
 * allocation into an empty string.
 */
#include "utils/PEDigest.h"

#include <new>
#include <vector>

#include "platform/Sha256.h"

std::string toHexString(const unsigned char* bytes, size_t length) {
  static const char kDigits[] = "0123456789abcdef";
  try {
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
      // High half first: 0x3F gives 3f.
      text.push_back(kDigits[bytes[i] >> 4]);
      text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
  } catch (const std::bad_alloc&) {
    return "";
  }
}

std::string xorSha256Hex(const std::string& text, unsigned char mask) {
  try {
    // The mask is applied to a copy, so the caller's text stays unchanged.
    std::vector<unsigned char> masked(text.begin(), text.end());
    for (unsigned char& byte : masked) byte ^= mask;
    return platform::sha256Hex(masked.data(), masked.size());
  } catch (const std::bad_alloc&) {
    return "";
  }
}

bool sameDigest(const std::string& expected, const std::string& given) {
  if (expected.size() != given.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    // A differing bit, once set, stays set through later equal bytes.
    difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
  }
  return difference == 0;
}
