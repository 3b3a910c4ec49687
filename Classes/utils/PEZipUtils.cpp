// Packing over minizip's writer and unpacking over its reader.
//
// Archives come from other machines (imports, downloads, restores), so unpacking
// never trusts an entry name: every target is rebuilt from the name's plain
// components below the destination, no link is followed on the way, and the
// bytes written are counted against a limit as they are written.
#include "utils/PEZipUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>

#include "platform/AtomicFile.h"
#include "platform/Minizip.h"
#include "platform/Platform.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"
#include "utils/PEStringUtils.h"
#include "utils/PETemporaryFiles.h"
#include "utils/PETimeUtils.h"

using platform::minizip;

namespace {

namespace fs = std::filesystem;

constexpr size_t kCopyBufferSize = 64 * 1024;
// Entry names are at most 65535 bytes long in the format.
constexpr size_t kNameBufferSize = 65536 + 1;
// The error code logged when an extraction would pass its size limit.
constexpr int kTooLarge = -1000;

// Neither test follows a symbolic link: a link to a parent folder would make the
// walk endless, and a link to a file elsewhere would put that file in a shared
// archive.
bool isPlainFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(fs::symlink_status(path, error));
}

bool isPlainFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(path, error));
}

}  // namespace

int copyFileBytes(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat source {};
  const mode_t mode = ::fstat(in, &source) == 0 ? (source.st_mode & 0777) : 0644;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return error;
  }
  int error = 0;
  char buffer[64 * 1024];
  while (error == 0) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error = errno;
      break;
    }
    for (ssize_t done = 0; done < got && error == 0;) {
      const ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        error = put < 0 ? errno : EIO;
      } else {
        done += put;
      }
    }
  }
  // On the disk before the folder it fills is renamed into place: after a
  // power cut the work must not be there with empty files.
  if (error == 0 && ::fdatasync(out) != 0) error = errno;
  if (::close(out) != 0 && error == 0) error = errno;
  ::close(in);
  return error;
}

namespace {

using SourceVisitor = std::function<void(const std::string& entryName, const std::string& fullPath)>;

// Visits, breadth first, every file below the relative paths that an archive of
// them holds.
void walkZipSources(const std::string& baseFolder, const std::vector<std::string>& relativePaths,
                    const SourceVisitor& visit) {
  for (const std::string& relativePath : relativePaths) {
    std::deque<std::string> queue{relativePath};
    while (!queue.empty()) {
      const std::string current = std::move(queue.front());
      queue.pop_front();
      const std::string full = baseFolder + "/" + current;
      if (!isPlainFolder(full)) {
        if (isPlainFile(full) && isZipCandidate(current)) visit(current, full);
        continue;
      }
      std::error_code error;
      for (const fs::directory_entry& entry : fs::directory_iterator(full, error)) {
        const std::string name = entry.path().filename().string();
        const std::string child = current + "/" + name;
        const std::string childFull = full + "/" + name;
        if (isPlainFolder(childFull)) {
          queue.push_back(child);
        } else if (isPlainFile(childFull) && isZipCandidate(child)) {
          visit(child, childFull);
        }
      }
    }
  }
}

zip_fileinfo entryInfoFor(const struct stat& status) {
  zip_fileinfo info{};
  struct tm local {};
  if (localtime_r(&status.st_mtime, &local) != nullptr) {
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  }
  return info;
}

// Streams one file into the archive; returns minizip's error code.
int addFile(zipFile archive, const std::string& entryName, const std::string& fullPath) {
  FILE* input = std::fopen(fullPath.c_str(), "rb");
  if (input == nullptr) return ZIP_ERRNO;
  struct stat status {};
  if (fstat(fileno(input), &status) != 0) {
    std::fclose(input);
    return ZIP_ERRNO;
  }
  const zip_fileinfo info = entryInfoFor(status);
  const int zip64 = status.st_size >= 0xFFFFFFFFLL ? 1 : 0;
  int error = minizip().zipOpenNewFileInZip64(archive, entryName.c_str(), &info, nullptr, 0, nullptr, 0,
                                              nullptr, Z_DEFLATED, Z_BEST_COMPRESSION, zip64);
  if (error != ZIP_OK) {
    std::fclose(input);
    return error;
  }
  std::vector<char> buffer(kCopyBufferSize);
  size_t got = 0;
  while (error == ZIP_OK && (got = std::fread(buffer.data(), 1, buffer.size(), input)) > 0) {
    error = minizip().zipWriteInFileInZip(archive, buffer.data(), static_cast<unsigned>(got));
  }
  if (error == ZIP_OK && std::ferror(input)) error = ZIP_ERRNO;
  std::fclose(input);
  const int closeError = minizip().zipCloseFileInZip(archive);
  return error != ZIP_OK ? error : closeError;
}

// An archive to read, opened once and read through that one descriptor: the
// path may name something other than a file (a FIFO would keep the reader
// waiting for ever), so what was opened is checked, and it is what minizip
// reads, whatever the path names meanwhile.
class ArchiveSource {
 public:
  explicit ArchiveSource(const std::string& path) {
    const int fd = platform::openRegularFile(path, &notRegular_);
    if (fd >= 0 && (file_ = ::fdopen(fd, "rb")) == nullptr) ::close(fd);
    if (notRegular_) PELog("unzip: %s is no regular file", path.c_str());
  }
  ~ArchiveSource() {
    if (file_ != nullptr) std::fclose(file_);
  }
  ArchiveSource(const ArchiveSource&) = delete;
  ArchiveSource& operator=(const ArchiveSource&) = delete;

  // The file itself, for a look at its bytes before or instead of minizip's.
  FILE* file() const { return file_; }

  // Hands the file to minizip's reader, which closes it with the archive
  // (also when it refuses to open it); null when there was nothing to hand.
  unzFile openArchive() {
    if (file_ == nullptr) return nullptr;
    zlib_filefunc64_def functions{};
    functions.zopen64_file = [](voidpf, const void* self, int) -> voidpf {
      auto* source = static_cast<ArchiveSource*>(const_cast<void*>(self));
      FILE* handed = source->file_;
      source->file_ = nullptr;
      return handed;
    };
    functions.zread_file = [](voidpf, voidpf stream, void* buffer, uLong size) -> uLong {
      return static_cast<uLong>(std::fread(buffer, 1, size, static_cast<FILE*>(stream)));
    };
    functions.zwrite_file = [](voidpf, voidpf, const void*, uLong) -> uLong { return 0; };
    functions.ztell64_file = [](voidpf, voidpf stream) -> ZPOS64_T {
      const off_t at = ::ftello(static_cast<FILE*>(stream));
      return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
    };
    functions.zseek64_file = [](voidpf, voidpf stream, ZPOS64_T offset, int origin) -> long {
      const int whence = origin == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
                         : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                            : SEEK_SET;
      return ::fseeko(static_cast<FILE*>(stream), static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
    };
    functions.zclose_file = [](voidpf, voidpf stream) -> int {
      return std::fclose(static_cast<FILE*>(stream));
    };
    functions.zerror_file = [](voidpf, voidpf stream) -> int {
      return std::ferror(static_cast<FILE*>(stream));
    };
    return minizip().unzOpen2_64(this, &functions);
  }

  bool notRegular() const { return notRegular_; }

 private:
  FILE* file_ = nullptr;
  bool notRegular_ = false;
};

// An archive without entries is nothing but its end record (with an optional
// comment); minizip's reader refuses to open one, but it is a valid archive.
bool isEmptyArchive(const std::string& path) {
  ArchiveSource source(path);
  FILE* file = source.file();
  if (file == nullptr) return false;
  unsigned char record[22] = {};
  const size_t got = std::fread(record, 1, sizeof record, file);
  const bool atEnd = std::fgetc(file) == EOF;
  const bool noEntries = record[8] == 0 && record[9] == 0 && record[10] == 0 && record[11] == 0;
  return got == sizeof record && atEnd && record[0] == 'P' && record[1] == 'K' && record[2] == 5 &&
         record[3] == 6 && noEntries && record[20] == 0 && record[21] == 0;
}

bool hasParentComponent(const std::string& name) {
  for (const std::string& component : split(name, '/', INT32_MAX)) {
    if (component == "..") return true;
  }
  return false;
}

// The Unix file type of the entry, 0 when the archiver stored none (DOS
// attributes leave the high half empty).
unsigned long fileTypeOf(const unz_file_info64& info) { return (info.external_fa >> 16) & S_IFMT; }

// Only plain files and folders are made: a link could point anywhere, and a
// device or FIFO entry has no business in a project.
bool isSpecialEntry(const unz_file_info64& info) {
  const unsigned long type = fileTypeOf(info);
  return type != 0 && type != S_IFREG && type != S_IFDIR;
}

// Entries that would write outside the destination or make something other
// than a file or a folder there.
bool isRefused(const std::string& name, const unz_file_info64& info) {
  return name.empty() || name[0] == '/' || name.find('\0') != std::string::npos || hasParentComponent(name) ||
         isSpecialEntry(info);
}

bool isSkipped(const std::string& name, const std::vector<std::string>& prefixes) {
  if (name.find("__MACOSX") != std::string::npos || endsWith(name, ".zip") || endsWith(name, ".time")) {
    return true;
  }
  if (prefixes.empty()) return false;
  for (const std::string& prefix : prefixes) {
    if (startsWith(name, prefix)) return false;
  }
  return true;
}

// The name below the destination once the first `stripCount` components are
// dropped; a name with fewer separators than that is kept whole.
std::string strippedName(const std::string& name, int stripCount) {
  if (stripCount <= 0 || name.find('/', 1) == std::string::npos) return "/" + name;
  size_t position = std::string::npos;
  for (int i = 0; i < stripCount; ++i) {
    position = name.find('/', position == std::string::npos ? 0 : position + 1);
    if (position == std::string::npos) return "/" + name;
  }
  return name.substr(position);
}

// Makes the folders of `components` below `root`, one level at a time, refusing
// any level that exists as something other than a real folder (a link to a
// folder elsewhere included). Returns the last folder, or an empty path.
fs::path makeFolders(const fs::path& root, const std::vector<std::string>& components, size_t count) {
  fs::path folder = root;
  for (size_t i = 0; i < count; ++i) {
    folder /= components[i];
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::is_directory(status)) continue;
    if (fs::exists(status) || !fs::create_directory(folder, error)) return {};
  }
  std::error_code error;
  const fs::path resolved = fs::canonical(folder, error);
  if (error || !isPathInside(root, resolved)) return {};
  return folder;
}

struct Extraction {
  unzFile archive;
  std::string destination;
  fs::path root;
  UnzipLimits limits;
  int64_t total = 0;
};

// True when the entry's uncompressed size stands in a bomb's ratio to its
// stored size.
bool passesRatio(int64_t uncompressed, uint64_t compressed, const UnzipLimits& limits) {
  if (uncompressed <= limits.ratioFloorBytes) return false;
  const uint64_t stored = compressed == 0 ? 1 : compressed;
  return static_cast<uint64_t>(uncompressed) / stored >= static_cast<uint64_t>(limits.maxCompressionRatio);
}

// Why an entry of the given size would pass a limit, or null.
const char* limitPassed(int64_t entryBytes, int64_t totalBytes, uint64_t compressed,
                        const UnzipLimits& limits) {
  if (entryBytes > limits.maxEntryBytes) return "entry size";
  if (totalBytes > limits.maxTotalBytes) return "total size";
  if (passesRatio(entryBytes, compressed, limits)) return "compression ratio";
  return nullptr;
}

// Writes the open entry's bytes to `fd`; returns minizip's error code or kTooLarge.
int copyEntry(Extraction& extraction, int fd, const std::string& target, uint64_t compressed,
              int64_t* written) {
  std::vector<char> buffer(kCopyBufferSize);
  for (;;) {
    const int got =
        minizip().unzReadCurrentFile(extraction.archive, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (got < 0) return got;
    if (got == 0) return UNZ_OK;
    // The sizes the directory declares may lie; the bytes themselves do not.
    if (const char* limit =
            limitPassed(*written + got, extraction.total + *written + got, compressed, extraction.limits)) {
      PELog("unzip: %s would pass the limit of its %s", target.c_str(), limit);
      return kTooLarge;
    }
    for (int done = 0; done < got;) {
      const ssize_t wrote = ::write(fd, buffer.data() + done, static_cast<size_t>(got - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return UNZ_ERRNO;
      done += static_cast<int>(wrote);
    }
    *written += got;
  }
}

// Writes the current entry below the root; false when it could not be written
// whole.
bool extractEntry(Extraction& extraction, const std::string& name, const unz_file_info64& info,
                  const std::string& relative) {
  const std::string target = extraction.destination + relative;
  std::vector<std::string> components;
  for (const std::string& component : split(relative, '/', INT32_MAX)) {
    if (!component.empty() && component != ".") components.push_back(component);
  }
  const bool isFolder = endsWith(name, "/");
  if (isFolder || components.empty()) {
    if (!makeFolders(extraction.root, components, components.size()).empty()) return true;
    PELog("Error %d saving to '%s'\n", UNZ_ERRNO, target.c_str());
    return false;
  }
  const fs::path folder = makeFolders(extraction.root, components, components.size() - 1);
  if (folder.empty()) {
    PELog("Error %d saving to '%s'\n", UNZ_ERRNO, target.c_str());
    return false;
  }
  const fs::path file = folder / components.back();
  int error = minizip().unzOpenCurrentFile(extraction.archive);
  if (error != UNZ_OK) {
    PELog("Error %d saving to '%s'\n", error, target.c_str());
    return false;
  }
  // O_NOFOLLOW: a link already at the target is not written through.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  int64_t written = 0;
  error = fd < 0 ? UNZ_ERRNO : copyEntry(extraction, fd, target, info.compressed_size, &written);
  const int closeError = minizip().unzCloseCurrentFile(extraction.archive);
  if (error == UNZ_OK) error = closeError;
  if (fd >= 0 && ::close(fd) != 0 && error == UNZ_OK) error = UNZ_ERRNO;
  if (error != UNZ_OK) {
    PELog("Error %d saving to '%s'\n", error, target.c_str());
    if (fd >= 0) ::unlink(file.c_str());
    return false;
  }
  extraction.total += written;
  PELog("unzip: %s", target.c_str());
  return true;
}

// The visitor of one central-directory entry: its name (composed) and record;
// false stops the walk as a failure.
using EntryVisitor = std::function<bool(const std::string& name, const unz_file_info64& info)>;

// Walks the central directory in order; false when it could not be read to
// its end or the visitor stopped it.
bool forEachEntry(unzFile archive, const EntryVisitor& visit) {
  int error = minizip().unzGoToFirstFile(archive);
  if (error == UNZ_END_OF_LIST_OF_FILE) return true;
  if (error != UNZ_OK) {
    PELog("Error %d going to first entry in archive\n", error);
    return false;
  }
  std::vector<char> nameBuffer(kNameBufferSize);
  for (;;) {
    unz_file_info64 info{};
    error = minizip().unzGetCurrentFileInfo64(archive, &info, nameBuffer.data(), nameBuffer.size() - 1,
                                              nullptr, 0, nullptr, 0);
    if (error != UNZ_OK) {
      PELog("Error %d getting entry info in archive\n", error);
      return false;
    }
    const std::string name(nameBuffer.data(), std::min<size_t>(info.size_filename, nameBuffer.size() - 1));
    if (!visit(platform::composedName(name), info)) return false;
    error = minizip().unzGoToNextFile(archive);
    if (error == UNZ_END_OF_LIST_OF_FILE) return true;
    if (error != UNZ_OK) {
      PELog("Error %d going to next entry in archive\n", error);
      return false;
    }
  }
}

// The pass before anything is written: a bad entry anywhere in the archive
// refuses it whole, so no early entry is left behind by a late one.
bool checkEntries(unzFile archive, const std::vector<std::string>& prefixes, const UnzipLimits& limits) {
  unz_global_info64 global{};
  if (minizip().unzGetGlobalInfo64(archive, &global) == UNZ_OK &&
      global.number_entry > static_cast<uint64_t>(limits.maxEntries)) {
    PELog("unzip: refused, %llu entries", static_cast<unsigned long long>(global.number_entry));
    return false;
  }
  int64_t entries = 0;
  int64_t total = 0;
  return forEachEntry(archive, [&](const std::string& name, const unz_file_info64& info) {
    if (++entries > limits.maxEntries) {
      PELog("unzip: refused, more than %lld entries", static_cast<long long>(limits.maxEntries));
      return false;
    }
    if (isRefused(name, info)) {
      PELog("unzip: refused entry %s", name.c_str());
      return false;
    }
    if (isSkipped(name, prefixes)) return true;
    const int64_t size = info.uncompressed_size > static_cast<uint64_t>(INT64_MAX / 2)
                             ? INT64_MAX / 2
                             : static_cast<int64_t>(info.uncompressed_size);
    total += size;
    if (const char* limit = limitPassed(size, total, info.compressed_size, limits)) {
      PELog("unzip: refused entry %s, past the limit of its %s", name.c_str(), limit);
      return false;
    }
    return true;
  });
}

bool extractAll(Extraction& extraction, const std::vector<std::string>& prefixes, int stripCount) {
  unz_global_info64 global{};
  if (minizip().unzGetGlobalInfo64(extraction.archive, &global) == UNZ_OK && global.number_entry == 0) {
    return true;
  }
  return forEachEntry(extraction.archive, [&](const std::string& name, const unz_file_info64& info) {
    if (isSkipped(name, prefixes)) {
      PELog("skip: %s", name.c_str());
      return true;
    }
    return extractEntry(extraction, name, info, strippedName(name, stripCount));
  });
}

}  // namespace

bool zip(const std::string& archivePath, const std::string& baseFolder,
         const std::vector<std::string>& relativePaths) {
  const int64_t start = getCurrentTimeMillis();
  std::error_code ignored;
  // Written under a name of its own so that a failed archive never stands at the
  // path where callers look for a finished one; the archive already there stays
  // until the rename replaces it in one step.
  const std::string partPath = archivePath + ".part";
  fs::remove(partPath, ignored);
  bool complete = false;
  zipFile archive = minizip().zipOpen64(partPath.c_str(), APPEND_STATUS_CREATE);
  if (archive == nullptr) {
    PELog("Error %d opening archive for writing\n", ZIP_ERRNO);
  } else {
    complete = true;
    walkZipSources(baseFolder, relativePaths, [&](const std::string& entryName, const std::string& fullPath) {
      const std::string stored =
          entryName.substr(std::min(entryName.find_first_not_of("/\\"), entryName.size()));
      PELog("zip %s", stored.c_str());
      const int error = addFile(archive, stored, fullPath);
      if (error != ZIP_OK) {
        PELog("Error %d adding path to archive %s\n", error, fullPath.c_str());
        complete = false;
      }
    });
    const int error = minizip().zipClose(archive, nullptr);
    if (error != ZIP_OK) {
      PELog("Error %d closing archive for writing %s\n", error, archivePath.c_str());
      complete = false;
    }
    // Flushed and renamed in with its folder synced: a snapshot is the
    // child's backup.
    if (complete) complete = platform::moveIntoPlace(partPath, archivePath);
    if (!complete) fs::remove(partPath, ignored);
  }
  PELog("zip(%s,%s) took %lldms", archivePath.c_str(), baseFolder.c_str(),
        static_cast<long long>(getCurrentTimeMillis() - start));
  return complete;
}

int64_t unzip(const std::string& archivePath, const std::string& destination,
              const std::vector<std::string>& prefixes, int stripCount, const UnzipLimits& limits) {
  const int64_t start = getCurrentTimeMillis();
  ArchiveSource source(archivePath);
  Extraction extraction{source.openArchive(), destination, {}, limits};
  bool complete = false;
  if (extraction.archive == nullptr && !source.notRegular() && isEmptyArchive(archivePath)) {
    complete = true;
  } else if (extraction.archive == nullptr) {
    PELog("Error %d opening archive %s\n", UNZ_BADZIPFILE, archivePath.c_str());
  } else if (!checkEntries(extraction.archive, prefixes, limits)) {
    minizip().unzClose(extraction.archive);
  } else {
    std::error_code error;
    fs::create_directories(destination, error);
    extraction.root = fs::canonical(destination, error);
    if (error) {
      PELog("Error %d saving to '%s'\n", UNZ_ERRNO, destination.c_str());
    } else {
      complete = extractAll(extraction, prefixes, stripCount);
    }
    minizip().unzClose(extraction.archive);
  }
  PELog("unzip(%s,%s,%d) took %lldms, %lubytes", archivePath.c_str(), destination.c_str(), stripCount,
        static_cast<long long>(getCurrentTimeMillis() - start), static_cast<unsigned long>(extraction.total));
  return complete ? extraction.total : -1;
}

int64_t getZipSourceSize(const std::string& baseFolder, const std::vector<std::string>& relativePaths) {
  int64_t total = 0;
  walkZipSources(baseFolder, relativePaths, [&](const std::string&, const std::string& fullPath) {
    std::error_code error;
    const uintmax_t size = fs::file_size(fullPath, error);
    if (!error) total += static_cast<int64_t>(size);
  });
  return total;
}

bool isZipCandidate(const std::string& relativePath) {
  std::string name = getFileName(relativePath);
  if (name.empty()) name = getFileName(getDirectoryName(relativePath));
  if (name.empty()) return false;
  // A temporary file is half of a write, and no part of what is archived.
  return !startsWith(name, ".") && !endsWith(relativePath, ".zip") && !endsWith(relativePath, ".time") &&
         !PETemporaryFiles::isTemporary(relativePath);
}

bool isValidZip(const std::string& archivePath) {
  ArchiveSource source(archivePath);
  unzFile archive = source.openArchive();
  if (archive == nullptr) {
    if (!source.notRegular() && isEmptyArchive(archivePath)) return true;
    PELog("Error %d opening archive %s\n", UNZ_BADZIPFILE, archivePath.c_str());
    return false;
  }
  bool valid = false;
  unz_global_info64 global{};
  int error = minizip().unzGoToFirstFile(archive);
  if (minizip().unzGetGlobalInfo64(archive, &global) == UNZ_OK && global.number_entry == 0) {
    valid = true;
  } else if (error != UNZ_OK) {
    if (error == UNZ_END_OF_LIST_OF_FILE) {
      valid = true;
    } else {
      PELog("Error %d going to first entry in archive\n", error);
    }
  } else {
    for (;;) {
      unz_file_info64 info{};
      error = minizip().unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
      if (error != UNZ_OK) {
        PELog("Error %d getting entry info in archive\n", error);
        break;
      }
      error = minizip().unzGoToNextFile(archive);
      if (error == UNZ_END_OF_LIST_OF_FILE) {
        valid = true;
        break;
      }
      if (error != UNZ_OK) {
        PELog("Error %d going to next entry in archive\n", error);
        break;
      }
    }
  }
  minizip().unzClose(archive);
  return valid;
}

int copyDirectory(const std::string& source, const std::string& destination) {
  std::error_code error;
  fs::create_directories(destination, error);
  int first = error.value();
  fs::directory_iterator entries(source, error);
  for (fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    const std::string from = source + "/" + name;
    const std::string to = destination + "/" + name;
    int failed = 0;
    // Links are not followed: a copy of a project must not pull in files
    // from elsewhere, which a later package would then carry.
    if (isPlainFolder(from)) {
      failed = copyDirectory(from, to);
    } else if (isPlainFile(from)) {
      failed = copyFileBytes(from, to);
    }
    if (first == 0) first = failed;
  }
  if (error && first == 0) first = error.value();
  return first;
}
