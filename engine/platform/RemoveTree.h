// Depth-first removal of a folder tree, shared by the file service's forms.
#pragma once

#include <string>

namespace engine {

// Removes the folder and everything below it, contents before their folder, without
// following links and with at most 64 folders open at once. The first entry that
// cannot be removed is handed to `onFailure` and ends the walk; true only when the
// walk completed.
bool removeTree(const std::string& path, void (*onFailure)(const char* path));

}  // namespace engine
