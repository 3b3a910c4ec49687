// The index of the projects the lists show: selectors, one row per project
// with its list, origin, stars, sharing and size, the sequence of new project
// ids, and classroom assignments. One per user in the user's data folder, one
// more shared by all users for the downloaded online works.
//
// Each selector also has a list file beside the store; sync brings the rows in
// line with those files.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "projects/PEDatabase.h"

class PEProjectDatabase : public PEDatabase {
 public:
  struct Project {
    int id = 0;
    std::string name;
    int selector_id = 0;
    int original_id = 0;
    int star = 0;
    int shared_id = 0;
    int liked = 0;
    std::string contest_barcode;
    std::string project_token;
  };

  struct Assignment {
    std::string id;
    int project_id = 0;
    std::string classroom_id;
  };

  struct Classroom {
    std::string id;
    std::string name;
    std::string description;
  };

  using ProjectCallback = std::function<void(const Project*)>;

  // Null when the file cannot be opened.
  static PEProjectDatabase* create(const std::string& folder);
  static std::string getPath(const std::string& folder) { return folder + "/projects.db"; }

  ~PEProjectDatabase() override;

  std::string getFileName() override { return "projects.db"; }
  std::vector<Migration> getSchemaMigrations() override;

  // ---- Selectors ----
  int countSelectors();
  bool insertSelector(const std::string& name);
  // 0 when there is no such selector; found ids are cached.
  int findSelectorIdByName(const std::string& name);
  std::string findSelectorNameById(int id);
  // Deletes the selector's projects; the selector's row stays.
  bool clearSelectorById(int id);
  bool deleteSelector(const std::string& name);

  // ---- Projects ----
  int countProjects();
  int countProjectsInSelector(const std::string& selectorName);
  // The records carry no star; the pointer lives only during the call.
  int findProjectsInSelector(const std::string& selectorName, const ProjectCallback& callback);
  std::vector<Project> getProjectsInSelector(const std::string& selectorName);
  // Records of id, name and liked only.
  int findLikedProjects(const ProjectCallback& callback);
  // The default record (id 0) when there is none.
  Project findProjectById(int id);
  Project findProjectByToken(const std::string& token);
  // Both write today's date.
  bool insertProject(const Project& project);
  bool updateProject(const Project& project);
  bool deleteProject(int id);
  // Both ends included.
  bool deleteProjectsInRange(int first, int last);
  bool updateProjectStar(int id, int star);
  bool updateProjectContestBarcode(int id, const std::string& barcode);
  bool updateProjectKbytes(int id, int kbytes);
  // Stored in kilobytes, rounded half away from zero.
  bool updateProjectSize(int id, uint64_t bytes);
  // A date of 19,700,000 or less is a number of days before today.
  bool updateProjectDate(int id, int date);
  int countStarsInRange(int first, int last);
  // Over the shipped content.
  int countStars();
  int countStarsInSelector(const std::string& selectorName);
  int countKbytesInRange(int first, int last);
  // Over the downloaded works.
  int countKbytes();
  // Records carrying only the id.
  std::vector<Project> getProjectsOlderThanInRange(int date, int first, int last, int limit);
  std::vector<Project> getProjectsOlderThan(int date, int limit);

  // ---- The id sequence ----
  // -1 when the sequence has no row yet; else the stored id moved by the step.
  int incrementNewProjectId(int step);
  bool insertNewProjectId(int value);

  // ---- Assignments and classrooms ----
  // -1 when none.
  int findProjectIdByAssignmentId(const std::string& assignmentId);
  bool insertAssignment(const Assignment& assignment);
  bool updateAssignment(const Assignment& assignment);
  bool deleteAssignment(const std::string& assignmentId);
  Classroom findClassroomById(const std::string& classroomId);
  bool insertClassroom(const Classroom& classroom);
  bool updateClassroom(const Classroom& classroom);
  bool setClassroomUpdatedAt(const std::string& classroomId, int64_t value);
  int64_t getClassroomUpdatedAt(const std::string& classroomId);
  bool deleteClassroom(const std::string& classroomId);

  // ---- Whole store ----
  // Empties selectors, projects and assignments; classrooms and the sequence stay.
  bool clear();
  // Each name's list file in this store's folder.
  void sync(const std::vector<std::string>& selectorNames);
  // Adds and updates the rows of every list file that exists, by selector
  // name; entries that cannot be listed are dropped from their file, except
  // those whose folders a running restore has not unzipped yet.
  void sync(const std::map<std::string, std::string>& listFiles);

  // ---- List file documents ----
  // The entries of a list document: its "projects" array, or the document
  // itself when it is an array, else a shared empty array.
  static const picojson::array& getProjectsArray(const picojson::value& document);
  // The document with its entries replaced, other members kept; a document
  // that is not an object becomes the bare array.
  static picojson::value newProjectsJson(const picojson::value& document, const picojson::array& projects);

 private:
  PEProjectDatabase() = default;

  void syncSelector(const std::string& selectorName, const std::string& listFile);
  Project readProjectById(int id, const char* logName);

  std::mutex selectorIdsMutex_;
  std::map<std::string, int> selectorIds;
};
