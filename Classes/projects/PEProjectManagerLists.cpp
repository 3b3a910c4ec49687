// The list files: reading a list into project handles, and the writers of
// single entries and whole lists.
#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "online/PEUserBlockReportManager.h"
#include "platform/Platform.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"

namespace {

using List = PEProjectListFile;

// The entry must be a JSON object, since picojson's contains asserts that type.
bool has(const picojson::value& entry, const char* key) { return entry.contains(key); }

// The writers here store numbers as texts, such as "star": "3", so a number is read by way of its
// text.
int number(const picojson::value& entry, const char* key) { return toInt(List::text(entry, key), 10); }

bool configurationHasOwnWorks() { return Settings::getInstance()->hasMineSelector(); }

// An entry without a "report_token" cannot be matched to an author and counts as not blocked; so
// does one whose user has no block manager.
bool isBlockedAuthor(const picojson::value& entry) {
  if (!has(entry, "report_token")) return false;
  AppDelegate* app = AppDelegate::getInstance();
  PEUserBlockReportManager* blocks = app->getUser(app->getCurrentUserName())->getUserBlockReportManager();
  return blocks != nullptr && blocks->isBlockedUser(List::text(entry, "report_token"));
}

}  // namespace

// Ends a list load: turns the file of the current selector into handles and passes them to the
// waiting list callback. A missing or unreadable file still gets an answer, with an empty vector,
// so whoever asked is not left waiting.
void PEProjectManager::onLoaded() {
  const SelectorInfo selector = getSelectorInfo("");
  AppDelegate* app = AppDelegate::getInstance();
  const std::string path = app->getSelectorJsonPath(selector.name);
  PELog("projectsJsonPath = %s", path.c_str());

  std::vector<PEProjectRef*> projects;
  if (engine::FileUtils::getInstance()->isFileExist(path)) {
    // Held from the read to the rewrite below, so that an entry another thread inserts under this
    // lock cannot be lost to a stale copy. The hold ends before the callback runs.
    std::lock_guard<std::recursive_mutex> guard(List::lock());
    picojson::value document;
    if (!List::read(path, document)) {
      // What was read before the fault is not the list: show nothing and
      // leave the file for a later repair rather than cut it short.
      PELog("the list of %s cannot be read to its end", selector.name.c_str());
    } else {
      loadCurrentPage(document);
      const bool restoring = List::isRestoring(selector.name);
      // What a rewrite would leave in the file. It is wider than what is shown: an entry can be
      // kept here and still produce no handle.
      picojson::array kept;
      bool rewrite = false;
      for (const picojson::value& entry : PEProjectDatabase::getProjectsArray(document)) {
        if (!List::isListable(entry)) {
          rewrite = true;
          continue;
        }
        const int id = List::entryId(entry);
        // Ids from 30000000 up belong only in a list of type SHARED. In another list 29999999
        // passes this test, while 30000000 is dropped and the file rewritten.
        if (selector.type != SHARED && id >= 30000000) {
          rewrite = true;
          continue;
        }
        // Without a folder there is nothing to open, so the entry goes from the file too. During a
        // restore it is kept but not shown, and a later load can list it once its folder is there.
        if (!platform::isDirectory(app->getProjectFolder(id, selector.name))) {
          // A restore may not have unzipped the folder yet.
          if (restoring) {
            kept.push_back(entry);
          } else {
            rewrite = true;
          }
          continue;
        }
        if (List::text(entry, "hidden") == "1" || isBlockedAuthor(entry)) continue;
        kept.push_back(entry);
        // Kept in the file, but not shown: a member of a type the format
        // does not know cannot be read.
        if (!List::hasExpectedMemberTypes(entry)) {
          PELog("list entry %d has a member of an unexpected type; it is not shown", id);
          continue;
        }
        PEProjectRef* project = readListEntry(entry, selector);
        // Holds the handle for as long as the vector refers to it; the release after the callback
        // is the counterpart.
        project->retain();
        projects.push_back(project);
      }
      // Written only when an entry was dropped, so an ordinary load leaves the file untouched.
      if (rewrite) List::write(path, PEProjectDatabase::newProjectsJson(document, kept));
    }
  }

  // Taken and reset before the callback runs: a load that the callback starts then begins with OK,
  // and a result it sets is not overwritten on return.
  const Result result = listResult_;
  listResult_ = OK;
  if (ListCallback callback = take(pendingList_, 0)) callback(result, projects);
  // They live on to the end of the frame through their autorelease.
  for (PEProjectRef* project : projects) project->release();
}

// Builds a handle from one entry; the selector supplies what the entry leaves out. The order of
// the assignments matters in places, as some flags are derived from ones set earlier. onLoaded
// passes only entries whose member types it has checked.
PEProjectRef* PEProjectManager::readListEntry(const picojson::value& entry, const SelectorInfo& selector) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string language = app->getLanguageCode();
  const int id = List::entryId(entry);
  std::string name = getLocalizedJsonString(entry, "name", language);
  if (name.empty()) name = getNewProjectName(id);
  PEProjectRef* project = PEProjectRef::create(id, name);
  const picojson::value& names = entry.get("name");
  // "name" is either one text or an object of texts by language. From {"en": "Cat", "fr": ""} only
  // "en" is set, so an empty text does not hide the fallback name given at creation.
  if (names.is<picojson::object>()) {
    for (const auto& [lang, text] : names.get<picojson::object>()) {
      if (text.is<std::string>() && !text.get<std::string>().empty())
        project->setName(text.get<std::string>(), lang);
    }
  }
  // The kind of id decides which members count below: "recommended" for content, "allowRemix" and
  // "disableShare" for own projects, "disable_share" and a default review status for shared ones.
  const bool content = isBundledProjectId(id);
  const bool own = isNewProjectId(id);
  const bool work = isSharedProjectId(id);

  project->reportToken = List::text(entry, "report_token");
  project->originalProjectId = number(entry, "originalProjectId");
  project->sharedProjectId = number(entry, "sharedProjectId");
  project->star = number(entry, "star");
  // It is the presence of a text that counts, not its value: "protected": "0" makes the project
  // uneditable just as "1" does.
  project->editable = selector.type != SHARED && !entry.get("protected").is<std::string>();
  project->author = getLocalizedJsonString(entry, "author", language);
  project->authorInfo = List::text(entry, "author_info");
  project->setSelectorInfo(selector);
  // A lesson in the entry wins over the selector's, even when it is 0.
  project->lesson = has(entry, "lesson") ? number(entry, "lesson") : selector.lesson;
  project->viewCount = number(entry, "view");
  project->likeCount = number(entry, "like");
  project->liked = List::flag(entry, "liked");
  project->remixCount = number(entry, "remix");
  project->parentProjectId = number(entry, "parent_project_id");
  if (has(entry, "index")) project->index = number(entry, "index");
  project->lock = List::flag(entry, "lock");
  project->startAt = toInt64(List::text(entry, "start_at"), 10);
  project->endAt = toInt64(List::text(entry, "end_at"), 10);
  project->disableAllowRemix = List::flag(entry, "disableAllowRemix");
  // Content is recommended unless its entry says otherwise.
  if (content) project->recommended = has(entry, "recommended") ? List::flag(entry, "recommended") : true;
  // Needs disableAllowRemix from above, which overrides the entry's permission. Without the member
  // the handle keeps the value it was created with.
  if (own && has(entry, "allowRemix")) {
    project->allowRemix = List::flag(entry, "allowRemix") && !project->disableAllowRemix;
  }
  if (own) project->disableShare = List::flag(entry, "disableShare");
  // Shared works spell this key differently from own ones, so the two are read separately.
  if (work) project->disableShare = List::flag(entry, "disable_share");
  project->allowPeel = List::flag(entry, "allowPeel");
  project->contestBarcode = List::text(entry, "contestBarcode");
  // Only a default by the list's current review tab; a "review_status" in the entry replaces it
  // just below.
  if (work) project->reviewStatus = getCurrentListState().reviewIndex == 1 ? 0 : 3;
  if (has(entry, "review_status")) project->reviewStatus = number(entry, "review_status");
  if (has(entry, "review_reason")) {
    project->reviewReason = number(entry, "review_reason");
    // Must come after disableShare is read from the entry, or the entry's flag would undo it.
    if (project->reviewReason == 6) project->disableShare = true;
  }
  project->hasTeacherEdited = List::flag(entry, "hasTeacherEdited");
  project->projectToken = List::text(entry, "project_token");
  if (has(entry, "collaboration")) project->collaboration = List::flag(entry, "collaboration");
  project->assignmentId = List::text(entry, "assignmentId");
  project->submissionId = List::text(entry, "submissionId");
  project->submissionState = List::text(entry, "submissionState");
  project->submissionUrl = List::text(entry, "submissionUrl");
  project->badge = List::text(entry, "badge");
  project->bgm = List::text(entry, "bgm");

  project->canRemix = configurationHasOwnWorks();
  const bool snapshot = engine::FileUtils::getInstance()->isFileExist(app->getSnapshotPath(id));
  // Ids outside 20000000 to 29999999 are always restorable. Inside that range it takes both an
  // editable project and a snapshot file: 25000000 without a snapshot is not restorable, 19999999
  // is.
  project->restorable = (project->editable && snapshot) || !(id >= 20000000 && id <= 29999999);
  const std::string folder = app->getProjectFolder(id, selector.name);
  project->hasSavedata = platform::isDirectory(AppDelegate::getSavedataFolder(folder));
  return project;
}

// Looks up the list's path and leaves the work to insertListEntry, which callers that took the
// path beforehand, such as storeNewProject, use directly.
bool PEProjectManager::insertProjectsJson(int id, const std::string& selectorName,
                                          const EntryFiller& filler) {
  return insertListEntry(AppDelegate::getInstance()->getSelectorJsonPath(selectorName), id, filler);
}

// Puts a new entry at the head of the list in place of one with the same id: inserting 5 into 7,
// 5, 9 gives 5, 7, 9. The old entry's members are not merged in, so the filler has to supply
// everything worth keeping.
bool PEProjectManager::insertListEntry(const std::string& path, int id, const EntryFiller& filler) {
  picojson::object fresh{{"id", picojson::value(std::to_string(id))}};
  if (filler) filler(fresh);
  // storeNewProject already holds this lock when it calls here, which works because the mutex is
  // recursive.
  std::lock_guard<std::recursive_mutex> guard(List::lock());
  // A list that has no file yet starts from an empty object, whereas one that exists but cannot be
  // read is refused, so its entries are not replaced by the new one alone.
  picojson::value document{picojson::object()};
  if (engine::FileUtils::getInstance()->isFileExist(path) && !List::read(path, document)) {
    PELog("insertProjectsJson: the list cannot be read to its end; it is left as it is");
    return false;
  }
  picojson::array entries{picojson::value(fresh)};
  for (const picojson::value& entry : PEProjectDatabase::getProjectsArray(document)) {
    // The id is compared only after it is known to be a text; entries without a text id are not
    // carried over.
    if (List::hasTextId(entry) && List::entryId(entry) != id) entries.push_back(entry);
  }
  return List::write(path, PEProjectDatabase::newProjectsJson(document, entries));
}

// Fills an entry that starts out nearly empty: only values that are set are written, and nothing
// is erased. To bring an existing entry in line with a handle, where a cleared mark has to vanish,
// updateListEntry is used.
void PEProjectManager::writeListEntry(PEProjectRef* project, picojson::object& entry) {
  // This changes the handle as well: a nameless project gets its default name there, so handle and
  // entry agree.
  if (project->getName("").empty()) project->setName(getNewProjectName(project->id), "");
  entry["name"] = project->getNames();
  if (project->originalProjectId > 0)
    entry["originalProjectId"] = picojson::value(std::to_string(project->originalProjectId));
  const std::pair<const char*, bool> flags[] = {{"disableAllowRemix", project->disableAllowRemix},
                                                {"disableShare", project->disableShare},
                                                {"hasTeacherEdited", project->hasTeacherEdited},
                                                {"allowPeel", project->allowPeel}};
  for (const auto& [key, set] : flags) {
    if (set) entry[key] = picojson::value(std::string("1"));
  }
  if (project->startAt != 0) entry["start_at"] = picojson::value(std::to_string(project->startAt));
  if (project->endAt != 0) entry["end_at"] = picojson::value(std::to_string(project->endAt));
  const std::pair<const char*, const std::string*> texts[] = {{"assignmentId", &project->assignmentId},
                                                              {"submissionId", &project->submissionId},
                                                              {"submissionState", &project->submissionState},
                                                              {"submissionUrl", &project->submissionUrl}};
  for (const auto& [key, text] : texts) {
    if (!text->empty()) entry[key] = picojson::value(*text);
  }
}

bool PEProjectManager::updateProjectsJson(int id, const std::string& selectorName,
                                          const EntryEditor& editor) {
  return updateListEntries(AppDelegate::getInstance()->getSelectorJsonPath(selectorName), id, editor);
}

// Runs the editor on the entries with this id, or on every object entry when id is 0, and writes
// the list back. The editor's true means "stop here", not "changed"; after false the walk goes on,
// even to a second entry of the same id. Returns false without writing when the list is unreadable
// or empty, or the id is not in it.
bool PEProjectManager::updateListEntries(const std::string& path, int id, const EntryEditor& editor) {
  std::lock_guard<std::recursive_mutex> guard(List::lock());
  picojson::value document;
  if (!List::read(path, document)) return false;
  picojson::array entries = PEProjectDatabase::getProjectsArray(document);
  if (entries.empty()) return false;
  bool counted = false;
  for (picojson::value& entry : entries) {
    if (!entry.is<picojson::object>()) continue;
    if (id != 0 && (!List::hasTextId(entry) || List::entryId(entry) != id)) continue;
    counted = true;
    if (editor(entry.get<picojson::object>())) break;
  }
  if (id != 0 && !counted) return false;
  return List::write(path, PEProjectDatabase::newProjectsJson(document, entries));
}

// Brings an existing entry in line with the handle and returns whether anything changed. Members
// not handled here stay as they are.
bool PEProjectManager::updateListEntry(PEProjectRef* project, picojson::object& entry) {
  // The copy is compared at the end, before "dirty" is set. An entry already marked dirty that
  // needs no other change thus counts as unchanged, and its mark stays.
  const picojson::object before = entry;
  const auto setText = [&](const char* key, const std::string& value) {
    entry[key] = picojson::value(value);
  };
  const auto setNumber = [&](const char* key, int64_t value) { setText(key, std::to_string(value)); };

  // No star is stored as a missing member, not as "0".
  if (project->star < 1) {
    entry.erase("star");
  } else {
    setNumber("star", project->star);
  }
  if (!project->getName("").empty()) entry["name"] = project->getNames();
  if (project->originalProjectId > 0) setNumber("originalProjectId", project->originalProjectId);
  const bool shared = project->sharedProjectId >= 1;
  if (shared) {
    setNumber("sharedProjectId", project->sharedProjectId);
  } else {
    entry.erase("sharedProjectId");
  }
  // A work withdrawn from sharing keeps the counts it gathered (the server's
  // status reports them with the withdrawal), so they survive a reload. An
  // entry that never held a count is not given zeros.
  const std::pair<const char*, std::string> counts[] = {{"view", std::to_string(project->viewCount)},
                                                        {"like", std::to_string(project->likeCount)},
                                                        {"remix", std::to_string(project->remixCount)},
                                                        {"liked", project->liked ? "1" : "0"}};
  for (const auto& [key, value] : counts) {
    // A work never shared, with 0 views and no "view" member, gets none. After a withdrawal a
    // count of 12 is still written, and a stored "4" becomes "0" if the handle now says 0.
    if (shared || entry.count(key) != 0 || value != "0") setText(key, value);
  }
  if (project->projectToken.empty()) {
    entry.erase("project_token");
  } else {
    setText("project_token", project->projectToken);
  }
  // The contest replies write a barcode; only its removal is ours.
  if (project->contestBarcode.empty()) entry.erase("contestBarcode");
  const std::pair<const char*, int> reviews[] = {{"review_status", project->reviewStatus},
                                                 {"review_reason", project->reviewReason}};
  for (const auto& [key, value] : reviews) {
    // -1 stands for no value and removes the member; 0 is a real value and is written.
    if (value == -1) {
      entry.erase(key);
    } else {
      setNumber(key, value);
    }
  }
  const std::pair<const char*, bool> marks[] = {{"lock", project->lock},
                                                {"hasTeacherEdited", project->hasTeacherEdited}};
  // Unlike in writeListEntry, a cleared mark is erased here, since the entry may still hold an
  // earlier "1".
  for (const auto& [key, set] : marks) {
    if (set) {
      setText(key, "1");
    } else {
      entry.erase(key);
    }
  }
  // An empty state leaves the entry's own in place.
  if (!project->submissionState.empty()) setText("submissionState", project->submissionState);
  if (entry == before) return false;
  setText("dirty", "1");
  return true;
}

// Writes the handles' state into the current list, then into the stores. The return value tells
// only whether the list could be read; a failed write is reported through the callback alone.
bool PEProjectManager::updateProjects(const std::vector<PEProjectRef*>& projects, ResultCallback callback) {
  std::vector<PEProjectRef*> changed;
  bool written = false;
  {
    std::lock_guard<std::recursive_mutex> guard(List::lock());
    const std::string path = AppDelegate::getInstance()->getSelectorJsonPath(currentSelectorName());
    picojson::value document;
    if (!engine::FileUtils::getInstance()->isFileExist(path)) {
      if (callback) callback(NOT_FOUND);
      return false;
    }
    if (!List::read(path, document)) {
      PELog("updateProjects: the list cannot be read to its end; it is left as it is");
      if (callback) callback(NOT_CREATED);
      return false;
    }
    picojson::array entries = PEProjectDatabase::getProjectsArray(document);
    for (picojson::value& entry : entries) {
      if (!List::hasTextId(entry)) continue;
      const int id = List::entryId(entry);
      // If two handles carry the same id, the first one is used.
      PEProjectRef* match = nullptr;
      for (PEProjectRef* project : projects) {
        if (project->id == id) {
          match = project;
          break;
        }
      }
      if (match == nullptr) continue;
      if (updateListEntry(match, entry.get<picojson::object>())) changed.push_back(match);
      // Bundled projects keep their star in the project's attributes too. It is compared on its
      // own, so it is corrected even when the list entry is already right: with "2" there and 3 in
      // the handle, "3" is written.
      if (isBundledProjectId(match->id) &&
          toInt(getProjectAttribute(match->id, "star", ""), 10) != match->star) {
        setProjectAttribute(match->id, "star", std::to_string(match->star));
      }
    }
    if (!changed.empty()) written = List::write(path, PEProjectDatabase::newProjectsJson(document, entries));
  }
  // The list goes first: if it could not be written, no store is touched and the stores do not run
  // ahead of the file. Only projects whose entry changed are passed on, in one transaction per
  // store.
  if (written) {
    for (PEProjectDatabase* store : getDatabases("")) {
      store->beginTransaction("updateProjects");
      for (PEProjectRef* project : changed) store->updateProject(recordOf(project, store));
      store->endTransaction("updateProjects", true);
    }
  }
  // Nothing to change counts as success, although nothing was written.
  if (callback) callback(changed.empty() || written ? OK : NOT_CREATED);
  return true;
}

// Calls back with id and name for each entry that has both as texts; one whose name is an object
// of languages is skipped. Returns whether at least one entry qualified, even if no callback was
// given.
bool PEProjectManager::forEachProjectInJson(
    const std::string& selectorName,
    const std::function<void(Result, const std::map<std::string, std::string>&)>& callback) {
  // Held while the callbacks run, so a slow one keeps other threads from the list files. A
  // callback may use the list functions on this thread, but the walk goes over the document
  // already read and does not see its edits.
  std::lock_guard<std::recursive_mutex> guard(List::lock());
  picojson::value document;
  if (!List::read(AppDelegate::getInstance()->getSelectorJsonPath(selectorName), document)) return false;
  bool called = false;
  for (const picojson::value& entry : PEProjectDatabase::getProjectsArray(document)) {
    if (!List::hasTextId(entry) || !entry.contains("name") || !entry.get("name").is<std::string>()) continue;
    if (callback) callback(OK, {{"id", List::text(entry, "id")}, {"name", List::text(entry, "name")}});
    called = true;
  }
  return called;
}
