// The catalogue's record of one project list (selector) and its kinds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum PEProjectSelectorType : int32_t {
  MINE = 0,
  COURSE = 1,
  SAMPLE = 2,
  SCHOOL = 3,
  COLLABORATION = 4,
  SHARED = 5,
  QUEST = 6,
  QUEST_BASIC = 7,
  QUEST_ADVANCED = 8,
};

// One project list with its content archives and its place among the courses.
// A plain record: the project service and the home screens keep copies.
struct SelectorInfo {
  // One content archive of a list and the list file it brings.
  struct UnzipEntry {
    int32_t id = 0;
    // A resource path of the application: "custom/" and the archive's name.
    std::string zip;
    // A list file the archive brings, relative to the user's data folder; may be empty.
    std::string json;
    int32_t lesson = 0;
    std::string version;
    bool collaboration = false;
    int64_t startAt = 0;
    int64_t endAt = 0;
  };

  // A list that must be completed (with that many stars) before this one.
  struct Dependency {
    std::string name;
    int32_t stars = 0;
  };

  std::string name;
  PEProjectSelectorType type = MINE;
  std::string title;
  std::string description;
  std::string color;
  std::vector<UnzipEntry> unzip;
  std::vector<Dependency> dependencies;
  // The lists that depend on this one; filled only in the catalogue's map by name.
  std::vector<std::string> dependents;
  int32_t days = 0;
  int32_t stars = 0;
  int32_t lesson = 1;
};
