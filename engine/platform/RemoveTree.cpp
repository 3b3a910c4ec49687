#include "engine/platform/RemoveTree.h"

#include <ftw.h>

#include <cstdio>

namespace engine {
namespace {

// nftw's callback carries no context of its own; each thread walks with its own.
thread_local void (*t_onFailure)(const char*) = nullptr;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
  if (std::remove(path) == 0) return 0;
  if (t_onFailure) t_onFailure(path);
  return -1;
}

}  // namespace

bool removeTree(const std::string& path, void (*onFailure)(const char* path)) {
  void (*previous)(const char*) = t_onFailure;
  t_onFailure = onFailure;
  int result = ::nftw(path.c_str(), removeEntry, 64, FTW_DEPTH | FTW_PHYS);
  t_onFailure = previous;
  return result == 0;
}

}  // namespace engine
