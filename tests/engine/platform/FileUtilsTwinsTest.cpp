/*
 * Starts chains of FileUtils calls that report through callbacks, and checks that the results come
 * back in start order on the main thread. In the fixture's tests a callback passes one line to
 * note(), and runUntil() steps the scheduler until the expected number of lines is in trace. Later
 * calls in a chain lean on the effects of earlier ones, so the order of the file work itself is
 * tested too. A last test, without the fixture, starts with no director.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "FileTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace engine {
namespace {

using testing::FileServiceTest;
using testing::readFile;
using testing::writeFile;

// Callbacks run only inside the scheduler's update on this thread; the test steps
// it until every callback has arrived, giving up after a generous bound.
class FileTwinsTest : public FileServiceTest {
 protected:
  // Results that arrive while no director exists are dropped, so the director
  // must exist before the first twin is started.
  void SetUp() override {
    FileServiceTest::SetUp();
    Director::getInstance();
  }

  // The count must be exact: too few results at the deadline and too many in one update both fail.
  // ASSERT_EQ returns from this helper alone, so the caller's comparison of trace still runs and
  // shows which results did arrive.
  void runUntil(size_t count) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (trace.size() < count && std::chrono::steady_clock::now() < deadline) {
      scheduler->update(0);
      std::this_thread::yield();
    }
    ASSERT_EQ(trace.size(), count);
  }
  // trace is used without a lock, which holds only while callbacks stay on the main thread; the
  // check reports a stray one.
  void note(std::string entry) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    trace.push_back(std::move(entry));
  }
  std::vector<std::string> trace;
  std::thread::id mainThread = std::this_thread::get_id();
};

// Seven calls start back to back with no waiting. The size is the 5 bytes of hello only if the
// write came first, and the two existence checks differ only if the removal ran between them.
TEST_F(FileTwinsTest, CallBackInOrderOnTheMainThread) {
  std::string path = scratch + "twin.txt";
  files->writeStringToFile("hello", path,
                           [this](bool ok) { note(std::string("write ") + (ok ? "ok" : "failed")); });
  files->getStringFromFile(path, [this](std::string text) { note("read " + text); });
  files->getFileSize(path, [this](int64_t size) { note("size " + std::to_string(size)); });
  files->renameFile(scratch, "twin.txt", "renamed.txt", [this](bool ok) { note(ok ? "renamed" : "kept"); });
  files->isFileExist(scratch + "renamed.txt", [this](bool exists) { note(exists ? "exists" : "missing"); });
  files->removeFile(scratch + "renamed.txt", [this](bool ok) { note(ok ? "removed" : "not removed"); });
  files->isFileExist(scratch + "renamed.txt", [this](bool exists) { note(exists ? "exists" : "missing"); });
  // Nothing calls back before the main thread's next scheduler update.
  EXPECT_TRUE(trace.empty());
  runUntil(7);
  EXPECT_EQ(trace, (std::vector<std::string>{"write ok", "read hello", "size 5", "renamed", "exists",
                                             "removed", "missing"}));
}

TEST_F(FileTwinsTest, FolderTwins) {
  std::string folder = scratch + "made/inner";
  files->createDirectory(folder, [this](bool ok) { note(ok ? "created" : "not created"); });
  files->isDirectoryExist(folder, [this](bool ok) { note(ok ? "is folder" : "no folder"); });
  files->writeStringToFile("x", folder + "/f.txt", [this](bool ok) { note(ok ? "written" : "not written"); });
  // made directly holds one thing, inner, yet the flat listing has 3 entries, so two of them are
  // not items created here. The recursive listing has 2: inner and f.txt inside it.
  files->listFilesAsync(scratch + "made", [this](std::vector<std::string> list) {
    note("listed " + std::to_string(list.size()));
  });
  files->listFilesRecursivelyAsync(scratch + "made", [this](std::vector<std::string> list) {
    note("below " + std::to_string(list.size()));
  });
  files->removeDirectory(scratch + "made", [this](bool ok) { note(ok ? "removed" : "not removed"); });
  files->isDirectoryExist(folder, [this](bool ok) { note(ok ? "is folder" : "no folder"); });
  runUntil(7);
  EXPECT_EQ(trace, (std::vector<std::string>{"created", "is folder", "written", "listed 3", "below 2",
                                             "removed", "no folder"}));
}

TEST_F(FileTwinsTest, DataAndPropertyListTwins) {
  std::string path = scratch + "data.plist";
  // A null Value in a map loses its key and the write succeeds, while in a vector it makes the
  // write fail.
  ValueMap map{{"k", Value(3)}, {"dropped", Value()}};
  files->writeValueMapToFile(map, path, [this](bool ok) { note(ok ? "map written" : "map failed"); });
  files->getDataFromFile(path, [this](Data data) { note(data.getSize() > 0 ? "data read" : "no data"); });
  // Aimed at the file that already holds the map: the failed write must leave it intact, which the
  // reload at the end confirms with k = 3.
  files->writeValueVectorToFile({Value(1), Value()}, path,
                                [this](bool ok) { note(ok ? "vector written" : "vector failed"); });
  Data bytes;
  // Length 3 leaves out the literal's terminating zero.
  bytes.copy(reinterpret_cast<const unsigned char*>("raw"), 3);
  files->writeDataToFile(std::move(bytes), scratch + "raw.bin",
                         [this](bool ok) { note(ok ? "data written" : "data failed"); });
  runUntil(4);
  EXPECT_EQ(trace, (std::vector<std::string>{"map written", "data read", "vector failed", "data written"}));
  EXPECT_EQ(files->getValueMapFromFile(path), (ValueMap{{"k", Value(3)}}));
  EXPECT_EQ(readFile(scratch + "raw.bin"), "raw");
}

// Relative names are resolved on the calling thread; one that does not resolve
// reaches the worker as the empty name.
TEST_F(FileTwinsTest, UnresolvedNamesGiveEmptyResults) {
  writeFile(resources + "here.txt", "resource");
  // here.txt is found in the resources folder by its bare name. The missing names still call back,
  // with an empty string, false, 0 or an empty list.
  files->getStringFromFile("here.txt", [this](std::string text) { note("read " + text); });
  files->getStringFromFile("missing.txt", [this](std::string text) { note("read '" + text + "'"); });
  files->isFileExist("missing.txt", [this](bool exists) { note(exists ? "exists" : "missing"); });
  files->getFileSize("missing.txt", [this](int64_t size) { note("size " + std::to_string(size)); });
  files->removeFile("missing.txt", [this](bool ok) { note(ok ? "removed" : "not removed"); });
  files->listFilesAsync(
      "missing", [this](std::vector<std::string> list) { note("listed " + std::to_string(list.size())); });
  runUntil(6);
  EXPECT_EQ(trace, (std::vector<std::string>{"read resource", "read ''", "missing", "size 0", "not removed",
                                             "listed 0"}));
}

// Without the fixture's director: the first twin makes one, so its result arrives.
TEST(FileTwinsWithoutDirectorTest, TheFirstTwinStillCallsBack) {
  ASSERT_EQ(Director::existingInstance(), nullptr);
  bool called = false;
  // called takes the answer itself, so it turns true only if the callback ran and the root folder
  // was reported to exist.
  FileUtils::getInstance()->isDirectoryExist("/", [&called](bool exists) { called = exists; });
  ASSERT_NE(Director::existingInstance(), nullptr);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!called && std::chrono::steady_clock::now() < deadline) {
    Director::getInstance()->getScheduler()->update(0);
    std::this_thread::yield();
  }
  EXPECT_TRUE(called);
  FileUtils::destroyInstance();
}

}  // namespace
}  // namespace engine
