// The application object: start-up and the life of the process, the
// language and the scale factors, the local users and the folders and paths of
// their data, the queue of opened URLs and dropped files, the switches of
// scene from outside the running screen, the daily play-time limit and the
// fan-out of the hint player's events.
//
// Exactly one exists: the process entry makes it on its stack and runs it;
// every part of the application reaches it through getInstance, which is null
// before it is made and after it is gone.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/LanguageType.h"
#include "engine/math/Size.h"
#include "engine/platform/Application.h"
#include "platform/Capture.h"

class PEBgmManager;
class PEUser;
class PEKpiManager;
class PEProjectDatabase;
class PEProjectManager;

namespace engine {
class Scene;
}

class AppDelegate : public engine::Application, public PEMovieDelegate {
 public:
  // Switches the application log off and shows English until the start-up
  // applies the user's language.
  AppDelegate();
  // Ends the background music and the audio engine, then closes the users and
  // the shared store once no worker of the project service runs any more.
  ~AppDelegate() override;
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  static AppDelegate* getInstance();

  // ---- Start-up and the life of the process ----

  // Folders, language, current user, window, scale factors, first scene.
  // False (the process then exits with 1) when the platform cannot be
  // prepared or no window can be opened.
  bool applicationDidFinishLaunching() override;
  // Minimised: the frames, the sounds and the play period stop.
  void applicationDidEnterBackground() override;
  // Restored: all three start again, and the brightness is read anew.
  void applicationWillEnterForeground() override;
  // The system opened a URL or a file with the application: it waits in the
  // queue of pending URLs for the home menu, and the hand-over is posted.
  // Always true.
  virtual bool applicationOpenURL(const std::string& url);
  // Files dropped on the window: each becomes a "file" URL in the queue, in
  // drop order, and one hand-over is posted for them all.
  void applicationDidReceiveDropFiles(int32_t count, const char** paths) override;

  // The consent scene until the terms were agreed to, the title screen after.
  engine::Scene* createFirstScene();
  // Whether the terms were agreed to; an old "true" is rewritten as "1".
  bool isAgreed();
  void setAgreed(bool agreed);
  // The display brightness read at start-up and at every return to the front.
  float getBrightness() const { return brightness_; }

  // The design resolution for the window frame (or the view's own frame when
  // either is 0); with 0 and 0, as at start-up, the two scale factors too.
  void applyScaleFactors(float width, float height);

  // ---- Opened URLs, oldest first; main thread only ----

  // Queues the URL and nothing else: the next home menu entered takes it.
  void pushPendingUrl(const std::string& url) { pendingUrls_.push_back(url); }
  bool hasPendingUrl() const { return !pendingUrls_.empty(); }
  // The oldest URL, taken out of the queue; "" when none waits.
  std::string popPendingUrl();

  // ---- Users ----

  // The user of that name, created on first use.
  PEUser* getUser(const std::string& name);
  const std::string& getCurrentUserName() const { return currentUserName_; }
  // Makes the user current and remembers the name for the next start; a
  // named user gets its data folder at once, so the player list shows it.
  void setCurrentUser(const std::string& name);
  // Makes the player of a new name: its folder and its settings file. 0, or
  // the error number when they could not be written; nothing of the player
  // is left then.
  // A name that is not exactly one folder name is refused (EINVAL).
  int createUser(const std::string& name);
  // Forgets the user and removes its folder: moved into the cache root first,
  // so that it is gone at once, then deleted. A name that is not exactly one
  // folder name is refused, so no deletion can reach the users folder or the
  // data root. The current user name is left for the caller to change.
  void deleteUser(const std::string& name);
  // The user of the current user name.
  PEUser* getCurrentUser() { return getUser(currentUserName_); }
  // The current user is signed in; and also allowed to share works.
  bool isCurrentUserSignedIn();
  bool mayCurrentUserShare();
  // The current user's usage-log queue.
  PEKpiManager* getKpiManager();
  // The current user's project service and projects store.
  PEProjectManager* getProjectManager();
  PEProjectDatabase* getProjectDatabase();
  // The projects store of the online works that all users share, opened on
  // first use in the data root's "userdata", and opened anew on a new file
  // when its file was deleted meanwhile.
  PEProjectDatabase* getSharedProjectDatabase();
  // Whether the shared store's file exists yet.
  bool hasSharedProjectDatabase();
  // Removes the shared works folder and the rows of works from the shared
  // and the current user's store.
  void deleteOnlineProjectCache();
  // Every cache at once, for the settings page's worker: the steps that touch
  // engine objects or the screen's state are posted to the main thread in
  // their place of the order, the others run on the calling thread.
  void clearAllCaches();

  // ---- Folders and paths; only text is built, nothing is made ----

  // "users/<name>" in the data root.
  std::string getUserFolder(const std::string& name);
  // The user's data folder: "users/<name>/userdata", the empty name standing
  // for the current user, and the data root's "userdata" when that is empty
  // too.
  std::string getUserDataFolder(const std::string& name);
  // The selector's list file in the current user's data folder; the empty
  // name is "projects", and "assignments" is one file per classroom.
  std::string getSelectorJsonPath(const std::string& selectorName);
  // The shared "works" for the online selectors, else the current user's "projects".
  std::string getProjectsFolder(const std::string& selectorName);
  // The project's folder: in the shared works folder for the online lists,
  // fanned out by the id, else in the current user's "projects".
  std::string getProjectFolder(int projectId, const std::string& selectorName);
  std::string getSnapshotsFolder() { return getUserDataFolder("") + "/snapshots"; }
  // The project file in the folder, in the current language when that exists.
  std::string getProjectJsonPath(const std::string& projectFolder) const;
  // The project's backup file in the folder, chosen the same way.
  std::string getProjectBackupJsonPath(const std::string& projectFolder) const;
  static std::string getDefaultProjectJsonPath(const std::string& folder) { return folder + "/project.json"; }
  static std::string getLocalizedProjectJsonPath(const std::string& folder, const std::string& code) {
    return folder + "/project-" + code + ".json";
  }
  static std::string getDefaultProjectBackupJsonPath(const std::string& folder) {
    return folder + "/project_backup.json";
  }
  static std::string getLocalizedProjectBackupJsonPath(const std::string& folder, const std::string& code) {
    return folder + "/project_backup-" + code + ".json";
  }
  static std::string getProjectOriginalJsonPath(const std::string& folder) { return folder + "/project_original.json"; }
  static std::string getAssignmentJsonPath(const std::string& folder) { return folder + "/assignment.json"; }
  static std::string getThumbnailPath(const std::string& folder) { return folder + "/thumbnail.png"; }
  static std::string getBackgroundsFolder(const std::string& folder) { return folder + "/backgrounds/"; }
  static std::string getCharactersFolder(const std::string& folder) { return folder + "/characters/"; }
  static std::string getSoundsFolder(const std::string& folder) { return folder + "/sounds/"; }
  static std::string getSavedataFolder(const std::string& folder) { return folder + "/savedata/"; }

  std::string getSnapshotPath(int projectId);
  // "works", "favorites" and "featured".
  static bool isOnlineSelector(const std::string& selectorName);

  // The device identifier the servers know this machine by: the platform's
  // device UUID, read on first use and again when `refresh` is true.
  const std::string& getDeviceId(bool refresh = false);

  engine::LanguageType getCurrentLanguage() const { return language_; }
  // The user's choice of language: a language other than the current one is
  // kept under the defaults key "lang" (its decimal number) and its
  // translation catalogue is loaded. Every effect of a change of language
  // starts here.
  // Returns 0, or the error number when the choice could not be kept for the
  // next start (it holds for this run all the same).
  int setLanguage(engine::LanguageType language);
  engine::LanguageType getLanguage() const { return language_; }
  // Japanese takes the bundle's "lang/ja.mo" when it is there; every other
  // language, or a missing catalogue, drops the catalogues so that texts show
  // in English.
  static void loadStrings(engine::LanguageType language);
  // "ja" when the language is Japanese, else "en".
  std::string getLanguageCode() const { return language_ == engine::LanguageType::JAPANESE ? "ja" : "en"; }

  // The scale of the image set in use: 1.0 for the low-resolution set, 2.0 (the
  // value at start) for the full one. Sprite helpers may ask from any thread.
  float getResourceScaleFactor() const { return resourceScaleFactor_.load(); }
  // Makes the factor the one in use, storing nothing.
  void setCurrentResourceScaleFactor(float factor) { resourceScaleFactor_.store(factor); }
  // Labels render at their font size times this factor and are scaled back by its
  // inverse; 1 until the user's defaults set another.
  float getFontScaleFactor() const { return fontScaleFactor_; }
  // A factor of 0 or less is taken as 1.
  void setCurrentFontScaleFactor(float factor) { fontScaleFactor_ = factor > 0 ? factor : 1.0f; }

  // The user's choices of scale, 0 meaning automatic: each is stored under
  // the defaults key "resourceScaleFactor" or "fontScaleFactor" and turned
  // into the factor in use. The image set is 1× below 2 and 2× from 2 on; the
  // font factor is never below 1. Screens built afterwards use them.
  void setResourceScaleFactor(float setting);
  void setFontScaleFactor(float setting);
  // What the defaults hold for those keys; 0 when nothing is stored.
  static float getResourceScaleFactorSetting();
  static float getFontScaleFactorSetting();
  // The automatic factors for the window's frame: how far the 800 × 431
  // design area is enlarged to fill it (along the axis that limits it) times
  // the display's pixels per point, at least 1; and the image set that suits
  // it, 1× below 1.2 and 2× from there on.
  static float getAutoFontScaleFactor();
  // The automatic font factor of a frame of that size in points on a display
  // of that many pixels per point.
  static float autoFontScaleFactorFor(const engine::Size& frame, int retinaFactor);
  // The resource scale factor start-up gives a window of this frame size with a
  // backing factor of 1.
  static float expectedResourceScaleFactor(const engine::Size& frame);
  static float getAutoResourceScaleFactor();

  // Switches to the tab scene of the selector (the home menu for a name the
  // configuration does not define); the result of switchScene. The name and
  // the flag of the last call are kept for the callers' tests.
  bool openSelector(const std::string& selectorName, bool quiet);
  const std::string& getLastOpenedSelector() const { return lastOpenedSelector_; }
  int getOpenProjectSelectorCount() const { return openProjectSelectorCount_; }

  // ---- Switching scenes from outside the running screen; main thread only ----

  // Shows the scene in place of every running screen. Refused (false, and
  // nothing changes) with no running screen, before any user folder exists,
  // while a welcome screen runs (a child chooses a user before anything from
  // outside takes over) and while the time-over screen stops play. From an
  // editor the programming scene saves its project and closes first, and a
  // pose or sound editor over it is closed before that.
  bool switchScene(engine::Scene* scene);

  // ---- The daily play-time limit; main thread only ----

  // Every frame of the tab scenes and the editors: a student whose daily
  // limit is used up gets the time-over screen pushed over the running one.
  // Teachers, developers and a limit of 0 are never stopped.
  void checkTimeLimit();
  // Every frame of the time-over screen: when the current user's play period
  // began on another day of the application clock, the period ends, every
  // screen goes, the first scene shows and a new period begins. True then.
  bool checkDayChanged();

  // ---- The hint player's events ----

  // The listeners every event of the hint player goes to; each at most once,
  // null ignored. The set does not own them: they leave before they go.
  void addMovieDelegate(PEMovieDelegate* delegate) {
    if (delegate != nullptr) movieDelegates_.insert(delegate);
  }
  void removeMovieDelegate(PEMovieDelegate* delegate) {
    if (delegate != nullptr) movieDelegates_.erase(delegate);
  }
  const std::set<PEMovieDelegate*>& getMovieDelegates() const { return movieDelegates_; }
  // The player is handed the application object: it lives as long as the
  // process, so a player that answers after any screen closed still finds it.
  void onMovieClosed() override;
  void onMovieStarted(const std::string& path) override;
  void onMovieCompleted(const std::string& path) override;

  // The one background-music manager, made and retained on the first call;
  // null when it cannot be made, and the next call tries again.
  PEBgmManager* getBgmManager();

  // Forgets every user (closing their stores) and closes the shared store.
  void clearUsers();
  // The users made so far, by name.
  size_t getUserCount();

  // The window's new frame size in points: the design resolution is fitted to
  // it, then the running screen and every open dialog box lay themselves out
  // again.
  void onWindowResized(float width, float height);
  // A server reply changed the parental-control values: the running screen
  // (when it is one of ours) hears it through its hook.
  void onParentalControlChanged();
  // The design resolution for a window frame: the 800 × 431 design area
  // stretched along one axis to the window's shape.
  static engine::Size designResolutionFor(float width, float height);
  // Width over height; the width itself for a height of 1 or less.
  static float aspectOf(float width, float height);

 private:
  // The data root's "users" and "userdata": stored by the start-up, derived
  // from the data root before it.
  std::string usersFolder() const;
  std::string sharedUserDataFolder() const;
  // Every frame: the URLs the platform received (arguments of this launch,
  // hand-overs of later ones) and its native messages.
  void drainPlatformQueues();
  // Posted after URLs arrive: a new home menu takes over, or the running
  // screen hears that the URLs have to wait.
  void postUrlHandOver();
  void handOverPendingUrls();

  std::string currentUserName_;
  std::string usersFolder_;
  std::string sharedUserDataFolder_;
  float brightness_ = 0.0f;
  std::deque<std::string> pendingUrls_;
  // Read by the project service's workers (project file names, list names)
  // while the settings menu may change it.
  std::atomic<engine::LanguageType> language_{engine::LanguageType::ENGLISH};
  std::string deviceId_;
  bool deviceIdRead_ = false;
  std::atomic<float> resourceScaleFactor_{2.0f};
  float fontScaleFactor_ = 1.0f;
  // The project service's worker threads ask for users too.
  std::mutex usersMutex_;
  std::map<std::string, std::unique_ptr<PEUser>> users_;
  // Guards the shared store's creation: worker threads of the project
  // service ask for it too.
  std::mutex sharedDatabaseMutex_;
  std::unique_ptr<PEProjectDatabase> sharedProjectDatabase_;
  // Shared stores whose file was deleted under them: a worker may still be
  // using one, so they close with the users.
  std::vector<std::unique_ptr<PEProjectDatabase>> retiredSharedDatabases_;
  std::string lastOpenedSelector_;
  int openProjectSelectorCount_ = 0;
  std::set<PEMovieDelegate*> movieDelegates_;
  PEBgmManager* bgmManager_ = nullptr;
};
