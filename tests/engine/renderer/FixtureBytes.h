// Builds binary fixtures byte by byte for the file-format tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halcytest {

// Collects bytes in call order; the writing methods return the object itself, so calls can be
// chained. Numbers wider than their field lose their upper bits.
class FixtureBytes {
 public:
  FixtureBytes& u8(uint32_t v) {
    bytes.push_back(static_cast<unsigned char>(v));
    return *this;
  }
  FixtureBytes& le16(uint32_t v) { return u8(v).u8(v >> 8); }
  // Low half first: 0x12345678 is stored as 78 56 34 12.
  FixtureBytes& le32(uint32_t v) { return le16(v).le16(v >> 16); }
  FixtureBytes& le64(uint64_t v) {
    return le32(static_cast<uint32_t>(v)).le32(static_cast<uint32_t>(v >> 32));
  }
  FixtureBytes& be16(uint32_t v) { return u8(v >> 8).u8(v); }
  FixtureBytes& be32(uint32_t v) { return be16(v >> 16).be16(v); }
  FixtureBytes& text(const std::string& s) {
    // No terminating zero is added, so a magic string takes exactly its own length.
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  FixtureBytes& fill(size_t count, uint32_t v = 0) {
    bytes.insert(bytes.end(), count, static_cast<unsigned char>(v));
    return *this;
  }
  FixtureBytes& append(const std::vector<unsigned char>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  // Zero bytes up to `size` in all, for fixed-size headers.
  FixtureBytes& padTo(size_t size) {
    // Only ever grows: bytes already beyond the size are kept, not cut off.
    if (bytes.size() < size) bytes.resize(size, 0);
    return *this;
  }

  // The pointer holds until more bytes are added, which may move the storage.
  const unsigned char* data() const { return bytes.data(); }
  size_t size() const { return bytes.size(); }

  std::vector<unsigned char> bytes;
};

}  // namespace halcytest
