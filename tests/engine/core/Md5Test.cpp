#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/Data.h"
#include "engine/base/Md5.h"
#include "engine/base/Utils.h"

namespace engine {
namespace {

std::string hex(const unsigned char digest[16]) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 15]);
  }
  return text;
}

std::string digestInOneCall(const std::string& message) {
  MD5State state;
  md5Init(&state);
  md5Append(&state, reinterpret_cast<const unsigned char*>(message.data()), static_cast<int>(message.size()));
  unsigned char digest[16];
  md5Finish(&state, digest);
  return hex(digest);
}

std::string digestByteByByte(const std::string& message) {
  MD5State state;
  md5Init(&state);
  for (char c : message) {
    auto byte = static_cast<unsigned char>(c);
    md5Append(&state, &byte, 1);
  }
  unsigned char digest[16];
  md5Finish(&state, digest);
  return hex(digest);
}

struct DigestCase {
  std::string message;
  const char* digest;
};

// The RFC 1321 test suite, then messages around the one- and two-block boundaries.
std::vector<DigestCase> digestCases() {
  return {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
      {std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70"},
      {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
  };
}

TEST(Md5Test, KnownDigestsInOneCallAndByteByByte) {
  for (const DigestCase& c : digestCases()) {
    SCOPED_TRACE(c.message.size());
    EXPECT_EQ(digestInOneCall(c.message), c.digest);
    EXPECT_EQ(digestByteByByte(c.message), c.digest);
  }
}

TEST(Md5Test, UnevenChunksGiveTheSameDigest) {
  std::string message(1000, 'a');
  MD5State state;
  md5Init(&state);
  size_t offset = 0;
  for (int chunk : {1, 62, 3, 64, 130, 7, 500}) {
    md5Append(&state, reinterpret_cast<const unsigned char*>(message.data() + offset), chunk);
    offset += static_cast<size_t>(chunk);
  }
  md5Append(&state, reinterpret_cast<const unsigned char*>(message.data() + offset),
            static_cast<int>(message.size() - offset));
  unsigned char digest[16];
  md5Finish(&state, digest);
  EXPECT_EQ(hex(digest), "cabe45dcc9ae5b66ba86600cca6b8ba8");
}

TEST(Md5Test, EmptyOrNegativeAppendLeavesTheStateUnchanged) {
  MD5State state;
  md5Init(&state);
  md5Append(&state, reinterpret_cast<const unsigned char*>("abc"), 3);
  MD5State before = state;
  md5Append(&state, reinterpret_cast<const unsigned char*>("xyz"), 0);
  md5Append(&state, reinterpret_cast<const unsigned char*>("xyz"), -5);
  EXPECT_EQ(std::memcmp(&before, &state, sizeof(state)), 0);
}

TEST(Md5Test, DataHashText) {
  EXPECT_EQ(utils::getDataMD5Hash(Data()), "");
  Data data;
  data.copy(reinterpret_cast<const unsigned char*>("message digest"), 14);
  EXPECT_EQ(utils::getDataMD5Hash(data), "f96b697d7cb7938d525a2f31aaf161d0");
}

}  // namespace
}  // namespace engine
