// The application delegate.
//
// Stand-in: the current user, the users by name, the language, the resource
// and font scale factors and the folders of users and projects, which the
// local stores, sprites, blocks and the project service ask for; the
// application shell replaces it.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/base/LanguageType.h"
#include "engine/math/Size.h"

class PEBgmManager;
class PEMovieDelegate;
class PEUser;
class PEKpiManager;
class PEProjectDatabase;
class PEProjectManager;

class AppDelegate {
 public:
  static AppDelegate* getInstance();

  // The user of that name, created on first use.
  PEUser* getUser(const std::string& name);
  const std::string& getCurrentUserName() const { return currentUserName_; }
  void setCurrentUserName(const std::string& name) { currentUserName_ = name; }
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
  // first use in the data root's "userdata".
  PEProjectDatabase* getSharedProjectDatabase();
  // Removes the shared works folder and the rows of works from the shared
  // and the current user's store.
  void clearSharedProjects();

  // The user's data folder; the empty name is the current user, and the data
  // root's "userdata" stands for no user at all.
  std::string getUserdataDirPath(const std::string& userName);
  // The selector's list file in the current user's data folder; the empty
  // name is "projects", and "assignments" is one file per classroom.
  std::string getProjectsJsonPath(const std::string& selectorName);
  // The project's folder: in the shared works folder for the online lists,
  // fanned out by the id, else in the current user's "projects".
  std::string getProjectDirPath(int projectId, const std::string& selectorName);
  // The project file in the folder, in the current language when that exists.
  std::string findProjectJsonPath(const std::string& projectFolder) const;
  // The project's backup file in the folder, chosen the same way.
  std::string findProjectBackupJsonPath(const std::string& projectFolder) const;
  static std::string getProjectSavedataPath(const std::string& projectFolder) { return projectFolder + "/savedata/"; }
  std::string getSnapshotPath(int projectId);
  // "works", "favorites" and "featured".
  static bool isOnlineSelector(const std::string& selectorName);

  // The device identifier the servers know this machine by: the platform's
  // device UUID, read on first use and again when `refresh` is true.
  const std::string& getDeviceId(bool refresh = false);

  engine::LanguageType getCurrentLanguage() const { return language_; }
  void setCurrentLanguage(engine::LanguageType language) { language_ = language; }
  // The user's choice of language: a language other than the current one is
  // kept under the defaults key "lang" (its decimal number) and its
  // translation catalogue is loaded. Every effect of a change of language
  // starts here.
  void setLanguage(engine::LanguageType language);
  // Japanese takes the bundle's "lang/ja.mo" when it is there; every other
  // language, or a missing catalogue, drops the catalogues so that texts show
  // in English.
  static void loadStrings(engine::LanguageType language);
  // "ja" when the language is Japanese, else "en".
  std::string getLanguageCode() const { return language_ == engine::LanguageType::JAPANESE ? "ja" : "en"; }
  void setJapanese(bool japanese) {
    language_ = japanese ? engine::LanguageType::JAPANESE : engine::LanguageType::ENGLISH;
  }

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
  static float getAutoResourceScaleFactor();

  // Stand-in: switches to the home screen; the name of the selector and the
  // flag of the last call are kept for the callers' tests.
  void openProjectSelector(const std::string& selectorName, bool flag);
  const std::string& getLastOpenedSelector() const { return lastOpenedSelector_; }
  int getOpenProjectSelectorCount() const { return openProjectSelectorCount_; }
  // Pushes the time-over screen when the day's play time is used up.
  // Stand-in: there is no limit yet, so it counts the checks only.
  void checkTimeOver() { ++timeOverChecks_; }
  int getTimeOverCheckCount() const { return timeOverChecks_; }
  // The listeners the application hands every movie event to.
  void addMovieDelegate(PEMovieDelegate* delegate) { movieDelegates_.insert(delegate); }
  void removeMovieDelegate(PEMovieDelegate* delegate) { movieDelegates_.erase(delegate); }
  const std::set<PEMovieDelegate*>& getMovieDelegates() const { return movieDelegates_; }

  // The one background-music manager, made and retained on the first call;
  // null when it cannot be made, and the next call tries again.
  PEBgmManager* getBgmManager();

  // Forgets every user (closing their stores) and closes the shared store.
  void clearUsers();

  // What the welcome screens need of the users (AppDelegateWelcomeNeeds.cpp):
  // making a user current, which remembers its name under the defaults key
  // "username" and creates a named user's data folder, and the folder of a
  // user by name ("users/" + name in the data root; the empty name gives
  // the users folder itself).
  void setCurrentUser(const std::string& name);
  std::string getUserFolder(const std::string& name);
  // ---- Asked for by the consent page (AppDelegateConsentNeeds.cpp). ----
  // Whether the consent to the terms is on record (the defaults key
  // "agreement" is not empty); the old form "true" is rewritten as "1".
  bool isAgreed();
  // Records the consent as "2", or withdraws it.
  void setAgreed(bool agreed);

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

 private:
  std::string currentUserName_;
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
  std::string lastOpenedSelector_;
  int openProjectSelectorCount_ = 0;
  int timeOverChecks_ = 0;
  std::set<PEMovieDelegate*> movieDelegates_;
  PEBgmManager* bgmManager_ = nullptr;
};
