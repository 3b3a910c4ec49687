/*
 * Recognises half-written files by their names and deletes those older than a given moment. The
 * removal walks a folder tree, puts each regular file's path relative to that folder through the
 * name test, and compares ages last. A file whose age cannot be read, or whose removal fails, is
 * left and not counted.
 */
#include "utils/PETemporaryFiles.h"

#include <system_error>

#include "platform/AtomicFile.h"
#include "utils/PELog.h"

namespace PETemporaryFiles {
namespace {

namespace fs = std::filesystem;

// Taken while the process starts, before any writer runs.
const fs::file_time_type kProcessStart = fs::file_time_type::clock::now();

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The names the writers give: "<file>.tmp" of the file writers and the
// downloads, "<file>.part" of archives and rendered notes, "<name>.saving.png"
// of pose pictures, "<picture>.drawn.png" and "<picture>.small.png" of the
// resampled thumbnails and pictures.
bool isWritersName(const std::string& name) {
  if (endsWith(name, ".tmp") || endsWith(name, ".part") || endsWith(name, ".saving")) return true;
  if (endsWith(name, ".drawn.png") || endsWith(name, ".small.png")) return true;
  // Takes one extension of any kind after the last ".saving.": "pose.saving.png" matches,
  // "pose.saving.tar.gz" does not, since another dot follows the marker's 8 characters.
  const size_t saving = name.rfind(".saving.");
  return saving != std::string::npos && name.find('.', saving + 8) == std::string::npos;
}

bool isInSavedData(const std::string& path) {
  // Whole folder names are compared: neither a folder "savedata2" nor a file itself named
  // "savedata" counts.
  for (const fs::path& part : fs::path(path).parent_path()) {
    if (part == "savedata") return true;
  }
  return false;
}

}  // namespace

bool isTemporary(const std::string& relativePath) {
  const std::string name = fs::path(relativePath).filename().string();
  if (name.empty()) return false;
  // Asked before the folder test, because these names count inside "savedata" too.
  if (platform::isAtomicWriteTemporaryName(name)) return true;
  return !isInSavedData(relativePath) && isWritersName(name);
}

fs::file_time_type processStart() { return kProcessStart; }

int removeLeftovers(const std::string& folder, fs::file_time_type writtenBefore) {
  int removed = 0;
  std::error_code error;
  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
  // A folder that cannot be opened gives 0; an error on the way ends the walk with the count so
  // far.
  for (fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
    std::error_code ignored;
    // Looks at the entry itself, so a link to a regular file stays.
    const fs::file_status status = walk->symlink_status(ignored);
    if (!fs::is_regular_file(status)) continue;
    const std::string relative = walk->path().lexically_relative(folder).string();
    if (!isTemporary(relative)) continue;
    const fs::file_time_type written = fs::last_write_time(walk->path(), ignored);
    if (ignored || written >= writtenBefore) continue;
    if (fs::remove(walk->path(), ignored)) {
      PELog("removed the leftover %s", relative.c_str());
      ++removed;
    }
  }
  return removed;
}

}  // namespace PETemporaryFiles
