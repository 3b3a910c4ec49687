// The bridge's online requests: products by barcode, attachments of the
// project and board builds. Signed in they go to the API; otherwise products
// and attachments live in the local stores and board builds are refused.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "editor/PEProgramHelper.h"
#include "online/PEHttpAddress.h"
#include "online/PEHttpClient.h"
#include "online/PEHttpRequest.h"
#include "online/PEUser.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "projects/PEAttachmentDatabase.h"
#include "projects/PEProductDatabase.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PELinkUtils.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"

namespace fs = std::filesystem;

namespace {

// Can be null: the offline paths test it before they ask it for a store.
PEUser* currentUser() { return AppDelegate::getInstance()->getCurrentUser(); }

// Joins the two parts as they are, so the path has to begin with "/" and its query values have to
// pass through urlEncode beforehand.
std::string apiUrl(const std::string& path) { return Settings::getInstance()->apiBaseUrl + path; }

// A request of the bridge, or null after the log line.
PEHttpRequest* makeRequest(int method, const std::string& url, int tag) {
  // An empty address never reaches create, and both ways to fail end in the same null, so callers
  // need a single test. The log gets the address through httpLogAddress, not as it stands.
  PEHttpRequest* request = url.empty() ? nullptr : PEHttpRequest::create(method, url);
  if (request == nullptr) {
    PELog("Failed to create request: %s", httpLogAddress(url).c_str());
    return nullptr;
  }
  // Replies are told apart partly by this tag: onHttpResponse looks for TAG_DOWNLOAD and
  // answerUpload for TAG_PRESIGNED_UPLOAD.
  request->tag = tag;
  return request;
}

// Sets size only when it returns true; on failure the caller's value stays. A folder or a missing
// file gives false, and the error_code overloads keep file system errors from being thrown.
bool fileSize(const std::string& path, int64_t& size) {
  std::error_code error;
  if (path.empty() || !fs::is_regular_file(path, error)) return false;
  const uintmax_t bytes = fs::file_size(path, error);
  if (error) return false;
  size = static_cast<int64_t>(bytes);
  return true;
}

void addData(PEHttpRequest* request, const std::string& name, const std::string& value) {
  request->addPart({PEHttpMultipart::DATA_PART, name, value});
}

// The folder must end in "/", as nothing is put between it and the name. Both the folder and the
// ".json" ending matter later: onHttpResponse uses them to recognise the reply as one about a
// product.
std::string productPath(const std::string& folder, const std::string& barcode) {
  return folder + sanitizeFileName(barcode) + ".json";
}

// The JSON number of a price: whole prices without a fraction, others with
// the digits a double holds.
std::string priceText(double price) {
  // For example 120.0 becomes 120, 99.5 stays 99.5 and 0.1 stays 0.1 instead of showing its binary
  // rounding. The longest result, with sign, point and exponent, is well under 32 characters. An
  // infinity or NaN would come out as a word that is not JSON, so the caller has to refuse those
  // first.
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%.15g", price);
  return buffer;
}

}  // namespace

// Adds the "/apps/" segment only when a user exists, its app id differs from the one in Settings
// and its token is not empty; otherwise the plain "/api/v1" address is returned. The result has no
// trailing slash, so upload appends a path that begins with one.
std::string PEProgramHelper::attachmentBaseUrl() {
  std::string url = apiUrl("/api/v1");
  PEUser* user = currentUser();
  // The token path segment goes only to the API's own origin, which this is.
  if (user && user->getAppId() != Settings::getInstance()->appId && !user->getAppToken().empty()) {
    url += "/apps/" + user->getAppToken();
  }
  return url;
}

// The retain here is paired with the release at the end of onHttpResponse, which happens only for
// requests found in _liveRequests. Both sets are filled before the client gets the request, so
// that a reply finds its entry. Parts, downloadPath and userString have to be set before this
// call.
void PEProgramHelper::send(PEHttpRequest* request, bool pending) {
  request->retain();
  _liveRequests.insert(request);
  if (pending) _pendingRequests.insert(request);
  PEHttpClient::getInstance()->request(request, this);
}

// ---- Products ----

bool PEProgramHelper::findProductByBarcode(const std::string& barcode, const TextCallback& callback) {
  // Once taken, the request is either answered on the spot or sent, and then the reply answers it.
  // A return of true therefore means that the request was taken, not that a product was found.
  if (!take(FIND_PRODUCT, "findProductByBarcode", textSlot(callback), {FIND_PRODUCT, {barcode}})) {
    return false;
  }
  // Leaves the taken request open and touches neither the network nor the store; its answer has to
  // come by another way.
  if (answeredByHand) return true;
  if (AppDelegate::getInstance()->isCurrentUserSignedIn()) {
    PEHttpRequest* request = makeRequest(
        PEHttpRequest::GET, apiUrl("/api/v1/products/barcode?ean13=") + urlEncode(barcode), TAG_FIND_PRODUCT);
    // The folder is needed twice: the body is written into it, and dispatchJsonResponse recognises
    // a product reply by it.
    if (request == nullptr || productFolder.empty()) {
      answer(FIND_PRODUCT, INVALID_PARAMETERS, "");
      return true;
    }
    platform::createDirectories(productFolder);
    request->downloadPath = productPath(productFolder, barcode);
    send(request, false);
    return true;
  }
  PEUser* user = currentUser();
  PEProductDatabase* store = user ? user->getProductDatabase() : nullptr;
  // Without a store a blank product stands in, so that the one comparison below covers both a
  // missing store and a missing product.
  const PEProductDatabase::Product found =
      store ? store->findProductByBarcode(barcode) : PEProductDatabase::Product("", "", 0, "");
  // The empty barcode is tested on its own because it would equal the barcode of the blank product
  // and pass as found.
  if (barcode.empty() || found.barcode != barcode) {
    answer(FIND_PRODUCT, INVALID_PARAMETERS, "");
    return true;
  }
  picojson::object product;
  product["description"] = picojson::value(found.description);
  product["name"] = picojson::value(found.name);
  // The price goes out as text here: a stored 120 is serialized as "price":"120", with quotes,
  // while a registration sends it as a bare number.
  product["price"] = picojson::value(std::to_string(found.price));
  answer(FIND_PRODUCT, OK, picojson::value(product).serialize());
  return true;
}

bool PEProgramHelper::registerProductByBarcode(const std::string& barcode, const std::string& name,
                                               double price, const std::string& description,
                                               const ResultCallback& callback) {
  Request asked{REGISTER_PRODUCT, {barcode, name, description}};
  // The texts of a request travel in its list of strings; the price has its own numeric member and
  // so keeps its fraction.
  asked.number = price;
  if (!take(REGISTER_PRODUCT, "registerProductByBarcode", resultSlot(callback), std::move(asked))) {
    return false;
  }
  if (answeredByHand) return true;
  // No JSON number and no stored int can hold it.
  if (!std::isfinite(price)) {
    answer(REGISTER_PRODUCT, INVALID_PARAMETERS);
    return true;
  }
  if (AppDelegate::getInstance()->isCurrentUserSignedIn()) {
    PEHttpRequest* request =
        makeRequest(PEHttpRequest::POST, apiUrl("/api/v1/products/barcode"), TAG_REGISTER_PRODUCT);
    if (request == nullptr || productFolder.empty()) {
      answer(REGISTER_PRODUCT, INVALID_PARAMETERS);
      return true;
    }
    platform::createDirectories(productFolder);
    // The same file as for a lookup of this barcode, so the later reply replaces the earlier one.
    request->downloadPath = productPath(productFolder, barcode);
    request->headers["content-type"] = "application/json; charset=utf-8";
    // The members in key order, the price as a number.
    request->body = "{\"description\":" + picojson::value(description).serialize() +
                    ",\"ean13\":" + picojson::value(barcode).serialize() +
                    ",\"name\":" + picojson::value(name).serialize() + ",\"price\":" + priceText(price) + "}";
    send(request, false);
    return true;
  }
  PEUser* user = currentUser();
  PEProductDatabase* store = user ? user->getProductDatabase() : nullptr;
  // Prices are whole numbers offline; what no int holds is refused.
  const double whole = std::trunc(price);
  bool stored = false;
  // The range is tested while the value is still a double, because converting one that does not
  // fit to int is undefined. As the fraction is already gone, 2147483647.5 still passes as
  // 2147483647.
  if (store && !barcode.empty() && whole >= -2147483648.0 && whole <= 2147483647.0) {
    const PEProductDatabase::Product product(barcode, name, static_cast<int>(whole), description);
    // A lookup that returns the same barcode means the product exists and is updated; otherwise it
    // is inserted. Registering a barcode twice thus replaces the name, price and description.
    stored = store->findProductByBarcode(barcode).barcode == barcode ? store->updateProduct(product)
                                                                     : store->insertProduct(product);
  }
  answer(REGISTER_PRODUCT, stored ? OK : INVALID_PARAMETERS);
  return true;
}

// ---- Attachments ----

bool PEProgramHelper::upload(const std::string& path, const std::string& name, const TextCallback& callback) {
  if (!take(UPLOAD, "upload", textSlot(callback), {UPLOAD, {path, name}})) {
    return false;
  }
  if (path.empty()) {
    answer(UPLOAD, INVALID_PARAMETERS, "");
    return true;
  }
  // A shared work must not send away other files of the user.
  if (!isProgramFileAllowed(path, false)) {
    PELog("upload: not a file of the program: %s", path.c_str());
    answer(UPLOAD, INVALID_PARAMETERS, "");
    return true;
  }
  // Comes after the path checks, so a file the program may not name is refused in this mode too.
  if (answeredByHand) return true;
  if (!AppDelegate::getInstance()->isCurrentUserSignedIn()) {
    uploadOffline(path, name);
    return true;
  }
  int64_t size = 0;
  const bool exists = fileSize(path, size);
  // A file of exactly the limit still passes: with 20 megabytes that is 20971520 bytes, and one
  // byte more is TOO_LARGE.
  if (exists && size > uploadLimitBytes()) {
    answer(UPLOAD, TOO_LARGE, "");
    return true;
  }
  PEUser* user = currentUser();
  const bool presigned = user->shouldUsePresignedPost(0);
  if (!exists) {
    PELog("File not found: %s", path.c_str());
    answer(UPLOAD, INVALID_PARAMETERS, "");
    return true;
  }
  PEHttpRequest* request =
      makeRequest(PEHttpRequest::POST, attachmentBaseUrl() + "/attachments/attach", TAG_UPLOAD);
  if (request == nullptr) {
    answer(UPLOAD, INVALID_PARAMETERS, "");
    return true;
  }
  // Without a project both ids are 0. The current id is sent even then, the original one only when
  // it is set.
  const int currentId = bridgeProject ? bridgeProject->getCurrentProjectId() : 0;
  const int originalId = bridgeProject ? bridgeProject->originalProjectId : 0;
  addData(request, "name", name);
  addData(request, "current_project_id", std::to_string(currentId));
  if (originalId != 0) addData(request, "original_project_id", std::to_string(originalId));
  if (presigned) {
    // The server only names the place; the file itself goes there next.
    const std::string folder = platform::getCachesPath("presigned_post") + "/";
    platform::createDirectories(folder);
    // A one-space file under the real file's name takes its place in this first request. The real
    // path goes along in userString.
    const std::string placeholder = folder + getFileName(path);
    if (!platform::writeFileAtomically(placeholder, " ") ||
        !request->addPart({PEHttpMultipart::FILE_PART, "file", placeholder})) {
      answer(UPLOAD, INVALID_PARAMETERS, "");
      return true;
    }
    // The reply is then expected to hold a "presigned_post" object, from which answerUpload starts
    // the second request. A successful reply without one counts as a finished upload.
    addData(request, "presign", "1");
  } else if (!request->addPart({PEHttpMultipart::FILE_PART, "file", path})) {
    answer(UPLOAD, INVALID_PARAMETERS, "");
    return true;
  }
  // A presigned reply sends the real file on.
  request->userString = path;
  // No downloadPath is set on purpose: its absence is what makes onHttpResponse treat the reply as
  // one to an upload.
  send(request, false);
  return true;
}

// Stands in for the server: the file is copied into savedataFolder and recorded in the attachment
// store under the user's name and the given title, where downloadOffline looks it up. The answer
// carries the path of the copy instead of an address.
void PEProgramHelper::uploadOffline(const std::string& path, const std::string& name) {
  PEUser* user = currentUser();
  int64_t size = 0;
  if (user == nullptr || savedataFolder.empty() || !fileSize(path, size)) {
    answer(UPLOAD, INVALID_PARAMETERS, "");
    return;
  }
  platform::createDirectories(savedataFolder);
  const std::string copy = savedataFolder + getFileName(path);
  // A file that already lies in savedataFolder is its own copy and needs no copying.
  if (copy != path) platform::copyFileAtomically(path, copy);
  // Recorded relative to the user's folder; a project elsewhere has no such path.
  const std::string userFolder = AppDelegate::getInstance()->getUserDataFolder(user->getName()) + "/";
  std::string relative;
  if (copy.compare(0, userFolder.size(), userFolder) == 0) relative = copy.substr(userFolder.size());
  if (relative.empty() || !isRelativePathInside(relative)) {
    // The text is still the path of the copy, but no record is made that downloadOffline could
    // find.
    answer(UPLOAD, INVALID_PARAMETERS, copy);
    return;
  }
  PEAttachmentDatabase* store = user->getAttachmentDatabase();
  bool stored = false;
  if (store) {
    const PEAttachmentDatabase::Attachment attachment(user->getName(), name, relative);
    const PEAttachmentDatabase::Attachment found = store->findAttachment(user->getName(), name);
    // Name and title together identify an attachment, so uploading again under the same title
    // updates its record instead of adding a second one.
    stored = found.nickname == user->getName() && found.title == name ? store->updateAttachment(attachment)
                                                                      : store->insertAttachment(attachment);
  }
  answer(UPLOAD, stored ? OK : INVALID_PARAMETERS, copy);
}

bool PEProgramHelper::download(const std::string& nickname, const std::string& name,
                               const TextCallback& callback) {
  // The answer is an address or a local path, not the content; a program passes it to downloadUrl
  // to get the file.
  if (!take(DOWNLOAD, "download", textSlot(callback), {DOWNLOAD, {nickname, name}})) {
    return false;
  }
  if (answeredByHand) return true;
  if (!AppDelegate::getInstance()->isCurrentUserSignedIn()) {
    downloadOffline(nickname, name);
    return true;
  }
  // One entry is enough, since emitOnDownloadJson takes just the first address it finds. Empty
  // filters are left out of the query.
  std::string url = apiUrl("/api/v1/attachments?per_page=1");
  if (!nickname.empty()) url += "&user=" + urlEncode(nickname);
  if (!name.empty()) url += "&name=" + urlEncode(name);
  const int currentId = bridgeProject ? bridgeProject->getCurrentProjectId() : 0;
  const int originalId = bridgeProject ? bridgeProject->originalProjectId : 0;
  url += "&current_project_id=" + std::to_string(currentId);
  if (originalId != 0) url += "&original_project_id=" + std::to_string(originalId);
  PEHttpRequest* request = makeRequest(PEHttpRequest::GET, url, TAG_LIST_ATTACHMENTS);
  if (request == nullptr || downloadFolder.empty()) {
    answer(DOWNLOAD, INVALID_PARAMETERS, "");
    return true;
  }
  platform::createDirectories(downloadFolder);
  const std::string who = nickname.empty() ? currentUser()->getName() : nickname;
  // What is saved here is the attachment list, not the attachment. Its folder and its ".json"
  // ending lead the reply to emitOnDownloadJson.
  request->downloadPath = downloadFolder + sanitizeFileName(who) + "_" + sanitizeFileName(name) + ".json";
  send(request, true);
  return true;
}

// Unlike the signed-in request, an empty nickname does not mean the current user here; it is
// refused.
void PEProgramHelper::downloadOffline(const std::string& nickname, const std::string& name) {
  PEUser* user = currentUser();
  PEAttachmentDatabase* store = user ? user->getAttachmentDatabase() : nullptr;
  if (store == nullptr || nickname.empty()) {
    answer(DOWNLOAD, INVALID_PARAMETERS, "");
    return;
  }
  const PEAttachmentDatabase::Attachment found = store->findAttachment(nickname, name);
  // The stored path is ours, but the store is a file on disk: it must stay
  // inside the user's folder.
  if (found.nickname != nickname || found.title != name || !isRelativePathInside(found.path) ||
      !PEUser::exists(found.nickname)) {
    answer(DOWNLOAD, INVALID_PARAMETERS, "");
    return;
  }
  // Rebuilds the full path from the relative one that uploadOffline recorded. When it begins with
  // "/", downloadUrl hands it back unchanged.
  answer(DOWNLOAD, OK, AppDelegate::getInstance()->getUserDataFolder(found.nickname) + "/" + found.path);
}

bool PEProgramHelper::downloadUrl(const std::string& url, const TextCallback& callback) {
  if (!take(DOWNLOAD_URL, "downloadUrl", textSlot(callback), {DOWNLOAD_URL, {url}})) {
    return false;
  }
  // A local attachment is its own file.
  if (!url.empty() && url[0] == '/') {
    answer(DOWNLOAD_URL, OK, url);
    return true;
  }
  // Local paths are already answered above, in this mode as well.
  if (answeredByHand) return true;
  // Only addresses a request may leave for, and a file name of its own.
  const std::string name = sanitizeFileName(getFileName(url));
  // The names "." and ".." are refused because they would point to a folder instead of a file in
  // downloadFolder.
  if (url.empty() || !isPermittedHttpAddress(url) || name.empty() || name == "." || name == ".." ||
      downloadFolder.empty()) {
    if (!url.empty()) PELog("downloadUrl: refused %s", httpLogAddress(url).c_str());
    answer(DOWNLOAD_URL, INVALID_PARAMETERS, "");
    return true;
  }
  PEHttpRequest* request = makeRequest(PEHttpRequest::GET, url, TAG_DOWNLOAD);
  if (request == nullptr) {
    answer(DOWNLOAD_URL, INVALID_PARAMETERS, "");
    return true;
  }
  platform::createDirectories(downloadFolder);
  request->downloadPath = downloadFolder + name;
  send(request, true);
  return true;
}

// ---- Board builds ----

bool PEProgramHelper::buildMiniBoard(const std::string& projectJsonPath, const JsonCallback& callback) {
  if (!take(BUILD_MINI_BOARD, "buildMiniBoard", jsonSlot(callback), {BUILD_MINI_BOARD, {projectJsonPath}})) {
    return false;
  }
  if (answeredByHand) return true;
  if (!AppDelegate::getInstance()->isCurrentUserSignedIn()) {
    PELog("Not signed in");
    // There is no local way to build, so the request ends here with a null JSON value, as the
    // other failures below do.
    answerJson(BUILD_MINI_BOARD, NOT_SIGNED_IN, picojson::value());
    return true;
  }
  int64_t size = 0;
  // Only the existence of a regular file matters here; the size is not used.
  if (!fileSize(projectJsonPath, size)) {
    PELog("File not found: %s", projectJsonPath.c_str());
    answerJson(BUILD_MINI_BOARD, INVALID_PARAMETERS, picojson::value());
    return true;
  }
  PEHttpRequest* request = makeRequest(PEHttpRequest::POST, apiUrl("/api/v1/arduino/mini_board"), TAG_BUILD);
  if (request == nullptr || buildFolder.empty() ||
      !request->addPart({PEHttpMultipart::FILE_PART, "file", projectJsonPath})) {
    answerJson(BUILD_MINI_BOARD, INVALID_PARAMETERS, picojson::value());
    return true;
  }
  // The name is fixed, so each build reply replaces the last one. The folder is what leads the
  // reply to emitOnCompleteBuild.
  request->downloadPath = buildFolder + "mini_board.json";
  platform::createDirectories(buildFolder);
  send(request, true);
  return true;
}
