// Contests: a project is looked up for a contest by the barcode the child
// typed or scanned, entered with the entrant's details and its package (in
// the two steps of a share), and its entry cancelled again.
#include <string>
#include <utility>

#include "online/PEHttpMultipart.h"
#include "online/PEHttpRequest.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "utils/PEUrl.h"

namespace {

// Asks the server about a contest, enters a project in it and cancels the entry. The three
// requests pass checkContest first, which answers the callback itself when it refuses. Each then
// sets its own tag, puts the callback in its own slot and only after that sends. Entering and
// cancelling also note the barcode on the project and attach the project to the request, while a
// lookup sends only the project's id.
constexpr size_t kBarcodeLength = 13;

PEHttpMultipart::Part textPart(const std::string& name, const std::string& value) {
  return {PEHttpMultipart::DATA_PART, name, value};
}

// The barcode comes from the child or a scanner: it stays one path segment
// whatever it holds.
std::string contestAddress(const std::string& path, const std::string& barcode) {
  // The path is either empty or ends with its own slash: "cancel/" gives
  // ".../contests/cancel/<barcode>".
  return Settings::getInstance()->apiBaseUrl + "/api/v1/contests/" + path + PEUrl::escapePathSegment(barcode);
}

}  // namespace

// False means that the callback, if there is one, has been answered, so callers just return.
// Unlike turning in a course work, this also asks for permission to share, and for a mere lookup
// too. Only the barcode's length is tested, not its characters, which is why contestAddress
// escapes it.
bool PEProjectManager::checkContest(const std::string& barcode, const TextCallback& callback) {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user == nullptr || !user->isSignedIn() || !user->isAllowSharing()) {
    if (callback) callback(NOT_SIGNED_IN, "");
    return false;
  }
  if (barcode.size() != kBarcodeLength) {
    if (callback) callback(INVALID_PARAMETERS, tr("Barcode is required."));
    return false;
  }
  return true;
}

bool PEProjectManager::findContest(PEProjectRef* project, const std::string& barcode, TextCallback callback) {
  if (!checkContest(barcode, callback)) return false;
  if (project == nullptr) return false;
  PEHttpRequest* request = PEHttpRequest::create(
      PEHttpRequest::GET, contestAddress("", barcode) + "?original_project_id=" + std::to_string(project->id));
  if (request == nullptr) return false;
  request->tag = CONTEST;
  pend(pendingContestLookup_, std::move(callback), false);
  sendRequest(request);
  return true;
}

// Email and full name are checked before the project is packed, so a form left incomplete costs no
// packing. The result tells whether the request was sent, not whether the contest accepted the
// entry.
bool PEProjectManager::applyContest(PEProjectRef* project, const std::string& barcode, const ContestEntry& entry,
                                    TextCallback callback) {
  if (!checkContest(barcode, callback)) return false;
  if (entry.email.empty() || entry.fullName.empty()) {
    if (callback) callback(INVALID_PARAMETERS, tr("Email and full name are required."));
    return false;
  }
  if (project == nullptr) return false;
  AppDelegate* app = AppDelegate::getInstance();
  bool sent = false;
  const Result packed =
      withSharePackage(project, app->getCurrentUser(), [&](const std::string& archive, bool presign) {
        PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::POST, contestAddress("", barcode));
        if (request == nullptr) return;
        request->tag = APPLY_CONTEST;
        request->addPart({PEHttpMultipart::FILE_PART, "project", archive});
        if (presign) request->addPart(textPart("presign", "1"));
        request->addPart(textPart("project_name", project->getName(app->getLanguageCode())));
        request->addPart(textPart("original_project_id", std::to_string(project->id)));
        request->addPart(textPart("email", entry.email));
        request->addPart(textPart("full_name", entry.fullName));
        // Details left empty are not sent at all. The array points into the entry's strings, which
        // is fine because it is used up within this call.
        const std::pair<const char*, const std::string*> optional[] = {{"responsible_name", &entry.responsibleName},
                                                                       {"school", &entry.school},
                                                                       {"grade", &entry.grade},
                                                                       {"division", &entry.division}};
        for (const auto& [name, value] : optional) {
          if (!value->empty()) request->addPart(textPart(name, *value));
        }
        project->contestBarcode = barcode;
        request->setUserData(project);
        pend(pendingContestEntry_, std::move(callback), false);
        sendRequest(request);
        sent = true;
      });
  // A failed packing sends no request, so the callback hears of it here.
  if (packed != OK && callback) callback(packed, "");
  return sent;
}

// Needs no package: the barcode in the address and the project's id name the entry to cancel.
bool PEProjectManager::cancelContest(PEProjectRef* project, const std::string& barcode, TextCallback callback) {
  if (!checkContest(barcode, callback)) return false;
  if (project == nullptr) return false;
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::POST, contestAddress("cancel/", barcode));
  if (request == nullptr) return false;
  request->tag = CANCEL_CONTEST;
  request->addPart(textPart("original_project_id", std::to_string(project->id)));
  project->contestBarcode = barcode;
  request->setUserData(project);
  pend(pendingContestCancel_, std::move(callback), false);
  sendRequest(request);
  return true;
}
