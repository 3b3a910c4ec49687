// The process's own figures as the kernel and the C library tell them:
// resident memory, the heap in use, threads, and resident memory by mapping.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace halcytest {

// The process's resident memory in kB and its thread count, from
// /proc/self/status, and the part of it the heap holds in use: what is
// resident beside that is code, the GL driver's mappings and thread stacks.
struct ProcessFigures {
  long residentKb = 0;
  long heapKb = 0;
  int threads = 0;

  static ProcessFigures now() {
    ProcessFigures figures;
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("VmRSS:", 0) == 0) figures.residentKb = std::atol(line.c_str() + 6);
      if (line.rfind("Threads:", 0) == 0) figures.threads = std::atoi(line.c_str() + 8);
    }
    const struct mallinfo2 heap = ::mallinfo2();
    figures.heapKb = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
    return figures;
  }
  std::string line() const {
    std::ostringstream out;
    out << "resident " << residentKb / 1024 << " MB (heap in use " << heapKb / 1024 << " MB), " << threads
        << " threads";
    return out.str();
  }
  // Resident kB by what is mapped, from /proc/self/smaps: a file by its
  // path, the heap, thread stacks and anonymous mappings (where the GL
  // driver and the allocator's arenas beside the main heap lie) as such.
  static std::map<std::string, long> residentByMapping() {
    std::map<std::string, long> resident;
    std::ifstream in("/proc/self/smaps");
    std::string line;
    std::string name;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') != std::string::npos &&
          line.find(':') > line.find(' ')) {
        // "start-end perms offset dev inode   path"
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, name);
        if (name.empty()) name = "[anonymous]";
        continue;
      }
      if (line.rfind("Rss:", 0) == 0) resident[name] += std::atol(line.c_str() + 4);
    }
    return resident;
  }
  // The mappings whose resident memory grew most from `before` to `after`,
  // at most `count` of them, 1 MB or more each ("name +N MB, ...").
  static std::string grownMappings(const std::map<std::string, long>& before,
                                   const std::map<std::string, long>& after, size_t count) {
    std::vector<std::pair<long, std::string>> grown;
    for (const auto& [name, kb] : after) {
      const auto was = before.find(name);
      const long growth = kb - (was != before.end() ? was->second : 0);
      if (growth >= 1024) grown.emplace_back(growth, name);
    }
    std::sort(grown.rbegin(), grown.rend());
    std::ostringstream out;
    for (size_t i = 0; i < grown.size() && i < count; ++i) {
      out << (i > 0 ? ", " : "") << grown[i].second << " +" << grown[i].first / 1024 << " MB";
    }
    return out.str();
  }
  // The process's threads by name, with their counts ("name x3, ...").
  static std::string threadNames() {
    std::map<std::string, int> names;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
      std::ifstream in(task.path() / "comm");
      std::string name;
      std::getline(in, name);
      ++names[name];
    }
    std::ostringstream out;
    for (const auto& [name, count] : names) out << (out.tellp() > 0 ? ", " : "") << name << " x" << count;
    return out.str();
  }
};

}  // namespace halcytest
