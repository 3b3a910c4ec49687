// The seam between the engine and the operating system.
//
// Every function a platform layer must provide is declared here, one comment each,
// so what the engine and the application ask of Linux can be read in one place.
// The implementations live under platform/linux/.
#pragma once

#include <string>

namespace platform {

// The identifier that names our folders under the XDG base directories.
inline constexpr const char* kBundleId = "com.tolvaworks.halcy";

// $XDG_DATA_HOME/<bundle id>/ (default ~/.local/share), ending with '/'. Not created.
std::string dataDirectory();

// $XDG_CACHE_HOME/<bundle id>/ (default ~/.cache), ending with '/'. Not created.
std::string cacheDirectory();

// $XDG_CONFIG_HOME/<bundle id>/ (default ~/.config), ending with '/'. Not created.
std::string configDirectory();

// The user's cache root itself ($XDG_CACHE_HOME or ~/.cache), ending with '/'.
std::string userCacheRoot();

// The application's resource folder, ending with '/': $HALCY_RESOURCES when set,
// else "Resources/" beside the running executable.
std::string resourceDirectory();

// Creates a folder and its missing parents; true when it exists afterwards.
bool createDirectories(const std::string& path);

}  // namespace platform
