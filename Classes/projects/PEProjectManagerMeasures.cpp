// Read-only queries over a project file: its attributes as plain texts, and
// the measures the own-works list uses before it lets a project be shared (how
// many blocks the child placed, whether the program only plays sounds and
// talks, and how far its scripts moved from the project it was copied from).
//
// Only what the child sees on the palette counts: characters marked
// "invisibleOnPalet" and programs marked "hideLevel" are lesson material.
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "utils/PECityHash.h"
#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"

namespace {

// Ids strictly between the floor and the ceiling belong to the "projects" selector and ids above
// the ceiling to "works". The two bounds themselves fall in neither range, so keep the comparisons
// here and in getSelectorNameForId strict together.
constexpr int kOwnIdFloor = 20000000;
constexpr int kOwnIdCeiling = 30000000;
constexpr int kBasicBlockLimit = 10;

// The file parsed whole, or null when it is missing or cut short.
picojson::value readDocument(const std::string& path) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(path)) return picojson::value();
  bool complete = false;
  picojson::value document = parseJson(files->getStringFromFile(path), &complete);
  // A file cut short becomes the same null value as a missing one, so callers need a single test,
  // and half a project is never measured.
  return complete ? document : picojson::value();
}

// The lookups below chain without checks because a value that is no object simply yields nullptr.
// The pointer leads into the caller's document, which must outlive it and stay unchanged.
const picojson::value* member(const picojson::value& object, const std::string& key) {
  if (!object.is<picojson::object>()) return nullptr;
  const picojson::object& members = object.get<picojson::object>();
  auto found = members.find(key);
  return found == members.end() ? nullptr : &found->second;
}

const picojson::object* objectMember(const picojson::value& object, const std::string& key) {
  const picojson::value* value = member(object, key);
  return value != nullptr && value->is<picojson::object>() ? &value->get<picojson::object>() : nullptr;
}

const picojson::array* arrayMember(const picojson::value& object, const std::string& key) {
  const picojson::value* value = member(object, key);
  return value != nullptr && value->is<picojson::array>() ? &value->get<picojson::array>() : nullptr;
}

const std::string* textMember(const picojson::value& object, const std::string& key) {
  const picojson::value* value = member(object, key);
  return value != nullptr && value->is<std::string>() ? &value->get<std::string>() : nullptr;
}

// A marker of hidden lesson material given as a number above 0.
bool markedAbove0(const picojson::value& attributes, const std::string& key) {
  const std::string* text = textMember(attributes, key);
  return text != nullptr && toInt(*text, 10) > 0;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The background, then every character, each an object of the project.
std::vector<const picojson::value*> charactersOf(const picojson::value& document) {
  std::vector<const picojson::value*> characters;
  const picojson::value* background = member(document, "background");
  if (background != nullptr && background->is<picojson::object>()) characters.push_back(background);
  if (const picojson::array* others = arrayMember(document, "characters")) {
    for (const picojson::value& character : *others) characters.push_back(&character);
  }
  return characters;
}

// A project the block count and the basic test can read: an object with
// an object background and an array of characters.
bool hasStage(const picojson::value& document) {
  return objectMember(document, "background") != nullptr && arrayMember(document, "characters") != nullptr;
}

// The "program" arrays of the character's event scripts the child sees.
std::vector<const picojson::array*> visibleEventScripts(const picojson::value& character) {
  std::vector<const picojson::array*> scripts;
  const picojson::value* attributes = member(character, "attributes");
  const picojson::array* programs = arrayMember(character, "programs");
  if (attributes == nullptr || !attributes->is<picojson::object>() || programs == nullptr) return scripts;
  if (markedAbove0(*attributes, "invisibleOnPalet")) return scripts;
  for (const picojson::value& program : *programs) {
    const picojson::value* programAttributes = member(program, "attributes");
    const picojson::array* blocks = arrayMember(program, "program");
    if (programAttributes == nullptr || !programAttributes->is<picojson::object>() || blocks == nullptr)
      continue;
    if (markedAbove0(*programAttributes, "hideLevel")) continue;
    // An event block with nothing after it does nothing, so a lone head adds neither to the count
    // nor to the calls.
    if (blocks->size() < 2) continue;
    // A block without a text call is no event: the script is not counted.
    const std::string* call = textMember(blocks->front(), "call");
    if (call != nullptr && startsWith(*call, "~on")) scripts.push_back(blocks);
  }
  return scripts;
}

// Walks nested blocks too, so a call deep inside "children" counts like one at the top. A leading
// "@" is cut off, making "@say" and "say" one entry, and calls starting with "~" are left out
// because they would match none of the basic prefixes.
void collectCalls(const picojson::array& blocks, std::set<std::string>& calls) {
  for (const picojson::value& block : blocks) {
    if (!block.is<picojson::object>()) continue;
    if (const std::string* call = textMember(block, "call")) {
      if (startsWith(*call, "@")) {
        calls.insert(call->substr(1));
      } else if (!startsWith(*call, "~")) {
        calls.insert(*call);
      }
    }
    if (const picojson::array* children = arrayMember(block, "children")) collectCalls(*children, calls);
  }
}

// Empty arrays say nothing a script does; dropping them keeps a script that
// was saved with or without them one script.
void pruneEmptyArrays(picojson::value& value) {
  if (value.is<picojson::array>()) {
    for (picojson::value& element : value.get<picojson::array>()) pruneEmptyArrays(element);
  } else if (value.is<picojson::object>()) {
    picojson::object& members = value.get<picojson::object>();
    for (auto it = members.begin(); it != members.end();) {
      if (it->second.is<picojson::array>() && it->second.get<picojson::array>().empty()) {
        // erase returns the next member, so the iterator moves on only in the other branch;
        // advancing in both would skip a member.
        it = members.erase(it);
      } else {
        pruneEmptyArrays(it->second);
        ++it;
      }
    }
  }
}

// Tests that the text is there, not what it says: unlike markedAbove0, a "0" counts as held.
bool holdsText(const picojson::value& object, const std::string& objectKey, const std::string& key) {
  const picojson::value* inner = member(object, objectKey);
  return inner != nullptr && inner->is<picojson::object>() && textMember(*inner, key) != nullptr;
}

// One hash per script the child sees, sorted; only compared within one call.
std::vector<uint64_t> scriptFingerprints(const std::string& path) {
  std::vector<uint64_t> fingerprints;
  const picojson::value document = readDocument(path);
  if (!document.is<picojson::object>()) return fingerprints;
  for (const picojson::value* character : charactersOf(document)) {
    if (holdsText(*character, "attributes", "invisibleOnPalet")) continue;
    const picojson::array* programs = arrayMember(*character, "programs");
    if (programs == nullptr) continue;
    for (const picojson::value& program : *programs) {
      const picojson::array* blocks = arrayMember(program, "program");
      if (blocks == nullptr || holdsText(program, "attributes", "hideLevel")) continue;
      // A program with an "input" object is taken whatever its first block is, even with no
      // blocks. Any other must start with a "~" call, which leaves out loose blocks that no event
      // starts.
      if (objectMember(program, "input") == nullptr) {
        const std::string* call = blocks->empty() ? nullptr : textMember(blocks->front(), "call");
        if (call == nullptr || !startsWith(*call, "~")) continue;
      }
      // Pruning edits in place and the document is const, so it works on a copy. Serializing
      // writes object members in key order, so the order they had in the file does not change the
      // hash.
      picojson::value pruned(*blocks);
      pruneEmptyArrays(pruned);
      fingerprints.push_back(cityHash64(pruned.serialize()));
    }
  }
  // unionSize relies on this order. It also means that moving a script within a character, or to
  // another one, is no change.
  std::sort(fingerprints.begin(), fingerprints.end());
  return fingerprints;
}

// The size of the multiset union of two sorted lists.
size_t unionSize(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  size_t size = 0, i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    // The end checks come before the comparisons, so neither list is read past its end once the
    // other still has entries.
    if (j == b.size() || (i < a.size() && a[i] < b[j])) {
      ++i;
    } else if (i == a.size() || b[j] < a[i]) {
      ++j;
    } else {
      ++i;
      ++j;
    }
    ++size;
  }
  return size;
}

}  // namespace

std::map<std::string, std::string> PEProjectManager::getProjectAttributes(int id,
                                                                          const std::string& selectorName) {
  const std::string selector = selectorName.empty() ? currentSelectorName() : selectorName;
  return readAttributesFile(projectJsonPath(id, selector), AppDelegate::getInstance()->getLanguageCode());
}

std::map<std::string, std::string> PEProjectManager::readAttributesFile(const std::string& path,
                                                                        const std::string& language) {
  std::map<std::string, std::string> result;
  picojson::value document;
  if (!readProjectDocument(path, document)) return result;
  const picojson::object* attributes = objectMember(document, "attributes");
  if (attributes == nullptr) return result;
  // Set before the loop so that a value in the file replaces it. A project without an attributes
  // object returns earlier, with an empty map and no default.
  result["maxInstances"] = "100";
  for (const auto& [key, value] : *attributes) {
    if (value.is<std::string>()) {
      result[key] = value.get<std::string>();
    } else if (const std::string* localized = textMember(value, language)) {
      result[key] = *localized;
    }
  }
  return result;
}

std::string PEProjectManager::projectJsonPath(int id, const std::string& selectorName) {
  AppDelegate* app = AppDelegate::getInstance();
  return app->getProjectJsonPath(app->getProjectFolder(id, selectorName));
}

int PEProjectManager::countProgramBlocks(int id) {
  const picojson::value document = readDocument(projectJsonPath(id, currentSelectorName()));
  if (!hasStage(document)) return 0;
  size_t count = 0;
  for (const picojson::value* character : charactersOf(document)) {
    // Counts top-level blocks, event head included: a head followed by three blocks adds 4,
    // however many blocks sit in their "children".
    for (const picojson::array* script : visibleEventScripts(*character)) count += script->size();
  }
  return static_cast<int>(count);
}

bool PEProjectManager::isBasicProgram(PEProjectRef* project) {
  // Relies on the count stored in the project, not on a fresh one; exactly 10 blocks still pass.
  if (project == nullptr || project->blockCount > kBasicBlockLimit) return false;
  const std::string path = projectJsonPath(project->id, currentSelectorName());
  // A missing file passes as basic, while one that is there but cannot be read whole fails at the
  // next check.
  if (!engine::FileUtils::getInstance()->isFileExist(path)) return true;
  const picojson::value document = readDocument(path);
  if (!hasStage(document)) return false;
  std::set<std::string> calls;
  for (const picojson::value* character : charactersOf(document)) {
    for (const picojson::array* script : visibleEventScripts(*character)) collectCalls(*script, calls);
  }
  static const char* const kBasicCalls[] = {"playSound", "dialog", "say", "sleep", "rest"};
  // Every call must begin with one of the names, so "sayFor" would pass through "say" while a
  // single "move" fails the program. With no calls at all the answer is true.
  return std::all_of(calls.begin(), calls.end(), [](const std::string& call) {
    return std::any_of(std::begin(kBasicCalls), std::end(kBasicCalls),
                       [&call](const char* prefix) { return startsWith(call, prefix); });
  });
}

double PEProjectManager::getChangeFromOriginal(PEProjectRef* project) {
  if (project == nullptr) return 0.0;
  const int original = project->originalProjectId;
  // With no original, or one from the "projects" range, there is nothing to compare and the
  // project counts as fully changed. Original 123 is compared; 0 and 25000000 give 1.0.
  if (!((original > 0 && original < kOwnIdFloor) || original > kOwnIdCeiling)) return 1.0;
  AppDelegate* app = AppDelegate::getInstance();
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string ownPath = projectJsonPath(project->id, currentSelectorName());
  std::string originalPath = projectJsonPath(original, getSelectorNameForId(original));
  // The original's own file comes first, then the copy kept in this project's folder, then the
  // backup. The last is not checked here, so the test below covers it.
  if (!files->isFileExist(originalPath)) {
    const std::string ownFolder = ownPath.substr(0, ownPath.find_last_of('/'));
    originalPath = ownFolder + "/project_original.json";
    if (!files->isFileExist(originalPath)) originalPath = app->getProjectBackupJsonPath(ownFolder);
  }
  if (!files->isFileExist(ownPath) || !files->isFileExist(originalPath)) return 0.0;
  const std::vector<uint64_t> own = scriptFingerprints(ownPath);
  const std::vector<uint64_t> from = scriptFingerprints(originalPath);
  // Keeps the division below from dividing by zero: two empty lists are no change, and one empty
  // list is a full change.
  if (own.empty() || from.empty()) return own.size() == from.size() ? 0.0 : 1.0;
  // Equal lists give 0. Four scripts on each side with three shared make a union of 5, so 5 / 4 -
  // 1 = 0.25. The result can pass 1: three scripts against one unrelated script give 4 / 1 - 1 =
  // 3.
  return static_cast<double>(unionSize(own, from)) / static_cast<double>(std::min(own.size(), from.size())) -
         1.0;
}

std::string PEProjectManager::getSelectorNameForId(int id) {
  if (id > kOwnIdFloor && id < kOwnIdCeiling) return "projects";
  if (id > kOwnIdCeiling) return "works";
  if (!database_) return "";
  const PEProjectDatabase::Project record = database_->findProjectById(id);
  // The record is used only if it carries the id asked for; otherwise the selector name is empty,
  // as it is without a database.
  if (record.id != id) return "";
  return database_->findSelectorNameById(record.selector_id);
}
