// Moving bytes: whole-file reads into growable buffers, zip entries, atomic writes,
// extensions and sizes.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "platform/AtomicFile.h"
#include "platform/Minizip.h"
#include "platform/Platform.h"

namespace engine {

using platform::minizip;

FileUtils::Status FileUtils::getContents(const std::string& filename, ResizableBuffer* buffer) {
  if (filename.empty()) return Status::NotFound;
  std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
  if (fullPath.empty()) return Status::NotFound;
  std::string systemPath = FileUtils::getInstance()->toFileSystemPath(fullPath);

  // Checked on what was opened, not on the name first: a picture or a sound
  // the user chose may be a FIFO or a device by the time it is read, and
  // those are refused at once, never waited on.
  bool notRegular = false;
  const int fd = platform::openRegularFile(systemPath, &notRegular);
  if (fd < 0) {
    if (notRegular) return Status::NotRegularFile;
    // A file that is there but may not be read fails to open; one that is
    // not there cannot be read.
    return errno == EACCES || errno == EPERM ? Status::OpenFailed : Status::ReadFailed;
  }
  struct stat info {};
  FILE* file = ::fstat(fd, &info) == 0 ? ::fdopen(fd, "rb") : nullptr;
  if (file == nullptr) {
    ::close(fd);
    return Status::ReadFailed;
  }

  // Sized once from stat and never read beyond it, even when the file has grown.
  const size_t size = static_cast<size_t>(info.st_size);
  buffer->resize(size);
  void* bytes = buffer->bytes();
  if (size > 0 && bytes == nullptr) {
    // The buffer could not grow; reading on would write into memory it does not own.
    std::fclose(file);
    return Status::ReadFailed;
  }
  size_t read = size > 0 ? std::fread(bytes, 1, size, file) : 0;
  std::fclose(file);
  if (read < size) {
    buffer->resize(read);
    return Status::ReadFailed;
  }
  return Status::Ok;
}

std::string FileUtils::getStringFromFile(const std::string& filename) {
  std::string text;
  ResizableBufferAdapter<std::string> buffer(&text);
  getContents(filename, &buffer);
  return text;
}

Data FileUtils::getDataFromFile(const std::string& filename) {
  Data data;
  ResizableBufferAdapter<Data> buffer(&data);
  getContents(filename, &buffer);
  return data;
}

unsigned char* FileUtils::readFileFromZip(const std::string& zipFilePath, const std::string& filename,
                                          int64_t* size) {
  *size = 0;
  if (zipFilePath.empty()) return nullptr;
  unzFile archive = minizip().unzOpen(FileUtils::getInstance()->toFileSystemPath(zipFilePath).c_str());
  if (archive == nullptr) return nullptr;

  unsigned char* bytes = nullptr;
  unz_file_info info{};
  char name[256];
  // Case-sensitive exact match; an entry name longer than 255 bytes is never found.
  if (minizip().unzLocateFile(archive, filename.c_str(), 1) == UNZ_OK &&
      minizip().unzGetCurrentFileInfo(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0) == UNZ_OK &&
      minizip().unzOpenCurrentFile(archive) == UNZ_OK) {
    bytes = static_cast<unsigned char*>(std::malloc(info.uncompressed_size > 0 ? info.uncompressed_size : 1));
    int read =
        bytes ? minizip().unzReadCurrentFile(archive, bytes, static_cast<unsigned>(info.uncompressed_size))
              : -1;
    if (read >= 0 && static_cast<uLong>(read) == info.uncompressed_size) {
      *size = static_cast<int64_t>(info.uncompressed_size);
    } else {
      std::free(bytes);
      bytes = nullptr;
    }
    minizip().unzCloseCurrentFile(archive);
  }
  minizip().unzClose(archive);
  return bytes;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
  // Lends the string's own bytes to a Data and takes them back, so nothing is copied.
  Data data;
  data.fastSet(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())),
               static_cast<int64_t>(text.size()));
  bool written = writeDataToFile(data, fullPath);
  data.fastSet(nullptr, 0);
  return written;
}

// Written aside and renamed over the target: a failed or short write reports false
// and leaves any old file whole.
bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) {
  std::string systemPath = FileUtils::getInstance()->toFileSystemPath(fullPath);
  return platform::writeFileAtomically(systemPath, data.getBytes(), static_cast<size_t>(data.getSize()));
}

std::string FileUtils::getFileExtension(const std::string& filePath) {
  size_t dot = filePath.find_last_of('.');
  if (dot == std::string::npos) return "";
  std::string extension = filePath.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

int64_t FileUtils::getFileSize(const std::string& filepath) {
  std::string path = filepath;
  if (!isAbsolutePath(path)) {
    path = fullPathForFilename(path);
    if (path.empty()) return 0;
  }
  struct stat info {};
  if (::stat(toFileSystemPath(path).c_str(), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

std::string FileUtils::toFileSystemPath(const std::string& path) { return path; }

}  // namespace engine
