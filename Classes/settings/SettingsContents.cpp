// The catalogue of project lists read from "contents.json", the online tabs,
// and the small policies about lists, courses and project ids.
#include <utility>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"

namespace {

// Built on first use, which C++ makes thread-safe for a function's static, and returned by
// reference. A caller may therefore compare find() from one call with end() from another: both
// belong to the same map.
const std::map<std::string, PEProjectSelectorType>& selectorTypeNames() {
  static const std::map<std::string, PEProjectSelectorType> names{
      {"MINE", MINE},   {"COURSE", COURSE},       {"SAMPLE", SAMPLE},
      {"SCHOOL", SCHOOL}, {"COLLABORATION", COLLABORATION}, {"SHARED", SHARED},
      {"QUEST", QUEST}, {"QUEST_BASIC", QUEST_BASIC}, {"QUEST_ADVANCED", QUEST_ADVANCED},
  };
  return names;
}

const std::map<std::string, engine::Color3B>& courseColors() {
  static const std::map<std::string, engine::Color3B> colors{
      {"green", engine::Color3B(117, 225, 116)}, {"orange", engine::Color3B(255, 190, 90)},
      {"blue", engine::Color3B(80, 205, 238)},   {"pink", engine::Color3B(255, 150, 180)},
      {"purple", engine::Color3B(180, 165, 255)}, {"black", engine::Color3B(83, 95, 96)},
      {"gray", engine::Color3B(234, 234, 234)},
  };
  return colors;
}

// The pointer leads into the parsed document, so it holds only while that document lives. A member
// of another JSON type counts as missing, and so does any key of a value that is no object.
const std::string* text(const picojson::value& object, const char* key) {
  if (!object.is<picojson::object>()) return nullptr;
  const picojson::object& members = object.get<picojson::object>();
  auto found = members.find(key);
  if (found == members.end() || !found->second.is<std::string>()) return nullptr;
  return &found->second.get<std::string>();
}

// The fallback stands in for a missing member alone; a text that is present goes through toInt
// whatever it says.
int32_t integer(const picojson::value& object, const char* key, int32_t fallback) {
  const std::string* value = text(object, key);
  return value != nullptr ? toInt(*value) : fallback;
}

int64_t integer64(const picojson::value& object, const char* key) {
  const std::string* value = text(object, key);
  return value != nullptr ? toInt64(*value) : 0;
}

// The text under the language code of an object member, or null.
const std::string* localized(const picojson::value& object, const char* key, const std::string& language) {
  // A member that is a plain text instead of an object of languages gives null too, because text()
  // looks inside objects only.
  if (!object.is<picojson::object>() || !object.contains(key)) return nullptr;
  return text(object.get(key), language.c_str());
}

// Callers test with this before get<picojson::array>(), which must not be called on a value of
// another type.
bool isArray(const picojson::value& object, const char* key) {
  return object.is<picojson::object>() && object.contains(key) && object.get(key).is<picojson::array>();
}

// An archive entry needs its id and archive name; without them it is left out
// and the rest of its list still loads.
bool readUnzipEntry(const picojson::value& element, SelectorInfo::UnzipEntry& entry) {
  const std::string* id = text(element, "id");
  const std::string* zip = text(element, "zip");
  if (id == nullptr || zip == nullptr) return false;
  entry.id = toInt(*id);
  // The archive name gets the resource folder in front, so "a.zip" becomes "custom/a.zip"; the
  // json name below is kept as written.
  entry.zip = std::string(kCustomResourcePrefix) + *zip;
  if (const std::string* json = text(element, "json")) entry.json = *json;
  entry.lesson = integer(element, "lesson", 0);
  if (const std::string* version = text(element, "version")) entry.version = *version;
  // Any text but "0" switches this on, an empty one included; without the member the entry keeps
  // its default.
  if (const std::string* collaboration = text(element, "collaboration")) entry.collaboration = *collaboration != "0";
  entry.startAt = integer64(element, "start_at");
  entry.endAt = integer64(element, "end_at");
  return true;
}

// A dependency needs its name and stars; one without them is left out.
bool readDependency(const picojson::value& element, SelectorInfo::Dependency& dependency) {
  const std::string* name = text(element, "name");
  const std::string* stars = text(element, "stars");
  if (name == nullptr || stars == nullptr) return false;
  dependency.name = *name;
  dependency.stars = toInt(*stars);
  return true;
}

// The required members are checked before anything is stored, so a refused element leaves the
// selector as it was. Pass a fresh selector, since archives and dependencies are appended to what
// it already holds.
bool readSelector(const picojson::value& element, const std::string& language, SelectorInfo& selector) {
  const std::string* name = text(element, "name");
  const std::string* type = text(element, "type");
  const std::string* title = localized(element, "title", language);
  // The title must exist under exactly the current language code. No other language is tried, so a
  // list titled only in "en" is left out under "ja". The archive array must be there but may be
  // empty.
  if (name == nullptr || type == nullptr || title == nullptr || !isArray(element, "unzip")) return false;
  if (!element.get("title").is<picojson::object>() || title->empty()) return false;
  selector.name = *name;
  selector.type = Settings::selectorTypeFromName(*type);
  selector.title = *title;
  for (const picojson::value& archive : element.get("unzip").get<picojson::array>()) {
    SelectorInfo::UnzipEntry entry;
    if (readUnzipEntry(archive, entry)) selector.unzip.push_back(std::move(entry));
  }
  if (isArray(element, "dependencies")) {
    for (const picojson::value& needed : element.get("dependencies").get<picojson::array>()) {
      SelectorInfo::Dependency dependency;
      if (readDependency(needed, dependency)) selector.dependencies.push_back(std::move(dependency));
    }
  }
  // A list without a lesson counts as lesson 1, while an archive entry without one gets 0.
  selector.lesson = integer(element, "lesson", 1);
  selector.days = integer(element, "days", 0);
  selector.stars = integer(element, "stars", 0);
  if (const std::string* color = text(element, "color")) selector.color = *color;
  if (const std::string* description = localized(element, "description", language)) {
    selector.description = *description;
  }
  return true;
}

// Title and description arrive untranslated and are looked up here, so a tab keeps the language
// that was current when it was made.
SelectorInfo makeTab(const char* name, PEProjectSelectorType type, const char* title, const char* description) {
  SelectorInfo tab;
  tab.name = name;
  tab.type = type;
  tab.title = tr(title);
  tab.description = tr(description);
  tab.lesson = 0;
  return tab;
}

// The frame is looked up by name among those the cache already holds: "green" with the prefix
// "course_icon_" asks for "course_icon_green.png". Until that frame is loaded the fallback is
// returned, so the answer can change during a run.
std::string courseIcon(const std::string& name, const char* prefix, const char* fallback) {
  if (name.empty()) return fallback;
  const std::string file = prefix + name + ".png";
  return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(file) != nullptr ? file : fallback;
}

}  // namespace

void Settings::initRecommendTabs() {
  // The tabs are translated before the lock is taken. The mutex is not recursive, so a translation
  // that came back to a catalogue getter would block on its own thread.
  SelectorInfo tabs[4] = {
      makeTab(kSelectorWorks, SHARED, N_("Recent"), N_("Check recently shared works!")),
      makeTab(kSelectorFeatured, SHARED, N_("Featured"), N_("Check featured works!")),
      makeTab(kSelectorFavorites, SHARED, N_("My Likes"), N_("Check my liked works!")),
      makeTab(kSelectorAssignments, MINE, N_("Assignments"), N_("Turn in my assignments!")),
  };
  std::lock_guard<std::mutex> guard(catalogueLock_);
  for (int i = 0; i < 4; ++i) recommendTabs_[i] = std::move(tabs[i]);
}

Settings* Settings::loadContents() {
  // Read and build outside the lock; readers on other threads keep the old
  // catalogue until the new one is complete.
  std::vector<SelectorInfo> lists;
  const std::string path = platform::getApplicationSupportPath("contents.json");
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (files->isFileExist(path)) {
    const picojson::value document = parseJson(files->getStringFromFile(path));
    // A missing file or a document that is no array leaves the lists empty, and the online tabs
    // below are still added.
    if (document.is<picojson::array>()) {
      const std::string language = AppDelegate::getInstance()->getLanguageCode();
      for (const picojson::value& element : document.get<picojson::array>()) {
        SelectorInfo selector;
        if (readSelector(element, language, selector)) lists.push_back(std::move(selector));
      }
    }
  }
  // This takes the catalogue lock itself, so it has to finish before the guard below is made;
  // called under that guard it would deadlock.
  initRecommendTabs();
  // Held to the end of the method. Whatever is called from here on must not use a catalogue
  // getter, which would wait for this same lock.
  std::lock_guard<std::mutex> guard(catalogueLock_);
  // The shared works' lists come with a server: the installation's own, or a
  // custom one that the developer page set, which is in use once server use
  // is on. Without them the shared works would ask for lists nobody defines.
  if (hasDefaultServer() || isApiEnabled()) {
    for (int i = 0; i < 3; ++i) lists.push_back(recommendTabs_[i]);
  }
  // The assignments tab depends on the classroom alone, not on the condition for the other three.
  if (isClassroomEnabled()) lists.push_back(recommendTabs_[3]);
  std::map<std::string, SelectorInfo> byName;
  // For a repeated name the last list wins in the map, while the vector keeps both. Tabs come
  // last, so "works" from the file yields to the tab of that name.
  for (const SelectorInfo& selector : lists) byName[selector.name] = selector;
  for (const SelectorInfo& selector : lists) {
    for (const SelectorInfo::Dependency& dependency : selector.dependencies) {
      // This needs the map complete, since the assignment above would overwrite collected
      // dependents. If B depends on A, A's map entry gains "B"; the vector's copy of A does not. A
      // dependency naming no list creates an entry holding just its dependents.
      byName[dependency.name].dependents.push_back(selector.name);
    }
  }
  selectors_ = std::move(lists);
  selectorMap_ = std::move(byName);
  return this;
}

// The copy is finished before the guard releases the lock, so a caller can walk it while another
// thread reloads the catalogue.
std::vector<SelectorInfo> Settings::getSelectors() const {
  std::lock_guard<std::mutex> guard(catalogueLock_);
  return selectors_;
}

std::map<std::string, SelectorInfo> Settings::getSelectorMap() const {
  std::lock_guard<std::mutex> guard(catalogueLock_);
  return selectorMap_;
}

bool Settings::findSelector(const std::string& name, SelectorInfo& out) const {
  std::lock_guard<std::mutex> guard(catalogueLock_);
  auto found = selectorMap_.find(name);
  if (found == selectorMap_.end()) return false;
  out = found->second;
  return true;
}

// A tab can be read here even when loadContents did not add it to the lists. An index outside 0 to
// 3 gives a default SelectorInfo.
SelectorInfo Settings::getRecommendTab(int index) const {
  std::lock_guard<std::mutex> guard(catalogueLock_);
  return index >= 0 && index < 4 ? recommendTabs_[index] : SelectorInfo();
}

// The assignments tab has the type MINE, so asking for MINE succeeds whenever that tab is listed,
// even if the file defines no such list.
bool Settings::hasSelectorType(PEProjectSelectorType type) const {
  std::lock_guard<std::mutex> guard(catalogueLock_);
  for (const SelectorInfo& selector : selectors_) {
    if (selector.type == type) return true;
  }
  return false;
}

// Names match by exact case, so "quest" is unknown and gives MINE, not QUEST.
PEProjectSelectorType Settings::selectorTypeFromName(const std::string& name) {
  auto found = selectorTypeNames().find(name);
  return found != selectorTypeNames().end() ? found->second : MINE;
}

// Both ends belong to the range: 20000000 and 29999999 are inside, 19999999 and 30000000 outside.
// The selector has no influence.
bool Settings::isOutsideMyProjectRange(const SelectorInfo&, int64_t projectId) {
  return projectId < 20000000 || projectId > 29999999;
}

// The one id named here is refused in every list, before the project manager is asked.
bool Settings::isTemplateCopy(const SelectorInfo& selector, int64_t projectId) {
  if (projectId == 10000301 || selector.type != MINE) return false;
  return PEProjectManager::isTemplateProjectId(projectId);
}

bool Settings::canAdjustLevel(int64_t projectId) { return PEProjectManager::isMyProjectId(projectId); }

engine::Color3B Settings::getCourseColor(const std::string& name) {
  auto found = courseColors().find(name);
  return found != courseColors().end() ? found->second : engine::Color3B(255, 255, 255);
}

std::string Settings::getCourseIconFile(const std::string& name) {
  return courseIcon(name, "course_icon_", "star.png");
}

// Small icons are frames of their own, so a course with a large icon can still get
// "star_small.png" here.
std::string Settings::getCourseSmallIconFile(const std::string& name) {
  return courseIcon(name, "course_small_icon_", "star_small.png");
}
