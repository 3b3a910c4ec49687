/*
 * Checks platform::sha256Hex against published digests and at its edges, null pointers with and
 * without a length.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Sha256.h"

namespace {

struct Vector {
  std::string input;
  const char* digest;
};

// Test vectors of FIPS 180-4 (the one- and two-block messages) and of NIST's
// byte-oriented set.
TEST(Sha256Test, KnownVectors) {
  // The length goes beside the pointer, so the last input, one zero byte, is not taken for the
  // empty one. The 56-byte message needs two blocks: with the padding byte and the 8-byte length
  // it comes to 65 bytes, past 64.
  const Vector vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(1, '\0'), "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(platform::sha256Hex(v.input.data(), v.input.size()), v.digest) << v.input.size();
  }
}

TEST(Sha256Test, EmptyInputMayBeANullPointer) {
  EXPECT_EQ(platform::sha256Hex(nullptr, 0),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Sha256Test, NullPointerWithALengthGivesNoDigest) { EXPECT_EQ(platform::sha256Hex(nullptr, 4), ""); }

}  // namespace
