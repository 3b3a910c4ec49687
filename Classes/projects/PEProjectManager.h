// The project service of one user: the user's projects store, the project
// lists the configuration defines and the current one, and every list kept on
// disk in two forms held in step, the list file and the store's rows.
//
// File operations run on worker threads and answer on the main thread, one
// pending request per kind. Sharing, views, likes, remixes, own works, the
// pages of shared works, the downloads of works, contest entries and the
// turn-in of classroom course works reach the server, and the service
// receives their replies.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "online/PEHttpDelegate.h"
#include "projects/PEProjectDatabase.h"
#include "settings/SelectorInfo.h"

class PEHttpRequest;
class PEHttpResponse;
class PEProjectRef;
class PEUser;

class PEProjectManager final : public PEHttpDelegate {
 public:
  enum Result {
    OK = 0,
    SUPERSEDED = 1,
    NOT_FOUND = 2,
    NOT_SIGNED_IN = 3,
    INVALID_PARAMETERS = 4,
    SERVER_ERROR = 5,
    TOO_LARGE = 6,
    NOT_CREATED = 7,
  };

  // One view of a list: its selector, paging and search.
  struct ListState {
    int mode = 0;
    int sortBy = 0;
    std::string selectorName;
    int reviewIndex = 0;
    int currentPage[2] = {1, 1};
    int totalPages[2] = {1, 1};
    std::map<std::string, std::string> params;

    void resetPagingAndSearch();
  };

  using ResultCallback = std::function<void(Result)>;
  using TextCallback = std::function<void(Result, const std::string&)>;
  using ListCallback = std::function<void(Result, const std::vector<PEProjectRef*>&)>;
  using ProjectCallback = std::function<void(Result, const std::string&, PEProjectRef*)>;
  // Starts a detached thread on the body; throws std::system_error when no
  // thread can be made.
  using WorkerStarter = std::function<void(std::function<void()>)>;
  using EntryEditor = std::function<bool(picojson::object&)>;
  using EntryFiller = std::function<void(picojson::object&)>;

  // Null when the service cannot be made.
  static PEProjectManager* create(const std::string& folder);
  // Opens a new store on the folder and selects the own works again.
  bool init(const std::string& folder);
  // Pending callbacks hear Result SUPERSEDED.
  ~PEProjectManager();
  // Holds this service while it lives and null once it is gone.
  std::weak_ptr<PEProjectManager*> getAliveHandle() const { return alive_; }
  PEProjectManager(const PEProjectManager&) = delete;
  PEProjectManager& operator=(const PEProjectManager&) = delete;

  // ---- Id ranges ----
  // Content shipped with the application.
  static bool isBundledProjectId(int id) { return id > 0 && id < 20000000; }
  // The user's own projects.
  static bool isNewProjectId(int id) { return id > 20000000 && id < 30000000; }
  // Works from the server.
  static bool isSharedProjectId(int id) { return id > 30000000; }
  static bool isTemplateProjectId(int64_t id) { return id >= 10000300 && id <= 10000399; }
  static bool isMyProjectId(int64_t id) { return id > 20000000 && id < 30000000; }

  // ---- Stores ----
  PEProjectDatabase* getDatabase() const { return database_.get(); }
  // The user's store, and for the online lists also the shared one; the
  // empty name is the current list.
  std::vector<PEProjectDatabase*> getDatabases(const std::string& selectorName);
  void syncDatabase(const std::string& selectorName);

  // ---- Lists ----
  void refreshSelectorInfos();
  void setSelector(const std::string& name);
  // The list's record; for an unknown name the current list's, else the own
  // works', else an empty record. Never throws.
  SelectorInfo& getSelectorInfo(const std::string& name);
  void clearCache();
  ListState& getCurrentListState();
  void pushListState(int mode);
  // Drops the current list state, so the one below becomes current again;
  // the last one stays (the stack never runs empty).
  void popListState();
  // How many list states are stacked, the current one included.
  size_t getListStateCount() const { return listStates_.size(); }
  // Copies the paging and search members of a downloaded list into the
  // current list state.
  void loadCurrentPage(const picojson::value& document);

  // The callback never runs inside the call, except with localOnly, where
  // the local list is read at once. True when the list is read locally. A
  // shared list the server could not be asked for (no one signed in), or
  // that it did not give, is answered with NOT_SIGNED_IN or SERVER_ERROR and
  // the list last fetched.
  bool getProjects(ListCallback callback, bool localOnly);
  bool load();
  void onLoaded();
  void unload();
  // One step of preparing the current list: queues the server requests a
  // shared list needs next, or chooses the content archives a content list
  // must install, and starts the worker whose end sends what was queued.
  // True while requests or an installation are under way, false when the
  // list is prepared and may be read.
  bool waitLoading();
  void setLoadStep(int step) { loadStep_ = step; }
  int getLoadStep() const { return loadStep_; }
  // Calls every pending callback but the text slot's (a backup or an export
  // that still runs) with the result and empties its slot.
  void emitOnResult(Result result);
  // How workers are started; null restores std::thread. Tests refuse threads
  // through it.
  static void setWorkerStarter(WorkerStarter starter);

  // ---- Pages and search of the current list ----
  void setProjectIds(const std::vector<int>& ids);
  void setProjectTokens(const std::vector<std::string>& tokens);
  std::vector<int> getProjectIds();
  std::vector<std::string> getProjectTokens();
  std::string getSearchTitle();
  std::string getSearchNickname();
  std::string getReportToken();
  // Each sets the keyword in the list state and in the current list file,
  // and sends the list back to its first page; nothing when it is unchanged.
  void setSearchTitle(const std::string& keyword);
  void setSearchNickname(const std::string& keyword);
  void setSearchReportToken(const std::string& keyword);
  void setSearchParameter(const std::string& name, const std::string& value);
  // Forward paging runs through the reviewed works of "works" and then on
  // through the works not yet reviewed; backward paging the other way.
  bool hasNextPage();
  bool hasPreviousPage();
  void nextPage();
  void previousPage();
  void resetPage();
  // Another page than the current one, drawn at random; with one page the
  // only one.
  int randomPage();
  int getCurrentPage();
  int getTotalPages();
  void setCurrentPage(int page);
  void setTotalPages(int pages);
  int getSortBy();
  // Also goes back to the first page.
  void setSortBy(int sortBy);

  // ---- Works of the server: lists, pictures and downloads ----
  // Queues one request of the works list into the list file of "works";
  // false when the user is not signed in or no request could be made. A
  // review status below 0 asks for every review state.
  bool requestWorks(int page, int perPage, const std::string& title, const std::string& nickname,
                    const std::string& reportToken, const std::vector<int>& ids, int originalProjectId,
                    const std::vector<std::string>& tokens, int reviewStatus);
  // Fetches the works of the ids as the list of "works" and answers the list
  // callback with them once their archives arrived.
  void fetchWorksByIds(const std::vector<int>& ids, ListCallback callback);
  // Sends every queued request not sent yet, with the tag (0 keeps theirs)
  // and the handle (null: none) given.
  void sendWaitingRequests(int tag, PEProjectRef* project);
  size_t getWaitingCount() const { return waitingRequests_.size(); }
  // Makes the project's files present and current: a work of the server (or
  // the shared copy of an own project) is fetched when the listed copy is
  // newer than the one on disk; a content project without its media gets
  // them back, keeping the child's project file and picture. The callback
  // hears OK, NOT_FOUND when there is no copy to be had, SERVER_ERROR when
  // a reply failed, NOT_CREATED when the work's files could not be written
  // (getDownloadFailure says why), or SUPERSEDED. False only when the project
  // is neither on the server's way nor on disk.
  bool downloadProject(PEProjectRef* project, const ResultCallback& callback, bool force);
  // Why the last download that answered NOT_CREATED could not write the
  // work, untranslated (see saveFailureReason).
  const std::string& getDownloadFailure() const { return downloadFailure_; }
  // Queues the archive request of each listed work of the selector (the one
  // of the id, or every one for -1) whose copy is outdated (every one with
  // force). True when the list may be relied on: a current copy was met, or
  // requests were queued.
  bool deliverWork(int id, const std::string& selectorName, bool force);
  // Whether the file at the path is older than the listed time; an outdated
  // file gets the time as its pending stamp.
  static bool isOutdated(const std::string& path, const std::string& time);
  // The path of the file that records which version of the content archive
  // is installed.
  static std::string getVersionFilePath(const SelectorInfo::UnzipEntry& entry);
  // The API address of a work's archive by its token.
  static std::string deliverAddress(const std::string& token);
  // The download worker's body: the restore brings the project's media back
  // from its content while its project file and picture wait in a folder of
  // their own in the cache root. The restore's result, or SERVER_ERROR when
  // the files could not be set aside (nothing restored) or put back (the
  // folder with them is kept).
  static Result reinstallContent(const std::function<Result()>& restore, const std::string& projectFile,
                                 const std::string& picture, const std::string& cacheRoot);

  // ---- Restores and snapshots ----
  // Restores the current list's shipped content on a worker thread; the
  // callback runs on the main thread.
  bool restoreProjects(ResultCallback callback);
  // Keeps the project's folder as it is now in the user's snapshot archive of
  // its id, replacing an older one, and answers with the archive's path; or
  // NOT_CREATED and "" when the archive could not be written, the older one
  // staying.
  bool backupProject(PEProjectRef* project, TextCallback callback);
  // Brings the project back on a worker: a work of the server loses all but
  // its thumbnail (it is downloaded again); any other project is unpacked
  // from its snapshot, else from the content archives of its list. OK when
  // restored, NOT_FOUND when nothing held the project and its folder was put
  // back as it was.
  bool restoreProject(PEProjectRef* project, ResultCallback callback);
  // Copies the project file to its backup name when there is no backup yet
  // (the language's names when the project has a file of the language);
  // false when the project has no file.
  bool ensureProjectBackup(PEProjectRef* project);
  bool hasSnapshot(int id);
  // Rebuilds a missing own works list from the shipped data and the works
  // the sign-in reply names.
  bool respawnProjects(const std::vector<picojson::value>& serverProjects);
  // Unpacks a content archive of the resources into the user's data folder;
  // true when anything was written.
  static bool unzipContentArchive(const std::string& archiveResource);
  // Merges the list an archive brought into the selector's list file.
  static bool addProjectsJson(const SelectorInfo::UnzipEntry& lesson, const std::string& selectorName);

  // ---- Installed content, on the calling worker ----
  // Unpacks the project's folder and list entry from the content archive
  // into the data folder (the user's when empty); the folder that was there
  // stays when the archive does not hold the project. True when the folder
  // was unpacked.
  bool restoreFromContentArchive(const std::string& archiveResource, PEProjectRef* project,
                                 const std::string& dataFolder);
  // Copies the id's entry of the archive's list file into the selector's list
  // file, replacing every member of the entry there; true when the archive's
  // list holds the id.
  bool unzipProjectsJson(const std::string& archivePath, const std::string& listName,
                         const std::string& selectorName, int id);
  // Edits the id's entry, or puts a new entry made by the editor first.
  bool updateOrInsertProjectsJson(int id, const std::string& selectorName, const EntryEditor& editor);
  // Removes the projects a withdrawn content entry installed in the current
  // list (all of the list when the entry brings no list file); false when
  // the entry was not installed.
  bool removeContentProjects(const SelectorInfo::UnzipEntry& entry);

  // ---- Own-projects repair ----
  // Gives every own project folder with a project file the row and the own
  // works list entry it lacks, rebuilt from whichever of the two holds it or
  // from the project's attributes; assignment copies are left alone. Runs on
  // a thread its caller starts and waits for, while nothing else uses the
  // own works; the list state is reset to the own works.
  void ensureMine();

  // ---- Removal and folder sync ----
  // Removes the project's rows in the current list's stores, its entries in
  // its list file, its folder and its snapshot on a worker. OK when all of it
  // is gone (what was missing counts as gone), NOT_CREATED when something
  // that is there could not be removed.
  bool removeProject(PEProjectRef* project, ResultCallback callback);
  // Copies the files of one project folder over another's on a worker,
  // keeping what only the destination has; stamps of downloads stay behind.
  bool syncProject(int sourceId, const std::string& sourceSelector, int destinationId,
                   const std::string& destinationSelector, ResultCallback callback);

  // ---- Single projects ----
  // Autoreleased; null when no store of the current list has it.
  PEProjectRef* getProjectById(int id);
  bool insertOrUpdateProjectDB(PEProjectRef* project);
  // Updates the row when the store has the id, else inserts it.
  static bool upsertProject(PEProjectDatabase* store, const PEProjectDatabase::Project& record);
  bool insertProject(PEProjectRef* project, ResultCallback callback);
  bool updateProject(PEProjectRef* project, ResultCallback callback);
  bool touchProject(PEProjectRef* project, ResultCallback callback);
  bool insertProjects(const std::vector<PEProjectRef*>& projects, ResultCallback callback);
  // Copies the project into a new own project of the list on a worker; an
  // empty name is the new id's default name. The callback hears OK with the
  // new handle,
  // SUPERSEDED when a newer copy or import took the slot, or NOT_FOUND at once
  // (and false is returned) when no id is left. The source's fields are read
  // at the call.
  bool cloneProject(PEProjectRef* source, const std::string& name, const std::string& selectorName,
                    ProjectCallback callback);
  bool updateProjects(const std::vector<PEProjectRef*>& projects, ResultCallback callback);

  // ---- List entries ----
  // Puts a new entry for the id first in the selector's list file, dropping
  // older entries of the id; false when the file could not be written.
  bool insertProjectsJson(int id, const std::string& selectorName, const EntryFiller& filler);
  // The same on the list file at the path; safe on a worker.
  static bool insertListEntry(const std::string& path, int id, const EntryFiller& filler);
  static void writeListEntry(PEProjectRef* project, picojson::object& entry);
  // Applies the editor to the id's entries (every entry for id 0) until it
  // answers true; true when the file was written.
  bool updateProjectsJson(int id, const std::string& selectorName, const EntryEditor& editor);
  // Drops every entry of the id from the list file at the path (entries
  // without an id of text stay); false when one is still there. Safe on a
  // worker.
  static bool removeListEntries(const std::string& path, int id);
  // The same on the list file at the path; safe on a worker.
  static bool updateListEntries(const std::string& path, int id, const EntryEditor& editor);
  // True when the entry changed; a changed entry is marked "dirty".
  static bool updateListEntry(PEProjectRef* project, picojson::object& entry);
  bool forEachProjectInJson(
      const std::string& selectorName,
      const std::function<void(Result, const std::map<std::string, std::string>&)>& callback);

  // ---- Project attributes, the "attributes" object of "project.json" ----
  std::string getProjectAttribute(int id, const std::string& key, const std::string& selectorName);
  // `writeError` (when given) hears the error number of a write that
  // failed, 0 when nothing had to be written or there was nothing to set.
  bool setProjectAttribute(int id, const std::string& key, const std::string& value,
                           int* writeError = nullptr);
  bool setProjectAttributes(int id, const std::map<std::string, std::string>& pairs,
                            const std::string& selectorName);
  bool setProjectsAttributes(const std::map<std::string, std::string>& pairs, ResultCallback callback);
  bool setProjectsAttribute(const std::string& key, const std::string& value, ResultCallback callback);

  // ---- Attributes and sharing measures of a project file ----
  // The file's "attributes" as texts in the current language, with
  // "maxInstances" "100" unless the file gives it; empty when the file has
  // no attributes object. The empty selector name is the current list.
  std::map<std::string, std::string> getProjectAttributes(int id, const std::string& selectorName);
  // Blocks of the event scripts the child sees, at their top level.
  int countProgramBlocks(int id);
  // A small program that only plays sounds, speaks, shows dialogs and waits.
  bool isBasicProgram(PEProjectRef* project);
  // How far the scripts moved from the project it was copied from: 0 for
  // none changed, 1.0 for a project not copied from content or a work.
  double getChangeFromOriginal(PEProjectRef* project);
  std::string getSelectorNameForId(int id);

  // ---- New ids ----
  // A new own-project id whose "project<id>" does not exist in the folder
  // the project will be written into, or -1 when none is left. Safe on any
  // thread: allocations are serialised.
  int newProjectId(const std::string& projectsFolder);
  // The same with the counter of the store (none: the folder alone), as
  // workers call it.
  static int newProjectIdIn(PEProjectDatabase* store, const std::string& projectsFolder);
  // id + 1 when it is an own-project id free in the folder, else -1.
  static int nextFreeProjectId(const std::string& projectsFolder, int id);
  // The id of a copy into the list: allocated against the folder the copy is
  // written into, not the source's (a shared work lives in the shared works
  // folder, where every own id looks free). -1 when none is left.
  int newCopyProjectId(const std::string& targetSelectorName);

  // ---- Project packages, the ".halcyproj" archives of one project ----
  // Adds the ids of the media the project file takes from the application's
  // resources, which every installation has and a package leaves out.
  static void collectResourceMediaIds(const std::string& projectFilePath, std::set<int>& backdropIds,
                                      std::set<int>& poseIds, std::set<int>& soundIds);
  // Appends the package's entries, paths relative to the folder: the project
  // files and thumbnail, then (unless projectFilesOnly) the backdrops, poses
  // and sounds not in the id sets and the saved photos and movies. Missing
  // images and recordings are copied from their resources first.
  static void collectPackageFiles(const std::string& projectFolder, const std::set<int>& backdropIds,
                                  const std::set<int>& poseIds, const std::set<int>& soundIds,
                                  std::vector<std::string>& entries, bool projectFilesOnly);
  // The bytes the project's full package holds before compression.
  int64_t estimatePackageSize(PEProjectRef* project);
  // "<user>_<project>", each part made safe for a file name and cut to 20
  // characters.
  static std::string makePackageBaseName(const std::string& userName, const std::string& projectName);
  // Leaves one project file in the folder, "project.json", with the content
  // of the language's file when there is one; every other "project*.json"
  // goes, the backups included.
  static void normalizeProjectFiles(const std::string& folder, const std::string& language);
  // Unpacks a package file (the path may be URL-encoded) into a new own
  // project on a worker. The callback hears OK with the new handle, NOT_FOUND
  // at once (and false is returned) when there is no file or no id left,
  // NOT_CREATED when the archive is refused or holds no project, or
  // SUPERSEDED when a newer import or copy took the slot.
  bool importProject(const std::string& path, ProjectCallback callback);
  // Packs the project into "<base name>.halcyproj" in the cache root on a
  // worker, with the handle's marks written into the packed project file
  // (the project's own folder is not touched). The mode "export_project"
  // leaves the resource media out. The callback hears OK and the path,
  // NOT_CREATED and "" when the archive could not be written (an older one
  // stays), or SUPERSEDED when a newer export or backup took the slot.
  bool exportProject(PEProjectRef* project, const std::string& mode, TextCallback callback);

  // ---- Content level, the blocks each object of a project offers ----
  // Brings the project to the level (a negative level is the user's own,
  // applied to template copies only). False when the project file could not
  // be rebuilt.
  bool adjustProjectLevel(PEProjectRef* project, int level);
  // Rewrites the file's block lists for the level, or rebuilds a missing or
  // damaged file from the project's folders (a damaged one is kept as
  // "<file>.corrupt"). True unless a rebuilt file could not be written.
  bool adjustProjectFileLevel(const std::string& path, int level);
  // True when any block list of the document changed.
  static bool adjustProjectJsonLevel(picojson::object& root, int level);
  // Replaces a non-empty "showblocks" of the object by the level's names
  // unless it already holds exactly them; true when it changed.
  static bool adjustShowBlocks(picojson::object& object, int level);
  // Writes a minimal project file of the folder's backdrops, sounds and
  // characters, offering the level's blocks; true when it was written.
  static bool rebuildProjectJson(const std::string& path, int level);

  // ---- Marks and peeling, on the calling thread ----
  // Each stores the mark in the handle, the project file and the list entry,
  // and answers OK before returning.
  bool lockProject(PEProjectRef* project, bool locked, ResultCallback callback);
  bool setTeacherEditedProject(PEProjectRef* project, bool edited, ResultCallback callback);
  // Shows every hidden character, program and block, enables the camera and
  // the recorder and offers every block of the user's level; answers OK.
  bool peelProject(PEProjectRef* project, ResultCallback callback);
  // The peeled form of a project file's text; empty when the text is no
  // project with attributes.
  static std::string peelProjectJson(const std::string& text, const std::vector<std::string>& allowedNames);

  // ---- Names ----
  static std::string getNewProjectName(int id);
  static std::string getRemixedProjectName(const std::string& name);

 private:
  PEProjectManager() = default;

  bool openStore(const std::string& folder);
  static void syncStores(PEProjectDatabase* own, const std::string& selectorName);
  // The row of a project as the list writers store it: no barcode, no token.
  static PEProjectDatabase::Project recordOf(PEProjectRef* project, PEProjectDatabase* store);
  PEProjectRef* readListEntry(const picojson::value& entry, const SelectorInfo& selector);
  // The project's "project.json", parsed whole; false (logged) when it is
  // missing or not an object.
  bool readProjectFile(int id, const std::string& selectorName, std::string& path, picojson::value& document);
  static bool readProjectDocument(const std::string& path, picojson::value& document);
  // What a project file brought from outside (an import, a download) passes
  // of a package's limits: "bytes" for a file too large to be parsed, else
  // the first limit its document passes (exceededProjectLimit), or "" within
  // them. A file that cannot be read is within them; `readable` says whether
  // it could be read.
  static std::string exceededPackageLimit(const std::string& projectFile, bool& readable);
  // The forms of the attribute operations that workers use: they name the
  // file and its language, and read nothing of the service.
  static std::map<std::string, std::string> readAttributesFile(const std::string& path,
                                                               const std::string& language);
  static bool writeAttributesFile(const std::string& path, const std::map<std::string, std::string>& pairs);
  // Sets the pairs in the document's "attributes" and writes it when any
  // changed; false when it has none or nothing was written.
  static bool writeAttributes(const std::string& path, picojson::value& document,
                              const std::map<std::string, std::string>& pairs);
  std::string currentSelectorName() { return getSelectorInfo("").name; }

  // What the content operations need of a list and the user, taken on the
  // thread that starts them, so that workers read nothing of the service.
  struct ContentTarget {
    int id = 0;
    std::string selectorName;
    std::vector<SelectorInfo::UnzipEntry> entries;
    std::string listPath;
    std::string dataFolder;
    std::string cacheRoot;
  };
  ContentTarget contentTarget(int id, const SelectorInfo& selector, const std::string& dataFolder);
  static bool restoreFromContentArchive(const std::string& archiveResource, const ContentTarget& target);
  static bool copyListEntryFromArchive(const std::string& archivePath, const std::string& listName,
                                       const std::string& workFolder, const std::string& listPath, int id);
  // collectPackageFiles for the project files of the given language, as
  // workers call it.
  static void collectPackageFilesIn(const std::string& projectFolder, const std::string& language,
                                    const std::set<int>& backdropIds, const std::set<int>& poseIds,
                                    const std::set<int>& soundIds, std::vector<std::string>& entries,
                                    bool projectFilesOnly);
  // Sets a mark of the handle, its project file and its list entry.
  bool setProjectMark(PEProjectRef* project, bool PEProjectRef::*flag, const char* key, bool state,
                      const ResultCallback& callback);
  // Writes the row and the list entry of a project a worker made, as one step.
  // False when the row or the entry could not be written.
  static bool storeNewProject(PEProjectDatabase* store, PEProjectRef* project, const std::string& listPath);
  // A new project whose files could not be written: logged, and answered
  // with NOT_CREATED and the reason.
  template <typename Value>
  struct Outcome;
  static Outcome<PEProjectRef*> failedNewProject(const char* operation, const std::string& folder, int error);
  // Takes back a new project that could not be stored whole: its row, its
  // entries and its folder.
  static void forgetNewProject(PEProjectDatabase* store, int id, const std::string& listPath,
                               const std::string& folder);
  static std::string projectJsonPath(int id, const std::string& selectorName);

  std::map<std::string, SelectorInfo> selectors_;
  // Shared with the restore workers, which may outlive a replaced service.
  std::shared_ptr<PEProjectDatabase> database_;
  std::vector<ListState> listStates_;
  // 0 the shared list must be requested, 1 its pictures are next, 2 content
  // archives are being installed, 3 the list is prepared.
  int loadStep_ = 0;
  // How the running load's request of a shared list went, for its callback.
  Result listResult_ = OK;
  std::string downloadFailure_;
  SelectorInfo emptySelector_;
  // Cleared by the destructor, so a restore's completion finds no service.
  std::shared_ptr<PEProjectManager*> alive_;

  // ---- Pending callbacks, one request of each kind ----
  // Each stored callback carries the serial of the request that stored it, so
  // that a worker's completion answers its own request and never a newer one
  // that took the slot.
  // What a worker body returns when it can fail: the result its callback
  // hears and, for OK, the value.
  template <typename Value>
  struct Outcome {
    Outcome() = default;
    Outcome(Result result, Value value, std::string reason = std::string())
        : result(result), value(std::move(value)), reason(std::move(reason)) {}
    Result result = OK;
    Value value{};
    // Why a file could not be written, for a failure of a body that answers
    // a project: the callback's text (saveFailureReason).
    std::string reason;
  };

  template <typename Callback>
  struct Pending {
    Callback callback;
    uint64_t serial = 0;
  };
  // Stores the callback as the slot's request and returns its serial; the
  // request it replaces hears SUPERSEDED first when `answerOld` is set.
  template <typename Callback>
  uint64_t pend(Pending<Callback>& slot, Callback callback, bool answerOld);
  // Takes the slot's callback when it belongs to the request of the serial
  // (any request for serial 0); empty otherwise.
  template <typename Callback>
  static Callback take(Pending<Callback>& slot, uint64_t serial);
  // Calls the callback with the result and empty further values.
  template <typename Callback>
  static void answer(const Callback& callback, Result result);
  // Runs the body on a worker thread; the completion then runs on the main
  // thread with OK, or with NOT_CREATED when no thread could be made. The
  // completion holds no service: it finds it through `alive`. False when no
  // thread could be made.
  bool launch(std::function<void()> body, std::function<void(Result)> completion, bool endHook);

  // How a file operation ends on the main thread.
  struct WorkerEnd {
    // Thumbnails and images of the changed folders must be read again, so
    // the engine's textures are dropped before the callback hears of it.
    bool dropsTextures = false;
    // The platform's hook runs on the worker before the completion is posted.
    bool endHook = true;
  };
  // One file operation of a slot: answers the slot's pending request with
  // SUPERSEDED, stores the callback, keeps the project alive and runs the
  // body on a worker. On the main thread the callback then hears OK and what
  // the body returned (an empty value for NOT_CREATED) when the slot still
  // holds this request, and the project is released. A handle the body makes
  // (with one reference, never autoreleased) goes to the callback and is
  // released after it. The body must not touch the service, which a worker
  // may outlive, nor the caller's arguments.
  template <typename Callback, typename Body>
  bool startWorker(Pending<Callback> PEProjectManager::*slot, Callback callback, PEProjectRef* project,
                   Body body, WorkerEnd end);

  uint64_t lastSerial_ = 0;
  Pending<ResultCallback> pendingResult_;
  Pending<TextCallback> pendingText_;
  Pending<ListCallback> pendingList_;
  Pending<ProjectCallback> pendingProject_;
  Pending<ProjectCallback> pendingShare_;
  Pending<ResultCallback> pendingUnshare_;
  Pending<ProjectCallback> pendingView_;
  Pending<ProjectCallback> pendingLike_;
  Pending<ProjectCallback> pendingRemix_;
  Pending<TextCallback> pendingOwnWorks_;
  Pending<TextCallback> pendingContestLookup_;
  Pending<TextCallback> pendingContestEntry_;
  Pending<TextCallback> pendingContestCancel_;
  Pending<TextCallback> pendingTurnIn_;
  Pending<TextCallback> pendingReclaim_;

  // ---- Works on the server: sharing, counts and own works ----
 public:
  // The tags of the project service's POST requests, which tell their
  // replies apart.
  enum RequestTag {
    WORKS = 2001,
    WORKS_PAGE = 2002,
    WORKS_DELIVER = 2003,
    WORKS_MINE = 2004,
    DOWNLOAD = 2005,
    WORKS_REFRESH = 2006,
    CONTEST = 2007,
    SHARE = 3001,
    UNSHARE = 3002,
    VIEW = 3003,
    LIKE = 3004,
    REMIX = 3005,
    APPLY_CONTEST = 3006,
    CANCEL_CONTEST = 3007,
    UPLOAD = 3008,
    TURN_IN = 3009,
    RECLAIM = 3010,
  };
  static constexpr int kOwnWorksTag = WORKS_MINE;

  // Every reply to a request the service sent, on the main thread.
  void onHttpResponse(PEHttpResponse* response) override;
  // A POST reply: stores what the server answered on the handle, its row and
  // its list entry, starts the upload step a reply offers, and completes the
  // operation of the request's tag.
  void onResponsePost(PEHttpResponse* response);

  // Sends the project's package to the server as a work. The callback hears
  // the result, the server's "error" text (or the upload step's message) and
  // the handle (null when nothing was sent).
  bool shareProject(PEProjectRef* project, bool keepReviewStatus, ProjectCallback callback);
  // The second step of a two-step send: the full package to the address of
  // the server's presigned form. Every failure withdraws the first step.
  bool uploadPresigned(PEProjectRef* project, const picojson::object& presignedPost, PEHttpRequest* firstRequest);
  // Completions of a share, a contest entry and a turn-in: a failure after
  // an upload step started first withdraws what the server accepted.
  void emitOnResultShare(Result result, const std::string& message, PEProjectRef* project);
  void emitOnResultApplyContest(Result result, const std::string& message, PEProjectRef* project);
  void emitOnResultTurnIn(Result result, const std::string& message, PEProjectRef* project);
  bool unshareProject(PEProjectRef* project, ResultCallback callback);
  // Withdraws a shared work, or else the project's contest entry, then
  // removes the project; a failed withdrawal keeps the project and answers
  // its result. Always true.
  bool unshareAndRemoveProject(PEProjectRef* project, const ResultCallback& callback);
  bool viewProject(PEProjectRef* project, ProjectCallback callback);
  // Likes the work, or withdraws the like when the user likes it already.
  bool likeProject(PEProjectRef* project, ProjectCallback callback);
  bool remixProject(PEProjectRef* project, ProjectCallback callback);
  // The user's own works changed since the stored time; the callback hears
  // the reply body.
  bool fetchMine(TextCallback callback);
  // The share archive of the project at the path: the project files and
  // thumbnail only, or the full package. False when it was not written.
  static bool writeShareArchive(PEProjectRef* project, const std::string& archivePath, bool projectFilesOnly);

  // ---- Contests ----
  // The entrant's details; email and full name are required, the others are
  // sent only when given.
  struct ContestEntry {
    std::string email;
    std::string fullName;
    std::string school;
    std::string grade;
    std::string responsibleName;
    std::string division;
  };
  // Each refuses a barcode that is not 13 characters long with
  // INVALID_PARAMETERS before anything is sent, and answers a newer request
  // of its kind in place of the pending one, which is never called. True
  // when the request was sent.
  // The callback hears the reply body, which names the contest.
  bool findContest(PEProjectRef* project, const std::string& barcode, TextCallback callback);
  // Enters the project with its package; an entry whose upload step fails is
  // cancelled again before the callback hears of it.
  bool applyContest(PEProjectRef* project, const std::string& barcode, const ContestEntry& entry,
                    TextCallback callback);
  bool cancelContest(PEProjectRef* project, const std::string& barcode, TextCallback callback);

  // ---- Classroom course works ----
  // Sends the project to its course work's submission; a turn-in whose
  // upload step fails is reclaimed before the callback hears of it.
  bool turnInProject(PEProjectRef* project, TextCallback callback);
  bool reclaimProject(PEProjectRef* project, TextCallback callback);
  // Makes each of the user's course works a project of the "assignments"
  // list on a worker (once: a course work already imported is only listed
  // again) and answers with their handles; INVALID_PARAMETERS when another
  // list is current.
  bool assignProjects(const ListCallback& callback);
  // Removes the projects of the user's course works, their rows and the
  // list file on a worker, and forgets the course works.
  bool removeAssignedProjects(const ResultCallback& callback);

 private:
  // Sends with the service as the receiver of the reply; a reply that comes
  // after the service is gone is dropped.
  void sendRequest(PEHttpRequest* request);
  // One of the three counting requests (view, like, remix).
  bool postCount(PEProjectRef* project, int tag, Pending<ProjectCallback> PEProjectManager::*slot,
                 ProjectCallback callback);
  // Builds the package of a first step in a working folder of its own and
  // hands its path to `send` while the folder is there; NOT_FOUND when no
  // package could be written and TOO_LARGE above the user's limit, without
  // calling `send`.
  Result withSharePackage(PEProjectRef* project, PEUser* user,
                          const std::function<void(const std::string& archive, bool presign)>& send);
  // The completion of a two-step operation whose upload step started: the
  // mark is cleared, and a failure first runs the withdrawal of what the
  // first step created and then the completion again with the same values.
  // True when the withdrawal was started, so the caller answers nothing yet.
  bool rollBack(Result result, const std::string& message, PEProjectRef* project,
                void (PEProjectManager::*completion)(Result, const std::string&, PEProjectRef*),
                const std::function<bool(std::function<void()> done)>& withdraw);
  // The assign worker's body: the handles it made, one reference each.
  struct AssignOrder;
  static std::vector<PEProjectRef*> assignWork(const AssignOrder& order, PEProjectDatabase* store);
  // Brings the project of one course work into a new own project of the
  // "assignments" list; its id, or -1 when nothing could be imported (the
  // folder made for it is removed, the id stays used).
  static int importCourseWork(const AssignOrder& order, size_t index, PEProjectDatabase* store);
  // The common checks of the contest operations; false after answering.
  bool checkContest(const std::string& barcode, const TextCallback& callback);
  // One of the classroom's two requests to the course work's submission.
  bool postSubmission(PEProjectRef* project, const char* step, int tag, Pending<TextCallback> PEProjectManager::*slot,
                      TextCallback callback, const std::function<void(PEHttpRequest*)>& fill);
  // The upload step's early end: the completion of the first request's
  // operation. Always false.
  bool completeUpload(PEHttpRequest* firstRequest, Result result, const std::string& message, PEProjectRef* project);
  // The requests whose replies a list load waits for, each held once.
  std::set<PEHttpRequest*> waitingRequests_;

  // ---- Works lists and downloads ----
  // Holds the request until its reply; a request already queued is not
  // queued twice.
  void queueRequest(PEHttpRequest* request);
  // Queues a GET of the file at the address into the path, asking only for
  // a copy newer than the one the path's last "Last-Modified" names.
  void queueCachedDownload(const std::string& address, int id, int tag, const std::string& path);
  // sendWaitingRequests for the download of the serial (0: none).
  void sendWaitingRequestsOf(int tag, PEProjectRef* project, uint64_t download);
  // The GET side of onHttpResponse.
  void onResponseGet(PEHttpResponse* response);
  // Unpacks a delivered archive into the work's folder; the bytes written, or
  // -1 when the archive was refused (the folder left as it was) or the files
  // could not be written, and `error` then holds the error number.
  static int64_t unpackWorkArchive(const std::string& archive, const std::string& folder, int* error);
  // The work's project files (one a language) hold no more than a package
  // may bring; a file that cannot be read is left to the editor, which opens
  // such a work as empty.
  static bool keepsWithinLimits(const std::string& folder);
  // The download a request belongs to (0: none) and the answer of its
  // callback, which only its own replies give.
  uint64_t downloadOf(const PEHttpRequest* request) const;
  void answerDownload(uint64_t serial, Result result);
  // The list load has nothing more to wait for: the list is read.
  void finishLoad();
  void postListLoader();
  // Stores the list of "works" a reply by ids or tokens brought and queues
  // the archives of its works; false when it lists nothing deliverable.
  bool deliverListedWorks(PEHttpResponse* response);
  void onDownloadListReply(PEHttpResponse* response);
  void onRefreshListReply(PEHttpResponse* response);
  // The list request of a shared list other than "works".
  void requestSharedList(const SelectorInfo& selector);
  void requestPictures(const SelectorInfo& selector);
  std::vector<SelectorInfo::UnzipEntry> chooseContentEntries(const SelectorInfo& selector);
  // The worker of a list load: installs the chosen content archives (none
  // for a shared list) and then sends what the load queued.
  void unzipProjects(const SelectorInfo& selector, const std::vector<SelectorInfo::UnzipEntry>& entries);
  // The content restore of the project as restoreProject runs it on its
  // worker; marks the list as being restored until the body ran.
  std::function<Result()> restoreWork(PEProjectRef* project);
  // The static form of removeContentProjects that list workers use.
  static bool removeContentProjectsOf(const SelectorInfo::UnzipEntry& entry, const std::string& selectorName,
                                      PEProjectDatabase* own);

  // Requests sent for a download, by the serial of the download's callback.
  std::map<const PEHttpRequest*, uint64_t> downloadRequests_;
};

template <typename Callback>
uint64_t PEProjectManager::pend(Pending<Callback>& slot, Callback callback, bool answerOld) {
  if (answerOld) {
    // Emptied first: the old callback may look at the service.
    if (Callback old = take(slot, 0)) answer(old, SUPERSEDED);
  }
  slot.callback = std::move(callback);
  slot.serial = ++lastSerial_;
  return slot.serial;
}

template <typename Callback>
void PEProjectManager::answer(const Callback& callback, Result result) {
  if constexpr (std::is_invocable_v<Callback, Result>) {
    callback(result);
  } else if constexpr (std::is_invocable_v<Callback, Result, const std::string&>) {
    callback(result, std::string());
  } else if constexpr (std::is_invocable_v<Callback, Result, const std::vector<PEProjectRef*>&>) {
    callback(result, std::vector<PEProjectRef*>());
  } else {
    callback(result, std::string(), nullptr);
  }
}

template <typename Callback>
Callback PEProjectManager::take(Pending<Callback>& slot, uint64_t serial) {
  if (!slot.callback || (serial != 0 && slot.serial != serial)) return nullptr;
  Callback callback = std::move(slot.callback);
  slot.callback = nullptr;
  slot.serial = 0;
  return callback;
}
