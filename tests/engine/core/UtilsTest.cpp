/*
 * Checks the free helper functions: number and list parsing, language codes, file hashes, clocks,
 * conversions between GL and backend values, and matrix helpers. Most tests run a table of inputs
 * and expected results, and stream the input into the failure message to identify the row. The
 * tests stand alone, except that the hash test changes the shared FileUtils and has to reset it.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/base/Utils.h"
#include "engine/platform/FileUtils.h"
#include "support/TestEnvironment.h"

namespace engine {
namespace {

TEST(UtilsTest, NextPOT) {
  struct Case {
    int in;
    int out;
  };
  // Powers of two stay as they are, other positive values round up, and zero and negatives give 0.
  // 1 << 30 is the largest power of two an int can hold, so the table stops there.
  Case cases[] = {{1, 1},
                  {2, 2},
                  {3, 4},
                  {4, 4},
                  {5, 8},
                  {1025, 2048},
                  {0, 0},
                  {-1, 0},
                  {-1000, 0},
                  {1 << 30, 1 << 30},
                  {(1 << 29) + 1, 1 << 30},
                  {255, 256},
                  {256, 256},
                  {257, 512}};
  for (const Case& c : cases) EXPECT_EQ(nextPOT(c.in), c.out) << c.in;
}

TEST(UtilsTest, AtofTable) {
  struct Case {
    const char* text;
    double value;
  };
  // The text is cut after seven digits behind the point, not rounded: 3.14159265 gives 3.1415926.
  // The cut also removes an exponent further on, so 1.12345678e5 reads as 1.1234567, while -2.5e3
  // is short enough to keep its own.
  Case cases[] = {
      {"3.14159265", 3.1415926},
      {"12345", 12345.0},
      {"  -2.5e3", -2500.0},
      {"1.5abc", 1.5},
      {"abc", 0.0},
      {"", 0.0},
      {".5", 0.5},
      {"1.12345678e5", 1.1234567},
      {"0.00000009", 0.0},
      {"7.", 7.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(utils::atof(c.text), c.value) << c.text;
  EXPECT_EQ(utils::atof(nullptr), 0.0);
}

TEST(UtilsTest, AtofReadsAtMostTheFirst255Bytes) {
  // With all digits equal, the magnitude of the result tells how many were read: 255 ones, not
  // 300.
  std::string digits(300, '1');
  double value = utils::atof(digits.c_str());
  EXPECT_DOUBLE_EQ(value, std::stod(std::string(255, '1')));

  // A point beyond byte 248 does not cut, and the reading stays inside the copy.
  std::string late(250, '2');
  // Makes 253 bytes in all, still under the limit of 255.
  late += ".75";
  EXPECT_DOUBLE_EQ(utils::atof(late.c_str()), std::stod(late));
}

TEST(UtilsTest, AtofNeverReadsPastItsInput) {
  // Texts that end right before an unreadable page: any read past the terminator faults.
  long page = ::sysconf(_SC_PAGESIZE);
  auto* region = static_cast<char*>(::mmap(nullptr, static_cast<size_t>(page) * 2, PROT_READ | PROT_WRITE,
                                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(region, MAP_FAILED);
  ASSERT_EQ(::mprotect(region + page, static_cast<size_t>(page), PROT_NONE), 0);
  // The lengths crowd around 248 and 255, where the search for the point and the copy reach their
  // limits.
  for (size_t length : {0u, 1u, 7u, 8u, 100u, 247u, 248u, 254u, 255u, 256u, 257u, 300u, 1000u}) {
    // Places the terminator on the last byte of the readable page: for length 7 the text starts 8
    // bytes before the boundary.
    char* text = region + page - length - 1;
    std::memset(text, '4', length);
    // An early point makes the longer texts take the path that cuts the decimals.
    if (length > 3) text[1] = '.';
    text[length] = '\0';
    double value = utils::atof(text);
    EXPECT_GE(value, 0.0) << length;
  }
  ::munmap(region, static_cast<size_t>(page) * 2);
}

TEST(UtilsTest, ParseIntegerList) {
  // Parsing ends at the first token that is not wholly a number: "3x" still yields 3, but the 4
  // behind it is not reached.
  EXPECT_EQ(utils::parseIntegerList("1 -2  3x 4"), (std::vector<int>{1, -2, 3}));
  EXPECT_EQ(utils::parseIntegerList(""), std::vector<int>{});
  EXPECT_EQ(utils::parseIntegerList("7"), std::vector<int>{7});
  EXPECT_EQ(utils::parseIntegerList("  +5\n\t6 "), (std::vector<int>{5, 6}));
  // Overflow keeps strtol's clamped value, narrowed to its low 32 bits.
  EXPECT_EQ(utils::parseIntegerList("99999999999999999999 1"), (std::vector<int>{-1, 1}));
  // 4294967297 is 2^32 + 1, so with a 64-bit long it is parsed without overflow and its low 32
  // bits are 1.
  EXPECT_EQ(utils::parseIntegerList("4294967297"), std::vector<int>{1});
}

TEST(UtilsTest, LanguageCodes) {
  struct Case {
    const char* code;
    LanguageType type;
  };
  // Only the first two letters count, in lower case: "zh-Hans" and "zh_TW" are both Chinese, while
  // "JA" and "j" fall back to English. Norwegian is known as "nb"; "no" falls back as well.
  Case cases[] = {
      {"ja", LanguageType::JAPANESE},   {"nb", LanguageType::NORWEGIAN},
      {"no", LanguageType::ENGLISH},    {"zh-Hans", LanguageType::CHINESE},
      {"zh_TW", LanguageType::CHINESE}, {"en", LanguageType::ENGLISH},
      {"", LanguageType::ENGLISH},      {"JA", LanguageType::ENGLISH},
      {"be", LanguageType::BELARUSIAN}, {"bg", LanguageType::BULGARIAN},
      {"j", LanguageType::ENGLISH},     {"fr", LanguageType::FRENCH},
      {"it", LanguageType::ITALIAN},    {"de", LanguageType::GERMAN},
      {"es", LanguageType::SPANISH},    {"nl", LanguageType::DUTCH},
      {"ru", LanguageType::RUSSIAN},    {"ko", LanguageType::KOREAN},
      {"hu", LanguageType::HUNGARIAN},  {"pt-BR", LanguageType::PORTUGUESE},
      {"ar", LanguageType::ARABIC},     {"pl", LanguageType::POLISH},
      {"tr", LanguageType::TURKISH},    {"uk", LanguageType::UKRAINIAN},
      {"ro", LanguageType::ROMANIAN},
  };
  for (const Case& c : cases) EXPECT_EQ(utils::getLanguageTypeByISO2(c.code), c.type) << c.code;
  // Pins the numeric values, so inserting a language earlier in the enum shows up here.
  EXPECT_EQ(static_cast<int>(LanguageType::JAPANESE), 9);
  EXPECT_EQ(static_cast<int>(LanguageType::NORWEGIAN), 13);
  EXPECT_EQ(static_cast<int>(LanguageType::BELARUSIAN), 19);
  EXPECT_EQ(utils::getLanguageTypeByISO2(nullptr), LanguageType::ENGLISH);
}

TEST(UtilsTest, FileMD5Hash) {
  std::string folder = halcytest::makeTemporaryFolder("md5");
  std::ofstream(folder + "abc.txt", std::ios::binary) << "abc";
  std::ofstream(folder + "empty.txt", std::ios::binary);
  EXPECT_EQ(utils::getFileMD5Hash(folder + "abc.txt"), "900150983cd24fb0d6963f7d28e17f72");
  // An empty file gives an empty string, not the MD5 of empty input, so callers can't tell it from
  // a missing file.
  EXPECT_EQ(utils::getFileMD5Hash(folder + "empty.txt"), "");
  EXPECT_EQ(utils::getFileMD5Hash(folder + "missing.txt"), "");
  // A bare name resolves through the search paths, as for every resource.
  FileUtils::getInstance()->setSearchPaths({folder});
  EXPECT_EQ(utils::getFileMD5Hash("abc.txt"), "900150983cd24fb0d6963f7d28e17f72");
  // The search path lives in the shared instance; destroying it keeps this folder out of later
  // tests.
  FileUtils::destroyInstance();
}

TEST(UtilsTest, WallClockTimesAgree) {
  double seconds = utils::gettime();
  int64_t millis = utils::getTimeInMilliseconds();
  // Rules out a clock that counts from system start: the value has to be seconds since the Unix
  // epoch.
  EXPECT_GT(seconds, 1.6e9);
  EXPECT_NEAR(static_cast<double>(millis) / 1000.0, seconds, 5.0);
}

TEST(UtilsTest, BlendFactorsBothWays) {
  struct Case {
    int gl;
    int backend;
    int glBack;
  };
  // The last column is the way back, which is not always the input: 0x8003 becomes 10 and returns
  // as 1. Unknown inputs such as 0x8001 and -1 become 1.
  Case cases[] = {
      {0, 0, 0},
      {1, 1, 1},
      {0x0300, 2, 0x0300},
      {0x0301, 3, 0x0301},
      {0x0302, 4, 0x0302},
      {0x0303, 5, 0x0303},
      {0x0304, 8, 0x0304},
      {0x0305, 9, 0x0305},
      {0x0306, 6, 0x0306},
      {0x0307, 7, 0x0307},
      {0x0308, 11, 0x0308},
      {0x8003, 10, 1},
      {0x8004, 12, 1},
      {0x8005, 13, 0x8005},
      {0x8001, 1, 1},
      {-1, 1, 1},
  };
  for (const Case& c : cases) {
    backend::BlendFactor factor = utils::toBackendBlendFactor(c.gl);
    EXPECT_EQ(static_cast<int>(factor), c.backend) << std::hex << c.gl;
    EXPECT_EQ(utils::toGLBlendFactor(factor), c.glBack) << std::hex << c.gl;
  }
  // One above the highest backend value in the table; the way back also falls back to 1.
  EXPECT_EQ(utils::toGLBlendFactor(static_cast<backend::BlendFactor>(14)), 1);
}

TEST(UtilsTest, SamplerFiltersAndAddressModes) {
  struct Case {
    int gl;
    backend::SamplerFilter filter;
    backend::SamplerAddressMode address;
  };
  using F = backend::SamplerFilter;
  using A = backend::SamplerAddressMode;
  // Each value goes through both converters, so the rows also pin the fallbacks: LINEAR for
  // filters and REPEAT for address modes.
  Case cases[] = {
      {0x2600, F::NEAREST, A::REPEAT},       {0x2700, F::NEAREST, A::REPEAT},
      {0x2701, F::LINEAR, A::REPEAT},        {0x2601, F::LINEAR, A::REPEAT},
      {0x2900, F::LINEAR, A::CLAMP_TO_EDGE}, {0x812F, F::LINEAR, A::CLAMP_TO_EDGE},
      {0x8370, F::LINEAR, A::MIRROR_REPEAT}, {0x2901, F::LINEAR, A::REPEAT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utils::toBackendSamplerFilter(c.gl), c.filter) << std::hex << c.gl;
    EXPECT_EQ(utils::toBackendAddressMode(c.gl), c.address) << std::hex << c.gl;
  }
}

TEST(UtilsTest, DepthAdjustMatrixMapsDepthIntoZeroToW) {
  const Mat4& adjust = utils::getDepthAdjustMatrix();
  // Equal addresses show that one shared matrix is returned by reference, not a new one per call.
  EXPECT_EQ(&adjust, &utils::getDepthAdjustMatrix());
  // Depth runs from -w to w before and from 0 to w after, as z' = (z + w) / 2: with w = 4, -4
  // becomes 0 and 4 stays 4.
  Vec4 clip(2.0f, -3.0f, -4.0f, 4.0f);
  Vec4 out;
  adjust.transformVector(clip, &out);
  EXPECT_FLOAT_EQ(out.x, 2.0f);
  EXPECT_FLOAT_EQ(out.y, -3.0f);
  EXPECT_FLOAT_EQ(out.z, 0.0f);
  EXPECT_FLOAT_EQ(out.w, 4.0f);
  clip.z = 4.0f;
  adjust.transformVector(clip, &out);
  EXPECT_FLOAT_EQ(out.z, 4.0f);
}

TEST(UtilsTest, NormalMatrixIgnoresTranslationAndUndoesScale) {
  Mat4 transform;
  Mat4::createScale(2.0f, 4.0f, 0.5f, &transform);
  // Elements 12 to 14 hold the translation in column-major storage; none of it may reach the 3x3
  // result.
  transform.m[12] = 10.0f;
  transform.m[13] = -7.0f;
  transform.m[14] = 3.0f;
  std::vector<float> normal = utils::getNormalMatrix(transform);
  // The inverse transpose of a pure scale holds the reciprocals: 1/2, 1/4 and 1/0.5 = 2.
  std::vector<float> expected{0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 2.0f};
  ASSERT_EQ(normal.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(normal[i], expected[i]) << i;

  // A rotation is its own normal matrix; the storage order keeps columns together.
  Mat4 rotation;
  Mat4::createRotationZ(1.5707963f, &rotation);
  normal = utils::getNormalMatrix(rotation);
  // Columns have three elements here and four in Mat4, so index 3 matches m[4]. The two entries
  // have opposite signs, so a transposed result would fail.
  EXPECT_NEAR(normal[1], rotation.m[1], 1e-6f);
  EXPECT_NEAR(normal[3], rotation.m[4], 1e-6f);
}

}  // namespace
}  // namespace engine
