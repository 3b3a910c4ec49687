// File services our Linux layer provides in place of the desktop's file manager.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The user's Documents folder without a trailing '/': XDG_DOCUMENTS_DIR from the
// environment or from $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Documents.
std::string documentsDirectory();

// Whether anything (file, folder, device) exists at the path; links are followed.
bool entryExistsAtPath(const std::string& path);

// Whether the path names a folder; links are followed.
bool directoryExistsAtPath(const std::string& path);

// Replaces the file at `path` with the bytes, or leaves it as it was. The bytes go
// to a temporary file beside the target that is flushed to disk and renamed over
// it, so a full disk or a crash never leaves a truncated file; a short or failed
// write is a failure. A link is replaced through, keeping the link. A target that
// exists but is no regular file (a device, a pipe) is written in place, checked
// byte for byte. The folder must exist.
bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t size);

}  // namespace platform
