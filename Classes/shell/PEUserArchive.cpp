/*
 * Packs a user's folder into an archive and unpacks such an archive as a new user. For a light
 * archive, the folder is walked first and only the files found are handed to the zip step; a full
 * one hands over the folder itself. An import passes through a fixed order: check the nickname,
 * choose a free folder name, unpack into a scratch folder, rename that folder into place. A
 * failure on the way ends in an empty name.
 */
#include "shell/PEUserArchive.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>

#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "shell/PEUserBackupReply.h"
#include "utils/PELog.h"
#include "utils/PEStringUtils.h"
#include "utils/PETimeUtils.h"
#include "utils/PEZipUtils.h"

namespace {

namespace fs = std::filesystem;

// Links are not followed: the archive holds what lies in the user's folder.
bool isPlainFile(const std::string& path) {
  // With the error code a path that cannot be read counts as no plain file instead of throwing.
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(path, error));
}

// Looks at the link itself, not its target, so even a dangling link counts as present.
bool isPresent(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

std::string PEUserArchive::newArchivePath() {
  return platform::getCachesPath(formatDateTime(0) + ".halcyuser");
}

std::vector<std::string> PEUserArchive::listLightFiles(const std::string& userFolder) {
  std::vector<std::string> found;
  // Folders wait here until the current one is listed. With "a.json" and "p/x.db", the pass over
  // "." finds "./a.json" and queues "./p", whose pass then finds "./p/x.db".
  std::deque<std::string> queue{"."};
  while (!queue.empty()) {
    const std::string relative = queue.front();
    queue.pop_front();
    for (const std::string& name : platform::listDirectory(userFolder + "/" + relative)) {
      if (name == "." || name == "..") continue;
      const std::string path = relative + "/" + name;
      const std::string full = userFolder + "/" + path;
      std::error_code error;
      // A link to a folder is no directory here, so the walk cannot leave the user's folder or run
      // in a circle.
      if (fs::is_directory(fs::symlink_status(full, error))) {
        queue.push_back(path);
      } else if ((endsWith(name, ".json") || endsWith(name, ".db")) && name != "voice.json" &&
                 isPlainFile(full)) {
        found.push_back(path);
      }
    }
  }
  return found;
}

bool PEUserArchive::write(const std::string& archivePath, const std::string& userFolder, bool light) {
  if (!light) return zip(archivePath, userFolder, {"."});
  return zip(archivePath, userFolder, listLightFiles(userFolder));
}

std::string PEUserArchive::importUser(const std::string& nickname, const std::string& archivePath) {
  if (!PEUserBackupReply::isUsableNickname(nickname)) {
    PELog("importUser: refused a nickname that is not one folder name");
    return "";
  }
  AppDelegate* app = AppDelegate::getInstance();
  std::string name = nickname;
  // Only a directory of that name brings in the time stamp; anything else in the way is caught by
  // isPresent below, which refuses the import.
  if (platform::isDirectory(app->getUserFolder(name))) name += formatDateTime(0);
  const std::string target = app->getUserFolder(name);
  // Never merged into a folder that is there already, even one made in the
  // same second.
  if (isPresent(target)) return "";

  // Keeps the scratch names of two imports within the same second apart.
  static std::atomic<int> serial{0};
  const std::string scratch = platform::getApplicationSupportPath(
      ".importing-" + formatDateTime(0) + "-" + std::to_string(serial.fetch_add(1)));
  platform::removeFile(scratch);
  const int64_t written = unzip(archivePath, scratch, {}, 0);
  bool moved = false;
  // The empty name gives the users folder itself, which must exist before the rename can move
  // anything into it.
  if (written > 0 && platform::createDirectories(app->getUserFolder(""))) {
    moved = std::rename(scratch.c_str(), target.c_str()) == 0;
    if (!moved) PELog("importUser: moving into place failed (%d)", errno);
  }
  if (!moved) {
    platform::removeFile(scratch);
    return "";
  }
  return name;
}
