// SHA-256 digests as text.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits; "" only
// when the digest cannot be computed.
std::string sha256Hex(const void* bytes, size_t length);

}  // namespace platform
