// File services our Linux layer provides in place of the desktop's file manager.
#pragma once

#include <string>

namespace platform {

// The user's Documents folder without a trailing '/': XDG_DOCUMENTS_DIR from the
// environment or from $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Documents.
std::string documentsDirectory();

// The user's Pictures folder without a trailing '/', found the same way from
// XDG_PICTURES_DIR, else ~/Pictures.
std::string picturesDirectory();

// Whether anything (file, folder, device) exists at the path; links are followed.
bool entryExistsAtPath(const std::string& path);

// Whether the path names a folder; links are followed.
bool directoryExistsAtPath(const std::string& path);

}  // namespace platform
