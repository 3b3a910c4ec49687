// The configuration's record of one project list (selector) and its kinds.
#pragma once

#include <string>
#include <vector>

enum PEProjectSelectorType {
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

// Initial user data a list ships with: a bundle archive and the list file it brings.
struct LessonInfo {
  // Name of a bundle resource holding a zip archive of user data.
  std::string archive;
  // A list file the archive brings, relative to the user's data folder; may be empty.
  std::string listFile;
  int lesson = 0;
};

struct SelectorInfo {
  std::string name;
  PEProjectSelectorType type = MINE;
  std::vector<LessonInfo> lessons;
  // The lesson number of list entries that name none.
  int defaultLesson = 0;
  // The course a list of type COURSE belongs to; empty otherwise.
  std::string courseName;
};
