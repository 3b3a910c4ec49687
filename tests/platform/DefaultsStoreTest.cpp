/*
 * Tests a key-value store kept in one text file: what set puts there, what another store on the
 * same path reads back, and when the file is written at all. Tests of persistence use two objects,
 * one that sets values and a fresh one that has only the file to go by. A write is made to fail by
 * putting a plain file where the store's folder belongs, and a skipped write shows by deleting the
 * file and seeing whether it returns. The last test uses the shared standard store, which outlives
 * a single test unless it is reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/DefaultsStore.h"
#include "platform/Platform.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

TEST(DefaultsStoreTest, EveryKindRoundTripsThroughTheFile) {
  std::string path = halcytest::makeTemporaryFolder("store") + "defaults";
  // Tab separates the fields of a line, newline ends it and backslash starts an escape, so this
  // key comes back only if keys are escaped as well as values.
  std::string awkwardKey = "key\twith\nodd \\ bytes\r";
  DefaultsStore::Bytes bytes{0, 1, 0x7f, 0x80, 0xff};
  {
    DefaultsStore store(path);
    store.set("bool", true);
    // The lowest int32_t, spelled as a subtraction because 2147483648 alone does not fit an int.
    store.set("int", int32_t{-2147483647 - 1});
    store.set("float", 0.1f);
    store.set("double", 0.1);
    // The smallest positive double: too few digits in the text, or a parser that drops subnormals,
    // would turn it into another value.
    store.set("tiny", 5e-324);
    store.set("infinite", std::numeric_limits<double>::infinity());
    store.set(awkwardKey, std::string("line\nbreak\ttab\\slash ünïcode"));
    store.set("bytes", bytes);
    // An empty byte array is still an entry: it has to be found again as empty, not reported as
    // absent.
    store.set("noBytes", DefaultsStore::Bytes());
    store.set("removed", std::string("x"));
    store.remove("removed");
  }
  DefaultsStore reread(path);
  ASSERT_NE(reread.find("bool"), nullptr);
  EXPECT_EQ(std::get<bool>(*reread.find("bool")), true);
  EXPECT_EQ(std::get<int32_t>(*reread.find("int")), -2147483647 - 1);
  EXPECT_EQ(std::get<float>(*reread.find("float")), 0.1f);
  EXPECT_EQ(std::get<double>(*reread.find("double")), 0.1);
  EXPECT_EQ(std::get<double>(*reread.find("tiny")), 5e-324);
  EXPECT_TRUE(std::isinf(std::get<double>(*reread.find("infinite"))));
  EXPECT_EQ(std::get<std::string>(*reread.find(awkwardKey)), "line\nbreak\ttab\\slash ünïcode");
  EXPECT_EQ(std::get<DefaultsStore::Bytes>(*reread.find("bytes")), bytes);
  EXPECT_TRUE(std::get<DefaultsStore::Bytes>(*reread.find("noBytes")).empty());
  EXPECT_EQ(reread.find("removed"), nullptr);
}

TEST(DefaultsStoreTest, DamagedLinesAreSkipped) {
  std::string path = halcytest::makeTemporaryFolder("damaged") + "defaults";
  // The bad lines fail in different ways: characters after a number, a word for a bool, an unknown
  // kind, an unknown escape, three hex digits, no tabs. A good line follows them, so a reader that
  // gave up at the first bad one would lose "last", which also lacks a closing newline.
  std::ofstream(path) << "halcy-defaults 1\n"
                         "i\tgood\t7\n"
                         "i\tnotNumber\t7x\n"
                         "b\tbadBool\tyes\n"
                         "q\tunknownKind\t1\n"
                         "s\tbadEscape\t\\q\n"
                         "x\toddHex\tabc\n"
                         "garbage line\n"
                         "s\tlast\tkept";
  DefaultsStore store(path);
  EXPECT_EQ(std::get<int32_t>(*store.find("good")), 7);
  EXPECT_EQ(std::get<std::string>(*store.find("last")), "kept");
  for (const char* key : {"notNumber", "badBool", "unknownKind", "badEscape", "oddHex"}) {
    EXPECT_EQ(store.find(key), nullptr) << key;
  }
}

TEST(DefaultsStoreTest, AFileWithoutTheHeaderReadsAsEmpty) {
  std::string path = halcytest::makeTemporaryFolder("foreign") + "defaults";
  // The same line is accepted in the test above, so only the absent header can be the reason it is
  // ignored here.
  std::ofstream(path) << "i\tgood\t7\n";
  EXPECT_EQ(DefaultsStore(path).find("good"), nullptr);
  EXPECT_EQ(DefaultsStore(path + ".missing").find("good"), nullptr);
}

TEST(DefaultsStoreTest, FailedWritesAreRetriedBySynchronize) {
  std::string folder = halcytest::makeTemporaryFolder("blocked");
  std::ofstream(folder + "sub") << "a file where the store's folder should be";
  DefaultsStore store(folder + "sub/defaults");
  store.set("k", int32_t{1});
  EXPECT_FALSE(store.synchronize());
  EXPECT_EQ(std::get<int32_t>(*store.find("k")), 1) << "the value is kept in memory";

  std::filesystem::remove(folder + "sub");
  // With the obstacle gone the folder does not exist either, so this call has to create it before
  // writing the value still held.
  EXPECT_TRUE(store.synchronize());
  EXPECT_EQ(std::get<int32_t>(*DefaultsStore(folder + "sub/defaults").find("k")), 1);
}

// Each write waits for the disk, so only a change writes: the file is left as
// it is (here: gone) by values it already holds, and written by any other.
TEST(DefaultsStoreTest, OnlyAChangedValueRewritesTheFile) {
  const std::string path = halcytest::makeTemporaryFolder("unchanged") + "defaults";
  DefaultsStore store(path);
  store.set("name", std::string("mika"));
  store.set("scale", 1.5f);
  ASSERT_TRUE(std::filesystem::exists(path));
  // Deleting the file makes a write visible: only a write can bring it back.
  std::filesystem::remove(path);

  store.set("name", std::string("mika"));
  store.set("scale", 1.5f);
  EXPECT_FALSE(std::filesystem::exists(path)) << "the same values";

  // The order matters: the third row meets the double 1.5 left by the second, so it changes the
  // number and not the type.
  const struct {
    const char* key;
    DefaultsStore::Entry value;
  } changes[] = {
      {"name", std::string("mika2")},  // another text
      {"scale", 1.5},                  // the same number as another type
      {"scale", 2.5},                  // another number
      {"new", std::string()},          // a key not held before
  };
  for (const auto& change : changes) {
    std::filesystem::remove(path);
    store.set(change.key, change.value);
    EXPECT_TRUE(std::filesystem::exists(path)) << change.key;
    DefaultsStore reread(path);
    ASSERT_NE(reread.find(change.key), nullptr) << change.key;
    EXPECT_EQ(*reread.find(change.key), change.value) << change.key;
  }
}

TEST(DefaultsStoreTest, AnUnchangedValueStillRetriesAFailedWrite) {
  std::string folder = halcytest::makeTemporaryFolder("retried");
  std::ofstream(folder + "sub") << "a file where the store's folder should be";
  DefaultsStore store(folder + "sub/defaults");
  store.set("k", int32_t{1});
  std::filesystem::remove(folder + "sub");
  // The value equals the one in memory, so comparing values alone would skip the write; the
  // earlier failure has to be remembered too.
  store.set("k", int32_t{1});
  EXPECT_EQ(std::get<int32_t>(*DefaultsStore(folder + "sub/defaults").find("k")), 1);
}

TEST(DefaultsStoreTest, StandardStoreIsInTheConfigFolderAndReloads) {
  DefaultsStore::standard().set("k", std::string("v"));
  EXPECT_EQ(DefaultsStore::standard().path(), configDirectory() + "UserDefaults");
  // Drops the store held in memory, so that the value found next has to come from the file.
  DefaultsStore::resetStandard();
  EXPECT_EQ(std::get<std::string>(*DefaultsStore::standard().find("k")), "v");
  DefaultsStore::resetStandard();
}

}  // namespace
}  // namespace platform
