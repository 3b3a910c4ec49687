// The process's resident memory, and a guard that ends the process when it
// passes a limit, so that a fault under test fails the test instead of
// taking the machine's memory.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace halcytest {

// The process's resident memory now ("VmRSS:") or at its highest ("VmHWM:"), in MB.
inline long residentMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size()) / 1024;
  }
  return 0;
}

class MemoryGuard {
 public:
  explicit MemoryGuard(long limitMb) : limitMb_(limitMb), thread_([this] { watch(); }) {}
  ~MemoryGuard() {
    stop_ = true;
    thread_.join();
  }
  MemoryGuard(const MemoryGuard&) = delete;
  MemoryGuard& operator=(const MemoryGuard&) = delete;

 private:
  void watch() {
    while (!stop_) {
      if (residentMb("VmRSS:") > limitMb_) {
        std::fprintf(stderr, "resident memory passed %ld MB\n", limitMb_);
        std::_Exit(1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  long limitMb_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace halcytest
