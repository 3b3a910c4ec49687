// The cache of other users' works, kept within its age and size before the
// home menu opens the shared works: the choice between clearing old works and
// emptying the whole cache, and the bodies of the two workers that do it.
//
// Works are cached for every user of the installation: folders under the
// shared works folder and rows with ids from 30,000,000 up in the shared
// projects store. The workers run on detached threads and touch only the file
// system and stores handed to them; folders named from store rows are removed
// only when they lie inside the works folder.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

class PEProjectDatabase;

class HomeSceneCache {
 public:
  static constexpr int kFirstWorkId = 30000000;
  static constexpr int kLastWorkId = std::numeric_limits<int>::max();
  // One visit removes at most this many old works; later visits go on.
  static constexpr int kOldWorksPerVisit = 100;

  // A cached work to remove: its id and its folder.
  struct Work {
    int id = 0;
    std::string folder;
  };

  // Starts the body on a detached thread; false when no thread can be made.
  using WorkerStarter = std::function<bool(std::function<void()>)>;
  // Null restores std::thread; tests refuse threads through it.
  static void setWorkerStarter(WorkerStarter starter);
  static bool startWorker(std::function<void()> body);

  // The works of the shared store dated before the cut-off that `cacheDays`
  // gives (a number of days before today on the application clock, or a
  // YYYYMMDD date when larger than 19,700,000), at most one visit's worth,
  // each with its folder.
  static std::vector<Work> findOldWorks(PEProjectDatabase* shared, int cacheDays);
  // Whether the cached works take more than `cacheMbytes` megabytes.
  static bool isOverSize(PEProjectDatabase* shared, int cacheMbytes);

  // The worker of the partial clearing: the works' folders (when they exist
  // and lie inside the works folder), then their rows.
  static void removeWorks(PEProjectDatabase* shared, const std::string& worksFolder, const std::vector<Work>& works);
  // Whether the folder lies strictly below the works folder once the links
  // of the folders above it are resolved; a link in the folder's own place is
  // removed as a link, so it is not followed.
  static bool isInsideWorksFolder(const std::string& worksFolder, const std::string& folder);
};
