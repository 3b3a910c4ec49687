// Whole project folders made and removed so that a crash at any moment leaves
// the old folder or the new one, never a part that a list would show: a new
// folder is filled under a temporary name beside its place and renamed into
// it when complete, and a folder to be removed is first renamed out of the
// lists' reach. The start-up repair clears what a crash left of either.
#pragma once

#include <filesystem>
#include <string>

class PEProjectFolders {
 public:
  // The names of folders being filled and of folders being removed begin
  // with these; neither begins with "project", so no list or repair takes
  // them for a project.
  static constexpr const char* kPartialPrefix = ".partial-";
  static constexpr const char* kRemovedPrefix = ".removed-";

  // The prefix of the temporary folder a new project folder is filled in.
  static std::string partialPrefixOf(const std::string& folder);
  // The folder that holds the project folder.
  static std::string parentOf(const std::string& folder);
  // Renames a complete folder to its place, which must be free; 0 or the
  // error number.
  static int moveIntoPlace(const std::string& staged, const std::string& folder);
  // Renames the folder to a removed name beside it (the path goes to
  // `removed`); 0, ENOENT when there is no folder, or the error number.
  static int moveOutOfReach(const std::string& folder, std::string* removed);
  // Removes every partial and removed folder in the projects folder.
  static void removeLeftovers(const std::string& projectsFolder);
  // Removes the partial and removed folders, and the "project<id>.unpacking"
  // folders of older builds' downloads, last changed before `before` in
  // the root and in the folders below it down to `depth` levels (links are
  // not followed, and no project folder holds any): the ones a killed
  // process left anywhere, also among the server's works, and not those of
  // a copy or removal running now.
  static void removeLeftoversBelow(const std::string& root, int depth, std::filesystem::file_time_type before);
};
