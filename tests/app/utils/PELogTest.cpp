#include <gtest/gtest.h>

#include <string>

#include "utils/PELog.h"
#include "SystemLogCapture.h"

namespace {

// An address that faults when read: a log call that formats would crash on it.
const char* const kUnreadable = reinterpret_cast<const char*>(16);

TEST(PELogTest, OffAtStartAndFormatsNothing) {
  halcytest::SystemLogCapture log;
  EXPECT_FALSE(PELog_IsEnabled());
  PELog("%s", kUnreadable);
  EXPECT_EQ(log.text(), "");
}

TEST(PELogTest, ForcedLinesAreWrittenWhileOff) {
  halcytest::SystemLogCapture log;
  PELog_Force("@dump: %s", "[1, 2]");
  EXPECT_EQ(log.text(), "@dump: [1, 2]\n");
}

TEST(PELogTest, WritesOnlyWhileEnabled) {
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  EXPECT_TRUE(PELog_IsEnabled());
  PELog("parseJson failed: %s", "x");
  PELog_SetEnabled(false);
  EXPECT_FALSE(PELog_IsEnabled());
  PELog("dropped %d", 1);
  EXPECT_EQ(log.text(), "parseJson failed: x\n");
}

TEST(PELogTest, EverySwitchIsReportedInTheEngineLog) {
  // The engine log writes its lines to standard output.
  ::testing::internal::CaptureStdout();
  PELog_SetEnabled(false);
  PELog_SetEnabled(true);
  PELog_SetEnabled(true);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "PELog_SetEnabled(false)\nPELog_SetEnabled(true)\nPELog_SetEnabled(true)\n");
}

TEST(PELogTest, LongLinesAreCutOnACharacterBoundary) {
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  // Five-thousand-odd three-byte characters: 16,382 is not a multiple of 3.
  std::string text;
  while (text.size() < 20000) text += "\xE6\x97\xA5";
  PELog("%s", text.c_str());
  const size_t kept = 16382 - 16382 % 3;
  EXPECT_EQ(log.text(), text.substr(0, kept) + "\n");
}

}  // namespace
