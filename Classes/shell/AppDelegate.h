// The application delegate.
//
// Stand-in: the current user, the users by name, the language and the resource
// and font scale factors, which the local stores, sprites and blocks ask for;
// the application shell replaces it.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "engine/base/LanguageType.h"

class PEUser;
class PEKpiManager;

class AppDelegate {
 public:
  static AppDelegate* getInstance();

  // The user of that name, created on first use.
  PEUser* getUser(const std::string& name);
  const std::string& getCurrentUserName() const { return currentUserName_; }
  void setCurrentUserName(const std::string& name) { currentUserName_ = name; }
  // The user of the current user name.
  PEUser* getCurrentUser() { return getUser(currentUserName_); }
  // The user's "users/<name>/userdata" folder; "" names the current user.
  std::string getUserDataFolder(const std::string& name);
  // The current user's usage-log queue.
  PEKpiManager* getKpiManager();

  engine::LanguageType getCurrentLanguage() const { return language_; }
  void setCurrentLanguage(engine::LanguageType language) { language_ = language; }
  // "ja" when the language is Japanese, else "en".
  std::string getLanguageCode() const { return language_ == engine::LanguageType::JAPANESE ? "ja" : "en"; }
  void setJapanese(bool japanese) {
    language_ = japanese ? engine::LanguageType::JAPANESE : engine::LanguageType::ENGLISH;
  }

  // The scale of the image set in use: 1.0 for the low-resolution set, 2.0 (the
  // value at start) for the full one. Sprite helpers may ask from any thread.
  float getResourceScaleFactor() const { return resourceScaleFactor_.load(); }
  void setResourceScaleFactor(float factor) { resourceScaleFactor_.store(factor); }
  // Labels render at their font size times this factor and are scaled back by its
  // inverse; 1 until the user's defaults set another.
  float getFontScaleFactor() const { return fontScaleFactor_; }
  void setFontScaleFactor(float factor) { fontScaleFactor_ = factor; }

  // Forgets every user (closing their stores).
  void clearUsers();

 private:
  std::string currentUserName_;
  engine::LanguageType language_ = engine::LanguageType::ENGLISH;
  std::atomic<float> resourceScaleFactor_{2.0f};
  float fontScaleFactor_ = 1.0f;
  std::map<std::string, std::unique_ptr<PEUser>> users_;
};
