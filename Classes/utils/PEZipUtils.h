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

// The most bytes one extraction writes unless its caller gives another limit;
// an archive that would unpack to more is refused part-way as a failure.
constexpr int64_t kUnzipDefaultMaxBytes = int64_t{2} << 30;

// Archives the zip candidates found below each relative path of `baseFolder`
// (folders are walked breadth first) under their relative paths. The archive is
// written beside its target and renamed over it only when every file went in;
// false when anything failed, and then no archive is left at the path.
bool zip(const std::string& archivePath, const std::string& baseFolder,
         const std::vector<std::string>& relativePaths);

// Extracts the archive into `destination`, skipping hidden archiver metadata
// ("__MACOSX"), ".zip" and ".time" entries, entries outside `prefixes` (when
// any are given), and refusing absolute names, names with ".." components and
// symbolic links. The first `stripCount` path components of each name are
// dropped. Returns the bytes written, or -1 when the archive could not be read
// to its end, an entry could not be written, or the total would pass `maxBytes`;
// entries written before a failure stay on disk.
int64_t unzip(const std::string& archivePath, const std::string& destination,
              const std::vector<std::string>& prefixes, int stripCount,
              int64_t maxBytes = kUnzipDefaultMaxBytes);

// The total size of the files `zip` would add for the same arguments.
int64_t getZipSourceSize(const std::string& baseFolder, const std::vector<std::string>& relativePaths);

// False for hidden files (the name starts with '.') and for paths ending with
// ".zip" or ".time".
bool isZipCandidate(const std::string& relativePath);

// True when every entry of the archive can be listed (an archive without entries
// is valid).
bool isValidZip(const std::string& archivePath);

// Copies every file and folder of `source` into `destination`, creating it and
// replacing files that exist there. Failures are not reported.
void copyDirectory(const std::string& source, const std::string& destination);
