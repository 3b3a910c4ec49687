// Writes ZIP archives entry by entry with any name and any file mode, so tests
// and fuzz seeds can hold the entries a careless or hostile archiver makes.
#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <string>

namespace halcytest {

class ZipArchiveWriter {
 public:
  explicit ZipArchiveWriter(const std::string& path) : zip_(zipOpen64(path.c_str(), APPEND_STATUS_CREATE)) {}
  ~ZipArchiveWriter() { close(); }
  ZipArchiveWriter(const ZipArchiveWriter&) = delete;
  ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

  bool isOpen() const { return zip_ != nullptr; }

  // A regular file; `mode` goes into the Unix bits of the external attributes.
  ZipArchiveWriter& file(const std::string& name, const std::string& content,
                         unsigned mode = S_IFREG | 0644) {
    return add(name, content, mode);
  }

  // A folder entry; the name ends with '/'.
  ZipArchiveWriter& folder(const std::string& name) { return add(name, "", S_IFDIR | 0755); }

  // A symbolic link whose content is the link's target.
  ZipArchiveWriter& link(const std::string& name, const std::string& target) {
    return add(name, target, S_IFLNK | 0777);
  }

  // `size` zero bytes, which deflate to about a thousandth of that.
  ZipArchiveWriter& zeros(const std::string& name, size_t size) {
    if (zip_ == nullptr) return *this;
    zip_fileinfo info{};
    info.external_fa = static_cast<uLong>(S_IFREG | 0644) << 16;
    zipOpenNewFileInZip64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_BEST_COMPRESSION, size >= 0xFFFFFFFFu ? 1 : 0);
    const std::string block(64 * 1024, '\0');
    for (size_t done = 0; done < size; done += block.size()) {
      const size_t count = size - done < block.size() ? size - done : block.size();
      zipWriteInFileInZip(zip_, block.data(), static_cast<unsigned>(count));
    }
    zipCloseFileInZip(zip_);
    return *this;
  }

  // `size` bytes that do not compress, stored deflated all the same.
  ZipArchiveWriter& noise(const std::string& name, size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 0x12345678u;
    for (char& byte : bytes) {
      state = state * 1664525u + 1013904223u;
      byte = static_cast<char>(state >> 24);
    }
    return add(name, bytes, S_IFREG | 0644);
  }

  void close() {
    if (zip_ != nullptr) zipClose(zip_, nullptr);
    zip_ = nullptr;
  }

 private:
  ZipArchiveWriter& add(const std::string& name, const std::string& content, unsigned mode) {
    if (zip_ == nullptr) return *this;
    zip_fileinfo info{};
    info.external_fa = static_cast<uLong>(mode) << 16;
    // Version made by 3 (Unix) << 8, so readers take the mode bits as Unix bits.
    zipOpenNewFileInZip4_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                            0, (3 << 8) | 20, 0, 0);
    if (!content.empty()) zipWriteInFileInZip(zip_, content.data(), static_cast<unsigned>(content.size()));
    zipCloseFileInZip(zip_);
    return *this;
  }

  zipFile zip_;
};

}  // namespace halcytest
