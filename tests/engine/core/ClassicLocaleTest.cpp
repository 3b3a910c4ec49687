// Numbers are read and written with "." whatever locale the process has chosen. The
// test builds a tiny locale whose decimal point is "," and switches the process to it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/StringUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/base/Utils.h"
#include "engine/base/Value.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"
#include "support/TestEnvironment.h"

namespace engine {
namespace {

// The expectations run only where the process really prints 1.5 as "1,5". Where no such locale can
// be built the tests are skipped, since under a "." locale they would prove nothing.
class ClassicLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string folder = halcytest::makeTemporaryFolder("locales");
    std::ofstream(folder + "comma.def")
        << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
           "grouping 3;3\nEND LC_NUMERIC\n";
    std::string command =
        "localedef -c -i '" + folder + "comma.def' -f ANSI_X3.4-1968 '" + folder + "comma' >/dev/null 2>&1";
    // The exit status decides nothing: whether setlocale() can load the result is the check that
    // counts.
    [[maybe_unused]] int status = std::system(command.c_str());
    ::setenv("LOCPATH", folder.c_str(), 1);
    // LOCPATH has to be set by now, because it tells the C library where to look for "comma". A
    // skip here leaves out the test body, but TearDown still runs.
    if (!std::setlocale(LC_ALL, "comma")) GTEST_SKIP() << "localedef could not build a test locale";
    char text[16];
    std::snprintf(text, sizeof(text), "%.1f", 1.5);
    ASSERT_STREQ(text, "1,5") << "the process locale writes a comma";
  }
  // The locale belongs to the whole process, so later tests would print commas without this.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(ClassicLocaleTest, NumbersUseThePointWhateverTheProcessLocale) {
  EXPECT_EQ(Value(0.5f).asString(), "0.5000000");
  EXPECT_EQ(Value(2.25).asString(), "2.2500000000000000");
  // The locale groups digits in threes with ".", yet no "1.234.567" may appear.
  EXPECT_EQ(Value(1234567).asString(), "1234567");
  EXPECT_DOUBLE_EQ(Value("2.25").asDouble(), 2.25);
  EXPECT_DOUBLE_EQ(utils::atof("3.5"), 3.5);
  EXPECT_EQ(StringUtils::format("%.2f|%d", 0.25, 1000), "0.25|1000");
  char text[16];
  std::snprintf(text, sizeof(text), "%.1f", 1.5);
  EXPECT_STREQ(text, "1,5") << "the thread's own locale is restored after formatting";
}

TEST_F(ClassicLocaleTest, DefaultsReadAndWriteNumbersWithThePoint) {
  std::ofstream(platform::userCacheRoot() + "UserDefault.xml")
      << "<root><scale>1.25</scale><ratio>0.5</ratio></root>";
  UserDefault* defaults = UserDefault::getInstance();
  EXPECT_EQ(defaults->getFloatForKey("scale"), 1.25f);
  EXPECT_EQ(defaults->getDoubleForKey("ratio"), 0.5);
  defaults->setDoubleForKey("stored", 2.75);
  // Stored as text and read back as a float below, so the stored string itself has to be parsed
  // with the point.
  defaults->setStringForKey("text", "3.5");
  // Both the instance and the store beneath it are dropped, so that the reads below depend on what
  // was written out, not on values still held in memory.
  UserDefault::destroyInstance();
  platform::DefaultsStore::resetStandard();
  EXPECT_EQ(UserDefault::getInstance()->getDoubleForKey("stored"), 2.75);
  EXPECT_EQ(UserDefault::getInstance()->getFloatForKey("text"), 3.5f);
  EXPECT_EQ(UserDefault::getInstance()->getStringForKey("scale"), "1.25");
  UserDefault::destroyInstance();
}

}  // namespace
}  // namespace engine
