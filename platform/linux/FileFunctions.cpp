// The file and folder functions the application reaches its data through.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Bundle.h"
#include "platform/FileServices.h"
#include "platform/Platform.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string joined(const std::string& root, const std::string& subPath) {
  return subPath.empty() ? root : root + "/" + subPath;
}

// Links count as entries of their own: a dangling link is still something to remove.
bool somethingAt(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

off_t sizeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

bool writeAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t wrote = ::write(fd, bytes, count);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes += wrote;
    count -= static_cast<size_t>(wrote);
  }
  return true;
}

// Copies the bytes of a regular file through its opened descriptor: a FIFO or
// a device put in the file's place after it was looked at is refused, never
// waited on; so is a destination that is no file (a FIFO fails to open
// without a reader). The copy takes the source's permissions, and a
// destination that is the source itself is left alone.
bool copyRegularFile(const fs::path& source, const fs::path& destination) {
  bool notRegular = false;
  const int input = openRegularFile(source, &notRegular);
  // What is no longer a file is left out, as the walk leaves out other special files.
  if (input < 0) return notRegular;
  struct stat from {};
  struct stat to {};
  const int output = ::fstat(input, &from) == 0
                         ? ::open(destination.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                  from.st_mode & 0777)
                         : -1;
  bool copied = output >= 0 && ::fstat(output, &to) == 0 && S_ISREG(to.st_mode) &&
                (to.st_dev != from.st_dev || to.st_ino != from.st_ino) && ::ftruncate(output, 0) == 0;
  std::vector<char> buffer(copied ? 64 * 1024 : 0);
  while (copied) {
    const ssize_t got = ::read(input, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    copied = writeAll(output, buffer.data(), static_cast<size_t>(got));
  }
  if (copied) copied = ::fchmod(output, from.st_mode & 07777) == 0;
  if (output >= 0 && ::close(output) != 0) copied = false;
  ::close(input);
  return copied;
}

// Copies what the source holds, never a link: a link is copied as the file
// or folder it leads to, so that a copy out of the installation is the
// user's own and a write to it never reaches the installed file. Dangling
// links and other special files are left out; a folder already on the way
// down (a link back to a parent) is not entered again.
bool copyContent(const fs::path& source, const fs::path& destination,
                 std::vector<std::pair<dev_t, ino_t>>& path) {
  struct stat info {};
  if (::stat(source.c_str(), &info) != 0) return true;
  std::error_code error;
  if (S_ISREG(info.st_mode)) return copyRegularFile(source, destination);
  if (!S_ISDIR(info.st_mode)) return true;
  const std::pair<dev_t, ino_t> folder(info.st_dev, info.st_ino);
  if (std::find(path.begin(), path.end(), folder) != path.end()) return true;
  if (!fs::create_directory(destination, error) && error) return false;
  path.push_back(folder);
  bool copied = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
    copied = copyContent(entry.path(), destination / entry.path().filename(), path) && copied;
  }
  path.pop_back();
  return copied && !error;
}

bool copyContent(const std::string& source, const std::string& destination) {
  std::vector<std::pair<dev_t, ino_t>> path;
  return copyContent(fs::path(source), fs::path(destination), path);
}

}  // namespace

std::string getApplicationSupportPath(const std::string& subPath) {
  return joined(withoutTrailingSlash(dataDirectory()), subPath);
}

std::string getCachesPath(const std::string& subPath) {
  return joined(withoutTrailingSlash(cacheDirectory()), subPath);
}

std::string getBundleIdentifier() { return kBundleId; }

void removeFile(const std::string& path) {
  if (!somethingAt(path)) return;
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

void moveFile(const std::string& source, const std::string& destination) {
  if (!somethingAt(source)) return;
  std::error_code error;
  // A file renamed over a file replaces it in one step: the destination is
  // never missing in between, and the folder is synced so the move lasts.
  if (fs::is_regular_file(fs::symlink_status(source, error)) &&
      !fs::is_directory(fs::symlink_status(destination, error))) {
    fs::rename(source, destination, error);
    if (!error) {
      syncFolder(fs::path(destination).parent_path().string());
      return;
    }
  }
  removeFile(destination);
  // A link moved as it is would leave the destination leading where the
  // link led (into the installation, say): it moves as its content.
  if (!fs::is_symlink(fs::symlink_status(source, error))) {
    fs::rename(source, destination, error);
    if (!error) return;
  }
  // Across file systems a move is a copy followed by a removal.
  if (copyContent(source, destination)) removeFile(source);
}

void copyFile(const std::string& source, const std::string& destination) {
  if (!somethingAt(source)) return;
  // A file replaces a file whole or not at all: the old one stays until the
  // copy is complete.
  struct stat info {};
  struct stat there {};
  if (::stat(source.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      !(::lstat(destination.c_str(), &there) == 0 && S_ISDIR(there.st_mode))) {
    copyFileAtomically(source, destination);
    return;
  }
  removeFile(destination);
  copyContent(source, destination);
}

bool isDirectory(const std::string& path) { return directoryExistsAtPath(path); }

bool writeFileAtomically(const std::string& path, const char* bytes, std::size_t length) {
  if (bytes == nullptr && length > 0) return false;
  return writeFileAtomicallyThrough(path, path + ".tmp", bytes, length);
}

bool writeFile(const std::string& path, const std::string& bytes) {
  return writeFileAtomically(path, bytes.data(), bytes.size());
}

std::vector<std::string> listDirectory(const std::string& path) {
  std::vector<std::string> names;
  DIR* folder = path.empty() ? nullptr : ::opendir(path.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(composedName(name));
  }
  ::closedir(folder);
  return names;
}

bool copyResourceFile(const std::string& name, const std::string& destination, bool keepIfSameSize) {
  std::string source = Bundle::mainBundle().pathForResource(name);
  if (source.empty()) return false;
  if (somethingAt(destination)) {
    if (keepIfSameSize && sizeOf(source) == sizeOf(destination)) return true;
    removeFile(destination);
  }
  copyFile(source, destination);
  return true;
}

void clearCachesDirectory() {
  std::string root = getCachesPath("");
  for (const std::string& name : listDirectory(root)) removeFile(root + "/" + name);
}

std::string saveToPictures(const std::string& source, const std::string& name) {
  if (!somethingAt(source) || name.empty()) return "";
  const std::string safe = sanitizedFileName(name);
  const size_t dot = safe.find_last_of('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? safe : safe.substr(0, dot);
  const std::string extension = safe.substr(stem.size());
  // A second picture of the same name is kept beside the first, never
  // dropped: the child was told it was saved.
  constexpr int kTries = 10000;
  const std::string folder = picturesDirectory();
  // The picture is copied whole under a temporary name first and then linked
  // to its own: a copy cut short never stands under the name, and linking
  // refuses a name taken meanwhile by another writer.
  const std::string whole = temporaryPathBeside(folder + "/" + safe);
  if (!copyFileAtomically(source, whole)) return "";
  std::string saved;
  for (int n = 1; n <= kTries && saved.empty(); ++n) {
    const std::string candidate = n == 1 ? safe : stem + "-" + std::to_string(n) + extension;
    const std::string target = folder + "/" + candidate;
    if (::link(whole.c_str(), target.c_str()) == 0) {
      saved = candidate;
    } else if (errno != EEXIST) {
      // A file system without links: the copy goes to the name itself, and
      // copy_options::none refuses a name that is taken.
      std::error_code error;
      if (fs::copy_file(source, target, fs::copy_options::none, error)) {
        saved = candidate;
      } else if (error != std::errc::file_exists) {
        break;
      }
    }
  }
  ::unlink(whole.c_str());
  if (!saved.empty()) syncFolder(folder);
  return saved;
}

std::string sanitizedFileName(const std::string& title) {
  std::string name;
  for (unsigned char c : title) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) {
      name.push_back('_');
    } else {
      name.push_back(static_cast<char>(c));
    }
  }
  size_t first = name.find_first_not_of(". ");
  name = first == std::string::npos ? std::string() : name.substr(first);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // Cut at a character boundary, never inside a UTF-8 sequence.
  constexpr size_t kLongest = 200;
  if (name.size() > kLongest) {
    size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name.empty() ? "untitled" : name;
}

bool initPlatform() {
  createDirectories(getApplicationSupportPath(""));
  createDirectories(getCachesPath(""));
  return isDirectory(getApplicationSupportPath("")) && isDirectory(getCachesPath(""));
}

}  // namespace platform
