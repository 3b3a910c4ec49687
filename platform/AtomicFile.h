// Writing a file so that a crash or a full disk never leaves it half written: the
// bytes go to a temporary file beside the target, are flushed to the disk and the
// temporary file is renamed over the target.
#pragma once

#include <string>

namespace platform {

// Replaces the file at path with contents. On failure the old file is untouched,
// no temporary file is left behind and false is returned. The folder must exist.
bool writeFileAtomically(const std::string& path, const std::string& contents);

}  // namespace platform
