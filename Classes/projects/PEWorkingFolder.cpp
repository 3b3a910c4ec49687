#include "projects/PEWorkingFolder.h"

#include <stdlib.h>

#include "platform/Platform.h"

PEWorkingFolder::PEWorkingFolder(const std::string& root, const std::string& prefix) {
  if (!platform::createDirectories(root)) return;
  std::string pattern = root + "/" + prefix + ".XXXXXX";
  // mkdtemp picks a name nobody holds and makes it in one step, so a second
  // operation can never be handed the same folder.
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

PEWorkingFolder::~PEWorkingFolder() {
  if (!path_.empty() && !kept_) platform::removeFile(path_);
}
