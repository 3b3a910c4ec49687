// Read access to the entries of a zip archive, opened from a file or from a
// buffer in memory. Opening walks the central directory once and caches the
// entries whose names start with a filter; lookups and reads use that cache.
// Not for concurrent use: reading moves the archive's current entry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct unz_file_info_s;

namespace engine {

struct ZipFilePrivate;

class ZipFile {
 public:
  ZipFile();
  // An archive that cannot be opened leaves the object empty: every lookup fails.
  ZipFile(const std::string& zipFile, const std::string& filter = std::string());
  virtual ~ZipFile();

  ZipFile(const ZipFile&) = delete;
  ZipFile& operator=(const ZipFile&) = delete;

  // Null when the buffer is empty or holds no archive. The buffer is not
  // copied and must outlive the object.
  static ZipFile* createWithBuffer(const void* buffer, uint64_t size);
  bool initWithBuffer(const void* buffer, uint64_t size);

  // Rebuilds the cache with the entries whose names start with filter (all
  // for an empty one); false when no archive is open.
  bool setFilter(const std::string& filter);

  bool fileExists(const std::string& fileName) const;

  // Names in the directory, sorted: files by name, subdirectories with a
  // trailing "/".
  std::vector<std::string> listFiles(const std::string& dirPath) const;

  // The entry's bytes (malloc; the caller frees them) and their count, or
  // null when the entry is not cached or cannot be read in full.
  unsigned char* getFileData(const std::string& fileName, int64_t* size);

  // Moves to the first or next entry and returns its name; empty on failure.
  std::string getFirstFilename();
  std::string getNextFilename();

  // The current entry's name and information; a minizip result code.
  int getCurrentFileInfo(std::string* fileName, unz_file_info_s* info);

 private:
  // The current entry's name after minizip's move to the first or next one.
  std::string nameAfterMove(int (*move)(void* archive));

  std::unique_ptr<ZipFilePrivate> _data;
};

}  // namespace engine
