// The application's configuration: one object made on first use and kept for the
// whole run. It merges the installation's "settings.json" with the user's
// overrides in "my-settings.json", holds the server endpoints and the catalogue of
// project lists ("contents.json"), and answers the fixed tables of the program
// (design size, level thresholds, content levels, course colours).
//
// Plain fields are read directly and changed only through the setters, on the
// main thread. The catalogue is the exception: the project service reads it from
// worker threads, so it is kept behind a lock and handed out as copies.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/math/Size.h"
#include "settings/ParentalControl.h"
#include "settings/SelectorInfo.h"

namespace engine {
class Node;
}  // namespace engine

// The resource folder of the configuration files and the catalogue's content.
inline constexpr const char* kCustomResourcePrefix = "custom/";

// List names the home screens, the project lists and the project service share.
inline constexpr const char* kSelectorProjects = "projects";
inline constexpr const char* kSelectorProjects1 = "projects1";
inline constexpr const char* kSelectorWorks = "works";
inline constexpr const char* kSelectorFavorites = "favorites";
inline constexpr const char* kSelectorFeatured = "featured";
inline constexpr const char* kSelectorAssignments = "assignments";

class Settings {
 public:
  Settings();
  virtual ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The one object; the first call makes it, loads both files and the catalogue,
  // and only then hands it out. Safe from any thread.
  static Settings* getInstance();
  // Drops the object so that the next getInstance starts as a new process would.
  // Only for tests: pointers taken earlier dangle afterwards.
  static void destroyInstance();

  // The data-root path of a configuration file, refreshed from the application's
  // "custom/" resources unless "<name>.lock" stands beside an existing copy.
  static std::string resolveConfigPath(const std::string& name);
  // Reads "settings.json", takes its endpoints as defaults, then "my-settings.json".
  void load();
  // Applies one configuration file; a missing or foreign file changes nothing.
  void loadFile(const std::string& path);
  // Applies configuration text (the part of loadFile after reading the file).
  void applyJsonText(const std::string& text);
  // Writes "my-settings.json" with what differs from the defaults; false when
  // it could not be written (the values stay in memory for the next save).
  bool save();
  // The error number of the last save when it could not write the file, or 0
  // (also once a later save wrote it); cleared by the call.
  int takeSaveError();
  // The text save() writes.
  std::string serialize() const;

  void setTeacherMode(int mode);
  void setAppId(const std::string& id);
  void setAllowTieUp(int allow);
  void setUseCloud(int use);
  // A "user:password@" part is kept in the credential storage, never in the file.
  void setProxy(const std::string& address);
  void setConnectTimeout(int seconds);
  void setCacheDays(int days);
  void setCacheMbytes(int megabytes);
  void setPresignedPost(bool presigned);
  void setVolumes(float music, float effects);
  void setLogLevel(int level);
  void setFontName(const std::string& name);
  void setMockTime(const std::string& text);

  // The proxy with its credentials put back from the credential storage: what the
  // HTTP client is given. Never log it.
  std::string getProxyWithCredentials() const;

  static engine::Size getDesignSize() { return engine::Size(800.0f, 431.0f); }

  // ---- Parental control. ----

  // Applies a record the server sent when it proves to come from the server for
  // this device and the application clock lies in its window; any other object
  // (an empty one included) clears the values in force. True when any value changed.
  bool setParentalControl(const picojson::object& record);
  // Whether the record is valid for this device at `now` (Unix seconds).
  static bool verifyParentalControl(const picojson::object& record, int64_t now);
  // The mask the server mixes into the tokens of the records it signs: the
  // installation's "recordMask" (0-255), or -1 when it names none, and then no
  // record is ever accepted.
  static int32_t readRecordMask(const std::string& settingsText);

  // Whether the parental controls let the user's chosen font be used.
  bool getAllowChangeFont() const { return parentalControl.allowChangeFont; }
  // Imposes the font permission without a record (screens tested without a server).
  void setAllowChangeFont(bool allow) { parentalControl.allowChangeFont = allow; }

  // Font-menu rows kept between openings of the menu; main thread only.
  void addFontItem(engine::Node* item);
  void detachFontItems();
  void clearFontItems();

  static bool isProjectSettingsLevel(int level) { return level > 3; }
  static bool isVAListLevel(int level) { return level > 9; }
  static bool isLocalVariableLevel(int level) { return level > 998; }
  static bool isCopyBlocksLevel(int level) { return level > 998; }
  static bool isHiddenBlocksLevel(int level) { return level > 998; }

  // ---- Server endpoints. ----

  // Sets the API address and moves contest, classroom and space to the same
  // environment (or to the same custom server); saves.
  void setApiBaseUrl(const std::string& url);
  bool isApiEnabled() const;
  bool isWebEnabled() const;
  bool isSpaceEnabled() const;
  bool isContestEnabled() const;
  bool isClassroomEnabled() const;
  // Whether "settings.json" names an API address, whatever the user chose.
  bool hasDefaultServer() const;
  bool hasSupportMail() const { return !supportMail.empty(); }
  // Uploads of unknown size (0) or above 1 MiB go through presigned posts when on.
  bool shouldUsePresignedPost(uint64_t size) const;

  // ---- Catalogue of project lists. ----

  // Rebuilds the online tabs and the lists from "contents.json" of the data root.
  Settings* loadContents();
  void initRecommendTabs();
  // Copies, safe from any thread.
  std::vector<SelectorInfo> getSelectors() const;
  std::map<std::string, SelectorInfo> getSelectorMap() const;
  // The list of that name; false (and `out` untouched) when there is none.
  bool findSelector(const std::string& name, SelectorInfo& out) const;
  // One of the four online tabs (0 works, 1 featured, 2 favorites, 3 assignments).
  SelectorInfo getRecommendTab(int index) const;
  bool hasSelectorType(PEProjectSelectorType type) const;
  bool hasMineSelector() const { return hasSelectorType(MINE); }

  // The kind named in the catalogue; MINE for an unknown name.
  static PEProjectSelectorType selectorTypeFromName(const std::string& name);
  static bool isProtectableSelector(const SelectorInfo& selector) { return selector.type != SHARED; }
  static bool isOutsideMyProjectRange(const SelectorInfo& selector, int64_t projectId);
  static bool isTemplateCopy(const SelectorInfo& selector, int64_t projectId);
  static bool canAdjustLevel(int64_t projectId);
  static engine::Color3B getCourseColor(const std::string& name);
  static std::string getCourseIconFile(const std::string& name);
  static std::string getCourseSmallIconFile(const std::string& name);

  // ---- Content levels. ----

  // The events, control blocks, variables, palette blocks and built-ins offered
  // at the lesson level to the role, in the order palettes show them.
  static std::vector<std::string> getAllowedNames(int level, int role);

  // Fields, read directly.
  int32_t teacherMode = 0;
  std::string webUrl;
  std::string spaceUrl;
  std::string contestUrl;
  std::string classroomUrl;
  std::string apiBaseUrl;
  std::string defaultApiBaseUrl;
  std::string defaultContestUrl;
  std::string defaultClassroomUrl;
  std::string defaultSpaceUrl;
  // Without credentials: those live in the credential storage.
  std::string proxy;
  int32_t connectTimeout = 30;
  std::string appId;
  std::string defaultAppId;
  std::string supportMail;
  int32_t allowTieUp = 1;
  int32_t useCloud = 1;
  int32_t cacheMbytes = 1024;
  int32_t cacheDays = 14;
  bool presignedPost = false;
  std::string fontName;
  std::vector<engine::Node*> fontItems;
  std::string mockTime;
  int64_t mockTimeValue = 0;
  float volumeSE = 1.0f;
  float volumeBGM = 1.0f;
  int32_t logLevel = -1;
  // Only from the installation's "settings.json": see readRecordMask.
  int32_t recordMask = -1;
  ParentalControl parentalControl;

 private:
  // The error of the last save that could not write the file (takeSaveError).
  int saveError_ = 0;
  // Moves a "user:password@" part of the proxy address into the credential storage.
  bool takeProxyCredentials();

  mutable std::mutex catalogueLock_;
  std::vector<SelectorInfo> selectors_;
  std::map<std::string, SelectorInfo> selectorMap_;
  SelectorInfo recommendTabs_[4];
};
