/*
 * Opens a zip archive through minizip, from a path or a memory buffer, and serves its entries from
 * a map of names to positions and sizes. Both ways of opening end in setFilter, which fills that
 * map; fileExists and listFiles look only there, while getFileData uses the stored position to
 * move the archive and decompress. getFirstFilename, getNextFilename and getCurrentFileInfo bypass
 * the map, so they also see entries the filter left out. They share the archive's current entry
 * with setFilter and getFileData, so a read between two getNextFilename calls changes where the
 * walk continues.
 */
#include "engine/base/ZipFile.h"

#include <climits>
#include <cstdlib>
#include <set>
#include <unordered_map>

#include "engine/base/ZipMemorySource.h"
#include "platform/Minizip.h"

namespace engine {

using platform::minizip;

namespace {

// Entry names longer than this are not cached: minizip would hand them over cut
// short, under a name the archive does not hold.
constexpr size_t kNameBufferBytes = 257;
// minizip reads at most an unsigned int at once.
constexpr unsigned kReadChunk = 1u << 30;

// Deflate turns at most 1032 output bytes into one input byte; stored data
// is as long as it is. An entry declaring more than that is damaged, and its
// size must not decide how much memory a read takes.
constexpr uint64_t kDeflateMaximumRatio = 1032;
constexpr uint64_t kDeflateSlack = 1024;

// The position lets getFileData jump straight to an entry instead of searching the central
// directory again.
struct ZipEntryInfo {
  unz64_file_pos position;
  uint64_t uncompressedSize;
  uint64_t compressedSize;
  uLong method;
};

bool plausibleSize(const ZipEntryInfo& entry) {
  if (entry.method == 0) {
    return entry.uncompressedSize == entry.compressedSize;
  }
  // The first test keeps the product and sum in the second from wrapping around 64 bits. For 10
  // compressed bytes the limit is 10 * 1032 + 1024 = 11344 bytes.
  return entry.compressedSize <= (UINT64_MAX - kDeflateSlack) / kDeflateMaximumRatio &&
         entry.uncompressedSize <= entry.compressedSize * kDeflateMaximumRatio + kDeflateSlack;
}

// The current entry's information and name; false when either is missing.
bool currentEntry(unzFile archive, unz_file_info64* info, std::string* name) {
  // The longest name accepted is 256 bytes, which leaves room for the terminator that assign
  // relies on.
  char buffer[kNameBufferBytes];
  if (minizip().unzGetCurrentFileInfo64(archive, info, buffer, sizeof buffer, nullptr, 0, nullptr, 0) !=
          UNZ_OK ||
      info->size_filename >= kNameBufferBytes) {
    return false;
  }
  name->assign(buffer);
  return true;
}

}  // namespace

// The archive is null while nothing is open, and memorySource is set only for an archive opened
// from a buffer. minizip reads through that source until unzClose, so it must live at least that
// long.
struct ZipFilePrivate {
  unzFile archive = nullptr;
  std::unique_ptr<ZipMemorySource> memorySource;
  std::unordered_map<std::string, ZipEntryInfo> fileList;
};

ZipFile::ZipFile() : _data(std::make_unique<ZipFilePrivate>()) {}

ZipFile::ZipFile(const std::string& zipFile, const std::string& filter) : ZipFile() {
  _data->archive = minizip().unzOpen64(zipFile.c_str());
  setFilter(filter);
}

// Closing happens in the body, while the memory source the archive may use still exists; _data is
// destroyed afterwards.
ZipFile::~ZipFile() {
  if (_data->archive != nullptr) {
    minizip().unzClose(_data->archive);
  }
}

// The caller owns the returned object and must delete it.
ZipFile* ZipFile::createWithBuffer(const void* buffer, uint64_t size) {
  auto* zip = new ZipFile();
  if (!zip->initWithBuffer(buffer, size)) {
    delete zip;
    return nullptr;
  }
  return zip;
}

bool ZipFile::initWithBuffer(const void* buffer, uint64_t size) {
  if (buffer == nullptr || size == 0) {
    return false;
  }
  auto source = std::make_unique<ZipMemorySource>();
  source->base = static_cast<const unsigned char*>(buffer);
  source->size = size;
  zlib_filefunc64_def functions = makeMemoryFileFunctions(source.get());
  // The new archive is opened before the old one is given up, so a buffer without an archive
  // leaves the present archive and cache as they were.
  unzFile archive = minizip().unzOpen2_64(source.get(), &functions);
  if (archive == nullptr) {
    return false;
  }
  if (_data->archive != nullptr) {
    minizip().unzClose(_data->archive);
  }
  _data->archive = archive;
  // This assignment frees any former source, so it must follow the unzClose above. Moving the
  // pointer keeps the new source at the address minizip was given.
  _data->memorySource = std::move(source);
  setFilter(std::string());
  return true;
}

bool ZipFile::setFilter(const std::string& filter) {
  if (_data->archive == nullptr) {
    return false;
  }
  _data->fileList.clear();
  unz_file_info64 info;
  std::string name;
  for (int status = minizip().unzGoToFirstFile(_data->archive); status == UNZ_OK;
       status = minizip().unzGoToNextFile(_data->archive)) {
    // An entry that cannot be described is skipped without ending the walk, since continue still
    // runs unzGoToNextFile.
    if (!currentEntry(_data->archive, &info, &name)) {
      continue;
    }
    ZipEntryInfo entry{};
    if (minizip().unzGetFilePos64(_data->archive, &entry.position) != UNZ_OK) {
      continue;
    }
    if (filter.empty() || name.compare(0, filter.size(), filter) == 0) {
      entry.uncompressedSize = info.uncompressed_size;
      entry.compressedSize = info.compressed_size;
      entry.method = info.compression_method;
      // When the archive repeats a name, the later entry replaces the earlier one.
      _data->fileList[name] = entry;
    }
  }
  return true;
}

bool ZipFile::fileExists(const std::string& fileName) const { return _data->fileList.count(fileName) > 0; }

// For "a" the prefix is "a/", so "ab/x" does not match, while "a/b/c" and "a/b/d" both give "b/",
// which the set keeps once.
std::vector<std::string> ZipFile::listFiles(const std::string& dirPath) const {
  std::string directory = dirPath;
  if (directory.empty() || directory.back() != '/') {
    directory += '/';
  }
  std::set<std::string> names;
  for (const auto& [name, entry] : _data->fileList) {
    if (name.compare(0, directory.size(), directory) != 0) {
      continue;
    }
    const std::string rest = name.substr(directory.size());
    const size_t slash = rest.find('/');
    names.insert(slash == std::string::npos ? rest : rest.substr(0, slash + 1));
  }
  return {names.begin(), names.end()};
}

unsigned char* ZipFile::getFileData(const std::string& fileName, int64_t* size) {
  if (size != nullptr) {
    *size = 0;
  }
  const auto found = _data->fileList.find(fileName);
  if (_data->archive == nullptr || fileName.empty() || found == _data->fileList.end()) {
    return nullptr;
  }
  const ZipEntryInfo& entry = found->second;
  // The sizes come from the archive, so they are checked before one decides the allocation. The
  // INT64_MAX bound keeps the count representable in *size.
  if (entry.uncompressedSize > INT64_MAX || !plausibleSize(entry) ||
      minizip().unzGoToFilePos64(_data->archive, &entry.position) != UNZ_OK ||
      minizip().unzOpenCurrentFile(_data->archive) != UNZ_OK) {
    return nullptr;
  }
  // An empty entry still gets one byte, so it returns a non-null pointer with size 0, distinct
  // from a failure.
  auto* buffer =
      static_cast<unsigned char*>(std::malloc(entry.uncompressedSize == 0 ? 1 : entry.uncompressedSize));
  uint64_t read = 0;
  // A failed malloc skips the loop but still reaches unzCloseCurrentFile, so the entry is not left
  // open.
  while (buffer != nullptr && read < entry.uncompressedSize) {
    const uint64_t left = entry.uncompressedSize - read;
    const int count = minizip().unzReadCurrentFile(
        _data->archive, buffer + read, static_cast<unsigned>(left < kReadChunk ? left : kReadChunk));
    // Zero means the data ended early and a negative count is an error; both leave read short of
    // the declared size, which is tested below.
    if (count <= 0) {
      break;
    }
    read += static_cast<uint64_t>(count);
  }
  // A short read, or a CRC that does not match once all was read, means the
  // bytes are not the entry's: hand out nothing rather than a damaged file.
  const int closed = minizip().unzCloseCurrentFile(_data->archive);
  if (buffer == nullptr || read != entry.uncompressedSize || closed != UNZ_OK) {
    std::free(buffer);
    return nullptr;
  }
  if (size != nullptr) {
    *size = static_cast<int64_t>(read);
  }
  return buffer;
}

std::string ZipFile::getFirstFilename() { return nameAfterMove(unzGoToFirstFile); }

std::string ZipFile::getNextFilename() { return nameAfterMove(unzGoToNextFile); }

// An empty result stands alike for no open archive, no further entry and unreadable information.
std::string ZipFile::nameAfterMove(int (*move)(void* archive)) {
  std::string name;
  if (_data->archive != nullptr && move(_data->archive) == UNZ_OK) {
    getCurrentFileInfo(&name, nullptr);
  }
  return name;
}

int ZipFile::getCurrentFileInfo(std::string* fileName, unz_file_info_s* info) {
  if (_data->archive == nullptr) {
    fileName->clear();
    return UNZ_PARAMERROR;
  }
  char buffer[kNameBufferBytes];
  // The name's length is needed below even when the caller passes a null info.
  unz_file_info local;
  unz_file_info* target = info != nullptr ? info : &local;
  const int status =
      minizip().unzGetCurrentFileInfo(_data->archive, target, buffer, sizeof buffer, nullptr, 0, nullptr, 0);
  if (status != UNZ_OK) {
    fileName->clear();
    return status;
  }
  // minizip leaves a name that fills the buffer without its terminator.
  fileName->assign(buffer, target->size_filename < sizeof buffer ? target->size_filename : sizeof buffer);
  return status;
}

}  // namespace engine
