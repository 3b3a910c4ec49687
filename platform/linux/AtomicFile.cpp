// Temporary file beside the target, fsync, rename, then fsync of the folder so the
// rename itself is durable.
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

constexpr const char* kTemporaryPrefix = ".halcy-write-";

// Writes every byte or reports failure: a short write is retried, and a write that
// makes no progress (a full disk, a file-size limit) fails.
bool writeAll(int fd, const void* bytes, std::size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    ssize_t written = ::write(fd, next, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool writeInPlace(const std::string& path, const void* bytes, std::size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes, size);
  return ::close(fd) == 0 && ok;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name of our own beside the target: short, so a target near the name-length
// limit still gets one, and unique across threads and processes.
std::string nextTemporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return folderOf(target) + "/" + kTemporaryPrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

int createTemporaryBeside(const std::string& target, mode_t mode, std::string* temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = nextTemporaryName(target);
    int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Where a write goes: the file itself when the path is a link, nothing when the
// path is a folder. Sets `inPlace` for targets that are no regular file.
bool resolveTarget(const std::string& path, struct stat* existing, bool* exists, bool* inPlace,
                   std::string* target) {
  if (path.empty()) return false;
  *exists = ::stat(path.c_str(), existing) == 0;
  if (*exists && S_ISDIR(existing->st_mode)) return false;
  *inPlace = *exists && !S_ISREG(existing->st_mode);
  // Renaming over a link would replace the link itself; write where it points.
  *target = path;
  struct stat link {};
  if (*exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) *target = resolved;
  }
  return true;
}

enum class Flush { toDisk, no };

// Fills the open temporary file, flushes it (unless told not to) and renames it
// over the target; the temporary file is gone afterwards whatever happened.
template <class Fill>
bool replaceThrough(int fd, const std::string& temporary, const std::string& target, const struct stat& existing,
                    bool exists, const Fill& fill, Flush flush = Flush::toDisk) {
  if (exists) ::fchmod(fd, existing.st_mode & 07777);
  bool ok = fill(fd) && (flush == Flush::no || ::fsync(fd) == 0);
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  if (flush == Flush::toDisk) syncFolder(folderOf(target));
  return true;
}

bool replaceBeside(const std::string& path, const void* bytes, std::size_t size, mode_t newFileMode, Flush flush) {
  struct stat existing {};
  bool exists = false;
  bool inPlace = false;
  std::string target;
  if (!resolveTarget(path, &existing, &exists, &inPlace, &target)) return false;
  if (inPlace) return writeInPlace(path, bytes, size);
  std::string temporary;
  int fd = createTemporaryBeside(target, newFileMode, &temporary);
  if (fd < 0) return false;
  return replaceThrough(
      fd, temporary, target, existing, exists, [&](int out) { return writeAll(out, bytes, size); }, flush);
}

// Copies what is left to read of one descriptor into another.
bool copyAll(int input, int output) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(input, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0;
    if (!writeAll(output, buffer.data(), static_cast<std::size_t>(got))) return false;
  }
}

}  // namespace

void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t size, mode_t newFileMode) {
  return replaceBeside(path, bytes, size, newFileMode, Flush::toDisk);
}

bool writeFileAtomicallyThrough(const std::string& path, const std::string& temporary, const void* bytes,
                                std::size_t size, mode_t newFileMode) {
  struct stat existing {};
  bool exists = false;
  bool inPlace = false;
  std::string target;
  if (temporary.empty() || !resolveTarget(path, &existing, &exists, &inPlace, &target)) return false;
  if (inPlace) return writeInPlace(path, bytes, size);
  // A write that was killed leaves its temporary file; it is ours to clear.
  struct stat stale {};
  if (::lstat(temporary.c_str(), &stale) == 0) {
    if (S_ISDIR(stale.st_mode) || ::unlink(temporary.c_str()) != 0) return false;
  }
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
  if (fd < 0) return false;
  return replaceThrough(fd, temporary, target, existing, exists,
                        [&](int out) { return writeAll(out, bytes, size); });
}

// What a file put in place may replace: nothing, a file, or a link, which is
// replaced itself and never written through. Sets `replacesFile` when the
// target is a file whose mode the new one keeps.
bool mayReplace(const std::string& path, struct stat* existing, bool* replacesFile) {
  if (path.empty()) return false;
  if (::lstat(path.c_str(), existing) != 0) {
    *replacesFile = false;
    return errno == ENOENT;
  }
  *replacesFile = S_ISREG(existing->st_mode);
  return *replacesFile || S_ISLNK(existing->st_mode);
}

bool moveIntoPlace(const std::string& temporary, const std::string& path) {
  struct stat existing {};
  bool replacesFile = false;
  int fd = -1;
  struct stat written {};
  // Only a file the writer finished is put in place, and only over a file.
  bool ok = mayReplace(path, &existing, &replacesFile) &&
            (fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) >= 0 &&
            ::fstat(fd, &written) == 0 && S_ISREG(written.st_mode) && ::fsync(fd) == 0;
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(folderOf(path));
  return true;
}

bool copyFileAtomically(const std::string& source, const std::string& destination) {
  const int input = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (input < 0) return false;
  struct stat from {};
  bool ok = ::fstat(input, &from) == 0 && S_ISREG(from.st_mode);
  // The descriptor of a regular file reads in blocking mode from here on.
  ok = ok && ::fcntl(input, F_SETFL, ::fcntl(input, F_GETFL) & ~O_NONBLOCK) == 0;
  struct stat existing {};
  bool replacesFile = false;
  ok = ok && mayReplace(destination, &existing, &replacesFile);
  // A copy onto the source itself would read what it is truncating.
  ok = ok && !(replacesFile && existing.st_dev == from.st_dev && existing.st_ino == from.st_ino);
  std::string temporary;
  const int fd = ok ? createTemporaryBeside(destination, from.st_mode & 0777, &temporary) : -1;
  // The copy takes the source's mode, as a copy of a file does.
  ok = fd >= 0 && replaceThrough(fd, temporary, destination, from, true,
                                 [&](int out) { return copyAll(input, out); });
  ::close(input);
  return ok;
}

std::string temporaryPathBeside(const std::string& path) {
  // Encoders choose their format by the extension: the name keeps the target's.
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const std::string extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? path.substr(dot) : "";
  std::string temporary = nextTemporaryName(path) + extension;
  struct stat taken {};
  while (::lstat(temporary.c_str(), &taken) == 0) temporary = nextTemporaryName(path) + extension;
  return temporary;
}

bool isAtomicWriteTemporaryName(const std::string& name) { return name.rfind(kTemporaryPrefix, 0) == 0; }

bool writeFileAtomically(const std::string& path, const std::string& contents) {
  return writeFileAtomically(path, contents.data(), contents.size(), 0600);
}

bool replaceFileUnflushed(const std::string& path, const std::string& contents) {
  return replaceBeside(path, contents.data(), contents.size(), 0600, Flush::no);
}

}  // namespace platform
