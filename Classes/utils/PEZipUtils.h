// Project folders packed into ZIP archives, archives unpacked into folders, and
// copies of folder trees.
//
// These run on the project worker threads and keep no shared state. Entry names
// are relative paths with '/' separators; folders are never stored as entries of
// their own, so empty folders do not travel in an archive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Caps of one extraction. An archive from outside is checked against them
// before anything is written; callers that expect small archives lower them.
// The most bytes one extraction writes in all.
constexpr int64_t kUnzipDefaultMaxBytes = int64_t{2} << 30;
// The most bytes of one entry.
constexpr int64_t kUnzipMaxEntryBytes = int64_t{512} << 20;
// The most entries the archive may list, skipped ones included.
constexpr int64_t kUnzipMaxEntries = 20000;
// The most uncompressed bytes per stored byte of one entry. Pictures and
// recordings hardly shrink and project files shrink some tens of times; an
// entry far past that is a bomb.
constexpr int64_t kUnzipMaxCompressionRatio = 200;
// Entries up to this size are not held to the ratio: a small file of one
// repeated byte is harmless.
constexpr int64_t kUnzipRatioFloorBytes = int64_t{1} << 20;

struct UnzipLimits {
  int64_t maxTotalBytes = kUnzipDefaultMaxBytes;
  int64_t maxEntryBytes = kUnzipMaxEntryBytes;
  int64_t maxEntries = kUnzipMaxEntries;
  int64_t maxCompressionRatio = kUnzipMaxCompressionRatio;
  int64_t ratioFloorBytes = kUnzipRatioFloorBytes;
};

// Archives the zip candidates found below each relative path of `baseFolder`
// (folders are walked breadth first) under their relative paths, leading '/'
// and backslash characters removed. The archive is written beside its target
// and renamed over it only when every file went in; false when anything
// failed, and then an archive that stood at the path before is still there.
bool zip(const std::string& archivePath, const std::string& baseFolder,
         const std::vector<std::string>& relativePaths);

// Extracts the archive into `destination`. The whole central directory is
// read first: an archive with an entry that is absolute, has a ".." component,
// is a symbolic link, a device, a FIFO or another special file, or that passes
// any of the limits is refused before anything is written. Hidden archiver
// metadata ("__MACOSX"), ".zip" and ".time" entries and entries outside
// `prefixes` (when any are given) are skipped. Names are written in composed
// form (NFC), as the folder listings give them. The first `stripCount` path
// components of each name are dropped. Returns the bytes written, or -1 when
// the archive was refused, could not be read to its end, an entry could not be
// written or the bytes passed a limit after all; entries written before a
// failure stay on disk.
int64_t unzip(const std::string& archivePath, const std::string& destination,
              const std::vector<std::string>& prefixes, int stripCount, const UnzipLimits& limits = {});

// The total size of the files `zip` would add for the same arguments.
int64_t getZipSourceSize(const std::string& baseFolder, const std::vector<std::string>& relativePaths);

// False for hidden files (the name starts with '.'), for paths ending with
// ".zip" or ".time" and for the writers' temporary files.
bool isZipCandidate(const std::string& relativePath);

// True when every entry of the archive can be listed (an archive without entries
// is valid).
bool isValidZip(const std::string& archivePath);

// Copies every file and folder of `source` into `destination`, creating it and
// replacing files that exist there; symbolic links are left out. Answers 0
// when everything was copied, else the first error number met (the copy goes
// on past it); a source that cannot be listed counts as one.
int copyDirectory(const std::string& source, const std::string& destination);

// Copies a file's bytes over the destination (never through a link there),
// flushed to the disk, and answers 0 or the error number the system gave.
int copyFileBytes(const std::string& source, const std::string& destination);
