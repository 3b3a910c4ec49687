// A full disk or a read-only folder on demand, as a family's machine has them.
// Root ignores permissions, so where the test runs as root the process moves
// into a mount namespace of its own (once; nothing it mounts is seen outside
// it) and mounts a small tmpfs over the folder, or binds the folder over
// itself read-only. Elsewhere the caller falls back on what a plain user
// meets: a file-size limit (FileSizeLimit.h) or a folder of mode 0555.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace halcytest {

class ScopedMount {
 public:
  enum Kind { SMALL_DISK, READ_ONLY };

  // SMALL_DISK: an empty tmpfs of `bytes` over the folder (what it held is
  // hidden until the end). READ_ONLY: the folder itself, read-only.
  ScopedMount(const std::string& folder, Kind kind, size_t bytes = 0) : folder_(folder) {
    if (!ownNamespace()) return;
    if (kind == SMALL_DISK) {
      const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
      mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    } else {
      mounted_ = ::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0;
      if (mounted_ &&
          ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        ::umount2(folder_.c_str(), MNT_DETACH);
        mounted_ = false;
      }
    }
  }
  ~ScopedMount() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;

  bool mounted() const { return mounted_; }

  // Whether mounts can be made here at all (root with the right to make a
  // mount namespace).
  static bool available() { return ownNamespace(); }

 private:
  static bool ownNamespace() {
    static const bool made = [] {
      if (::geteuid() != 0) return false;
      if (::unshare(CLONE_NEWNS) != 0) return false;
      // Nothing mounted here may reach the namespace the test came from.
      return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return made;
  }

  std::string folder_;
  bool mounted_ = false;
};

}  // namespace halcytest
