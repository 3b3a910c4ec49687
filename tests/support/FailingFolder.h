// A folder that refuses writes for as long as one of these lives, the way a
// family's machine does: a full disk, or a folder that cannot be written to.
// As root a small tmpfs or a read-only bind mount (ScopedMount.h); as any
// other user a file-size limit or the folder's mode 0555, which then stop the
// same writes.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/FileSizeLimit.h"
#include "support/ScopedMount.h"

namespace halcytest {

class FailingFolder {
 public:
  enum Kind { FULL, READ_ONLY };
  // Each way a folder refuses, with the reason the user is told for it.
  struct Way {
    Kind kind;
    const char* reason;
  };
  static constexpr Way kWays[] = {{FULL, "The disk is full"}, {READ_ONLY, "The folder cannot be written to"}};

  // FULL: the folder takes at most `bytes` more; READ_ONLY: nothing can be
  // written in it.
  FailingFolder(const std::string& folder, Kind kind, size_t bytes = 64 * 1024) : folder_(folder) {
    if (kind == FULL) {
      mountFull(bytes);
    } else {
      mount_ = std::make_unique<ScopedMount>(folder, ScopedMount::READ_ONLY);
    }
    if (mount_ != nullptr && mount_->mounted()) return;
    mount_.reset();
    if (kind == FULL) {
      limit_ = std::make_unique<FileSizeLimit>(static_cast<rlim_t>(bytes));
    } else {
      chmodded_ = ::chmod(folder.c_str(), 0555) == 0;
    }
  }
  ~FailingFolder() {
    if (chmodded_) ::chmod(folder_.c_str(), 0755);
  }
  FailingFolder(const FailingFolder&) = delete;
  FailingFolder& operator=(const FailingFolder&) = delete;

  // False when nothing here stops a write (root without mounts ignores a
  // folder's mode): the test has nothing to show then.
  bool refuses() const { return mount_ != nullptr || limit_ != nullptr || (chmodded_ && ::geteuid() != 0); }

 private:
  // A tmpfs over the folder that holds what the folder held and room for
  // `bytes` more (a tmpfs counts whole pages per file). What is written in
  // it goes with it.
  void mountFull(size_t bytes) {
    namespace fs = std::filesystem;
    if (!ScopedMount::available()) return;
    std::error_code error;
    const fs::path held = fs::path(folder_).parent_path() / (fs::path(folder_).filename().string() + ".held");
    fs::remove_all(held, error);
    fs::copy(folder_, held, fs::copy_options::recursive, error);
    if (error) return;
    constexpr size_t kPage = 4096;
    size_t used = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(held, error)) {
      if (entry.is_regular_file(error)) used += (entry.file_size(error) + kPage - 1) / kPage * kPage;
    }
    mount_ = std::make_unique<ScopedMount>(folder_, ScopedMount::SMALL_DISK, used + bytes);
    if (mount_->mounted()) fs::copy(held, folder_, fs::copy_options::recursive, error);
    fs::remove_all(held, error);
  }

  std::string folder_;
  std::unique_ptr<ScopedMount> mount_;
  std::unique_ptr<FileSizeLimit> limit_;
  bool chmodded_ = false;
};

}  // namespace halcytest
