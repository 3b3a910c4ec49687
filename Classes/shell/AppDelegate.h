// The application delegate.
//
// Stand-in: the current user, the users by name and the language code, which
// the local stores ask for; the application shell replaces it.
#pragma once

#include <map>
#include <memory>
#include <string>

class PEUser;
class PEKpiManager;

class AppDelegate {
 public:
  static AppDelegate* getInstance();

  // The user of that name, created on first use.
  PEUser* getUser(const std::string& name);
  const std::string& getCurrentUserName() const { return currentUserName_; }
  void setCurrentUserName(const std::string& name) { currentUserName_ = name; }
  // The current user's usage-log queue.
  PEKpiManager* getKpiManager();

  // "ja" when the language is Japanese, else "en".
  std::string getLanguageCode() const { return japanese_ ? "ja" : "en"; }
  void setJapanese(bool japanese) { japanese_ = japanese; }

  // Forgets every user (closing their stores).
  void clearUsers();

 private:
  std::string currentUserName_;
  bool japanese_ = false;
  std::map<std::string, std::unique_ptr<PEUser>> users_;
};
