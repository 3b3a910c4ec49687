// A local user packed into one archive to carry it to another installation,
// and such an archive unpacked as a new local user. Writing runs on a worker
// thread (it only reads the user's folder and writes the archive); unpacking
// runs on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PEUserArchive {
 public:
  // A new archive's path: the local time stamp and ".halcyuser" in the cache
  // root. The name is always ours, never one a server or a URL chose.
  static std::string newArchivePath();

  // The settings and stores of the user's folder only (".json" and ".db"
  // files, no "voice.json"), breadth first, as "./" + relative path.
  static std::vector<std::string> listLightFiles(const std::string& userFolder);
  // The archive of every file of the folder, or of its light files only;
  // false when it could not be written whole.
  static bool write(const std::string& archivePath, const std::string& userFolder, bool light);

  // Unpacks the archive as the user of that nickname, or of the nickname and
  // the time stamp when that user exists already. Everything goes into a
  // scratch folder of the data root first (the same file system as the
  // users folder, and outside it, so the list never shows half a user) and
  // is moved into place only when every entry was written; otherwise the
  // scratch folder is removed. Returns the new user's folder name, or "".
  static std::string importUser(const std::string& nickname, const std::string& archivePath);
};
