#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace platform {

SharedLibraries::SharedLibraries(const std::vector<std::string>& names) : names_(names) {
  for (const std::string& name : names_) {
    // Local: the functions are reached only through the table, and a library
    // of the same name a later open brings stays apart from these.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && error_.empty()) {
      const char* reason = ::dlerror();
      error_ = reason != nullptr ? reason : name + ": cannot be opened";
    }
    handles_.push_back(handle);
  }
}

void* SharedLibraries::lookUp(const char* name) {
  for (void* handle : handles_) {
    if (void* found = handle != nullptr ? ::dlsym(handle, name) : nullptr) return found;
  }
  if (error_.empty()) {
    std::string opened;
    for (const std::string& library : names_) opened += (opened.empty() ? "" : ", ") + library;
    error_ = opened + " has no function " + name;
  }
  return nullptr;
}

void reportUnloaded(const char* label, const LoadedFunctions& functions) {
  if (!functions.loaded) std::fprintf(stderr, "%s: %s\n", label, functions.error.c_str());
}

}  // namespace platform
