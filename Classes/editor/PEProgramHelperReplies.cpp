// The bridge's server replies: routed by the file the body was written to (a
// product, an attachment list, a board build) or, without one, taken as the
// reply to an upload, which may name a second place the file goes to.
#include <filesystem>
#include <system_error>

#include "editor/PEProgramHelper.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "online/PEHttpAddress.h"
#include "online/PEHttpClient.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "platform/AtomicFile.h"
#include "settings/Settings.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"

namespace {

// Zero, negative values and everything from 300 up count as failures, redirects included.
bool isSuccess(int status) { return status >= 1 && status <= 299; }

// A "url" of a reply: one beginning with "/" lies on the API's origin.
std::string replyUrl(const picojson::value& member) {
  // Anything but a string gives an empty address. "/files/7.png" gets apiBaseUrl put in front,
  // while a full address is returned unchanged.
  if (!member.is<std::string>()) return "";
  const std::string& url = member.get<std::string>();
  if (!url.empty() && url[0] == '/') return Settings::getInstance()->apiBaseUrl + url;
  return url;
}

bool isFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

void PEProgramHelper::onHttpResponse(PEHttpResponse* response) {
  if (response == nullptr || response->request == nullptr) return;
  PEHttpRequest* request = response->request;
  PELog("HttpResponse: statusCode=%d waitingCount=%d", response->status,
        static_cast<int>(_pendingRequests.size()));
  _pendingRequests.erase(request);
  // Held until this answer is done; the response holds the request as well.
  const bool live = _liveRequests.erase(request) > 0;
  const bool success = isSuccess(response->status);

  if (!request->downloadPath.empty()) {
    // This is a reference into the request, so the request must not be released before the last
    // use of the path; the release therefore stands at the very end.
    const std::string& path = request->downloadPath;
    // The "/" is put back so that the text can equal the stored folder names, which end in one.
    const std::string folder = getDirectoryName(path) + "/";
    const std::string extension = getFileExtension(path);
    // A downloaded file whose name ends in ".json" is still a download.
    const bool json = extension == ".json" && request->tag != TAG_DOWNLOAD;
    if (!success) {
      if (json) {
        // The empty text keeps the body of an error reply from being parsed as a result.
        dispatchJsonResponse(folder, SERVER_ERROR, "");
      } else {
        answer(DOWNLOAD_URL, SERVER_ERROR, "");
      }
    } else {
      PELog("HttpResponse: path=%s ext=%s", path.c_str(), extension.c_str());
      if (!json) {
        // A new download can overwrite a file of the same name; a texture cached under that path
        // would go on showing the old picture.
        engine::Director::getInstance()->getTextureCache()->removeTextureForKey(path);
        // An empty body writes nothing: there is no file to hand on.
        answer(DOWNLOAD_URL, isFile(path) ? OK : SERVER_ERROR, isFile(path) ? path : "");
      } else {
        dispatchJsonResponse(folder, OK, engine::FileUtils::getInstance()->getStringFromFile(path));
      }
    }
  } else {
    answerUpload(response);
  }
  // Gives back the retain made in send. A request that was not in _liveRequests has none to give
  // back.
  if (live) request->release();
}

// An upload takes one or two requests, and userString changes its meaning between them: in the
// first it holds the path of the local file, in the second the address to report once the file has
// arrived.
void PEProgramHelper::answerUpload(PEHttpResponse* response) {
  PEHttpRequest* request = response->request;
  const bool success = isSuccess(response->status);
  if (request->tag == TAG_PRESIGNED_UPLOAD) {
    answer(UPLOAD, success ? OK : SERVER_ERROR, request->userString);
    return;
  }
  if (!success) {
    answer(UPLOAD, SERVER_ERROR, "");
    return;
  }
  const picojson::value body = parseJson(response->getBodyString());
  // The type is tested first because picojson allows a lookup by name only on an object. A missing
  // "url" gives an empty address, and the upload is still answered with OK.
  const std::string url = body.is<picojson::object>() ? replyUrl(body.get("url")) : "";
  if (body.is<picojson::object>() && body.get("presigned_post").is<picojson::object>()) {
    // False means that nothing was sent, so the answer has to be given here. After true the upload
    // stays open until the reply to the second request.
    if (!startPresignedUpload(body.get("presigned_post").get<picojson::object>(), request->userString, url)) {
      answer(UPLOAD, SERVER_ERROR, "");
    }
    return;
  }
  answer(UPLOAD, OK, url);
}

// Everything is checked and every part added before send, the last step, so a return of false
// means no request has left.
bool PEProgramHelper::startPresignedUpload(const picojson::object& presigned, const std::string& filePath,
                                           const std::string& url) {
  // The first request carried only a placeholder and the server's reply took time, so the real
  // file is looked for again.
  if (!isFile(filePath)) {
    PELog("File not found: %s", filePath.c_str());
    return false;
  }
  auto target = presigned.find("url");
  auto fields = presigned.find("fields");
  if (target == presigned.end() || !target->second.is<std::string>() || fields == presigned.end() ||
      !fields->second.is<picojson::object>()) {
    PELog("Not presigned");
    return false;
  }
  const picojson::object& values = fields->second.get<picojson::object>();
  // A field that is no text cannot be sent as one: the step is not started.
  for (const auto& [key, value] : values) {
    if (!value.is<std::string>()) {
      PELog("Not presigned");
      return false;
    }
  }
  const std::string& address = target->second.get<std::string>();
  PEHttpRequest* request = address.empty() ? nullptr : PEHttpRequest::create(PEHttpRequest::POST, address);
  if (request == nullptr) {
    PELog("Failed to create request: %s", httpLogAddress(address).c_str());
    return false;
  }
  request->tag = TAG_PRESIGNED_UPLOAD;
  // The map keeps the fields in key order.
  for (const auto& [key, value] : values) {
    if (!request->addPart({PEHttpMultipart::DATA_PART, key, value.get<std::string>()})) {
      PELog("Not presigned");
      return false;
    }
  }
  if (!request->addPart({PEHttpMultipart::FILE_PART, "file", filePath})) {
    PELog("File not found: %s", filePath.c_str());
    return false;
  }
  // From here on the local path is no longer needed; answerUpload reports this address when the
  // reply arrives.
  request->userString = url;
  send(request, false);
  return true;
}

// The folder has to match exactly, including the closing "/". For example "/u/dl/ab_map.json"
// arrives here as "/u/dl/" and is an attachment list if downloadFolder is that text. A folder that
// matches none of the three answers nothing.
void PEProgramHelper::dispatchJsonResponse(const std::string& folder, Result result,
                                           const std::string& text) {
  if (folder.empty()) return;
  if (folder == downloadFolder) {
    emitOnDownloadJson(result, text);
  } else if (folder == productFolder) {
    // One product reply answers a lookup and a registration alike.
    answer(REGISTER_PRODUCT, result, "");
    answer(FIND_PRODUCT, result, text);
  } else if (folder == buildFolder) {
    emitOnCompleteBuild(result, text);
  }
}

void PEProgramHelper::emitOnDownloadJson(Result result, const std::string& text) {
  std::string url;
  const picojson::value list = parseJson(text);
  // On failure the text is empty, so there is no list and the result goes out with an empty
  // address. An empty list gives OK with an empty address, which is how a caller learns that
  // nothing matched.
  if (list.is<picojson::array>()) {
    for (const picojson::value& item : list.get<picojson::array>()) {
      // Entries without a text "url" are skipped; the first one that has it decides.
      if (item.is<picojson::object>() && item.get("url").is<std::string>()) {
        url = replyUrl(item.get("url"));
        break;
      }
    }
  }
  answer(DOWNLOAD, result, url);
}

void PEProgramHelper::emitOnCompleteBuild(Result result, const std::string& text) {
  // Tested before anything is written, so a reply that nobody waits for leaves the build files
  // untouched.
  if (!isPending(BUILD_MINI_BOARD)) return;
  if (result != OK) {
    answerJson(BUILD_MINI_BOARD, result, picojson::value());
    return;
  }
  picojson::value reply = parseJson(text);
  if (reply.is<picojson::object>()) {
    // A reference into the reply, so a member added here goes out with the answer below.
    picojson::object& object = reply.get<picojson::object>();
    // Returns true only if the member is a text and its file was written.
    const auto write = [&object](const char* member, const std::string& path) {
      auto found = object.find(member);
      if (found == object.end() || !found->second.is<std::string>()) return false;
      return platform::writeFileAtomically(path, found->second.get<std::string>());
    };
    const std::string hexPath = buildFolder + "project.hex";
    // The path is added only after a successful write, so a caller that finds "hex_path" can open
    // the file. The other two files add nothing to the reply.
    if (write("hex", hexPath)) object["hex_path"] = picojson::value(hexPath);
    write("stderr", buildFolder + "stderr.txt");
    write("code", buildFolder + "code.txt");
  }
  answerJson(BUILD_MINI_BOARD, OK, reply);
}
