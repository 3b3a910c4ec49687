// A folder of one operation's own, for the working copies of the archives it
// unpacks or packs. Two operations running at once never share a working
// file, and the folder goes with everything in it when the operation ends.
#pragma once

#include <string>

class PEWorkingFolder {
 public:
  // Makes a new "<prefix>.XXXXXX" in the root, creating the root when
  // missing; path() is empty when no folder could be made.
  PEWorkingFolder(const std::string& root, const std::string& prefix);
  ~PEWorkingFolder();
  PEWorkingFolder(const PEWorkingFolder&) = delete;
  PEWorkingFolder& operator=(const PEWorkingFolder&) = delete;

  bool isMade() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  // The path of a file inside the folder.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Leaves the folder in place when the operation ends: what it holds could
  // not be put where it belongs.
  void keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};
