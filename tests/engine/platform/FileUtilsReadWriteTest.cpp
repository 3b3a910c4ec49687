/*
 * Checks reading, writing, file sizes, extensions and zip entries against real files, with
 * attention to which failure is reported. Relative names go through the lookup in the resource
 * folder and absolute ones straight to the file system, so the same missing file can give
 * different results. Failed writes are provoked with a file size limit and with /dev/full, and
 * must leave earlier contents in place.
 */
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "FileTestSupport.h"
#include "support/FileSizeLimit.h"

namespace engine {
namespace {

using testing::FileServiceTest;
using testing::readFile;
using testing::writeFile;

using FileReadWriteTest = FileServiceTest;

TEST_F(FileReadWriteTest, GetContentsReportsEachStatus) {
  writeFile(resources + "text.txt", "hello");
  writeFile(resources + "empty.txt", "");
  std::filesystem::create_directories(resources + "folder");
  ::mkfifo((scratch + "pipe").c_str(), 0600);
  // A missing relative name fails in the lookup and gives NotFound; a missing absolute name skips
  // that step and gives ReadFailed. The pipe has no writer, so a plain blocking open would hang
  // here instead of returning NotRegularFile.
  struct Case {
    std::string name;
    FileUtils::Status status;
    std::string contents;
  } cases[] = {
      {"", FileUtils::Status::NotFound, ""},
      {"missing.txt", FileUtils::Status::NotFound, ""},
      {"../scratch/pipe", FileUtils::Status::NotFound, ""},
      {scratch + "missing.txt", FileUtils::Status::ReadFailed, ""},
      {resources + "folder", FileUtils::Status::NotRegularFile, ""},
      {"folder", FileUtils::Status::NotRegularFile, ""},
      {scratch + "pipe", FileUtils::Status::NotRegularFile, ""},
      {"text.txt", FileUtils::Status::Ok, "hello"},
      {resources + "text.txt", FileUtils::Status::Ok, "hello"},
      {"empty.txt", FileUtils::Status::Ok, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    ResizableBufferAdapter<std::string> buffer(&text);
    EXPECT_EQ(files->getContents(c.name, &buffer), c.status) << c.name;
    EXPECT_EQ(text, c.contents) << c.name;
  }
}

TEST_F(FileReadWriteTest, AnUnreadableFileFailsToOpen) {
  // Root can read the file whatever its permission bits say, so the expected failure wouldn't
  // occur.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  writeFile(scratch + "locked", "x");
  std::filesystem::permissions(scratch + "locked", std::filesystem::perms::none);
  std::string text;
  ResizableBufferAdapter<std::string> buffer(&text);
  EXPECT_EQ(files->getContents(scratch + "locked", &buffer), FileUtils::Status::OpenFailed);
}

// A buffer that cannot grow must not be read into.
class RefusingBuffer : public ResizableBuffer {
 public:
  // Ignores the request, so bytes() stays null even after the reader has asked for room for five
  // bytes.
  void resize(uint64_t) override {}
  void* bytes() override { return nullptr; }
};

TEST_F(FileReadWriteTest, ABufferThatCannotGrowIsAReadFailure) {
  writeFile(resources + "text.txt", "hello");
  RefusingBuffer buffer;
  EXPECT_EQ(files->getContents("text.txt", &buffer), FileUtils::Status::ReadFailed);
}

TEST_F(FileReadWriteTest, ReadersKeepBytesAsTheyAre) {
  // The length is passed explicitly because the text starts with a NUL, at which a plain C string
  // would end. The line ending shows that nothing is translated.
  writeFile(resources + "nul.bin", std::string("\0A\r\n", 4));
  writeFile(resources + "empty.bin", "");
  std::string text = files->getStringFromFile("nul.bin");
  EXPECT_EQ(text, std::string("\0A\r\n", 4));

  Data data = files->getDataFromFile("nul.bin");
  // Stops the test on a wrong size, since the next line indexes into the bytes.
  ASSERT_EQ(data.getSize(), 4);
  EXPECT_EQ(data.getBytes()[1], 'A');

  EXPECT_EQ(files->getDataFromFile("empty.bin").getSize(), 0);
  // Missing data is null, whereas the string reader answers with an empty string.
  EXPECT_TRUE(files->getDataFromFile("missing.bin").isNull());
  EXPECT_EQ(files->getStringFromFile("missing.bin"), "");
}

TEST_F(FileReadWriteTest, WritesStringsAndData) {
  std::string path = scratch + "out.txt";
  std::string text = "some text";
  EXPECT_TRUE(files->writeStringToFile(text, path));
  EXPECT_EQ(text, "some text");  // the string keeps its bytes
  EXPECT_EQ(readFile(path), "some text");
  // Writing nothing still succeeds and cuts the existing file down to zero bytes.
  EXPECT_TRUE(files->writeStringToFile("", path));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);

  Data data;
  data.copy(reinterpret_cast<const unsigned char*>("\x01\x02\x03"), 3);
  EXPECT_TRUE(files->writeDataToFile(data, path));
  EXPECT_EQ(readFile(path), "\x01\x02\x03");
  EXPECT_TRUE(files->writeDataToFile(Data(), path));
  EXPECT_EQ(readFile(path), "");

  // Writing doesn't create missing parent folders.
  EXPECT_FALSE(files->writeStringToFile("x", scratch + "no/such/folder/out.txt"));
  EXPECT_FALSE(files->writeDataToFile(data, scratch + "no/such/folder/out.txt"));
}

TEST_F(FileReadWriteTest, AWriteThatRunsOutOfSpaceFailsAndKeepsTheOldFile) {
  std::string path = scratch + "saved.txt";
  writeFile(path, "the old file");
  bool stringWritten = false;
  bool mapWritten = false;
  {
    // Limits file sizes to 1024 bytes, far below the 100000 each write needs. The limit ends with
    // this block; the results are kept in variables so that the checks run without it.
    halcytest::FileSizeLimit fullDisk(1024);
    stringWritten = files->writeStringToFile(std::string(100000, 's'), path);
    ValueMap map{{"big", Value(std::string(100000, 'm'))}};
    mapWritten = files->writeValueMapToFile(map, path);
  }

  EXPECT_FALSE(stringWritten);
  EXPECT_FALSE(mapWritten);
  EXPECT_EQ(readFile(path), "the old file");
  // The saved file is the one entry in the folder, so the failed writes left no partial or
  // temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch), {}), 1);
}

TEST_F(FileReadWriteTest, AShortWriteToAFullDeviceIsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The device can be opened, but writes to it fail for lack of space. Three bytes may sit in a
  // buffer until it is flushed, so an error that appears that late must be reported too.
  EXPECT_FALSE(files->writeStringToFile("abc", "/dev/full"));
}

TEST_F(FileReadWriteTest, FileExtensions) {
  // The extension runs from the last dot of the whole path to its end, in lower case. A dot in a
  // folder name counts as well, so a.b/c gives .b/c, and a closing dot gives just the dot.
  struct Case {
    const char* path;
    const char* extension;
  } cases[] = {
      {"IMAGE.PNG", ".png"}, {"archive.tar.gz", ".gz"}, {"README", ""},
      {"a.b/c", ".b/c"},     {"/x/y.JpEg", ".jpeg"},    {"trailing.", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(files->getFileExtension(c.path), c.extension) << c.path;
}

TEST_F(FileReadWriteTest, FileSizes) {
  writeFile(resources + "five.txt", "12345");
  writeFile(scratch + "three.txt", "123");
  // A missing relative name gives 0, as an empty file would, while a missing absolute path gives
  // -1.
  struct Case {
    std::string name;
    int64_t size;
  } cases[] = {
      {"five.txt", 5},
      {scratch + "three.txt", 3},
      {"missing.txt", 0},
      {scratch + "missing.txt", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(files->getFileSize(c.name), c.size) << c.name;
}

TEST_F(FileReadWriteTest, FileSystemPathsKeepTheirBytes) {
  // Linux file systems take names as bytes; a precomposed letter stays precomposed.
  EXPECT_EQ(files->toFileSystemPath("/x/caf\xC3\xA9.txt"), "/x/caf\xC3\xA9.txt");
  // This byte is not valid UTF-8 and still passes through unchanged.
  EXPECT_EQ(files->toFileSystemPath("raw\xFF"), "raw\xFF");
}

// An entry must be closed before the next one is opened. A failing ASSERT here returns from this
// helper alone, and the calling test goes on.
void addZipEntry(zipFile archive, const char* name, const std::string& contents) {
  zip_fileinfo info{};
  ASSERT_EQ(zipOpenNewFileInZip(archive, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6),
            ZIP_OK);
  ASSERT_EQ(zipWriteInFileInZip(archive, contents.data(), static_cast<unsigned>(contents.size())), ZIP_OK);
  ASSERT_EQ(zipCloseFileInZip(archive), ZIP_OK);
}

TEST_F(FileReadWriteTest, ReadsOneEntryOfAZipArchive) {
  std::string path = scratch + "a.zip";
  zipFile archive = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(archive, nullptr);
  addZipEntry(archive, "dir/Entry.txt", "zipped contents");
  addZipEntry(archive, "empty", "");
  // Closing writes the archive's directory of entries, so the archive can't be read before this.
  ASSERT_EQ(zipClose(archive, nullptr), ZIP_OK);

  int64_t size = -1;
  unsigned char* bytes = files->readFileFromZip(path, "dir/Entry.txt", &size);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(size)), "zipped contents");
  // The buffer belongs to the caller and is released with free(), not delete.
  std::free(bytes);

  // Entry names are matched with regard to case, so dir/entry.txt is a miss. An empty archive name
  // and a missing archive fail in the same way.
  struct Case {
    std::string archive;
    const char* entry;
  } misses[] = {{path, "dir/entry.txt"}, {path, "missing"}, {"", "dir/Entry.txt"}, {scratch + "no.zip", "x"}};
  for (const Case& c : misses) {
    // Set to -1 before each call, so the 0 checked below must have been written by the call
    // itself.
    size = -1;
    EXPECT_EQ(files->readFileFromZip(c.archive, c.entry, &size), nullptr) << c.archive << c.entry;
    EXPECT_EQ(size, 0);
  }
}

}  // namespace
}  // namespace engine
