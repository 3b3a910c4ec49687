// Project service tests on real folders with content archives: the test lays
// out fixture folders, packs them as the application's content archives (every
// entry below "userdata/") and serves them from the overridden resource root.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/projects/WorkersFixture.h"
#include "support/ZipArchiveWriter.h"

namespace projectstest {

// Makes a folder impossible to empty for as long as it lives: immutable
// where the process may set that (root), else read-only (anyone else).
// held() is false when neither could be done.
class ScopedUndeletable {
 public:
  explicit ScopedUndeletable(const std::string& folder) : folder_(folder) {
    if (setImmutable(true)) {
      immutable_ = true;
    } else if (::geteuid() != 0 && ::chmod(folder_.c_str(), 0555) == 0) {
      readOnly_ = true;
    }
  }
  ~ScopedUndeletable() {
    if (immutable_) setImmutable(false);
    if (readOnly_) ::chmod(folder_.c_str(), 0755);
  }
  ScopedUndeletable(const ScopedUndeletable&) = delete;
  ScopedUndeletable& operator=(const ScopedUndeletable&) = delete;
  bool held() const { return immutable_ || readOnly_; }

 private:
  bool setImmutable(bool on) {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }

  std::string folder_;
  bool immutable_ = false;
  bool readOnly_ = false;
};

class ContentTest : public WorkersTest {
 protected:
  using Files = std::map<std::string, std::string>;

  // What one launch of a file operation answers once its worker has run:
  // never inside the launcher, and exactly once.
  Result answerOf(const std::function<bool(PEProjectManager::ResultCallback)>& launch) {
    std::vector<Result> results;
    EXPECT_TRUE(launch(recordInto(results)));
    EXPECT_TRUE(results.empty()) << "never inside the launcher";
    runHeld();
    EXPECT_EQ(results.size(), 1u);
    return results.empty() ? PEProjectManager::SUPERSEDED : results.front();
  }

  // A fixture folder of user data files, by path below "userdata/".
  std::string fixtureFolder(const Files& files) {
    const std::string folder = halcytest::makeTemporaryFolder("content-fixture") + "/userdata";
    for (const auto& [path, text] : files) writeText(folder + "/" + path, text);
    return folder;
  }

  // Packs the fixture folder as the content archive "custom/<name>" of the
  // resources, its files below "userdata/".
  void packArchive(const std::string& name, const std::string& fixture) {
    platform::createDirectories(resources + "custom");
    halcytest::ZipArchiveWriter zip(resources + "custom/" + name);
    ASSERT_TRUE(zip.isOpen());
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture)) {
      if (entry.is_regular_file()) paths.push_back(std::filesystem::relative(entry.path(), fixture).string());
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) zip.file("userdata/" + path, readText(fixture + "/" + path));
  }

  void writeArchive(const std::string& name, const Files& files) { packArchive(name, fixtureFolder(files)); }

  // The lists of the catalogue again, the course list with these archives,
  // and the course list chosen.
  void useCourseArchives(const std::vector<std::string>& archives, const std::string& type = "COURSE") {
    std::string unzip = "[";
    for (const std::string& archive : archives) unzip += (unzip.size() > 1 ? "," : "") + archive;
    unzip += "]";
    halcytest::startSettingsWith("{}",
                                 halcytest::catalogue({halcytest::catalogueList("projects", "MINE"),
                                                       halcytest::catalogueList("course1", type, 1, unzip),
                                                       halcytest::catalogueList("works", "SHARED"),
                                                       halcytest::catalogueList("favorites", "SHARED")}));
    manager->refreshSelectorInfos();
    manager->setSelector("course1");
  }

  // Every file below the folder with its content, by relative path.
  static Files folderFiles(const std::string& folder) {
    Files files;
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file())
        files[std::filesystem::relative(entry.path(), folder).string()] = readText(entry.path().string());
    }
    return files;
  }

  // What working copies of archives are in the cache root.
  static std::vector<std::string> workingFolders() {
    std::vector<std::string> found;
    for (const std::string& name : platform::listDirectory(platform::getCachesPath(""))) {
      if (name.starts_with("content.") || name.starts_with("list.") || name == "userdata.zip")
        found.push_back(name);
    }
    return found;
  }

  std::string folderOf(int id, const std::string& selector = "projects") const {
    return app()->getProjectFolder(id, selector);
  }
};

}  // namespace projectstest
