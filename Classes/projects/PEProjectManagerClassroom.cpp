// Google Classroom course works on this side: each course work becomes a
// project of the "assignments" list, a finished project is turned in to the
// course work's submission (in the two steps of a share) and taken back, and
// the course works' projects are withdrawn together.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "online/PEHttpMultipart.h"
#include "online/PEHttpRequest.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"
#include "utils/PEUrl.h"
#include "utils/PEZipUtils.h"

namespace {

// Turns the user's course works into projects on disk, and posts a finished project to its
// submission or takes it back. Assigning and removing first copy what their worker needs into an
// order, then launch the worker; its completion hands the result to the pending callback. Turning
// in and reclaiming share postSubmission, which builds the address, keeps the callback in a slot
// and sends the request. The assignment rows in the database tie a course work's id to its
// project's id: they keep a second assigning from importing the same work again, and tell the
// removal which folders to take.
PEHttpMultipart::Part textPart(const std::string& name, const std::string& value) {
  return {PEHttpMultipart::DATA_PART, name, value};
}

// What the remove-assigned worker takes at its launch.
struct RemoveAssignedOrder {
  // Ids of course works, not of projects: the worker looks up the project id of each in the
  // database.
  std::vector<std::string> ids;
  std::string listPath;
  std::string projectsFolder;
};

// Has to give the same layout that restoreFromContentArchive unpacks to, because importCourseWork
// uses it to find the unpacked project: id 12 below "projects" is "projects/project12".
std::string folderOf(const std::string& projectsFolder, int id) {
  return projectsFolder + "/project" + std::to_string(id);
}

}  // namespace

// What the assign worker takes from the main thread at its launch.
struct PEProjectManager::AssignOrder {
  // A copy, so the worker does not depend on the user's own list, which a removal's completion
  // clears.
  std::vector<PEUser::CourseWork> works;
  std::string classroomId;
  int64_t classroomUpdatedAt = 0;
  std::string language;
  SelectorInfo target;
  std::string listPath;
  std::string projectsFolder;
  // Emptied at the start of each run, so nothing unpacked by an earlier one is taken for this
  // run's.
  std::string scratch;
  std::string cacheRoot;
  // By the course work's index: the folder of the shared work it is based
  // on, or the list of the course project it is based on.
  std::map<size_t, std::string> workFolders;
  // A work whose selector is neither the shared works nor a known list has no entry in either map;
  // its import then finds no project file and gives up.
  std::map<size_t, SelectorInfo> sources;
};

// The step brings its own slashes: "/turn_in/" gives
// ".../google_classroom_course_works/<assignment>/turn_in/<submission>". The slot is a pointer to
// a member, so turning in and reclaiming keep their callbacks apart, and fill adds the parts that
// only one of them sends.
bool PEProjectManager::postSubmission(PEProjectRef* project, const char* step, int tag,
                                      Pending<TextCallback> PEProjectManager::*slot, TextCallback callback,
                                      const std::function<void(PEHttpRequest*)>& fill) {
  // The ids come from the server's course works: each stays one path segment.
  const std::string url = Settings::getInstance()->apiBaseUrl + "/api/v1/google_classroom_course_works/" +
                          PEUrl::escapePathSegment(project->assignmentId) + step +
                          PEUrl::escapePathSegment(project->submissionId);
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::POST, url);
  if (request == nullptr) return false;
  request->tag = tag;
  fill(request);
  request->setUserData(project);
  // The callback is put in its slot before the request leaves, so an answer finds it waiting.
  pend(this->*slot, std::move(callback), false);
  sendRequest(request);
  return true;
}

// Accepts a project that can be turned in or one that was returned, so returned work can be handed
// in again. The return value says only whether a request was sent; the server's answer comes
// through the callback.
bool PEProjectManager::turnInProject(PEProjectRef* project, TextCallback callback) {
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app->getCurrentUser();
  // Sharing is not asked here: only an upload step needs it.
  if (user == nullptr || !user->isSignedIn() || project == nullptr ||
      !(project->canTurnIn() || project->isReturned())) {
    // One result covers a missing user, a missing project and a project in the wrong state, so the
    // caller cannot tell them apart by it.
    if (callback) callback(NOT_SIGNED_IN, "");
    return false;
  }
  bool sent = false;
  // The lambda holds this function's locals by reference, and sent is read right after the call:
  // this relies on withSharePackage running it before returning, not later.
  const Result packed = withSharePackage(project, user, [&](const std::string& archive, bool presign) {
    sent = postSubmission(project, "/turn_in/", TURN_IN, &PEProjectManager::pendingTurnIn_, std::move(callback),
                          [&](PEHttpRequest* request) {
                            request->addPart({PEHttpMultipart::FILE_PART, "project", archive});
                            request->addPart(textPart("project_name", project->getName(app->getLanguageCode())));
                            request->addPart(textPart("project_id", std::to_string(project->id)));
                            if (presign) request->addPart(textPart("presign", "1"));
                          });
  });
  if (packed != OK && callback) callback(packed, "");
  return sent;
}

// Needs a project that is turned in. Nothing is packed here: the project's id is the only part
// sent, and the address names the submission.
bool PEProjectManager::reclaimProject(PEProjectRef* project, TextCallback callback) {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user == nullptr || !user->isSignedIn() || project == nullptr || !project->isTurnedIn()) {
    if (callback) callback(NOT_SIGNED_IN, "");
    return false;
  }
  return postSubmission(project, "/reclaim/", RECLAIM, &PEProjectManager::pendingReclaim_, std::move(callback),
                        [project](PEHttpRequest* request) {
                          request->addPart(textPart("project_id", std::to_string(project->id)));
                        });
}

// Refuses unless the assignments list is the current one. True means that the worker was launched,
// not that projects exist yet. Without a user the order stays empty, and the worker then removes
// the old list file and makes nothing.
bool PEProjectManager::assignProjects(const ListCallback& callback) {
  if (getCurrentListState().selectorName != kSelectorAssignments) {
    if (callback) callback(INVALID_PARAMETERS, {});
    return false;
  }
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app->getCurrentUser();
  AssignOrder order;
  if (user != nullptr) {
    order.works = user->getAssignments();
    order.classroomId = user->getClassroomId();
    order.classroomUpdatedAt = user->getClassroomUpdatedAt();
  }
  order.language = app->getLanguageCode();
  order.target = getSelectorInfo(kSelectorAssignments);
  order.listPath = app->getSelectorJsonPath(kSelectorAssignments);
  order.projectsFolder = app->getProjectsFolder(kSelectorAssignments);
  order.cacheRoot = platform::getCachesPath("");
  order.scratch = platform::getCachesPath("assignments");
  // Decides here, before the launch, where each work's project comes from: a shared work is copied
  // from its folder, a course project is unpacked from its list's archives.
  for (size_t index = 0; index < order.works.size(); ++index) {
    const PEUser::CourseWork& work = order.works[index];
    if (work.selector == kSelectorWorks) {
      order.workFolders[index] = app->getProjectFolder(work.projectId, kSelectorWorks);
    } else if (selectors_.count(work.selector) > 0) {
      order.sources[index] = selectors_.at(work.selector);
    }
  }

  // The serial belongs to this call, so the completion takes this callback and not that of another
  // call waiting in the same slot.
  const uint64_t serial = pend(pendingList_, callback, true);
  std::shared_ptr<PEProjectDatabase> store = database_;
  // Written by the worker before it posts its completion, read after.
  auto made = std::make_shared<std::vector<PEProjectRef*>>();
  auto body = [order, store, made] { *made = assignWork(order, store.get()); };
  // The manager may be gone when the completion runs. The lambda therefore holds this shared
  // pointer instead of the manager itself, and touches the manager only when the pointer inside is
  // not null. The projects are released in both cases.
  std::shared_ptr<PEProjectManager*> alive = alive_;
  auto completion = [alive, serial, made](Result result) {
    if (PEProjectManager* self = *alive) {
      if (ListCallback answered = take(self->pendingList_, serial)) {
        answered(result, result == OK ? *made : std::vector<PEProjectRef*>());
      }
    }
    // The worker's references: a callback that keeps a handle retained it.
    for (PEProjectRef* project : *made) project->release();
  };
  launch(std::move(body), std::move(completion), true);
  return true;
}

// Builds the list file anew from the course works: those imported before are found by their
// assignment id and only listed again, the others are imported first. A work that cannot be
// imported is skipped and the rest go on. The caller owns a reference to each returned project and
// must release it.
std::vector<PEProjectRef*> PEProjectManager::assignWork(const AssignOrder& order, PEProjectDatabase* store) {
  platform::removeFile(order.listPath);
  platform::removeFile(order.scratch);
  std::vector<PEProjectRef*> made;
  for (size_t index = 0; index < order.works.size(); ++index) {
    const PEUser::CourseWork& work = order.works[index];
    // Without a database no earlier import can be found, so the work is imported anew.
    int id = store != nullptr ? store->findProjectIdByAssignmentId(work.id) : -1;
    if (id < 1) {
      id = importCourseWork(order, index, store);
      if (id < 1) continue;
    }
    // An id that matches shows that a row was really found. Otherwise the project takes the course
    // work's title as its name, and its star and shared id are left as they were created.
    const PEProjectDatabase::Project row = store != nullptr ? store->findProjectById(id) : PEProjectDatabase::Project();
    PEProjectRef* project = PEProjectRef::createOwned(id, row.id == id ? row.name : work.title, order.language);
    if (row.id == id) {
      project->sharedProjectId = row.shared_id;
      project->star = row.star;
    }
    project->assignmentId = work.id;
    project->submissionId = work.submissionId;
    project->submissionState = work.submissionState;
    project->submissionUrl = work.submissionUrl;
    project->originalProjectId = work.projectId;
    project->setSelector(&order.target);
    storeNewProject(store, project, order.listPath);
    made.push_back(project);
  }
  // Stored once the loop is over, and also when some of the works were skipped.
  if (store != nullptr) store->setClassroomUpdatedAt(order.classroomId, order.classroomUpdatedAt);
  return made;
}

// Gives the new project's id, or -1 when no id is free to use or the work brings no readable
// project. Whichever source applies only has to fill the folder; the check of the project file
// below then judges the result for both.
int PEProjectManager::importCourseWork(const AssignOrder& order, size_t index, PEProjectDatabase* store) {
  const PEUser::CourseWork& work = order.works[index];
  const int id = newProjectIdIn(store, order.projectsFolder);
  if (id < 0) return -1;
  const std::string folder = folderOf(order.projectsFolder, id);
  // Files left under this id by something earlier would otherwise mix with the imported ones.
  platform::removeFile(folder);

  const auto shared = order.workFolders.find(index);
  const auto source = order.sources.find(index);
  if (shared != order.workFolders.end()) {
    if (platform::isDirectory(shared->second)) {
      platform::createDirectories(folder);
      copyDirectory(shared->second, folder);
    }
  } else if (source != order.sources.end()) {
    // Unpacked aside, so the course project in the user's own list stays as
    // the child left it; the scratch list file keeps the archive's entry away
    // from the course's list too.
    ContentTarget target;
    // The id of the course project inside the archive, not the new one, since the archive's
    // folders are named by it.
    target.id = work.projectId;
    target.selectorName = source->second.name;
    target.entries = source->second.unzip;
    target.listPath = order.scratch + "/" + source->second.name + ".json";
    target.dataFolder = order.scratch;
    target.cacheRoot = order.cacheRoot;
    platform::createDirectories(order.scratch);
    // With course project 12 and new id 40, the archive unpacks to "projects/project12" in the
    // scratch folder, and that folder is then moved to "project40" of the assignments.
    const std::string unpacked = folderOf(order.scratch + "/projects", work.projectId);
    // Stops at the first archive that yields the folder, whereas a restore runs through all of
    // them and lets a later one win. The folder being there decides, not the call's result.
    for (const SelectorInfo::UnzipEntry& entry : target.entries) {
      restoreFromContentArchive(entry.zip, target);
      if (platform::isDirectory(unpacked)) {
        platform::moveFile(unpacked, folder);
        break;
      }
    }
  }

  // The course work's description goes into the project; a folder without a
  // project to hold it is no assignment, and nothing of it is left behind.
  std::string projectFile = folder + "/project-" + order.language + ".json";
  if (!engine::FileUtils::getInstance()->isFileExist(projectFile)) projectFile = folder + "/project.json";
  picojson::value document;
  if (!readProjectDocument(projectFile, document) || !document.get("attributes").is<picojson::object>()) {
    PELog("assignProjects: course work %s has no project to import", work.id.c_str());
    platform::removeFile(folder);
    return -1;
  }
  writeAttributes(projectFile, document, {{"description", work.description}});
  PEProjectListFile::write(folder + "/assignment.json", picojson::value(picojson::object{{"id", picojson::value(work.id)}}));
  // Written only once the project has proved readable. A failed import leaves no row, so the next
  // assigning tries that work again.
  if (store != nullptr) store->insertAssignment({work.id, id, order.classroomId});
  return id;
}

// Works whatever list is current. Without a user there are no ids to go through, yet the list file
// is still removed.
bool PEProjectManager::removeAssignedProjects(const ResultCallback& callback) {
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app->getCurrentUser();
  RemoveAssignedOrder order;
  if (user != nullptr) {
    for (const PEUser::CourseWork& work : user->getAssignments()) order.ids.push_back(work.id);
  }
  order.listPath = app->getSelectorJsonPath(kSelectorAssignments);
  order.projectsFolder = app->getProjectsFolder(kSelectorAssignments);

  const uint64_t serial = pend(pendingResult_, callback, true);
  std::shared_ptr<PEProjectDatabase> store = database_;
  auto body = [order, store] {
    for (const std::string& id : order.ids) {
      const int projectId = store ? store->findProjectIdByAssignmentId(id) : -1;
      if (projectId < 1) continue;
      store->deleteProject(projectId);
      // Were this row to stay, the next assigning would find the old id and list a project whose
      // folder is gone, instead of importing it again.
      store->deleteAssignment(id);
      platform::removeFile(folderOf(order.projectsFolder, projectId));
    }
    // The file goes as a whole, not entry by entry; the next assigning writes a new one.
    platform::removeFile(order.listPath);
  };
  std::shared_ptr<PEProjectManager*> alive = alive_;
  auto completion = [alive, serial](Result result) {
    // The course works are gone with their projects, whoever asks next.
    if (PEUser* current = AppDelegate::getInstance()->getCurrentUser()) current->clearAssignments();
    if (PEProjectManager* self = *alive) {
      if (ResultCallback answered = take(self->pendingResult_, serial)) answered(result);
    }
  };
  launch(std::move(body), std::move(completion), true);
  return true;
}
