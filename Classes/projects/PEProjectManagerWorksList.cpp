// The pages and search of the current list, the requests of the works lists
// of the server and of their pictures, and the steps that prepare a list
// before it is read.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "online/PEHttpAddress.h"
#include "online/PEHttpRequest.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PERandom.h"
#include "utils/PEUrl.h"

namespace {

using List = PEProjectListFile;

constexpr int kWorksPerPage = 15;
constexpr int kReviewed = 3;
constexpr int kNotReviewed = 0;
constexpr int kListedFromProgramEditor = 3;
constexpr int kMostRandomDraws = 1000;
constexpr const char* kWorks = "works";

PEUser* currentUser() { return AppDelegate::getInstance()->getCurrentUser(); }

// The API's address up to the works paths: the app token, when there is one,
// as one path segment.
std::string apiWorksRoot(bool withAppToken) {
  std::string url = Settings::getInstance()->apiBaseUrl + "/api/v1";
  PEUser* user = currentUser();
  if (withAppToken && user != nullptr && !user->getAppToken().empty())
    url += "/apps/" + PEUrl::escapePathSegment(user->getAppToken());
  return url;
}

std::string thumbnailPathOf(const std::string& folder) { return folder + "/thumbnail.png"; }

// The texts of a JSON array held as text; nothing when it is none.
std::vector<std::string> textsOfArray(const std::string& json) {
  std::vector<std::string> texts;
  picojson::value parsed;
  if (json.empty() || !picojson::parse(parsed, json).empty() || !parsed.is<picojson::array>()) return texts;
  for (const picojson::value& element : parsed.get<picojson::array>()) {
    if (element.is<std::string>()) texts.push_back(element.get<std::string>());
  }
  return texts;
}

}  // namespace

// ---- Pages and search ----

void PEProjectManager::setProjectIds(const std::vector<int>& ids) {
  picojson::array texts;
  for (int id : ids) texts.emplace_back(std::to_string(id));
  ListState& state = getCurrentListState();
  state.params["project_ids"] = picojson::value(texts).serialize();
  state.reviewIndex = 0;
  state.currentPage[0] = 1;
}

void PEProjectManager::setProjectTokens(const std::vector<std::string>& tokens) {
  picojson::array texts;
  for (const std::string& token : tokens) texts.emplace_back(token);
  ListState& state = getCurrentListState();
  state.params["project_tokens"] = picojson::value(texts).serialize();
  state.reviewIndex = 0;
  state.currentPage[0] = 1;
}

std::vector<int> PEProjectManager::getProjectIds() {
  std::vector<int> ids;
  for (const std::string& text : textsOfArray(getCurrentListState().params["project_ids"]))
    ids.push_back(toInt(text, 10));
  return ids;
}

std::vector<std::string> PEProjectManager::getProjectTokens() {
  return textsOfArray(getCurrentListState().params["project_tokens"]);
}

std::string PEProjectManager::getSearchTitle() { return getCurrentListState().params["title"]; }
std::string PEProjectManager::getSearchNickname() { return getCurrentListState().params["nickname"]; }
std::string PEProjectManager::getReportToken() { return getCurrentListState().params["report_token"]; }

void PEProjectManager::setSearchTitle(const std::string& keyword) { setSearchParameter("title", keyword); }
void PEProjectManager::setSearchNickname(const std::string& keyword) { setSearchParameter("nickname", keyword); }
void PEProjectManager::setSearchReportToken(const std::string& keyword) {
  setSearchParameter("report_token", keyword);
}

void PEProjectManager::setSearchParameter(const std::string& name, const std::string& value) {
  ListState& state = getCurrentListState();
  std::string& stored = state.params[name];
  if (stored == value) {
    PELog("search keyword not changed");
    return;
  }
  state.reviewIndex = 0;
  state.currentPage[0] = 1;
  stored = value;

  // The list file keeps it too, so the list shows narrowed when it is read
  // again.
  const std::string path = AppDelegate::getInstance()->getSelectorJsonPath(getSelectorInfo("").name);
  std::lock_guard<std::recursive_mutex> guard(List::lock());
  if (!engine::FileUtils::getInstance()->isFileExist(path)) return;
  picojson::value document;
  if (!List::read(path, document)) {
    PELog("setSearchParameter: the list cannot be read to its end; it is left as it is");
    return;
  }
  picojson::object root;
  if (document.is<picojson::object>()) {
    root = document.get<picojson::object>();
  } else {
    root["projects"] = document.is<picojson::array>() ? document : picojson::value(picojson::array());
  }
  root[name] = picojson::value(value);
  List::write(path, picojson::value(root));
}

bool PEProjectManager::hasNextPage() {
  const ListState& state = getCurrentListState();
  const int i = state.reviewIndex;
  if (state.currentPage[i] < state.totalPages[i]) return true;
  if (state.mode == kListedFromProgramEditor) return false;
  return state.selectorName == kWorks && i == 0;
}

bool PEProjectManager::hasPreviousPage() {
  const ListState& state = getCurrentListState();
  const int i = state.reviewIndex;
  if (state.currentPage[i] > 1) return true;
  if (state.mode == kListedFromProgramEditor) return false;
  return state.selectorName == kWorks && i == 1;
}

void PEProjectManager::nextPage() {
  ListState& state = getCurrentListState();
  const int i = state.reviewIndex;
  if (state.currentPage[i] < state.totalPages[i]) {
    ++state.currentPage[i];
  } else if (i == 0) {
    state.reviewIndex = 1;
    state.currentPage[1] = 1;
  }
}

void PEProjectManager::previousPage() {
  ListState& state = getCurrentListState();
  const int i = state.reviewIndex;
  if (state.currentPage[i] > 1) {
    --state.currentPage[i];
  } else if (i == 1) {
    state.reviewIndex = 0;
    state.currentPage[0] = state.totalPages[0];
  }
}

void PEProjectManager::resetPage() {
  ListState& state = getCurrentListState();
  state.reviewIndex = 0;
  state.currentPage[0] = 1;
}

int PEProjectManager::randomPage() {
  ListState& state = getCurrentListState();
  const int i = state.reviewIndex;
  int drawn = state.currentPage[i];
  for (int draw = 0; draw < kMostRandomDraws; ++draw) {
    drawn = randomInt(1, state.totalPages[i]);
    if (drawn != state.currentPage[i]) {
      state.currentPage[i] = drawn;
      break;
    }
  }
  return drawn;
}

int PEProjectManager::getCurrentPage() {
  const ListState& state = getCurrentListState();
  return state.currentPage[state.reviewIndex];
}

int PEProjectManager::getTotalPages() {
  const ListState& state = getCurrentListState();
  return state.totalPages[state.reviewIndex];
}

void PEProjectManager::setCurrentPage(int page) {
  ListState& state = getCurrentListState();
  state.currentPage[state.reviewIndex] = page;
}

void PEProjectManager::setTotalPages(int pages) {
  ListState& state = getCurrentListState();
  state.totalPages[state.reviewIndex] = pages;
}

int PEProjectManager::getSortBy() { return getCurrentListState().sortBy; }

void PEProjectManager::setSortBy(int sortBy) {
  ListState& state = getCurrentListState();
  state.sortBy = sortBy;
  state.currentPage[state.reviewIndex] = 1;
}

// ---- Requests of the works lists ----

void PEProjectManager::queueRequest(PEHttpRequest* request) {
  if (waitingRequests_.insert(request).second) request->retain();
}

std::string PEProjectManager::deliverAddress(const std::string& token) {
  return apiWorksRoot(true) + "/works/deliver/" + PEUrl::escapePathSegment(token);
}

void PEProjectManager::queueCachedDownload(const std::string& address, int id, int tag, const std::string& path) {
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::GET, address);
  if (request == nullptr) return;
  request->userInt = id;
  request->tag = tag;
  // The copy on disk is sent back for a 304 when it is still the server's.
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string lastModified = path + ".lastModified";
  if (files->isFileExist(lastModified)) request->headers["If-Modified-Since"] = files->getStringFromFile(lastModified);
  request->downloadPath = path;
  queueRequest(request);
}

void PEProjectManager::sendWaitingRequests(int tag, PEProjectRef* project) { sendWaitingRequestsOf(tag, project, 0); }

void PEProjectManager::sendWaitingRequestsOf(int tag, PEProjectRef* project, uint64_t download) {
  // Copied: the set may change while a callback runs, never by sending itself.
  const std::vector<PEHttpRequest*> waiting(waitingRequests_.begin(), waitingRequests_.end());
  for (PEHttpRequest* request : waiting) {
    if (request->sent) continue;
    PELog("request(%s)", request->downloadPath.c_str());
    if (tag != 0) request->tag = tag;
    if (project != nullptr) request->setUserData(project);
    // Only the replies of the download that stored the callback answer it.
    if (download != 0) downloadRequests_[request] = download;
    sendRequest(request);
  }
}

bool PEProjectManager::requestWorks(int page, int perPage, const std::string& title, const std::string& nickname,
                                    const std::string& reportToken, const std::vector<int>& ids,
                                    int originalProjectId, const std::vector<std::string>& tokens,
                                    int reviewStatus) {
  if (!AppDelegate::getInstance()->isCurrentUserSignedIn()) return false;
  std::string url = apiWorksRoot(true) + "/works?per_page=" + std::to_string(perPage) +
                    "&page=" + std::to_string(page);
  if (reviewStatus >= 0) url += "&review_status=" + std::to_string(reviewStatus);
  if (!nickname.empty()) url += "&nickname=" + PEUrl::escape(nickname);
  if (!reportToken.empty()) url += "&report_token=" + PEUrl::escape(reportToken);
  if (!title.empty()) url += "&title=" + PEUrl::escape(title);
  if (ids.size() == 1 && originalProjectId != 0) {
    url += "&shared_project_id=" + std::to_string(ids.front()) +
           "&original_project_id=" + std::to_string(originalProjectId);
  } else {
    for (int id : ids) url += "&shared_project_ids%5B%5D=" + std::to_string(id);
  }
  for (const std::string& token : tokens) url += "&project_tokens%5B%5D=" + PEUrl::escape(token);

  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::GET, url);
  if (request == nullptr) return false;
  request->tag = WORKS;
  // Whatever list it was made for, the reply becomes the list of "works".
  request->downloadPath = AppDelegate::getInstance()->getSelectorJsonPath(kWorks) + ".tmp";
  queueRequest(request);
  return true;
}

void PEProjectManager::requestSharedList(const SelectorInfo& selector) {
  if (!AppDelegate::getInstance()->isCurrentUserSignedIn()) return;
  const ListState& state = getCurrentListState();
  // Only the featured works are chosen per application.
  const std::string url = apiWorksRoot(selector.name == "featured") + "/works/" +
                          PEUrl::escapePathSegment(selector.name) + "?per_page=" + std::to_string(kWorksPerPage) +
                          "&page=" + std::to_string(state.currentPage[state.reviewIndex]);
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::GET, url);
  if (request == nullptr) return;
  request->tag = WORKS;
  request->downloadPath = AppDelegate::getInstance()->getSelectorJsonPath(selector.name) + ".tmp";
  queueRequest(request);
}

void PEProjectManager::requestPictures(const SelectorInfo& selector) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string listPath = app->getSelectorJsonPath(selector.name);
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!AppDelegate::getInstance()->isCurrentUserSignedIn() || !files->isFileExist(listPath)) return;
  picojson::value document;
  {
    std::lock_guard<std::recursive_mutex> guard(List::lock());
    if (!List::read(listPath, document)) return;
  }
  const std::string& base = Settings::getInstance()->apiBaseUrl;
  for (const picojson::value& work : PEProjectDatabase::getProjectsArray(document)) {
    if (!work.is<picojson::object>() || !work.get("id").is<std::string>() ||
        !work.get("thumbnail").is<std::string>()) {
      continue;
    }
    std::string address = work.get("thumbnail").get<std::string>();
    if (address.empty()) continue;
    if (address.front() == '/') address = base + address;
    // An address the server names is fetched only where any request may go.
    if (!isPermittedHttpAddress(address)) {
      PELog("requestPictures: the picture of work %s is at an address not fetched",
            List::text(work, "id").c_str());
      continue;
    }
    const int id = toInt(List::text(work, "id"), 10);
    const std::string folder = app->getProjectFolder(id, kWorks);
    const std::string picture = thumbnailPathOf(folder);
    if (!isOutdated(picture, List::text(work, "time"))) continue;
    platform::createDirectories(folder);
    queueCachedDownload(address, id, WORKS_PAGE, picture);
  }
}

bool PEProjectManager::waitLoading() {
  if (!waitingRequests_.empty()) return true;
  const SelectorInfo selector = getSelectorInfo("");
  std::vector<SelectorInfo::UnzipEntry> chosen;
  if (selector.type == SHARED) {
    const ListState state = getCurrentListState();
    // Nobody to ask the server for: the list stays the one last fetched.
    if (loadStep_ == 0 && !AppDelegate::getInstance()->isCurrentUserSignedIn()) listResult_ = NOT_SIGNED_IN;
    if (loadStep_ == 0) {
      if (selector.name == kWorks) {
        const int i = state.reviewIndex;
        requestWorks(state.currentPage[i], kWorksPerPage, getSearchTitle(), getSearchNickname(), getReportToken(),
                     getProjectIds(), 0, getProjectTokens(), i == 0 ? kReviewed : kNotReviewed);
      } else {
        requestSharedList(selector);
      }
    } else if (loadStep_ == 1) {
      requestPictures(selector);
    }
  } else {
    chosen = chooseContentEntries(selector);
  }
  if (!waitingRequests_.empty()) {
    loadStep_ = 1;
    unzipProjects(selector, chosen);
    return true;
  }
  if (!chosen.empty()) {
    loadStep_ = 2;
    unzipProjects(selector, chosen);
    return true;
  }
  loadStep_ = 3;
  return false;
}

void PEProjectManager::postListLoader() {
  std::shared_ptr<PEProjectManager*> alive = alive_;
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([alive] {
    if (PEProjectManager* self = *alive) self->onLoaded();
  });
}

void PEProjectManager::finishLoad() {
  loadStep_ = 3;
  postListLoader();
}

void PEProjectManager::fetchWorksByIds(const std::vector<int>& ids, ListCallback callback) {
  if (ListCallback old = take(pendingList_, 0)) old(SUPERSEDED, {});
  if (!requestWorks(0, static_cast<int>(ids.size()), "", "", "", ids, 0, {}, -1)) {
    callback(OK, {});
    return;
  }
  getCurrentListState().resetPagingAndSearch();
  sendWaitingRequests(DOWNLOAD, nullptr);
  pend(pendingList_, std::move(callback), false);
}
