/*
 * Checks typed settings kept in a store on disk, and the one-way move of old entries from an XML
 * file into that store. A getter first looks in the legacy file; a usable entry is written to the
 * store and removed from the file, otherwise the store answers, and last the caller's default. The
 * instance and the store are shared by the whole process, so the fixture discards both after a
 * test, and restarted() does the same in mid-test to prove that values reached the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/base/UserDefault.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"
#include "platform/SystemLog.h"
#include "support/TestEnvironment.h"

namespace engine {
namespace {

// A file that can't be opened yields an empty string, so legacyHas() is simply false once the
// legacy file is gone.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Null data and empty data both give an empty string; tests that must tell them apart ask isNull()
// directly.
std::string dataText(const Data& data) {
  return data.isNull() ? std::string()
                       : std::string(reinterpret_cast<const char*>(data.getBytes()),
                                     static_cast<size_t>(data.getSize()));
}

// Takes the length from the string, so embedded NUL bytes are part of the data.
Data dataOf(const std::string& text) {
  Data data;
  data.copy(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int64_t>(text.size()));
  return data;
}

class UserDefaultTest : public ::testing::Test {
 protected:
  // Drops only the objects in memory. restarted() makes the same two calls and still finds the
  // saved values, so this does not erase the store's file.
  void TearDown() override {
    UserDefault::destroyInstance();
    platform::DefaultsStore::resetStandard();
  }

  static UserDefault* defaults() { return UserDefault::getInstance(); }

  // What a new process would see: a new instance over a store read back from the disk.
  static UserDefault* restarted() {
    // The instance behind any earlier pointer is destroyed here, so callers must go on with the
    // returned one.
    UserDefault::destroyInstance();
    platform::DefaultsStore::resetStandard();
    return UserDefault::getInstance();
  }

  static std::string legacyPath() { return platform::userCacheRoot() + "UserDefault.xml"; }

  // The temporary stream is closed at the end of the statement, so the contents are on disk before
  // the next look-up.
  static void installLegacyFile(const std::string& contents) { std::ofstream(legacyPath()) << contents; }

  static void installLegacyFixture() {
    std::filesystem::copy_file(halcytest::testDataDirectory() + "legacy/UserDefault.xml", legacyPath(),
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Reads the file afresh on each call, so it sees only changes already saved. It is a plain text
  // search for the opening tag: "lang" matches "<lang>", but not a tag with attributes or a
  // self-closing one.
  static bool legacyHas(const std::string& key) {
    return readFile(legacyPath()).find("<" + key + ">") != std::string::npos;
  }
};

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults) {
  EXPECT_FALSE(defaults()->getBoolForKey("none"));
  EXPECT_EQ(defaults()->getIntegerForKey("none"), 0);
  EXPECT_EQ(defaults()->getFloatForKey("none"), 0.0f);
  EXPECT_EQ(defaults()->getDoubleForKey("none"), 0.0);
  EXPECT_EQ(defaults()->getStringForKey("none"), "");
  EXPECT_TRUE(defaults()->getDataForKey("none").isNull());

  EXPECT_TRUE(defaults()->getBoolForKey("none", true));
  EXPECT_EQ(defaults()->getIntegerForKey("none", -4), -4);
  EXPECT_EQ(defaults()->getFloatForKey("none", 2.5f), 2.5f);
  EXPECT_EQ(defaults()->getDoubleForKey("none", 0.25), 0.25);
  EXPECT_EQ(defaults()->getStringForKey("none", "fallback"), "fallback");
  EXPECT_EQ(dataText(defaults()->getDataForKey("none", dataOf("xyz"))), "xyz");
}

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
  defaults()->setBoolForKey("flag", true);
  defaults()->setIntegerForKey("lang", 9);
  // 0.1 has no exact binary form, so the exact comparisons after the restart fail if the store
  // writes too few digits, or passes the double through a float.
  defaults()->setFloatForKey("fontScaleFactor", 0.1f);
  defaults()->setDoubleForKey("precise", 0.1);
  defaults()->setStringForKey("username", "Zoë\twith\ttabs\nand lines \\ slashes");
  defaults()->setDataForKey("blob", dataOf(std::string("\0\1\2\xff", 4)));
  defaults()->setStringForKey("empty", "");

  UserDefault* again = restarted();
  EXPECT_TRUE(again->getBoolForKey("flag"));
  EXPECT_EQ(again->getIntegerForKey("lang"), 9);
  EXPECT_EQ(again->getFloatForKey("fontScaleFactor"), 0.1f);
  EXPECT_EQ(again->getDoubleForKey("precise"), 0.1);
  EXPECT_EQ(again->getStringForKey("username"), "Zoë\twith\ttabs\nand lines \\ slashes");
  EXPECT_EQ(dataText(again->getDataForKey("blob")), std::string("\0\1\2\xff", 4));
  // A stored empty string counts as a value, so the default must not replace it.
  EXPECT_EQ(again->getStringForKey("empty", "default"), "");

  std::string file = platform::configDirectory() + "UserDefaults";
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0) << "the store lives under XDG_CONFIG_HOME";
  // rfind with position 0 is a prefix test: the store's path has to begin with the temporary root,
  // which keeps the real user settings out of the test.
  EXPECT_EQ(file.rfind(halcytest::temporaryRoot(), 0), 0u);
}

TEST_F(UserDefaultTest, DeletedValuesStayDeletedAfterARestart) {
  defaults()->setIntegerForKey("gone", 1);
  defaults()->setIntegerForKey("kept", 2);
  defaults()->deleteValueForKey("gone");
  UserDefault* again = restarted();
  EXPECT_EQ(again->getIntegerForKey("gone", -1), -1);
  EXPECT_EQ(again->getIntegerForKey("kept"), 2);
}

TEST_F(UserDefaultTest, StoredValuesReadAsOtherTypes) {
  defaults()->setStringForKey("text", "3");
  defaults()->setIntegerForKey("number", 42);
  defaults()->setFloatForKey("real", 1.5f);
  defaults()->setBoolForKey("yes", true);
  defaults()->setDataForKey("bytes", dataOf("b"));
  // Text and numbers convert into each other, with 1.5 cut to 1 as an integer and true read as
  // "1". Bytes do not take part: reading them as text or number gives the default, and reading
  // text as data gives null.
  EXPECT_EQ(defaults()->getIntegerForKey("text"), 3);
  EXPECT_EQ(defaults()->getFloatForKey("text"), 3.0f);
  EXPECT_TRUE(defaults()->getBoolForKey("text"));
  EXPECT_EQ(defaults()->getStringForKey("number"), "42");
  EXPECT_EQ(defaults()->getDoubleForKey("number"), 42.0);
  EXPECT_EQ(defaults()->getIntegerForKey("real"), 1);
  EXPECT_EQ(defaults()->getStringForKey("real"), "1.5");
  EXPECT_EQ(defaults()->getStringForKey("yes"), "1");
  EXPECT_EQ(defaults()->getStringForKey("bytes", "no text"), "no text");
  EXPECT_EQ(defaults()->getIntegerForKey("bytes", 7), 7);
  EXPECT_TRUE(defaults()->getDataForKey("text").isNull());
}

TEST_F(UserDefaultTest, LegacyPathIsInTheUserCacheFolder) {
  defaults();
  EXPECT_EQ(UserDefault::getXMLFilePath(), legacyPath());
  EXPECT_FALSE(UserDefault::isXMLFileExist());
  EXPECT_FALSE(UserDefault::createXMLFile());
  installLegacyFixture();
  EXPECT_TRUE(UserDefault::isXMLFileExist());
}

TEST_F(UserDefaultTest, LegacyFileMigratesKeyByKey) {
  installLegacyFixture();
  // Pairs a key with the getter for its type, since the getter called decides how the legacy text
  // is parsed.
  struct Step {
    const char* key;
    std::function<void(UserDefault*)> readAndCheck;
  };
  Step steps[] = {
      {"lang", [](UserDefault* d) { EXPECT_EQ(d->getStringForKey("lang"), "3"); }},
      {"username", [](UserDefault* d) { EXPECT_EQ(d->getStringForKey("username"), "Ada & Bo"); }},
      {"agreement", [](UserDefault* d) { EXPECT_TRUE(d->getBoolForKey("agreement")); }},
      {"sound",
       [](UserDefault* d) { EXPECT_FALSE(d->getBoolForKey("sound", true)) << "only \"true\" is true"; }},
      {"fontScaleFactor", [](UserDefault* d) { EXPECT_EQ(d->getFloatForKey("fontScaleFactor"), 1.25f); }},
      {"ratio", [](UserDefault* d) { EXPECT_EQ(d->getDoubleForKey("ratio"), 0.125); }},
      {"avatar", [](UserDefault* d) { EXPECT_EQ(dataText(d->getDataForKey("avatar")), "abc"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    // Present before the read and gone right after it: this shows that the getter itself moves the
    // entry and saves the file before it returns.
    ASSERT_TRUE(legacyHas(step.key));
    step.readAndCheck(defaults());
    EXPECT_FALSE(legacyHas(step.key)) << "the entry leaves the legacy file";
    EXPECT_TRUE(legacyHas("broken")) << "other entries stay";
  }

  // The migrated values now come from the store, also after a restart.
  UserDefault* again = restarted();
  EXPECT_EQ(again->getStringForKey("lang"), "3");
  EXPECT_EQ(again->getStringForKey("username"), "Ada & Bo");
  EXPECT_TRUE(again->getBoolForKey("agreement"));
  // The default is true on purpose: if the migrated false had been lost, the default would show.
  EXPECT_FALSE(again->getBoolForKey("sound", true));
  EXPECT_EQ(again->getFloatForKey("fontScaleFactor"), 1.25f);
  EXPECT_EQ(again->getDoubleForKey("ratio"), 0.125);
  EXPECT_EQ(dataText(again->getDataForKey("avatar")), "abc");
}

TEST_F(UserDefaultTest, LegacyIntegerIsStoredAsAnInteger) {
  installLegacyFixture();
  // The same entry that the step table reads as a string; here the integer getter migrates it.
  EXPECT_EQ(defaults()->getIntegerForKey("lang"), 3);
  EXPECT_FALSE(legacyHas("lang"));
  EXPECT_EQ(restarted()->getIntegerForKey("lang"), 3);
}

TEST_F(UserDefaultTest, UndecodableLegacyBytesStayInTheFile) {
  installLegacyFixture();
  // Keeps whatever the failed decoding prints out of the test output; the captured text is
  // discarded, not checked.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  // A failed decoding gives the default and moves nothing, so the original bytes are still there
  // for a later attempt.
  EXPECT_EQ(dataText(defaults()->getDataForKey("broken", dataOf("default"))), "default");
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(legacyHas("broken"));
}

TEST_F(UserDefaultTest, EmptyLegacyEntryIsDeletedAndTheStoreAnswers) {
  installLegacyFixture();
  defaults()->setStringForKey("other", "x");
  // Written straight to the store, because setStringForKey would also drop the legacy entry that
  // this test needs.
  platform::DefaultsStore::standard().set("empty", std::string("stored"));
  EXPECT_TRUE(legacyHas("empty"));
  EXPECT_EQ(defaults()->getStringForKey("empty", "default"), "stored");
  EXPECT_FALSE(legacyHas("empty"));
}

TEST_F(UserDefaultTest, SettingAKeyDropsItsLegacyEntryUnread) {
  installLegacyFixture();
  defaults()->setStringForKey("lang", "5");
  EXPECT_FALSE(legacyHas("lang"));
  EXPECT_EQ(defaults()->getStringForKey("lang"), "5");
}

TEST_F(UserDefaultTest, DeletingAKeyAlsoRemovesItsLegacyEntry) {
  installLegacyFixture();
  // Puts the key in both places at once. If deletion cleared only the store, the next read would
  // migrate the legacy value again.
  platform::DefaultsStore::standard().set("username", std::string("stored"));
  defaults()->deleteValueForKey("username");
  EXPECT_FALSE(legacyHas("username"));
  EXPECT_EQ(defaults()->getStringForKey("username", "none"), "none") << "a deleted key cannot come back";
  EXPECT_TRUE(legacyHas("lang"));
}

TEST_F(UserDefaultTest, LegacyFileWithoutEntriesIsDeletedOnFirstLookUp) {
  installLegacyFile("<?xml version=\"1.0\"?>\n<userDefaultRoot>\n</userDefaultRoot>\n");
  // The key asked for need not be in the file; any look-up that finds a root without entries
  // removes the file.
  EXPECT_EQ(defaults()->getIntegerForKey("anything", 6), 6);
  EXPECT_FALSE(UserDefault::isXMLFileExist());
}

TEST_F(UserDefaultTest, LastMigratedEntryLeavesAnEmptyRootThatGoesOnTheNextLookUp) {
  installLegacyFile("<root><only>1</only></root>");
  // This read takes out the last entry but leaves the file with an empty root. The check for an
  // empty root comes at the start of a look-up, so the file goes with the next one, even for
  // another key.
  EXPECT_EQ(defaults()->getIntegerForKey("only"), 1);
  EXPECT_TRUE(UserDefault::isXMLFileExist());
  defaults()->getIntegerForKey("unrelated");
  EXPECT_FALSE(UserDefault::isXMLFileExist());
}

TEST_F(UserDefaultTest, UnreadableLegacyFilesLeaveTheStoreInChargeAndSayWhyInTheSystemLog) {
  const std::string logFile = halcytest::makeTemporaryFolder("log") + "system.log";
  ::setenv(platform::kSystemLogFileVariable, logFile.c_str(), 1);
  // Stored before a legacy file exists. In the last case the unclosed root holds 9 for the same
  // key, so an answer of 4 proves that nothing is taken from a file that fails to parse.
  defaults()->setIntegerForKey("n", 4);
  const struct {
    const char* contents;
    const char* logged;
  } cases[] = {{"", "can not read xml file\n"},
               {"no xml at all", "read root node error\n"},
               {"<root><n>9</n>", "read root node error\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents);
    // Empties the log, so that the comparison sees only the line of the current case.
    std::ofstream(logFile, std::ios::trunc).close();
    installLegacyFile(c.contents);
    EXPECT_EQ(defaults()->getIntegerForKey("n"), 4);
    EXPECT_TRUE(UserDefault::isXMLFileExist()) << "a file that cannot be read is left alone";
    EXPECT_EQ(readFile(logFile), c.logged) << "one line for the one look-up";
  }
  ::unsetenv(platform::kSystemLogFileVariable);
}

}  // namespace
}  // namespace engine
