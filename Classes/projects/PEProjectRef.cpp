/*
 * Creates project handles and answers questions about them from their plain fields. The paths,
 * predicates and status texts are worked out at each call, so a changed field shows at once. Names
 * are stored by language code. The list recorded by setSelector supplies the contents path, the
 * fallback for the return list and part of the template-copy test, while the server id picks
 * between the handle's own id and that of its shared work.
 */
#include "projects/PEProjectRef.h"

#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "utils/PETimeUtils.h"

namespace {

std::string languageOrCurrent(const std::string& lang) {
  return lang.empty() ? AppDelegate::getInstance()->getLanguageCode() : lang;
}

constexpr int kBlankTemplateId = 10000301;

}  // namespace

PEProjectRef* PEProjectRef::create(int id, const std::string& name) {
  PEProjectRef* project = new PEProjectRef(id, name, languageOrCurrent(""));
  project->autorelease();
  return project;
}

// Skips the current-language lookup, so lang should be a real code: a name stored under "" is not
// where getName("") looks.
PEProjectRef* PEProjectRef::createOwned(int id, const std::string& name, const std::string& lang) {
  return new PEProjectRef(id, name, lang);
}

PEProjectRef::PEProjectRef(int projectId, const std::string& name, const std::string& lang) : id(projectId) {
  names[lang] = name;
}

// The lookup may insert, hence no const. The returned reference survives later additions, because
// map nodes do not move.
const std::string& PEProjectRef::getName(const std::string& lang) { return names[languageOrCurrent(lang)]; }

void PEProjectRef::setName(const std::string& name, const std::string& lang) {
  names[languageOrCurrent(lang)] = name;
}

picojson::value PEProjectRef::getNamesJson() const {
  picojson::object json;
  for (const auto& [lang, name] : names) json[lang] = picojson::value(name);
  return picojson::value(json);
}

void PEProjectRef::setSelector(const SelectorInfo* info) {
  if (info == nullptr) return;
  selector = *info;
  // Assigned rather than only switched on, so moving the handle to a list of another type clears
  // the mark.
  collaboration = info->type == COLLABORATION;
}

const SelectorInfo& PEProjectRef::getSelectorInfo() const {
  // Static because a reference to it is returned and has to outlive the call.
  static const SelectorInfo none;
  return selector ? *selector : none;
}

const std::string& PEProjectRef::getSelectorName() const { return getSelectorInfo().name; }

const std::string& PEProjectRef::getReturnSelectorName() const {
  return returnSelectorName.empty() ? getSelectorName() : returnSelectorName;
}

// Ids above 30000000 are taken as server ids: 30000001 is returned as it is, while 30000000 yields
// sharedProjectId, which may be 0.
int PEProjectRef::getServerId() const { return id > 30000000 ? id : sharedProjectId; }

int PEProjectRef::getServerOrLocalId() const {
  const int server = getServerId();
  return server != 0 ? server : id;
}

std::string PEProjectRef::getContentsPath() const {
  return "/contents/" + getSelectorName() + "/" + std::to_string(id);
}

std::string PEProjectRef::getReviewStatusText() const {
  if (getServerId() == 0 && contestBarcode.empty()) return "";
  switch (reviewStatus) {
    case 2:
      if (reviewReason == 502) return tr("Check audio");
      if (reviewReason == 501) return tr("Check image");
      return tr("Check");
    case 4:
      return tr("Check");
    case 6:
      return tr("Waiting for Entry");
    case 7:
      return tr("Entried");
    default:
      return "";
  }
}

bool PEProjectRef::canUpdateShare() const {
  return sharedProjectId != 0 && sharedProjectId != id && reviewStatus != 4 && !disableShare;
}

bool PEProjectRef::isAvailableAt(int64_t now) const {
  if (startAt == 0 && endAt == 0) return true;
  if (now == 0) now = static_cast<int64_t>(getCurrentTime());
  return startAt <= now && now <= endAt;
}

bool PEProjectRef::canTurnIn() const {
  return !assignmentId.empty() && !submissionId.empty() &&
         (submissionState == "CREATED" || submissionState == "RECLAIMED_BY_STUDENT");
}

bool PEProjectRef::isTurnedIn() const {
  return !assignmentId.empty() && !submissionId.empty() && submissionState == "TURNED_IN";
}

bool PEProjectRef::isReturned() const {
  return !assignmentId.empty() && !submissionId.empty() && submissionState == "RETURNED";
}

bool PEProjectRef::isTemplateCopy() const {
  if (lock || !selector || selector->type != MINE) return false;
  // The blank template: a copy of it is an ordinary new project.
  if (originalProjectId == kBlankTemplateId) return false;
  // Both ends count, so 10000300 and 10000399 pass. The blank template's 10000301 lies inside the
  // range and therefore has to be turned away before this test.
  return originalProjectId >= 10000300 && originalProjectId <= 10000399;
}
