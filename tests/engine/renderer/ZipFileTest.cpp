/*
 * Builds small zip archives in memory, field by field, and checks how ZipFile looks entries up,
 * lists folders, walks the entries and refuses damaged ones. An archive can be made with a false
 * size or checksum, which an ordinary zip writer would not produce. Entries are read through one
 * helper that frees the returned buffer and tells an empty entry from a failed read.
 */
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ZipFile.h"
#include "tests/engine/renderer/FixtureBytes.h"
#include "tests/engine/renderer/FixtureDeflate.h"
#include "tests/engine/renderer/FixtureFiles.h"

using engine::ZipFile;
using halcytest::FixtureBytes;

namespace {

// Left at its defaults, an entry is stored uncompressed and its headers tell the truth.
struct Entry {
  std::string name;
  std::string content;
  bool deflated = false;
  int64_t declaredSizeChange = 0;  // added to the real uncompressed size in the headers
  uint32_t crcChange = 0;          // xored into the real CRC
};

// A zip archive built field by field: local headers with data, the central
// directory, and its end record.
std::vector<unsigned char> zipArchive(const std::vector<Entry>& entries) {
  // Both parts grow in the same loop because each directory record needs the offset of the local
  // header just written. The directory is joined on only after the last entry.
  FixtureBytes archive;
  FixtureBytes directory;
  for (const auto& e : entries) {
    const auto* bytes = reinterpret_cast<const Bytef*>(e.content.data());
    // The CRC covers the uncompressed content. A crcChange of 0 leaves it right, and 0x1 flips its
    // lowest bit.
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(e.content.size()))) ^ e.crcChange;
    // Zip entries hold a raw deflate stream, which zlib writes for negative window bits. A zlib
    // header here would make the entry unreadable.
    const std::vector<unsigned char> data =
        e.deflated ? halcytest::deflateBytes(e.content, -15)
                   : std::vector<unsigned char>(e.content.begin(), e.content.end());
    // Added in 64 bits and then cut to 32: ten bytes with a change of 90 declare 100, and three
    // bytes with 0xFFFFFF00 declare 0xFFFFFF03.
    const auto size = static_cast<uint32_t>(static_cast<int64_t>(e.content.size()) + e.declaredSizeChange);
    const uint32_t method = e.deflated ? 8 : 0;
    // Must be taken before the local header is written, so that it marks where the header starts.
    // In kSample the first entry takes 30 header bytes and 4 of name, so the second starts at 34.
    const auto offset = static_cast<uint32_t>(archive.size());
    const auto nameLength = static_cast<uint32_t>(e.name.size());
    archive.le32(0x04034b50).le16(20).le16(0).le16(method).le16(0).le16(0).le32(crc);
    // The compressed size stays true even when the uncompressed one is changed, so the entries
    // that follow can still be found.
    archive.le32(static_cast<uint32_t>(data.size()))
        .le32(size)
        .le16(nameLength)
        .le16(0)
        .text(e.name)
        .append(data);
    // The directory record repeats the method, CRC and sizes of the local header, so a falsified
    // value reads the same in both places.
    directory.le32(0x02014b50).le16(20).le16(20).le16(0).le16(method).le16(0).le16(0).le32(crc);
    directory.le32(static_cast<uint32_t>(data.size())).le32(size).le16(nameLength).le16(0).le16(0);
    directory.le16(0).le16(0).le32(0).le32(offset).text(e.name);
  }
  // Taken before the directory is appended; afterwards it would point at the end record.
  const auto directoryOffset = static_cast<uint32_t>(archive.size());
  archive.append(directory.bytes);
  const auto count = static_cast<uint32_t>(entries.size());
  // The end record is 22 bytes with no archive comment. A test below cuts exactly that many bytes
  // off to remove it.
  archive.le32(0x06054b50).le16(0).le16(0).le16(count).le16(count);
  archive.le32(static_cast<uint32_t>(directory.size())).le32(directoryOffset).le16(0);
  return archive.bytes;
}

// The size starts at -1, so a failed read must itself set it to 0. The returned buffer belongs to
// the caller and is released with std::free. Since an empty entry and a failure both give an empty
// string, only found tells them apart.
std::string read(ZipFile& zip, const std::string& name, bool* found = nullptr) {
  int64_t size = -1;
  unsigned char* data = zip.getFileData(name, &size);
  if (found != nullptr) *found = data != nullptr;
  if (data == nullptr) {
    EXPECT_EQ(size, 0) << name;
    return std::string();
  }
  std::string content(reinterpret_cast<char*>(data), static_cast<size_t>(size));
  std::free(data);
  return content;
}

// "dir/" has an entry of its own while "dir/sub/" exists only as a prefix of two files, so a
// listing has to derive it. Only b.png is deflated.
const std::vector<Entry> kSample = {
    {"dir/", ""},
    {"dir/a.png", "alpha"},
    {"dir/sub/b.png", std::string(5000, 'b'), true},
    {"dir/sub/c.png", "charlie"},
    {"assets/readme.txt", "read me"},
};

}  // namespace

TEST(ZipFileTest, ReadsStoredAndDeflatedEntriesFromABuffer) {
  const auto archive = zipArchive(kSample);
  std::unique_ptr<ZipFile> zip(ZipFile::createWithBuffer(archive.data(), archive.size()));
  ASSERT_NE(zip, nullptr);
  EXPECT_TRUE(zip->fileExists("dir/a.png"));
  EXPECT_FALSE(zip->fileExists("dir/missing.png"));
  EXPECT_EQ(read(*zip, "dir/a.png"), "alpha");
  EXPECT_EQ(read(*zip, "dir/sub/b.png"), std::string(5000, 'b'));
  bool found = false;
  // The folder's entry exists with no content, so it gives a buffer of size 0 and not null, unlike
  // the two missing names after it.
  EXPECT_EQ(read(*zip, "dir/", &found), "");
  EXPECT_TRUE(found);
  EXPECT_EQ(read(*zip, "nothing", &found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(read(*zip, "", &found), "");
  EXPECT_FALSE(found);
}

TEST(ZipFileTest, FilterCachesWholeNamesWithThePrefixOnly) {
  const auto path = halcytest::writeFixtureFile("sample.zip", zipArchive(kSample));
  ZipFile zip(path, "assets/");
  EXPECT_TRUE(zip.fileExists("assets/readme.txt"));
  EXPECT_FALSE(zip.fileExists("readme.txt"));
  EXPECT_FALSE(zip.fileExists("dir/a.png"));
  // Starts true so that the refused read has to clear it. The entry is in the archive, and only
  // the filter hides it.
  bool found = true;
  read(zip, "dir/a.png", &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(read(zip, "assets/readme.txt"), "read me");
  // The filter can be changed on an open archive: the entry refused just above becomes readable.
  EXPECT_TRUE(zip.setFilter(""));
  EXPECT_EQ(read(zip, "dir/a.png"), "alpha");
}

TEST(ZipFileTest, ListsADirectoryWithOrWithoutItsSlash) {
  const auto archive = zipArchive(kSample);
  std::unique_ptr<ZipFile> zip(ZipFile::createWithBuffer(archive.data(), archive.size()));
  ASSERT_NE(zip, nullptr);
  // The empty name is the folder's own entry with its prefix taken off. "sub/" appears once
  // although two files lie below it, and those files are not listed at this level.
  const std::vector<std::string> expected = {"", "a.png", "sub/"};
  EXPECT_EQ(zip->listFiles("dir"), expected);
  EXPECT_EQ(zip->listFiles("dir/"), expected);
  EXPECT_EQ(zip->listFiles("dir/sub"), (std::vector<std::string>{"b.png", "c.png"}));
  EXPECT_TRUE(zip->listFiles("none").empty());
}

TEST(ZipFileTest, WalksEntriesInArchiveOrder) {
  const auto archive = zipArchive(kSample);
  std::unique_ptr<ZipFile> zip(ZipFile::createWithBuffer(archive.data(), archive.size()));
  ASSERT_NE(zip, nullptr);
  std::vector<std::string> names = {zip->getFirstFilename()};
  // An empty name marks the end of the walk.
  for (std::string name = zip->getNextFilename(); !name.empty(); name = zip->getNextFilename()) {
    names.push_back(name);
  }
  ASSERT_EQ(names.size(), kSample.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], kSample[i].name);
  // Goes back to the start after the finished walk. One step on is the second entry, whose content
  // "alpha" is 5 bytes.
  zip->getFirstFilename();
  zip->getNextFilename();
  std::string name;
  unz_file_info info{};
  EXPECT_EQ(zip->getCurrentFileInfo(&name, &info), UNZ_OK);
  EXPECT_EQ(name, "dir/a.png");
  EXPECT_EQ(info.uncompressed_size, 5u);
}

TEST(ZipFileTest, DamagedEntriesAreNotHandedOut) {
  struct Case {
    const char* name;
    Entry entry;
  };
  // The declared sizes are 100 for 10 stored bytes, 3100 for 3000 deflated ones, and nearly 4 GiB
  // for "abc".
  const Case cases[] = {
      {"stored data shorter than declared", {"short.txt", "0123456789", false, 90}},
      {"deflated data shorter than declared", {"short.txt", std::string(3000, 'x'), true, 100}},
      {"checksum mismatch", {"bad.txt", "0123456789", false, 0, 0x1}},
      // Refused before any memory is taken for it.
      {"four gigabytes declared", {"huge.txt", "abc", true, 0xFFFFFF00ll}},
  };
  for (const auto& c : cases) {
    const auto archive = zipArchive({c.entry});
    std::unique_ptr<ZipFile> zip(ZipFile::createWithBuffer(archive.data(), archive.size()));
    ASSERT_NE(zip, nullptr) << c.name;
    // A damaged entry is still listed; the damage shows only when its data is read.
    ASSERT_TRUE(zip->fileExists(c.entry.name)) << c.name;
    bool found = true;
    read(*zip, c.entry.name, &found);
    EXPECT_FALSE(found) << c.name;
  }
}

TEST(ZipFileTest, WhatIsNoArchiveGivesNoObjectOrAnEmptyOne) {
  const std::vector<unsigned char> garbage(200, 0x42);
  EXPECT_EQ(ZipFile::createWithBuffer(garbage.data(), garbage.size()), nullptr);
  EXPECT_EQ(ZipFile::createWithBuffer(garbage.data(), 0), nullptr);
  EXPECT_EQ(ZipFile::createWithBuffer(nullptr, 10), nullptr);
  auto archive = zipArchive(kSample);
  archive.resize(archive.size() - 22);  // without its end record
  EXPECT_EQ(ZipFile::createWithBuffer(archive.data(), archive.size()), nullptr);

  // The constructor cannot return null, so an object for a missing file exists and each call on it
  // has to report failure by itself.
  ZipFile missing("/nonexistent/archive.zip", "");
  EXPECT_FALSE(missing.setFilter(""));
  EXPECT_FALSE(missing.fileExists("dir/a.png"));
  EXPECT_EQ(missing.getFirstFilename(), "");
  EXPECT_EQ(missing.getNextFilename(), "");
  // Filled beforehand to show that the failing call clears it. The info argument may be null.
  std::string name = "x";
  EXPECT_NE(missing.getCurrentFileInfo(&name, nullptr), UNZ_OK);
  EXPECT_EQ(name, "");
  bool found = true;
  read(missing, "dir/a.png", &found);
  EXPECT_FALSE(found);
}
