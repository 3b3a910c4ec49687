/*
 * Checks the recognition and inflating of EZC, gzip and zlib data, from memory and from files.
 * Repeatable sample bytes are deflated, wrapped in a header where the format has one, inflated
 * again and compared with the original. The failure cases also pin down the result: EZC calls and
 * a missing gzip file give -1, in-memory inflating gives 0, and the out pointer becomes null.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ZipUtils.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/renderer/FixtureBytes.h"
#include "tests/engine/renderer/FixtureDeflate.h"
#include "tests/engine/renderer/FixtureFiles.h"

using engine::ZipUtils;
using halcytest::FixtureBytes;

namespace {

// The window bits passed to zlib: 15 is the largest window with a zlib header, and adding 16
// selects a gzip wrapper instead.
constexpr int kZlib = 15;
constexpr int kGzip = 15 + 16;

// A linear congruential generator with a fixed seed, so every run gets the same bytes. Unsigned
// arithmetic wraps at 32 bits by design. The low bits of such a generator repeat quickly, hence
// the shift: the first state is 3554416254, shifted 54236, which modulo 7 gives the byte 0.
std::vector<unsigned char> sample(size_t size) {
  std::vector<unsigned char> bytes(size);
  uint32_t state = 12345;
  for (auto& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<unsigned char>((state >> 16) % 7);  // compressible, not trivial
  }
  return bytes;
}

std::vector<unsigned char> deflateWith(const std::vector<unsigned char>& input, int windowBits) {
  return halcytest::deflateBytes(input, windowBits);
}

// The header is 16 bytes: 4 of signature, 2 of compression type, 2 of version, 4 of zeros and 4 of
// length, with the numbers big-endian. The length is the caller's and is not checked against the
// stream, so a test can state a false one.
FixtureBytes ezc(const std::vector<unsigned char>& stream, uint32_t length, const char* signature = "EZC!",
                 uint32_t compression = 0, uint32_t version = 2) {
  FixtureBytes file;
  file.text(signature).be16(compression).be16(version).le32(0).be32(length).append(stream);
  return file;
}

// Owns an inflated buffer and releases it with std::free, since the library hands out malloc
// memory.
struct Inflated {
  int64_t length;
  std::unique_ptr<unsigned char, void (*)(void*)> bytes;
  // A null buffer gives an empty vector, so a length of -1 is never added to a pointer.
  std::vector<unsigned char> vector() const {
    return bytes ? std::vector<unsigned char>(bytes.get(), bytes.get() + length)
                 : std::vector<unsigned char>();
  }
};

Inflated ezcInflate(const FixtureBytes& file) {
  // Starts as a non-null marker: a failing call that left the pointer untouched would not pass the
  // null checks.
  unsigned char* out = reinterpret_cast<unsigned char*>(1);
  const int32_t length = ZipUtils::inflateEZCBuffer(file.data(), file.size(), &out);
  return {length, {out, std::free}};
}

Inflated memoryInflate(const std::vector<unsigned char>& data, size_t hint = 0) {
  unsigned char* out = reinterpret_cast<unsigned char*>(1);
  // A hint of 0 is not passed on; it selects the call that picks its own first buffer size.
  const int64_t length = hint == 0 ? ZipUtils::inflateMemory(data.data(), data.size(), &out)
                                   : ZipUtils::inflateMemoryWithHint(data.data(), data.size(), &out, hint);
  return {length, {out, std::free}};
}

}  // namespace

TEST(ZipUtilsTest, BufferTests) {
  // Signature and filler make exactly the 16 bytes of a header, so a stated size of 15 is one too
  // few. The fourth letter decides: '!' and 'p' are recognised, 'x' is not.
  const auto ezc16 = FixtureBytes().text("EZC!").fill(12);
  const auto ezcp = FixtureBytes().text("EZCp").fill(12);
  const auto ezcx = FixtureBytes().text("EZCx").fill(12);
  EXPECT_TRUE(ZipUtils::isEZCBuffer(ezc16.data(), 16));
  EXPECT_FALSE(ZipUtils::isEZCBuffer(ezc16.data(), 15));
  EXPECT_TRUE(ZipUtils::isEZCBuffer(ezcp.data(), 16));
  EXPECT_FALSE(ZipUtils::isEZCBuffer(ezcx.data(), 16));
  // The two bytes that open every gzip stream; they suffice for recognition, and one alone does
  // not.
  const unsigned char gzip[] = {0x1F, 0x8B};
  EXPECT_TRUE(ZipUtils::isGZipBuffer(gzip, 2));
  EXPECT_FALSE(ZipUtils::isGZipBuffer(gzip, 1));
  EXPECT_FALSE(ZipUtils::isGZipBuffer(ezc16.data(), 16));
}

TEST(ZipUtilsTest, EzcInflatesToTheLengthItsHeaderStates) {
  const auto content = sample(5000);
  // These three versions are accepted; version 3 is among the refusals below.
  for (uint32_t version : {0u, 1u, 2u}) {
    const auto result = ezcInflate(ezc(deflateWith(content, kZlib), 5000, "EZC!", 0, version));
    ASSERT_EQ(result.length, 5000) << "version " << version;
    EXPECT_EQ(result.vector(), content);
  }
}

TEST(ZipUtilsTest, EzcRefusals) {
  const auto content = sample(5000);
  const auto stream = deflateWith(content, kZlib);
  auto truncated = stream;
  truncated.resize(stream.size() / 2);
  struct Case {
    const char* name;
    FixtureBytes file;
  };
  // Apart from the field named, each file is one that would inflate: the two cases with version 0
  // are not refused for their version. Lengths of 5001 and 4999 show that the header must match
  // the output exactly in both directions. 0x80000000 would turn negative in the 32-bit signed
  // result.
  const Case cases[] = {
      {"version 3", ezc(stream, 5000, "EZC!", 0, 3)},
      {"compression type 1", ezc(stream, 5000, "EZC!", 1, 0)},
      {"enciphered form", ezc(stream, 5000, "EZCp", 0, 0)},
      {"header longer than the stream's output", ezc(stream, 5001)},
      {"header shorter than the stream's output", ezc(stream, 4999)},
      {"header claiming two gigabytes", ezc(stream, 0x7FFFFFFF)},
      {"header beyond 31 bits", ezc(stream, 0x80000000u)},
      {"zero length", ezc(stream, 0)},
      {"truncated stream", ezc(truncated, 5000)},
      {"gzip stream", ezc(deflateWith(content, kGzip), 5000)},
      {"no stream", ezc({}, 5000)},
  };
  for (const auto& c : cases) {
    const auto result = ezcInflate(c.file);
    EXPECT_EQ(result.length, -1) << c.name;
    EXPECT_EQ(result.bytes, nullptr) << c.name;
  }
}

TEST(ZipUtilsTest, InflateMemoryReadsZlibAndGzipAndGrowsItsBuffer) {
  struct Case {
    const char* name;
    size_t size;
    int windowBits;
    size_t hint;  // 0: the default first buffer
  };
  // 600 KiB is 614400 bytes, well past the 262144 of 256 KiB. Output of exactly 262144 ends on
  // that mark, where a mistake of one byte in growing the buffer would show. A first buffer of one
  // byte has to grow to hold 3000.
  const Case cases[] = {
      {"small zlib", 100, kZlib, 0},
      {"small gzip", 100, kGzip, 0},
      {"gzip beyond 256 KiB", 600 * 1024, kGzip, 0},
      {"exactly 256 KiB", 256 * 1024, kZlib, 0},
      {"one-byte first buffer", 3000, kZlib, 1},
  };
  for (const auto& c : cases) {
    const auto content = sample(c.size);
    const auto result = memoryInflate(deflateWith(content, c.windowBits), c.hint);
    ASSERT_EQ(result.length, static_cast<int64_t>(c.size)) << c.name;
    EXPECT_EQ(result.vector(), content) << c.name;
  }
}

TEST(ZipUtilsTest, InflateMemoryFailuresGiveZeroAndNull) {
  auto truncated = deflateWith(sample(10000), kGzip);
  // Removes the 8-byte gzip trailer and 12 bytes of the compressed data before it.
  truncated.resize(truncated.size() - 20);
  auto corrupt = deflateWith(sample(10000), kZlib);
  // Damages two neighbouring bytes in the middle. Should the stream still decode, its Adler-32
  // checksum would not match.
  corrupt[corrupt.size() / 2] ^= 0xFF;
  corrupt[corrupt.size() / 2 + 1] ^= 0x5A;
  // The bytes 1, 2, 3, 4 open neither a zlib nor a gzip stream, and the last input is empty.
  const std::vector<std::vector<unsigned char>> inputs = {truncated, corrupt, {1, 2, 3, 4}, {}};
  for (size_t i = 0; i < inputs.size(); ++i) {
    const auto result = memoryInflate(inputs[i]);
    EXPECT_EQ(result.length, 0) << "input " << i;
    EXPECT_EQ(result.bytes, nullptr) << "input " << i;
  }
}

TEST(ZipUtilsTest, GzipFilesReadInFull) {
  // The largest size is 1331200 bytes, so the content has to come back whole however many reads it
  // takes.
  for (size_t size : {size_t{10}, size_t{512 * 1024}, size_t{1300 * 1024}}) {
    const auto content = sample(size);
    const auto path = halcytest::writeFixtureFile("data.gz", deflateWith(content, kGzip));
    unsigned char* out = nullptr;
    const int32_t read = ZipUtils::inflateGZipFile(path, &out);
    // Takes ownership before the assertion, which leaves the test on failure and would otherwise
    // leak the buffer.
    const std::unique_ptr<unsigned char, void (*)(void*)> owned(out, std::free);
    ASSERT_EQ(read, static_cast<int32_t>(size));
    EXPECT_EQ(std::memcmp(out, content.data(), size), 0);
    EXPECT_TRUE(ZipUtils::isGZipFile(path));
    EXPECT_FALSE(ZipUtils::isEZCFile(path));
  }
  unsigned char* out = reinterpret_cast<unsigned char*>(1);
  EXPECT_EQ(ZipUtils::inflateGZipFile("/nonexistent/file.gz", &out), -1);
  EXPECT_EQ(out, nullptr);
}

TEST(ZipUtilsTest, EzcFiles) {
  const auto content = sample(300);
  const auto path = halcytest::writeFixtureFile("data.ezc", ezc(deflateWith(content, kZlib), 300).bytes);
  EXPECT_TRUE(ZipUtils::isEZCFile(path));
  EXPECT_FALSE(ZipUtils::isGZipFile(path));
  unsigned char* out = nullptr;
  ASSERT_EQ(ZipUtils::inflateEZCFile(path, &out), 300);
  EXPECT_EQ(std::memcmp(out, content.data(), 300), 0);
  std::free(out);
  const auto empty = halcytest::writeFixtureFile("empty.ezc", {});
  EXPECT_FALSE(ZipUtils::isEZCFile(empty));
  EXPECT_FALSE(ZipUtils::isGZipFile(empty));
  // The pointer still holds the address freed above, so the null check shows that the failing call
  // resets it.
  EXPECT_EQ(ZipUtils::inflateEZCFile(empty, &out), -1);
  EXPECT_EQ(out, nullptr);

  // A bare name resolves through the search paths, as for every resource.
  engine::FileUtils::getInstance()->setSearchPaths({halcytest::folderOf(path)});
  EXPECT_TRUE(ZipUtils::isEZCFile("data.ezc"));
  EXPECT_FALSE(ZipUtils::isGZipFile("data.ezc"));
  ASSERT_EQ(ZipUtils::inflateEZCFile("data.ezc", &out), 300);
  EXPECT_EQ(std::memcmp(out, content.data(), 300), 0);
  std::free(out);
  // The search paths belong to the shared FileUtils instance. Destroying it keeps this test's
  // folder from later tests in the same process.
  engine::FileUtils::destroyInstance();
}
