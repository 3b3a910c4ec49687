/*
 * Connects the user's project lists with their rows in the stores and their entries in the list
 * files, and answers the callbacks that wait for results. The top of a stack of list states says
 * which list, page and search are current, and an empty selector name means that list. Changes to
 * a project go to every store getDatabases returns for the list; adding and updating projects also
 * writes the list file, whose result is what the callback hears. Long work goes through launch,
 * which runs it on a worker and brings the completion back to the main thread.
 */
#include "projects/PEProjectManager.h"

#include <new>
#include <system_error>
#include <thread>
#include <type_traits>

#include "engine/base/Director.h"
#include "engine/base/PostedWork.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "online/PEHttpRequest.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PEWorkerCount.h"

namespace {

constexpr const char* kOwnWorks = "projects";

}  // namespace

// The list's name and the mode stay. Both page slots go back to page 1 of 1, as reviewIndex may
// later choose either.
void PEProjectManager::ListState::resetPagingAndSearch() {
  sortBy = 0;
  reviewIndex = 0;
  currentPage[0] = currentPage[1] = 1;
  totalPages[0] = totalPages[1] = 1;
  params.clear();
}

PEProjectManager* PEProjectManager::create(const std::string& folder) {
  auto* manager = new (std::nothrow) PEProjectManager();
  if (manager == nullptr) return nullptr;
  // Copies of this shared pointer outlive the manager; the destructor sets the pointer inside to
  // null, so a late holder can tell that the manager is gone.
  manager->alive_ = std::make_shared<PEProjectManager*>(manager);
  manager->openStore(folder);
  // The selectors have to be loaded before setSelector, which takes only names it finds among
  // them.
  manager->refreshSelectorInfos();
  manager->setSelector(kOwnWorks);
  return manager;
}

// Points an existing manager at another folder; alive_ is kept. When the store cannot be opened,
// database_ is null and getDatabases leaves it out.
bool PEProjectManager::init(const std::string& folder) {
  openStore(folder);
  refreshSelectorInfos();
  setSelector(kOwnWorks);
  return true;
}

bool PEProjectManager::openStore(const std::string& folder) {
  // The new store is opened before reset deletes the old one. Store pointers taken from
  // getDatabases earlier must not be used after this.
  database_.reset(PEProjectDatabase::create(folder));
  return database_ != nullptr;
}

PEProjectManager::~PEProjectManager() {
  *alive_ = nullptr;
  // Answered while all members still exist, but after alive_ has been cleared.
  emitOnResult(SUPERSEDED);
  // Their replies find no service any more.
  for (PEHttpRequest* request : waitingRequests_) request->release();
}

void PEProjectManager::emitOnResult(Result result) {
  // Taken one at a time: a callback may start a new request of another kind.
  const auto answerSlot = [result](auto& slot) {
    if (auto callback = take(slot, 0)) answer(callback, result);
  };
  // A new kind of pending callback needs its slot in this list, or it stays unanswered when the
  // manager ends.
  answerSlot(pendingResult_);
  answerSlot(pendingList_);
  answerSlot(pendingProject_);
  answerSlot(pendingShare_);
  answerSlot(pendingUnshare_);
  answerSlot(pendingView_);
  answerSlot(pendingLike_);
  answerSlot(pendingRemix_);
  answerSlot(pendingOwnWorks_);
  answerSlot(pendingContestLookup_);
  answerSlot(pendingContestEntry_);
  answerSlot(pendingContestCancel_);
  answerSlot(pendingTurnIn_);
  answerSlot(pendingReclaim_);
}

namespace {

// A function static, so it exists whenever it is first asked for. While the starter is empty,
// launch uses a detached thread.
PEProjectManager::WorkerStarter& workerStarter() {
  static PEProjectManager::WorkerStarter starter;
  return starter;
}

}  // namespace

// The starter is read and replaced without a lock, so it has to be set while no other thread can
// be in launch.
void PEProjectManager::setWorkerStarter(WorkerStarter starter) { workerStarter() = std::move(starter); }

// The completion gets OK once the body has returned, whatever the body achieved; a body that can
// fail has to hand over its own result. The completion is copied into the worker, not moved,
// because the catch branch still needs it after the worker has been moved away.
bool PEProjectManager::launch(std::function<void()> body, std::function<void(Result)> completion,
                              bool endHook) {
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  // The worker may outlive the director and its scheduler (the application
  // ends meanwhile): it posts through the queue it shares, which refuses the
  // completion once the frames have ended.
  std::shared_ptr<engine::PostedWork> mainThread = scheduler->getPostedWork();
  // Counted until the worker ends or is dropped unrun: the application frees
  // the users and the stores a worker reaches only after the last one.
  auto worker = [body = std::move(body), completion, endHook, mainThread, ticket = PEWorkerCount::enter()] {
    body();
    if (endHook) platform::onBackgroundThreadEnd();
    mainThread->post([completion] { completion(OK); });
  };
  try {
    if (workerStarter()) {
      workerStarter()(std::move(worker));
    } else {
      std::thread(std::move(worker)).detach();
    }
    return true;
  } catch (const std::system_error& error) {
    // Answered on the main thread all the same, never inside the launcher.
    PELog("no worker thread: %s", error.what());
    scheduler->performFunctionInEngineThread([completion] { completion(NOT_CREATED); });
    return false;
  }
}

// ---- Stores ----

std::vector<PEProjectDatabase*> PEProjectManager::getDatabases(const std::string& selectorName) {
  const std::string name = selectorName.empty() ? currentSelectorName() : selectorName;
  std::vector<PEProjectDatabase*> stores;
  // The user's own store comes first, so a lookup that stops at the first hit prefers its row to
  // the shared one. The result may be empty, and loops over it then do nothing.
  if (database_) stores.push_back(database_.get());
  if (AppDelegate::isOnlineSelector(name)) {
    if (PEProjectDatabase* shared = AppDelegate::getInstance()->getSharedProjectDatabase())
      stores.push_back(shared);
  }
  return stores;
}

void PEProjectManager::syncDatabase(const std::string& selectorName) {
  syncStores(database_.get(), selectorName);
}

void PEProjectManager::syncStores(PEProjectDatabase* own, const std::string& selectorName) {
  if (own == nullptr) return;
  if (AppDelegate::isOnlineSelector(selectorName)) {
    // The online lists keep their list file in the user's folder; their rows
    // go to the store that all users share as well.
    if (PEProjectDatabase* shared = AppDelegate::getInstance()->getSharedProjectDatabase()) {
      shared->sync(std::map<std::string, std::string>{
          {selectorName, own->getFolder() + "/" + selectorName + ".json"}});
    }
  }
  // The shared store's sync may already have rewritten the file without entries whose folders are
  // gone; this one then reads the shortened list.
  own->sync(std::vector<std::string>{selectorName});
}

// ---- Lists ----

void PEProjectManager::refreshSelectorInfos() {
  // References handed out by getSelectorInfo end here. In the loop below, std::move is only a
  // cast, so selector.name is still intact when it is read as the key.
  selectors_.clear();
  for (SelectorInfo& selector : Settings::getInstance()->getSelectors())
    selectors_[selector.name] = std::move(selector);
}

void PEProjectManager::setSelector(const std::string& name) {
  ListState& state = getCurrentListState();
  // Choosing the current list again keeps its page and search.
  if (state.selectorName == name) return;
  if (selectors_.count(name) > 0) state.selectorName = name;
  state.resetPagingAndSearch();
}

// Falls back from the named list to the current one, then to the own works, then to an empty
// record, so callers always get a reference. Passing "" is a way to ask for the current list,
// provided no list has an empty name.
SelectorInfo& PEProjectManager::getSelectorInfo(const std::string& name) {
  auto found = selectors_.find(name);
  if (found != selectors_.end()) return found->second;
  found = selectors_.find(getCurrentListState().selectorName);
  if (found != selectors_.end()) return found->second;
  PELog("getSelectorInfo: no list named \"%s\" or \"%s\"", name.c_str(),
        getCurrentListState().selectorName.c_str());
  found = selectors_.find(kOwnWorks);
  if (found != selectors_.end()) return found->second;
  emptySelector_ = SelectorInfo();
  return emptySelector_;
}

void PEProjectManager::clearCache() {
  listStates_.clear();
  getCurrentListState().resetPagingAndSearch();
}

// Creates the first state on demand, so the stack is never seen empty. Fetch the state again after
// a push or pop, as another one is then on top.
PEProjectManager::ListState& PEProjectManager::getCurrentListState() {
  if (listStates_.empty()) listStates_.emplace_back();
  return listStates_.back();
}

void PEProjectManager::pushListState(int mode) {
  // A copy, so the new state starts with the same list, page and search, and popping it brings the
  // earlier one back unchanged.
  ListState copy = getCurrentListState();
  copy.mode = mode;
  listStates_.push_back(std::move(copy));
}

void PEProjectManager::popListState() {
  // The last state is never popped.
  if (listStates_.size() > 1) listStates_.pop_back();
}

void PEProjectManager::loadCurrentPage(const picojson::value& document) {
  if (!document.is<picojson::object>()) return;
  const picojson::object& members = document.get<picojson::object>();
  ListState& state = getCurrentListState();
  // False leaves the target untouched, so a missing member keeps its old value. An empty text
  // counts as found, so "" overwrites an earlier search.
  const auto text = [&](const char* key, std::string& out) {
    auto found = members.find(key);
    if (found == members.end() || !found->second.is<std::string>()) return false;
    out = found->second.get<std::string>();
    return true;
  };
  std::string value;
  // Has to come first, since it picks the slot the page numbers go to: with review_status "0",
  // current_page "3" sets currentPage[1] to 3 and leaves currentPage[0] alone.
  if (text("review_status", value)) {
    state.reviewIndex = value == "0" ? 1 : 0;
    PELog("reviewIndex=%d", state.reviewIndex);
  }
  if (text("current_page", value)) {
    state.currentPage[state.reviewIndex] = toInt(value, 10);
    PELog("currentPage=%d", state.currentPage[state.reviewIndex]);
  }
  if (text("total_pages", value)) {
    state.totalPages[state.reviewIndex] = toInt(value, 10);
    PELog("totalPages=%d", state.totalPages[state.reviewIndex]);
  }
  if (text("nickname", value)) {
    state.params["nickname"] = value;
    PELog("searchNickname=%s", value.c_str());
  }
  if (text("report_token", value)) {
    // The token names an author; it is kept, not logged in full.
    state.params["report_token"] = value;
    PELog("reportToken=%s", value.empty() ? "" : "(set)");
  }
  if (text("title", value)) {
    state.params["title"] = value;
    PELog("searchTitle=%s", value.c_str());
  }
  if (text("sort_by", value)) {
    state.sortBy = toInt(value, 10);
    PELog("sortBy=%s", value.c_str());
  }
}

bool PEProjectManager::getProjects(ListCallback callback, bool localOnly) {
  // Only step 3 goes back to 0; a load at another step is not disturbed.
  if (loadStep_ == 3) loadStep_ = 0;
  listResult_ = OK;
  // Stored before either path below starts, so the callback is in place when the list is reported.
  // With localOnly, onLoaded runs inside this call.
  pend(pendingList_, std::move(callback), true);
  if (localOnly) {
    onLoaded();
    return true;
  }
  return load();
}

bool PEProjectManager::load() {
  // False means no new loader was posted; the callback getProjects stored before is not withdrawn
  // here.
  if (waitLoading()) return false;
  // Posted, so the list callback never runs inside the request.
  postListLoader();
  return true;
}

void PEProjectManager::unload() {
  if (loadStep_ == 3) loadStep_ = 0;
}

// ---- Single projects ----

PEProjectRef* PEProjectManager::getProjectById(int id) {
  PEProjectDatabase::Project record;
  for (PEProjectDatabase* store : getDatabases("")) {
    record = store->findProjectById(id);
    if (record.id == id) break;
  }
  // A store without the row returns the default record, whose id is 0. Asking for id 0 would match
  // that record, so it is ruled out separately.
  if (record.id != id || id == 0) return nullptr;
  PEProjectRef* project = PEProjectRef::create(id, record.name);
  project->originalProjectId = record.original_id;
  project->sharedProjectId = record.shared_id;
  project->star = record.star;
  // Ids above 30,000,000 belong to the first recommend tab whatever list is current; 30,000,000
  // itself still gets the current list.
  project->setSelectorInfo(id <= 30000000 ? getSelectorInfo("")
                                          : Settings::getInstance()->getRecommendTab(0));
  return project;
}

// A record fits only the store it was made for, because selector_id is looked up there and each
// store numbers its selectors itself. The contest barcode and project token stay empty;
// insertOrUpdateProjectDB fills them in.
PEProjectDatabase::Project PEProjectManager::recordOf(PEProjectRef* project, PEProjectDatabase* store) {
  PEProjectDatabase::Project record;
  record.id = project->id;
  record.name = project->getName("");
  record.selector_id = store->findSelectorIdByName(project->getSelectorName());
  record.original_id = project->originalProjectId;
  record.star = project->star;
  record.shared_id = project->sharedProjectId;
  record.liked = project->liked ? 1 : 0;
  return record;
}

bool PEProjectManager::insertOrUpdateProjectDB(PEProjectRef* project) {
  for (PEProjectDatabase* store : getDatabases("")) {
    PEProjectDatabase::Project record = recordOf(project, store);
    record.contest_barcode = project->contestBarcode;
    record.project_token = project->projectToken;
    upsertProject(store, record);
  }
  return true;
}

bool PEProjectManager::upsertProject(PEProjectDatabase* store, const PEProjectDatabase::Project& record) {
  if (store->findProjectById(record.id).id == record.id) return store->updateProject(record);
  return store->insertProject(record);
}

bool PEProjectManager::insertProject(PEProjectRef* project, ResultCallback callback) {
  insertOrUpdateProjectDB(project);
  const bool written =
      insertProjectsJson(project->id, project->getSelectorName(),
                         [project](picojson::object& entry) { writeListEntry(project, entry); });
  // Only the callback tells whether the list file was written; the return value is true either
  // way.
  if (callback) callback(written ? OK : NOT_CREATED);
  return true;
}

bool PEProjectManager::updateProject(PEProjectRef* project, ResultCallback callback) {
  insertOrUpdateProjectDB(project);
  const bool written =
      updateProjectsJson(project->id, project->getSelectorName(),
                         [project](picojson::object& entry) { return updateListEntry(project, entry); });
  if (isBundledProjectId(project->id)) {
    const std::string star = getProjectAttribute(project->id, "star", "");
    // Compared first, so an unchanged star is not written again.
    if (toInt(star, 10) != project->star)
      setProjectAttribute(project->id, "star", std::to_string(project->star));
    PEUser* user = AppDelegate::getInstance()->getUser(AppDelegate::getInstance()->getCurrentUserName());
    // The lesson number only rises, and only with a star: a user at lesson 5 stays there after a
    // star in lesson 3 and moves to 6 after one in lesson 6.
    if (project->star > 0 && user->getLessonNo() < project->lesson) user->setLessonNo(project->lesson);
  }
  if (callback) callback(written ? OK : NOT_CREATED);
  return written;
}

bool PEProjectManager::touchProject(PEProjectRef* project, ResultCallback callback) {
  // Date 0 means 0 days before today, so the rows get today's date; the list file is not touched.
  for (PEProjectDatabase* store : getDatabases("")) store->updateProjectDate(project->id, 0);
  if (callback) callback(OK);
  return true;
}

// Puts the new entries before the existing ones in the order given: adding A and B to a list of C
// gives A, B, C. Ids already in the file are not looked for, so the projects must be new to the
// list.
bool PEProjectManager::insertProjects(const std::vector<PEProjectRef*>& projects, ResultCallback callback) {
  picojson::array fresh;
  for (PEProjectRef* project : projects) {
    picojson::object entry{{"id", picojson::value(std::to_string(project->id))}};
    writeListEntry(project, entry);
    fresh.emplace_back(entry);
  }
  bool written = false;
  {
    // Held from the read to the write, so no other change to the file falls between them and gets
    // lost.
    std::lock_guard<std::recursive_mutex> guard(PEProjectListFile::lock());
    const std::string path = AppDelegate::getInstance()->getSelectorJsonPath(currentSelectorName());
    picojson::value document;
    // A missing file is a fresh start: the document stays null, counts as having no entries, and
    // is written as a bare array. A file that exists but fails to parse must not take that path,
    // or its entries would be overwritten.
    const bool exists = engine::FileUtils::getInstance()->isFileExist(path);
    if (exists && !PEProjectListFile::read(path, document)) {
      PELog("insertProjects: the list cannot be read to its end; it is left as it is");
    } else {
      for (const picojson::value& entry : PEProjectDatabase::getProjectsArray(document))
        fresh.push_back(entry);
      written = PEProjectListFile::write(path, PEProjectDatabase::newProjectsJson(document, fresh));
    }
  }
  // The rows follow only after the file is written, so a failed write leaves the stores without
  // projects the list does not have.
  if (written) {
    for (PEProjectDatabase* store : getDatabases("")) {
      store->beginTransaction("insertProjects");
      for (PEProjectRef* project : projects) store->insertProject(recordOf(project, store));
      store->endTransaction("insertProjects", true);
    }
  }
  if (callback) callback(written ? OK : NOT_CREATED);
  return true;
}

// ---- Names ----

std::string PEProjectManager::getNewProjectName(int id) {
  // Ids from 20,000,000 on are shown without that offset: 20,000,005 gives number 5, while
  // 19,999,999 is shown in full.
  return tr("project") + std::to_string(id > 19999999 ? id - 20000000 : id);
}

std::string PEProjectManager::getRemixedProjectName(const std::string& name) {
  // The translated text is itself the format, so each language can place the name where its
  // grammar needs it.
  return I18N::format(tr("Remix of %s1").c_str(), name.c_str());
}
