#include <gtest/gtest.h>

#include <string>

#include "utils/PEDigest.h"

namespace {

TEST(ToHexStringTest, TwoLowerCaseDigitsPerByte) {
  const unsigned char bytes[] = {0x00, 0x0f, 0xa0, 0xff};
  EXPECT_EQ(toHexString(bytes, sizeof(bytes)), "000fa0ff");
  EXPECT_EQ(toHexString(bytes, 0), "");
}

TEST(XorSha256HexTest, DigestsTheMaskedBytes) {
  // "abc" XOR 0x20 is "ABC"; a mask of 0 leaves the text as it is.
  EXPECT_EQ(xorSha256Hex("abc", 0x20), "b5d4045c3f466fa91fe2cc6abe79232a1a57cdf104f7a26e716e0a1e2789df78");
  EXPECT_EQ(xorSha256Hex("abc", 0x00), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(xorSha256Hex("", 0x5a), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(XorSha256HexTest, MaskedNulBytesAreDigested) {
  // "a" XOR 'a' is one NUL byte.
  EXPECT_EQ(xorSha256Hex("a", 'a'), "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d");
}

}  // namespace
