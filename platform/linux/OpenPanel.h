// The open panel: zenity's file selection run beside the frame loop, its
// answer handed back on the main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Asks for one file (folders cannot be chosen) whose extension is one of
// `extensions` (any file when empty) and calls the completion at a later frame,
// on the main thread, with its absolute path or "" when the panel was cancelled
// or something else was chosen. $HALCY_OPEN_PANEL names a stand-in for zenity.
void showOpenPanel(const std::vector<std::string>& extensions,
                   std::function<void(const std::string&)> completion);

// Whether the path ends in "." and one of the extensions, in any letter case.
bool hasAllowedExtension(const std::string& path, const std::vector<std::string>& extensions);

}  // namespace platform
