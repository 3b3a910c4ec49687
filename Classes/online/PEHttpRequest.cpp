#include "online/PEHttpRequest.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Data.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "online/PEHttpAddress.h"
#include "online/PEHttpClient.h"
#include "online/PEHttpHeaderLines.h"
#include "online/PEHttpResponse.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "utils/PELog.h"

namespace {

constexpr const char* kCookieHeader = "X-Cookiez";
constexpr const char* kTokenHeader = "X-API-TOKEN";

// A header line must stay one line: a CR or LF in a name or value (a value
// may come from a reply, like "Last-Modified") would add lines of its own.
bool isSingleLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

void addHeaderLines(const std::map<std::string, std::string>& headers, bool withCookie,
                    std::vector<std::string>& lines) {
  for (const auto& [name, value] : headers) {
    if (!withCookie && name == kCookieHeader) continue;
    if (!isSingleLine(name) || !isSingleLine(value)) continue;
    lines.push_back(name + ": " + value);
  }
}

// Whole seconds, cut toward zero; what is not a sensible number gives 0,
// which leaves the network library's own limits.
int wholeSeconds(double seconds) {
  if (!(seconds >= 0)) return 0;
  constexpr double kLongest = 24 * 60 * 60;
  return static_cast<int>(seconds < kLongest ? seconds : kLongest);
}

void postToMainThread(std::function<void()> work) {
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(work));
}

}  // namespace

PEHttpRequest* PEHttpRequest::create(int method, const std::string& url) {
  auto* request = new PEHttpRequest(method, url);
  request->autorelease();
  return request;
}

PEHttpRequest::PEHttpRequest(int requestMethod, std::string address)
    : method(requestMethod), url(std::move(address)) {}

PEHttpRequest::~PEHttpRequest() {
  if (userData != nullptr) userData->release();
  if (userObject != nullptr) userObject->release();
}

void PEHttpRequest::setUserData(engine::Ref* data) {
  if (data != nullptr) data->retain();
  if (userData != nullptr) userData->release();
  userData = data;
}

void PEHttpRequest::setUserObject(PEObject* object) {
  if (object != nullptr) object->retain();
  if (userObject != nullptr) userObject->release();
  userObject = object;
}

bool PEHttpRequest::addPart(const PEHttpMultipart::Part& part) {
  if (!multipart.hasParts()) headers["Content-Type"] = multipart.contentType;
  return multipart.addPart(part);
}

const char* PEHttpRequest::getBody() { return multipart.hasParts() ? multipart.build(true) : body.data(); }

size_t PEHttpRequest::getBodyLength() { return multipart.hasParts() ? multipart.getLength(true) : body.size(); }

engine::network::HttpRequest* PEHttpRequest::createEngineRequest(double timeoutSeconds) {
  using engine::network::HttpRequest;
  auto* engineRequest = new HttpRequest();
  engineRequest->setUrl(url);
  if (method == POST) {
    engineRequest->setRequestType(HttpRequest::Type::POST);
    engineRequest->setRequestData(getBody(), getBodyLength());
  } else {
    engineRequest->setRequestType(HttpRequest::Type::GET);
  }
  // The device id and the API token go to the API's own origin only.
  const bool toApi = isSameHttpOrigin(url, Settings::getInstance()->apiBaseUrl);
  std::vector<std::string> lines;
  addHeaderLines(PEHttpClient::getInstance()->defaultHeaders, toApi, lines);
  addHeaderLines(headers, true, lines);
  engineRequest->setHeaders(lines);
  // Each request keeps its own time-outs: a short sign-in queued beside a long
  // upload must not cut the upload short.
  const int seconds = wholeSeconds(timeoutSeconds);
  engineRequest->setTimeoutForConnect(seconds);
  engineRequest->setTimeoutForRead(seconds);
  return engineRequest;
}

void PEHttpRequest::request(const std::function<void(PEHttpResponse*)>& newCallback, double timeoutSeconds) {
  // Answering the earlier callback may drop the last outside reference.
  retain();
  if (waiting_) {
    waiting_ = false;
    std::function<void(PEHttpResponse*)> earlier = std::move(callback);
    callback = nullptr;
    if (earlier) earlier(nullptr);
    release();
  }
  const uint64_t sendNumber = ++sendCount_;
  callback = newCallback;
  if (callback) {
    retain();
    waiting_ = true;
  }
  PEHttpClient::getInstance();

  const bool reachable = platform::isNetworkConnected() || isLoopbackHttpAddress(url);
  if (Settings::getInstance()->isApiEnabled() && reachable && isPermittedHttpAddress(url)) {
    engine::network::HttpRequest* engineRequest = createEngineRequest(timeoutSeconds);
    // The transfer keeps this request alive until its response is handled,
    // whether or not a callback waits.
    retain();
    std::shared_ptr<PEHttpRequest> keep(this, [](PEHttpRequest* request) { request->release(); });
    engineRequest->setResponseCallback(
        [keep, sendNumber](engine::network::HttpClient*, engine::network::HttpResponse* response) {
          keep->onEngineResponse(response, sendNumber);
        });
    sent = true;
    engine::network::HttpClient::getInstance()->send(engineRequest);
    engineRequest->release();
  } else {
    retain();
    postToMainThread([this, sendNumber] {
      PEHttpResponse* response = PEHttpResponse::create(this);
      response->retain();
      release();  // the response holds the request from here on
      deliver(response, sendNumber);
    });
  }
  release();
}

void PEHttpRequest::onEngineResponse(engine::network::HttpResponse* engineResponse, uint64_t sendNumber) {
  const int code = static_cast<int>(engineResponse->getResponseCode());
  PELog("responseCode:%d %s", code, httpLogAddress(url).c_str());

  PEHttpResponse* response = PEHttpResponse::create(this);
  response->retain();
  response->status = code;
  const std::vector<char>& headerBytes = *engineResponse->getResponseHeader();
  response->headers = parseHttpHeaderLines(headerBytes.data(), headerBytes.size());

  // A token is only taken from the API itself, also after redirects.
  const std::string& apiBaseUrl = Settings::getInstance()->apiBaseUrl;
  const std::string& finalUrl =
      engineResponse->getEffectiveUrl().empty() ? url : engineResponse->getEffectiveUrl();
  const auto token = response->headers.find(kTokenHeader);
  if (token != response->headers.end() && isSameHttpOrigin(url, apiBaseUrl) &&
      isSameHttpOrigin(finalUrl, apiBaseUrl)) {
    PEHttpClient::getInstance()->setApiToken(token->second);
  }

  const std::vector<char>& data = *engineResponse->getResponseData();
  if (!data.empty()) response->setBody(data.data(), data.size());
  if (!downloadPath.empty() && response->body != nullptr && response->bodyLength > 0) {
    // Lent to the file services without a copy, and taken back.
    engine::Data file;
    file.fastSet(reinterpret_cast<unsigned char*>(response->body), static_cast<int64_t>(response->bodyLength));
    engine::FileUtils::getInstance()->writeDataToFile(file, downloadPath);
    int64_t size = 0;
    file.takeBuffer(&size);
  }
  retain();  // until the delivery has run
  postToMainThread([this, response, sendNumber] {
    deliver(response, sendNumber);
    release();
  });
}

void PEHttpRequest::deliver(PEHttpResponse* response, uint64_t sendNumber) {
  // A reply to an earlier send: its callback has had its null answer.
  if (sendNumber == sendCount_ && waiting_) {
    waiting_ = false;
    const std::function<void(PEHttpResponse*)> answer = callback;
    if (answer) answer(response);
    release();
  }
  response->release();
}
