// Opening a file of outside data: what the path names is looked at through the
// descriptor that was opened, never by its name first.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Platform.h"

namespace platform {

int openRegularFile(const std::string& path, bool* notRegular) {
  if (notRegular != nullptr) *notRegular = false;
  if (path.empty()) return -1;
  // O_NONBLOCK lets a FIFO open at once, with no writer; O_NOCTTY keeps a
  // terminal from becoming ours by being opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A socket (or a device with no driver behind it) cannot be opened at
    // all: still something other than a file stands there.
    if (errno == ENXIO && notRegular != nullptr) *notRegular = true;
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (notRegular != nullptr) *notRegular = true;
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace platform
