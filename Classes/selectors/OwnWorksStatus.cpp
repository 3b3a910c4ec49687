/*
 * Takes a reply body through two passes: the first refuses a wrong shape, the second writes the
 * members into the tracked projects. A refused body returns the default outcome, so its modified
 * flag alone tells the caller that nothing was touched. Small helpers turn a member's text into a
 * number or a given fallback, and apply settles for each member whether its absence resets the
 * local value or keeps it.
 */
#include "selectors/OwnWorksStatus.h"

#include <algorithm>

#include "projects/PEProjectRef.h"
#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"

namespace {

const char* const kTextMembers[] = {"id",          "view",          "like",         "liked",        "remix",
                                    "sharedProjectId", "review_status", "review_reason", "project_token"};

// Every member the merge reads is a text when present (the parser made
// numbers, booleans and null texts already).
bool hasTextMembers(const picojson::object& element) {
  for (const char* key : kTextMembers) {
    const auto found = element.find(key);
    if (found != element.end() && !found->second.is<std::string>()) return false;
  }
  return true;
}

// The text of the member, or null when it is absent.
const std::string* text(const picojson::object& element, const char* key) {
  return findJsonMember<std::string>(element, key);
}

// The fallback stands for a missing member only, so a review_status of "0" stays apart from an
// absent one, which becomes -1.
int integer(const picojson::object& element, const char* key, int absent) {
  const std::string* value = text(element, key);
  return value != nullptr ? toInt(*value) : absent;
}

void apply(const picojson::object& element, PEProjectRef* project) {
  project->viewCount = integer(element, "view", 0);
  project->likeCount = integer(element, "like", 0);
  project->remixCount = integer(element, "remix", 0);
  const std::string* liked = text(element, "liked");
  project->liked = liked != nullptr && *liked != "0";
  // Absence keeps the known share id, unlike the counters above, which fall back to 0.
  if (text(element, "sharedProjectId") != nullptr) project->sharedProjectId = integer(element, "sharedProjectId", 0);
  project->reviewStatus = integer(element, "review_status", -1);
  // Has to come after the id is read, so that a withdrawal wins: an id of "77" with status "5"
  // ends as 0.
  if (project->reviewStatus == OwnWorksStatus::kReviewWithdrawn) project->sharedProjectId = 0;
  project->reviewReason = integer(element, "review_reason", -1);
  // Only ever raised here: a later reply without this reason leaves the flag set.
  if (project->reviewReason == OwnWorksStatus::kReasonShareDisabled) project->disableShare = true;
  if (const std::string* token = text(element, "project_token")) project->projectToken = *token;
  // Neither shared nor under review: a contest entry went with the share.
  if (project->reviewStatus == OwnWorksStatus::kReviewWithdrawn || project->reviewStatus == -1) {
    project->contestBarcode.clear();
  }
}

}  // namespace

OwnWorksStatus::Outcome OwnWorksStatus::merge(const std::string& body,
                                              const std::map<int, PEProjectRef*>& tracked) {
  Outcome outcome;
  if (body.empty()) return outcome;
  bool complete = false;
  const picojson::value document = parseJson(body, &complete);
  if (!complete || !document.is<picojson::object>()) return outcome;
  const picojson::object& root = document.get<picojson::object>();
  const picojson::array* projects = findJsonMember<picojson::array>(root, "projects");
  if (projects == nullptr) return outcome;
  const auto lastUpdated = root.find("last_updated");
  if (lastUpdated != root.end() && !lastUpdated->second.is<std::string>()) return outcome;
  // Checked whole before anything changes: a reply of the wrong shape is
  // not half applied.
  for (const picojson::value& element : *projects) {
    // One object with, say, a number under "view" refuses the whole reply, even when its project
    // is not tracked. Elements that are not objects pass here and are skipped in the second loop.
    if (element.is<picojson::object>() && !hasTextMembers(element.get<picojson::object>())) return outcome;
  }

  // From here the reply counts as accepted: an empty array still gives modified, with listed 0 and
  // nothing in updated.
  outcome.modified = true;
  outcome.listed = static_cast<int>(projects->size());
  if (lastUpdated != root.end()) {
    outcome.hasLastUpdated = true;
    outcome.lastUpdated = lastUpdated->second.get<std::string>();
  }
  for (const picojson::value& element : *projects) {
    if (!element.is<picojson::object>()) continue;
    const picojson::object& members = element.get<picojson::object>();
    const std::string* id = text(members, "id");
    if (id == nullptr) continue;
    const auto found = tracked.find(toInt(*id));
    if (found == tracked.end() || found->second == nullptr) continue;
    apply(members, found->second);
    // Two elements may name the same project: both are applied, the later one overwriting, but the
    // project is reported once.
    if (std::find(outcome.updated.begin(), outcome.updated.end(), found->second) == outcome.updated.end()) {
      outcome.updated.push_back(found->second);
    }
  }
  return outcome;
}
