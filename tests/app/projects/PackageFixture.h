// Project folders with media for the package, import and export tests: the
// files a project folder holds, written small, and views of folders and
// archives to compare against.
#pragma once

#include <unzip.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/projects/WorkersFixture.h"

namespace projectstest {

class PackageTest : public WorkersTest {
 protected:
  // Every file below the folder by relative path, with its bytes; empty when
  // there is no folder.
  static std::map<std::string, std::string> treeOf(const std::string& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    if (!fs::exists(root)) return tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file())
        tree[fs::relative(entry.path(), root).string()] = readText(entry.path().string());
    }
    return tree;
  }

  // The archive's entries by stored name, with their uncompressed sizes.
  static std::map<std::string, int64_t> archiveEntries(const std::string& path) {
    std::map<std::string, int64_t> entries;
    unzFile archive = unzOpen64(path.c_str());
    if (archive == nullptr) return entries;
    for (int error = unzGoToFirstFile(archive); error == UNZ_OK; error = unzGoToNextFile(archive)) {
      char name[1024];
      unz_file_info64 info{};
      unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0);
      entries[name] = static_cast<int64_t>(info.uncompressed_size);
    }
    unzClose(archive);
    return entries;
  }

  // A project folder of the list with a backdrop, a pose and a sound of its
  // own and one of each taken from the resources, saved photos and other
  // files; the project file marks the resource media.
  std::string mediaProject(int id, const std::string& attributes = R"({"name":"Robot"})",
                           const std::string& selector = "projects") {
    const std::string folder = makeProjectFolder(id, selector);
    writeText(
        folder + "/project.json",
        R"({"attributes":)" + attributes +
            R"(,"background":{"images":[{"id":"3"},{"id":"5","resource":"sea.png"}],"sounds":[{"id":"9","resource":"pop.m4a"}]},)"
            R"("characters":[{"images":[{"id":"7"},{"id":"8","resource":"cat.png"}],"sounds":[{"id":"4"}]}]})");
    writeText(folder + "/thumbnail.png", "thumbnail");
    writeText(folder + "/project_backup.json", "{}");
    writeText(folder + "/backgrounds/3.png", "backdrop 3");
    writeText(folder + "/backgrounds/3.json", "{}");
    writeText(folder + "/backgrounds/5.png", "backdrop 5");
    writeText(folder + "/backgrounds/cover.png", "not a backdrop");
    writeText(folder + "/characters/7/image.png", "pose 7");
    writeText(folder + "/characters/7/original.png", "pose 7 unedited");
    writeText(folder + "/characters/7/image.json", "{}");
    writeText(folder + "/characters/8/image.png", "pose 8");
    writeText(folder + "/sounds/4/voice.m4a", "sound 4");
    writeText(folder + "/sounds/4/voice_edited.m4a", "sound 4 trimmed");
    writeText(folder + "/sounds/4/voice.json", "{}");
    writeText(folder + "/sounds/9/voice.m4a", "sound 9");
    writeText(folder + "/sounds/9/voice.json", R"({"resource":"pop.m4a"})");
    writeText(folder + "/savedata/a.PNG", "photo");
    writeText(folder + "/savedata/b.mov", "movie");
    writeText(folder + "/savedata/c.txt", "text");
    writeText(folder + "/savedata/d.json", "{}");
    return folder;
  }
};

}  // namespace projectstest
