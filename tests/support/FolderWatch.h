// Watches folder trees (inotify, every folder below them, also the ones made
// while it watches) and notes when each change to a file happened, so a test
// can tell when another process began and ended writing there.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace halcytest {

class FolderWatch {
 public:
  using Clock = std::chrono::steady_clock;
  struct Change {
    Clock::time_point when;
    std::string path;
  };

  explicit FolderWatch(const std::vector<std::string>& roots) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0) return;
    for (const std::string& root : roots) addTree(root);
    reader_ = std::thread([this] { read(); });
  }
  ~FolderWatch() {
    done_ = true;
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool isWatching() const { return fd_ >= 0; }

  // The changes noted since the time, oldest first.
  std::vector<Change> since(Clock::time_point start) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Change> found;
    for (const Change& change : changes_) {
      if (change.when >= start) found.push_back(change);
    }
    return found;
  }
  // When the last change was noted; the epoch before any.
  Clock::time_point lastChange() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return changes_.empty() ? Clock::time_point() : changes_.back().when;
  }
  // Waits until nothing changed for `quiet`, at most `longest`; whether it
  // went quiet.
  bool waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds longest) const {
    const Clock::time_point end = Clock::now() + longest;
    while (Clock::now() < end) {
      if (Clock::now() - lastChange() >= quiet) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  static constexpr uint32_t kEvents =
      IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_DELETE_SELF;

  void addTree(const std::string& root) {
    addFolder(root);
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_directory(error) && !it->is_symlink(error)) addFolder(it->path().string());
    }
  }
  void addFolder(const std::string& folder) {
    const int watch = inotify_add_watch(fd_, folder.c_str(), kEvents);
    if (watch >= 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      folders_[watch] = folder;
    }
  }

  void read() {
    alignas(inotify_event) char buffer[16384];
    while (!done_) {
      pollfd waiting{fd_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const ssize_t length = ::read(fd_, buffer, sizeof buffer);
      if (length <= 0) continue;
      const Clock::time_point now = Clock::now();
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        std::string path;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          auto folder = folders_.find(event->wd);
          if (folder == folders_.end()) continue;
          path = folder->second + (event->len > 0 ? "/" + std::string(event->name) : "");
        }
        // A folder made (or moved in) is watched at once, with what it holds.
        if ((event->mask & (IN_CREATE | IN_MOVED_TO)) != 0 && (event->mask & IN_ISDIR) != 0) addTree(path);
        std::lock_guard<std::mutex> lock(mutex_);
        changes_.push_back({now, path});
      }
    }
  }

  int fd_ = -1;
  std::atomic<bool> done_{false};
  mutable std::mutex mutex_;
  std::map<int, std::string> folders_;
  std::vector<Change> changes_;
  std::thread reader_;
};

}  // namespace halcytest
