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

// The language part of the user's first preferred language ("ja" for
// "ja_JP.UTF-8"), from LANGUAGE, LC_ALL, LC_MESSAGES or LANG, the first one
// set; "en" for the C and POSIX locales and when none is set.
std::string preferredLanguageCode();

// Starts xdg-open with the URL as its only argument, never through a shell.
// Only http, https and mailto URLs are accepted; true when the opener started.
bool openUrl(const std::string& url);

}  // namespace platform
