#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Base64.h"

namespace engine {
namespace {

struct Decoded {
  int result;
  bool hasBlock;
  std::string bytes;
};

Decoded decode(const std::string& text) {
  unsigned char* out = reinterpret_cast<unsigned char*>(1);
  int n = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<unsigned>(text.size()), &out);
  Decoded d{n, out != nullptr, out ? std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)) : ""};
  std::free(out);
  return d;
}

std::string encode(const std::string& bytes) {
  char* out = nullptr;
  int n = base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                       static_cast<unsigned>(bytes.size()), &out);
  EXPECT_NE(out, nullptr);
  std::string text(out);
  EXPECT_EQ(n, static_cast<int>(text.size()));
  std::free(out);
  return text;
}

TEST(Base64Test, EncodeTable) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  Case cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"abcd", "YWJjZA=="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
      {std::string("\xfb\xff", 2), "+/8="},
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.bytes), c.text);
}

TEST(Base64Test, DecodeTable) {
  struct Case {
    const char* text;
    std::string bytes;
  };
  Case cases[] = {
      {"YWJj", "abc"}, {"YW Jj", "abc"},  {"Y\nW\r\nJ\tj", "abc"},
      {"YWI=", "ab"},  {"YQ==", "a"},     {"YWJj=garbage", "abc"},
      {"YWJ", ""},     {"YWJjZA", "abc"}, {"AP/+", std::string("\0\xff\xfe", 3)},
      {"!!!!", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Decoded d = decode(c.text);
    EXPECT_TRUE(d.hasBlock);
    EXPECT_EQ(d.result, static_cast<int>(c.bytes.size()));
    EXPECT_EQ(d.bytes, c.bytes);
  }
}

TEST(Base64Test, EmptyInputGivesAnEmptyBlock) {
  Decoded d = decode("");
  EXPECT_TRUE(d.hasBlock);
  EXPECT_EQ(d.result, 0);
}

TEST(Base64Test, SingleDigitBeforePaddingFailsWithMessages) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  Decoded d = decode("Y=");
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(d.hasBlock);
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(err, "base64Decode: encoding incomplete: at least 2 bits missing");
  EXPECT_EQ(out, "Base64Utils: error decoding");
}

TEST(Base64Test, ThreeDigitsWithoutPaddingAreDroppedSilently) {
  testing::internal::CaptureStderr();
  Decoded d = decode("YWJ");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(d.result, 0);
  EXPECT_TRUE(d.hasBlock);
}

TEST(Base64Test, EveryByteValueRoundTrips) {
  for (size_t length = 0; length < 300; length += 7) {
    std::string bytes;
    for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>((i * 37 + length) & 0xFF));
    std::string text = encode(bytes);
    EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
    EXPECT_EQ(decode(text).bytes, bytes) << length;
  }
}

}  // namespace
}  // namespace engine
