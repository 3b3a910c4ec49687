// The application delegate.
//
// Stand-in: the current user, the users by name, the language code and the
// folders of users and projects, which the local stores and the project
// service ask for; the application shell replaces it.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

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
  static std::string getProjectSavedataPath(const std::string& projectFolder) { return projectFolder + "/savedata/"; }
  std::string getSnapshotPath(int projectId);
  // "works", "favorites" and "featured".
  static bool isOnlineSelector(const std::string& selectorName);

  // "ja" when the language is Japanese, else "en".
  std::string getLanguageCode() const { return japanese_ ? "ja" : "en"; }
  void setJapanese(bool japanese) { japanese_ = japanese; }

  // Forgets every user (closing their stores) and closes the shared store.
  void clearUsers();

 private:
  std::string currentUserName_;
  bool japanese_ = false;
  // The project service's worker threads ask for users too.
  std::mutex usersMutex_;
  std::map<std::string, std::unique_ptr<PEUser>> users_;
  // Guards the shared store's creation: worker threads of the project
  // service ask for it too.
  std::mutex sharedDatabaseMutex_;
  std::unique_ptr<PEProjectDatabase> sharedProjectDatabase_;
};
