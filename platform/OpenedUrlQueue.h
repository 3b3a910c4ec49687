// URLs and files the application was opened with, waiting for the application.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Filled by the process entry and by the listener of the single instance (on its
// own thread); the application takes them on the engine thread, in arrival order.
class OpenedUrlQueue {
 public:
  // The queue of the process, made on first use and never released.
  static OpenedUrlQueue& sharedInstance() {
    static OpenedUrlQueue* queue = new OpenedUrlQueue();
    return *queue;
  }

  void push(const std::vector<std::string>& urls) {
    std::lock_guard<std::mutex> hold(_lock);
    _urls.insert(_urls.end(), urls.begin(), urls.end());
  }

  // Every waiting URL, oldest first; each is handed out once.
  std::vector<std::string> takeAll() {
    std::lock_guard<std::mutex> hold(_lock);
    std::vector<std::string> taken;
    taken.swap(_urls);
    return taken;
  }

 private:
  std::mutex _lock;
  std::vector<std::string> _urls;
};

}  // namespace platform
