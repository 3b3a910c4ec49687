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

namespace platform {
namespace {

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
int createTemporaryBeside(const std::string& target, mode_t mode, std::string* temporary) {
  static std::atomic<unsigned> counter{0};
  std::string folder = folderOf(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = folder + "/.halcy-write-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t size, mode_t newFileMode) {
  if (path.empty()) return false;
  struct stat existing {};
  bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return false;
  if (exists && !S_ISREG(existing.st_mode)) return writeInPlace(path, bytes, size);

  // Renaming over a link would replace the link itself; write where it points.
  std::string target = path;
  struct stat link {};
  if (exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) target = resolved;
  }

  std::string temporary;
  int fd = createTemporaryBeside(target, newFileMode, &temporary);
  if (fd < 0) return false;
  if (exists) ::fchmod(fd, existing.st_mode & 07777);
  bool ok = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(folderOf(target));
  return true;
}

bool writeFileAtomically(const std::string& path, const std::string& contents) {
  return writeFileAtomically(path, contents.data(), contents.size(), 0600);
}

}  // namespace platform
