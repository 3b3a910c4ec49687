#include "projects/PEProjectDatabase.h"

#include <cmath>
#include <limits>

#include "utils/PETimeUtils.h"

namespace {

constexpr int kLastContentId = 19999999;
constexpr int kFirstWorkId = 30000000;
constexpr int kLastWorkId = std::numeric_limits<int>::max();
// Date numbers start at 19700101; anything up to this is a number of days.
constexpr int kLargestDayCount = 19700000;
constexpr const char* kSequenceName = "project";

int today() { return getDateNumber(getCurrentTime()); }

// A date number as given, or the date that many days before today.
int dateOrDaysAgo(int date) {
  if (date > kLargestDayCount) return date;
  return getDateNumber(getCurrentTime() - static_cast<time_t>(date) * 86400);
}

const picojson::array& emptyArray() {
  static const picojson::array empty;
  return empty;
}

}  // namespace

PEProjectDatabase* PEProjectDatabase::create(const std::string& folder) {
  return openNew(new PEProjectDatabase(), folder);
}

PEProjectDatabase::~PEProjectDatabase() { close(); }

std::vector<PEDatabase::Migration> PEProjectDatabase::getSchemaMigrations() {
  return {
      {"20160713000000",
       {"CREATE TABLE IF NOT EXISTS selectors (id INTEGER PRIMARY KEY AUTOINCREMENT, name CHAR(255) NOT NULL)",
        R"(CREATE TABLE IF NOT EXISTS projects (
            id INTEGER PRIMARY KEY NOT NULL,
            name CHAR(255) NOT NULL DEFAULT '',
            selector_id INTEGER NOT NULL,
            original_id INTEGER NOT NULL DEFAULT 0,
            star INTEGER NOT NULL DEFAULT 0
        ))"},
       {"DROP TABLE IF EXISTS selectors", "DROP TABLE IF EXISTS projects"}},
      {"20160713000001",
       {"CREATE INDEX IF NOT EXISTS selectors_name_index on selectors(name)",
        "CREATE INDEX IF NOT EXISTS projects_star_index on projects(star)"},
       {"DROP INDEX IF EXISTS selectors_name_index", "DROP INDEX IF EXISTS projects_star_index"}},
      {"20170519000000",
       {"CREATE TABLE IF NOT EXISTS sequences (name CHAR(255) NOT NULL, id INTEGER NOT NULL)"},
       {"DROP TABLE IF EXISTS sequences"}},
      {"2017120900000", {"ALTER TABLE projects ADD COLUMN shared_id INTEGER NOT NULL DEFAULT 0"}, {""}},
      {"20180802000000",
       {"ALTER TABLE projects ADD COLUMN liked INTEGER NOT NULL DEFAULT 0",
        "CREATE INDEX IF NOT EXISTS projects_liked_index on projects(liked)"},
       {"DROP INDEX IF EXISTS projects_liked_index"}},
      {"20190906000000",
       {"ALTER TABLE projects ADD COLUMN contest_barcode CHAR(255)",
        "CREATE INDEX IF NOT EXISTS projects_contest_barcode_index on projects(contest_barcode)"},
       {"DROP INDEX IF EXISTS projects_contest_barcode_index"}},
      {"2020022500000",
       {"ALTER TABLE projects ADD COLUMN project_token CHAR(255)",
        "CREATE INDEX IF NOT EXISTS projects_project_token_index on projects(project_token)"},
       {"DROP INDEX IF EXISTS projects_project_token_index"}},
      {"2020040400001",
       {"ALTER TABLE projects ADD COLUMN kbytes INTEGER NOT NULL DEFAULT 0",
        "CREATE INDEX IF NOT EXISTS projects_kbytes_index on projects(kbytes)"},
       {"DROP INDEX IF EXISTS projects_kbytes_index"}},
      {"2020040400002",
       {"ALTER TABLE projects ADD COLUMN date INTEGER NOT NULL DEFAULT 0",
        "CREATE INDEX IF NOT EXISTS projects_atime_index on projects(date)"},
       {"DROP INDEX IF EXISTS projects_atime_index"}},
      {"2020080300002",
       {R"(CREATE TABLE IF NOT EXISTS assignments (
            id TEXT PRIMARY KEY,
            project_id INTEGER NOT NULL DEFAULT 0,
            classroom_id TEXT
        ))",
        R"(CREATE TABLE IF NOT EXISTS classrooms (
            id TEXT PRIMARY KEY,
            name TEXT,
            description TEXT
        ))"},
       {"DROP TABLE IF EXISTS assignments", "DROP TABLE IF EXISTS classrooms"}},
      {"2020080300003",
       {"CREATE INDEX IF NOT EXISTS assignments_classroom_index on assignments(classroom_id)"},
       {"DROP INDEX IF EXISTS assignments_classroom_index"}},
      {"2021041400001",
       {"ALTER TABLE classrooms ADD COLUMN updated_at INTEGER NOT NULL DEFAULT 0",
        "CREATE INDEX IF NOT EXISTS classrooms_updated_at_index on classrooms(updated_at)"},
       {"DROP INDEX IF EXISTS classrooms_updated_at_index"}},
  };
}

// ---- Selectors ----

namespace {

// Reads column 0 of the first row as an int.
PEDatabase::Reader firstInteger(int& out) {
  return [&out](sqlite3_stmt* statement) {
    out = PEDatabase::columnInteger(statement, 0);
    return true;
  };
}

PEDatabase::Binder bindOne(int value) {
  return [value](sqlite3_stmt* statement) { PEDatabase::bindInteger(statement, 1, value); };
}

PEDatabase::Binder bindOne(const std::string& value) {
  return [&value](sqlite3_stmt* statement) { PEDatabase::bindString(statement, 1, value); };
}

PEDatabase::Binder bindRange(int first, int last) {
  return [first, last](sqlite3_stmt* statement) {
    PEDatabase::bindInteger(statement, 1, first);
    PEDatabase::bindInteger(statement, 2, last);
  };
}

}  // namespace

int PEProjectDatabase::countSelectors() {
  int count = 0;
  query("countSelectors", "SELECT count(id) FROM selectors", nullptr, firstInteger(count));
  return count;
}

bool PEProjectDatabase::insertSelector(const std::string& name) {
  return query("insertSelector", "INSERT INTO selectors (name) VALUES(?)", bindOne(name), nullptr);
}

int PEProjectDatabase::findSelectorIdByName(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(selectorIdsMutex_);
    auto cached = selectorIds.find(name);
    if (cached != selectorIds.end()) return cached->second;
  }
  int id = 0;
  query("findSelectorIdByName", "SELECT id FROM selectors where name = ? LIMIT 1", bindOne(name),
        firstInteger(id));
  if (id != 0) {
    std::lock_guard<std::mutex> lock(selectorIdsMutex_);
    selectorIds[name] = id;
  }
  return id;
}

std::string PEProjectDatabase::findSelectorNameById(int id) {
  std::string name;
  query("findSelectorNameById", "SELECT name FROM selectors where id = ? LIMIT 1", bindOne(id),
        [&](sqlite3_stmt* statement) {
          name = columnString(statement, 0);
          return true;
        });
  return name;
}

bool PEProjectDatabase::clearSelectorById(int id) {
  return query("clearSelectorById", "DELETE FROM projects WHERE selector_id = ?", bindOne(id), nullptr);
}

bool PEProjectDatabase::deleteSelector(const std::string& name) {
  const int id = findSelectorIdByName(name);
  if (id == 0) return false;
  clearSelectorById(id);
  {
    std::lock_guard<std::mutex> lock(selectorIdsMutex_);
    selectorIds.erase(name);
  }
  return query("deleteSelector", "DELETE FROM selectors WHERE id = ?", bindOne(id), nullptr);
}

// ---- Projects ----

int PEProjectDatabase::countProjects() {
  int count = 0;
  query("countProjects", "SELECT count(id) FROM projects", nullptr, firstInteger(count));
  return count;
}

int PEProjectDatabase::countProjectsInSelector(const std::string& selectorName) {
  const int selectorId = findSelectorIdByName(selectorName);
  if (selectorId < 1) return 0;
  int count = 0;
  query("countProjectsInSelector", "SELECT count(id) FROM projects WHERE selector_id = ?", bindOne(selectorId),
        firstInteger(count));
  return count;
}

int PEProjectDatabase::findProjectsInSelector(const std::string& selectorName, const ProjectCallback& callback) {
  const int selectorId = findSelectorIdByName(selectorName);
  if (selectorId < 1) return 0;
  int rows = 0;
  query("findProjectsInSelector",
        "SELECT id,name,original_id,shared_id,liked,contest_barcode,project_token FROM projects WHERE selector_id = ?",
        bindOne(selectorId), [&](sqlite3_stmt* statement) {
          Project project;
          project.id = columnInteger(statement, 0);
          project.name = columnString(statement, 1);
          project.selector_id = selectorId;
          project.original_id = columnInteger(statement, 2);
          project.shared_id = columnInteger(statement, 3);
          project.liked = columnInteger(statement, 4);
          project.contest_barcode = columnString(statement, 5);
          project.project_token = columnString(statement, 6);
          ++rows;
          if (callback) callback(&project);
          return false;
        });
  return rows;
}

std::vector<PEProjectDatabase::Project> PEProjectDatabase::getProjectsInSelector(const std::string& selectorName) {
  std::vector<Project> projects;
  const int selectorId = findSelectorIdByName(selectorName);
  if (selectorId < 1) return projects;
  query("getProjectsInSelector",
        "SELECT id,name,star,original_id,shared_id,liked,contest_barcode,project_token FROM projects WHERE "
        "selector_id = ?",
        bindOne(selectorId), [&](sqlite3_stmt* statement) {
          Project project;
          project.id = columnInteger(statement, 0);
          project.name = columnString(statement, 1);
          project.selector_id = selectorId;
          project.star = columnInteger(statement, 2);
          project.original_id = columnInteger(statement, 3);
          project.shared_id = columnInteger(statement, 4);
          project.liked = columnInteger(statement, 5);
          project.contest_barcode = columnString(statement, 6);
          project.project_token = columnString(statement, 7);
          projects.push_back(std::move(project));
          return false;
        });
  return projects;
}

int PEProjectDatabase::findLikedProjects(const ProjectCallback& callback) {
  int rows = 0;
  query("findLikedProjects", "SELECT id,name,liked FROM projects WHERE 0 < liked", nullptr,
        [&](sqlite3_stmt* statement) {
          Project project;
          project.id = columnInteger(statement, 0);
          project.name = columnString(statement, 1);
          project.liked = columnInteger(statement, 2);
          ++rows;
          if (callback) callback(&project);
          return false;
        });
  return rows;
}

PEProjectDatabase::Project PEProjectDatabase::readProjectById(int id, const char* logName) {
  Project project;
  query(logName,
        "SELECT name,star,original_id,shared_id,liked,contest_barcode,project_token,selector_id FROM projects WHERE "
        "id = ?",
        bindOne(id), [&](sqlite3_stmt* statement) {
          project.id = id;
          project.name = columnString(statement, 0);
          project.star = columnInteger(statement, 1);
          project.original_id = columnInteger(statement, 2);
          project.shared_id = columnInteger(statement, 3);
          project.liked = columnInteger(statement, 4);
          project.contest_barcode = columnString(statement, 5);
          project.project_token = columnString(statement, 6);
          project.selector_id = columnInteger(statement, 7);
          return true;
        });
  return project;
}

PEProjectDatabase::Project PEProjectDatabase::findProjectById(int id) { return readProjectById(id, "findProjectById"); }

PEProjectDatabase::Project PEProjectDatabase::findProjectByToken(const std::string& token) {
  Project project;
  query("findProjectByToken",
        "SELECT name,star,original_id,shared_id,liked,contest_barcode,id,selector_id FROM projects WHERE "
        "project_token = ?",
        bindOne(token), [&](sqlite3_stmt* statement) {
          project.project_token = token;
          project.name = columnString(statement, 0);
          project.star = columnInteger(statement, 1);
          project.original_id = columnInteger(statement, 2);
          project.shared_id = columnInteger(statement, 3);
          project.liked = columnInteger(statement, 4);
          project.contest_barcode = columnString(statement, 5);
          project.id = columnInteger(statement, 6);
          project.selector_id = columnInteger(statement, 7);
          return true;
        });
  return project;
}

bool PEProjectDatabase::insertProject(const Project& project) {
  return query(
      "insertProject",
      "INSERT INTO projects (id,name,selector_id,original_id,star,shared_id,liked,contest_barcode,project_token,date) "
      "VALUES(?,?,?,?,?,?,?,?,?,?)",
      [&](sqlite3_stmt* statement) {
        bindInteger(statement, 1, project.id);
        bindString(statement, 2, project.name);
        bindInteger(statement, 3, project.selector_id);
        bindInteger(statement, 4, project.original_id);
        bindInteger(statement, 5, project.star);
        bindInteger(statement, 6, project.shared_id);
        bindInteger(statement, 7, project.liked);
        bindString(statement, 8, project.contest_barcode);
        bindString(statement, 9, project.project_token);
        bindInteger(statement, 10, today());
      },
      nullptr);
}

bool PEProjectDatabase::updateProject(const Project& project) {
  return query(
      "updateProject",
      "UPDATE projects SET name=?,selector_id=?,original_id=?,star=?,shared_id=?,liked=?,contest_barcode=?,"
      "project_token=?,date=? WHERE id=?",
      [&](sqlite3_stmt* statement) {
        bindString(statement, 1, project.name);
        bindInteger(statement, 2, project.selector_id);
        bindInteger(statement, 3, project.original_id);
        bindInteger(statement, 4, project.star);
        bindInteger(statement, 5, project.shared_id);
        bindInteger(statement, 6, project.liked);
        bindString(statement, 7, project.contest_barcode);
        bindString(statement, 8, project.project_token);
        bindInteger(statement, 9, today());
        bindInteger(statement, 10, project.id);
      },
      nullptr);
}

bool PEProjectDatabase::deleteProject(int id) {
  return query("deleteProject", "DELETE FROM projects WHERE id = ?", bindOne(id), nullptr);
}

bool PEProjectDatabase::deleteProjectsInRange(int first, int last) {
  return query("deleteProjectsInRange", "DELETE FROM projects WHERE ?<=id AND id<=?", bindRange(first, last),
               nullptr);
}

namespace {

// "UPDATE projects SET <column>=?,date=? WHERE id=?" with an int value.
PEDatabase::Binder bindValueDateId(int value, int id) {
  return [value, id](sqlite3_stmt* statement) {
    PEDatabase::bindInteger(statement, 1, value);
    PEDatabase::bindInteger(statement, 2, today());
    PEDatabase::bindInteger(statement, 3, id);
  };
}

}  // namespace

bool PEProjectDatabase::updateProjectStar(int id, int star) {
  return query("updateProjectStar", "UPDATE projects SET star=?,date=? WHERE id=?", bindValueDateId(star, id), nullptr);
}

bool PEProjectDatabase::updateProjectContestBarcode(int id, const std::string& barcode) {
  return query(
      "updateProjectContestBarcode", "UPDATE projects SET contest_barcode=?,date=? WHERE id=?",
      [&](sqlite3_stmt* statement) {
        bindString(statement, 1, barcode);
        bindInteger(statement, 2, today());
        bindInteger(statement, 3, id);
      },
      nullptr);
}

bool PEProjectDatabase::updateProjectKbytes(int id, int kbytes) {
  return query("updateProjectKbytes", "UPDATE projects SET kbytes=?,date=? WHERE id=?", bindValueDateId(kbytes, id),
               nullptr);
}

bool PEProjectDatabase::updateProjectSize(int id, uint64_t bytes) {
  const double kbytes = std::round(static_cast<double>(bytes) / 1024.0);
  const double largest = static_cast<double>(std::numeric_limits<int>::max());
  return updateProjectKbytes(id, static_cast<int>(kbytes < largest ? kbytes : largest));
}

bool PEProjectDatabase::updateProjectDate(int id, int date) {
  const int value = dateOrDaysAgo(date);
  return query("updateProjectDate", "UPDATE projects SET date=? WHERE id=?", bindRange(value, id), nullptr);
}

int PEProjectDatabase::countStarsInRange(int first, int last) {
  int sum = 0;
  query("countStarsInRange", "SELECT sum(star) FROM projects WHERE ?<=id AND id<=?", bindRange(first, last),
        firstInteger(sum));
  return sum;
}

int PEProjectDatabase::countStars() { return countStarsInRange(0, kLastContentId); }

int PEProjectDatabase::countStarsInSelector(const std::string& selectorName) {
  const int selectorId = findSelectorIdByName(selectorName);
  if (selectorId < 1) return 0;
  int sum = 0;
  query("countStarsInSelector", "SELECT sum(star) FROM projects WHERE selector_id = ?", bindOne(selectorId),
        firstInteger(sum));
  return sum;
}

int PEProjectDatabase::countKbytesInRange(int first, int last) {
  int sum = 0;
  query("countKbytesInRange", "SELECT sum(kbytes) FROM projects WHERE ?<=id AND id<=?", bindRange(first, last),
        firstInteger(sum));
  return sum;
}

int PEProjectDatabase::countKbytes() { return countKbytesInRange(kFirstWorkId, kLastWorkId); }

std::vector<PEProjectDatabase::Project> PEProjectDatabase::getProjectsOlderThanInRange(int date, int first, int last,
                                                                                       int limit) {
  std::vector<Project> projects;
  const int before = dateOrDaysAgo(date);
  query(
      "getProjectsOlderThanInRange", "SELECT id FROM projects WHERE date<? AND ?<=id AND id<=? LIMIT ?",
      [&](sqlite3_stmt* statement) {
        bindInteger(statement, 1, before);
        bindInteger(statement, 2, first);
        bindInteger(statement, 3, last);
        bindInteger(statement, 4, limit);
      },
      [&](sqlite3_stmt* statement) {
        Project project;
        project.id = columnInteger(statement, 0);
        projects.push_back(project);
        return false;
      });
  return projects;
}

std::vector<PEProjectDatabase::Project> PEProjectDatabase::getProjectsOlderThan(int date, int limit) {
  return getProjectsOlderThanInRange(date, kFirstWorkId, kLastWorkId, limit);
}

// ---- The id sequence ----

int PEProjectDatabase::incrementNewProjectId(int step) {
  int stored = -1;
  bool found = false;
  query("incrementNewProjectId", "SELECT id FROM sequences WHERE name = ?",
        [](sqlite3_stmt* statement) { bindString(statement, 1, kSequenceName); },
        [&](sqlite3_stmt* statement) {
          stored = columnInteger(statement, 0);
          found = true;
          return true;
        });
  if (!found) return -1;
  if (step == 0) return stored;
  const int value = stored + step;
  query(
      "incrementNewProjectId", "UPDATE sequences SET id=? WHERE name = ?",
      [&](sqlite3_stmt* statement) {
        bindInteger(statement, 1, value);
        bindString(statement, 2, kSequenceName);
      },
      nullptr);
  return value;
}

bool PEProjectDatabase::insertNewProjectId(int value) {
  return query(
      "insertNewProjectId", "INSERT INTO sequences (name,id) VALUES(?,?)",
      [&](sqlite3_stmt* statement) {
        bindString(statement, 1, kSequenceName);
        bindInteger(statement, 2, value);
      },
      nullptr);
}

// ---- Assignments and classrooms ----

int PEProjectDatabase::findProjectIdByAssignmentId(const std::string& assignmentId) {
  int projectId = -1;
  query("findProjectIdByAssignmentId", "SELECT project_id FROM assignments WHERE id = ?", bindOne(assignmentId),
        firstInteger(projectId));
  return projectId;
}

bool PEProjectDatabase::insertAssignment(const Assignment& assignment) {
  return query(
      "insertAssignment", "INSERT INTO assignments (id,project_id,classroom_id) VALUES(?,?,?)",
      [&](sqlite3_stmt* statement) {
        bindString(statement, 1, assignment.id);
        bindInteger(statement, 2, assignment.project_id);
        bindString(statement, 3, assignment.classroom_id);
      },
      nullptr);
}

bool PEProjectDatabase::updateAssignment(const Assignment& assignment) {
  return query(
      "updateAssignment", "UPDATE assignments SET project_id=?,classroom_id=? WHERE id=?",
      [&](sqlite3_stmt* statement) {
        bindInteger(statement, 1, assignment.project_id);
        bindString(statement, 2, assignment.classroom_id);
        bindString(statement, 3, assignment.id);
      },
      nullptr);
}

bool PEProjectDatabase::deleteAssignment(const std::string& assignmentId) {
  return query("deleteAssignment", "DELETE FROM assignments WHERE id = ?", bindOne(assignmentId), nullptr);
}

PEProjectDatabase::Classroom PEProjectDatabase::findClassroomById(const std::string& classroomId) {
  Classroom classroom;
  query("findClassroomById", "SELECT name,description FROM classrooms WHERE id = ?", bindOne(classroomId),
        [&](sqlite3_stmt* statement) {
          classroom.id = classroomId;
          classroom.name = columnString(statement, 0);
          classroom.description = columnString(statement, 1);
          return true;
        });
  return classroom;
}

bool PEProjectDatabase::insertClassroom(const Classroom& classroom) {
  return query(
      "insertClassroom", "INSERT INTO classrooms (id,name,description) VALUES(?,?,?)",
      [&](sqlite3_stmt* statement) {
        bindString(statement, 1, classroom.id);
        bindString(statement, 2, classroom.name);
        bindString(statement, 3, classroom.description);
      },
      nullptr);
}

bool PEProjectDatabase::updateClassroom(const Classroom& classroom) {
  return query(
      "updateClassroom", "UPDATE classrooms SET name=?,description=? WHERE id=?",
      [&](sqlite3_stmt* statement) {
        bindString(statement, 1, classroom.name);
        bindString(statement, 2, classroom.description);
        bindString(statement, 3, classroom.id);
      },
      nullptr);
}

bool PEProjectDatabase::setClassroomUpdatedAt(const std::string& classroomId, int64_t value) {
  return query(
      "setClassroomUpdatedAt", "UPDATE classrooms SET updated_at=? WHERE id=?",
      [&](sqlite3_stmt* statement) {
        bindInteger64(statement, 1, value);
        bindString(statement, 2, classroomId);
      },
      nullptr);
}

int64_t PEProjectDatabase::getClassroomUpdatedAt(const std::string& classroomId) {
  int64_t value = 0;
  query("getClassroomUpdatedAt", "SELECT updated_at FROM classrooms WHERE id = ?", bindOne(classroomId),
        [&](sqlite3_stmt* statement) {
          value = columnInteger64(statement, 0);
          return true;
        });
  return value;
}

bool PEProjectDatabase::deleteClassroom(const std::string& classroomId) {
  return query("deleteClassroom", "DELETE FROM classrooms WHERE id = ?", bindOne(classroomId), nullptr);
}

// ---- Whole store ----

bool PEProjectDatabase::clear() {
  {
    std::lock_guard<std::mutex> lock(selectorIdsMutex_);
    selectorIds.clear();
  }
  const bool selectors = query("clear", "DELETE FROM selectors", nullptr, nullptr);
  const bool projects = query("clear", "DELETE FROM projects", nullptr, nullptr);
  const bool assignments = query("clear", "DELETE FROM assignments", nullptr, nullptr);
  return selectors && projects && assignments;
}

// ---- List file documents ----

const picojson::array& PEProjectDatabase::getProjectsArray(const picojson::value& document) {
  if (document.is<picojson::object>()) {
    const picojson::object& members = document.get<picojson::object>();
    auto projects = members.find("projects");
    if (projects != members.end() && projects->second.is<picojson::array>()) {
      return projects->second.get<picojson::array>();
    }
    return emptyArray();
  }
  if (document.is<picojson::array>()) return document.get<picojson::array>();
  return emptyArray();
}

picojson::value PEProjectDatabase::newProjectsJson(const picojson::value& document, const picojson::array& projects) {
  if (!document.is<picojson::object>()) return picojson::value(projects);
  picojson::object members = document.get<picojson::object>();
  members["projects"] = picojson::value(projects);
  return picojson::value(members);
}
