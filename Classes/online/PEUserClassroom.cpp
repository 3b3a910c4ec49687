// The local user's Google Classroom course as the sign-in reply names it, and
// whether the cached list of its course works is still current.
#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"

std::string PEUser::getAssignmentsListPath() const {
  return getUserDataFolder() + "/assignments-" + classroomId_ + ".json";
}

int PEUser::countOpenAssignments() const {
  int open = 0;
  for (const CourseWork& work : assignments_) {
    if (work.submissionState == "CREATED" || work.submissionState == "RECLAIMED_BY_STUDENT") ++open;
  }
  return open;
}

void PEUser::clearClassroom() {
  classroomId_.clear();
  classroomName_.clear();
  classroomDescription_.clear();
  classroomUpdatedAt_ = 0;
  assignments_.clear();
}

void PEUser::setClassroom(const picojson::object& reply) {
  // Absent members keep what an earlier reply gave.
  if (const std::string* id = findJsonMember<std::string>(reply, "classroom_id")) classroomId_ = *id;
  if (const std::string* name = findJsonMember<std::string>(reply, "classroom_name")) classroomName_ = *name;
  if (const std::string* description = findJsonMember<std::string>(reply, "classroom_description")) {
    classroomDescription_ = *description;
  }
  if (const std::string* updatedAt = findJsonMember<std::string>(reply, "classroom_updated_at")) {
    classroomUpdatedAt_ = toInt64(*updatedAt, 10);
  }
  if (classroomId_.empty()) return;
  PEProjectManager* manager = getProjectManager();
  PEProjectDatabase* store = manager != nullptr ? manager->getDatabase() : nullptr;
  if (store == nullptr) return;
  if (classroomName_.empty() && classroomDescription_.empty()) {
    const PEProjectDatabase::Classroom stored = store->findClassroomById(classroomId_);
    classroomName_ = stored.name;
    classroomDescription_ = stored.description;
    return;
  }
  const PEProjectDatabase::Classroom row{classroomId_, classroomName_, classroomDescription_};
  if (store->findClassroomById(classroomId_).id == classroomId_) {
    store->updateClassroom(row);
  } else {
    store->insertClassroom(row);
  }
  // The course may have changed with its name: its course works are fetched again.
  platform::removeFile(getAssignmentsListPath());
}

bool PEUser::isAssignmentsOutdated() {
  if (!engine::FileUtils::getInstance()->isFileExist(getAssignmentsListPath())) return true;
  PEProjectManager* manager = getProjectManager();
  PEProjectDatabase* store = manager != nullptr ? manager->getDatabase() : nullptr;
  if (store == nullptr) return true;
  return store->getClassroomUpdatedAt(classroomId_) < classroomUpdatedAt_;
}
