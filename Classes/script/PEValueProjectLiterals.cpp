// Project literals: "@project:<id>" with an optional ":<shared id>", and the names
// the editor shows for them.
#include <climits>

#include "utils/PENumberUtils.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "utils/PEStringUtils.h"
#include "script/PEValue.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"

namespace {

constexpr int kMyProjectBase = 20000000;
// Both bases are offsets, subtracted to get the short number shown for a nameless project:
// 30000007 is shown as 7.
constexpr int kSharedWorkBase = 30000000;
// Longer names are cut and end in "..".
constexpr int kMaxShownNameLength = 20;

}  // namespace

// Id 12 with shared id 34 gives "@project:12:34"; a shared id of 0 is left out, so two parts mean
// there is none.
std::string PEValue::makeProjectLiteral(const PEProjectRef* project) {
  std::string literal = "@project:" + std::to_string(project->id);
  if (project->sharedProjectId != 0) literal += ":" + std::to_string(project->sharedProjectId);
  return literal;
}

int PEValue::parseProjectId(const std::string& text) {
  if (!isProjectLiteral(text)) return 0;
  // The prefix's own colon splits too: "@project:12:34" gives "@project", "12" and "34", so the id
  // is at index 1 and the shared id at index 2.
  std::vector<std::string> parts = split(text, ':', INT_MAX);
  return parts.size() >= 2 ? toInt(parts[1]) : 0;
}

PEProjectRef* PEValue::createProjectRef(const std::string& text) {
  if (!isProjectLiteral(text)) return nullptr;
  std::vector<std::string> parts = split(text, ':', INT_MAX);
  if (parts.size() < 2) return nullptr;
  PEProjectRef* project = PEProjectRef::create(toInt(parts[1]), std::string());
  if (parts.size() >= 3) project->sharedProjectId = toInt(parts[2]);
  return project;
}

std::string PEValue::projectDisplayName(int id, const std::string& name) {
  // N_ only marks the text for translation; the lookup is done by tr at the end, once the format
  // is chosen.
  const char* format = N_("My \"%s1\"");
  int number = id;
  if (PEProjectManager::isSharedProjectId(id)) {
    format = N_("Shared \"%s1\"");
    number = id - kSharedWorkBase;
  } else if (PEProjectManager::isNewProjectId(id)) {
    number = id - kMyProjectBase;
  }
  // The number matters only here, for an empty name; a given name is shown without it.
  std::string shown = name.empty() ? tr("project") + std::to_string(number) : name;
  trimLeft(shown);
  trimRight(shown);
  // Cut before it goes into the format, so the closing quote is never lost.
  shown = truncateWithDots(shown, kMaxShownNameLength);
  return I18N::format(tr(format).c_str(), shown.c_str());
}

std::string PEValue::projectLiteralDisplayName(const std::string& literal,
                                               const std::map<int, PEProjectRef*>& projects) {
  int id = parseProjectId(literal);
  if (id <= 0) return std::string();
  auto found = projects.find(id);
  std::string name =
      found != projects.end() && found->second ? found->second->getName(std::string()) : std::string();
  return projectDisplayName(id, name);
}
