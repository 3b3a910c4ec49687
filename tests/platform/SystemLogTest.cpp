#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/SystemLog.h"
#include "support/TestEnvironment.h"

namespace {

class SystemLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = halcytest::makeTemporaryFolder("systemlog") + "lines.log";
    ::setenv(platform::kSystemLogFileVariable, path_.c_str(), 1);
  }

  void write(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    platform::writeSystemLog(format, arguments);
    va_end(arguments);
  }

  void clear() { std::ofstream truncate(path_, std::ios::trunc); }

  std::string written() const {
    std::ifstream file(path_, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

  std::string path_;
};

TEST_F(SystemLogTest, FormatsAndEndsEachLineWithOneNewline) {
  write("zip(%s,%s) took %lldms", "a", "b", 12LL);
  write("second");
  EXPECT_EQ(written(), "zip(a,b) took 12ms\nsecond\n");
}

TEST_F(SystemLogTest, CutsLongLinesAtTheLimit) {
  std::string longLine(20000, 'x');
  write("%s", longLine.c_str());
  EXPECT_EQ(written(), std::string(platform::kSystemLogLineLimit, 'x') + "\n");
}

TEST_F(SystemLogTest, LineOfExactlyTheLimitIsKeptWhole) {
  std::string line(platform::kSystemLogLineLimit, 'y');
  write("%s", line.c_str());
  EXPECT_EQ(written(), line + "\n");
}

// A cut must not leave the first bytes of a character behind.
TEST_F(SystemLogTest, CutsOnCharacterBoundaries) {
  struct Case {
    size_t asciiBefore;  // bytes before the multi-byte characters
    const char* character;
    size_t expectedLength;
  };
  const size_t limit = platform::kSystemLogLineLimit;
  const Case cases[] = {
      {limit - 1, "\xE6\x97\xA5", limit - 1},      // two of three bytes beyond the limit
      {limit - 2, "\xE6\x97\xA5", limit - 2},      // one of three bytes beyond the limit
      {limit - 3, "\xE6\x97\xA5", limit},          // ends exactly at the limit
      {limit - 2, "\xF0\x9F\x98\x80", limit - 2},  // two of four bytes beyond the limit
      {limit - 1, "\xC3\xA9", limit - 1},          // one of two bytes beyond the limit
  };
  for (const Case& c : cases) {
    clear();
    std::string text = std::string(c.asciiBefore, 'a') + c.character + std::string(10, 'b');
    write("%s", text.c_str());
    std::string line = written();
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.size(), c.expectedLength + 1) << "ascii before: " << c.asciiBefore;
    EXPECT_EQ(line.substr(0, c.expectedLength), text.substr(0, c.expectedLength));
    EXPECT_EQ(line.back(), '\n');
  }
}

TEST_F(SystemLogTest, MalformedTextIsCutAtMostThreeBytesEarly) {
  const size_t limit = platform::kSystemLogLineLimit;
  // Continuation bytes with no lead byte: the cut cannot find a boundary.
  std::string text = std::string(limit - 10, 'a') + std::string(40, '\x80');
  write("%s", text.c_str());
  std::string line = written();
  EXPECT_GE(line.size(), limit - 3 + 1);
  EXPECT_LE(line.size(), limit + 1);
}

TEST_F(SystemLogTest, WritesToTheJournalOrSyslogWithoutAFile) {
  ::unsetenv(platform::kSystemLogFileVariable);
  // Whatever runs here (journal, syslog or neither), the call returns quietly.
  write("no file: %d", 1);
  EXPECT_EQ(written(), "");
}

}  // namespace
