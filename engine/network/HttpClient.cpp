#include "engine/network/HttpClient.h"

#include <thread>

#include "engine/base/Director.h"
#include "engine/base/PostedWork.h"
#include "engine/base/Scheduler.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/HttpTransfer.h"
#include "engine/platform/FileUtils.h"
#include "platform/Curl.h"

namespace engine::network {
namespace {

HttpClient* sharedClient = nullptr;

}  // namespace

HttpClient* HttpClient::getInstance() {
  if (sharedClient == nullptr) sharedClient = new HttpClient();
  return sharedClient;
}

void HttpClient::destroyInstance() {
  HttpClient* client = sharedClient;
  if (client == nullptr) return;
  sharedClient = nullptr;

  {
    std::lock_guard<std::mutex> lock(client->_deliveringMutex);
    client->_delivering = false;
  }
  {
    std::lock_guard<std::mutex> lock(client->_requestQueueMutex);
    client->_requestSentinel->retain();
    client->_requestQueue.push_back(client->_requestSentinel);
  }
  client->_sleepCondition.notify_one();
  client->releaseReference();
}

HttpClient::HttpClient() : _requestSentinel(new HttpRequest()) {
  // libcurl is loaded and set up here, on the main thread, before any
  // transfer thread exists.
  platform::curl();
  _mainThread = Director::getInstance()->getScheduler()->getPostedWork();
}

// Reached when the last reference goes, so no thread uses the queues any more;
// but it may be a worker thread's.
HttpClient::~HttpClient() {
  std::vector<Ref*> leftovers;
  for (HttpRequest* request : _requestQueue) {
    if (request == _requestSentinel) continue;
    leftovers.push_back(request);  // the reference of send()
    leftovers.push_back(request);  // the queue's
  }
  for (HttpResponse* response : _responseQueue) {
    leftovers.push_back(response);
    leftovers.push_back(response->getHttpRequest());
  }
  // The sentinel's references are all this client's own.
  for (HttpRequest* request : _requestQueue) {
    if (request == _requestSentinel) request->release();
  }
  _requestSentinel->release();
  releaseOnMainThread(_mainThread, std::move(leftovers));
}

void HttpClient::releaseOnMainThread(const std::shared_ptr<PostedWork>& mainThread,
                                     std::vector<Ref*> references) {
  if (references.empty()) return;
  if (mainThread->post([references] {
        for (Ref* reference : references) reference->release();
      })) {
    return;
  }
  for (Ref* reference : references) reference->release();
}

void HttpClient::addReference() {
  std::lock_guard<std::mutex> lock(_threadCountMutex);
  ++_threadCount;
}

void HttpClient::releaseReference() {
  bool last = false;
  {
    std::lock_guard<std::mutex> lock(_threadCountMutex);
    last = --_threadCount == 0;
  }
  if (last) delete this;
}

void HttpClient::enableCookies(const char* cookieFile) {
  std::string name =
      cookieFile != nullptr ? cookieFile : FileUtils::getInstance()->getWritablePath() + "cookieFile.txt";
  // Turned into a file-system path here, on the main thread, so the workers
  // never need the file services.
  std::string path = FileUtils::getInstance()->toFileSystemPath(name);
  _cookieFile.set(CookieFile{std::move(name), std::move(path)});
}

void HttpClient::send(HttpRequest* request) {
  if (!_isInited) {
    // The thread's reference is taken before it starts, so a destroyInstance()
    // right after cannot delete the client under it.
    addReference();
    std::thread([this] { networkThread(); }).detach();
    _isInited = true;
  }
  if (request == nullptr) return;
  request->retain();
  {
    std::lock_guard<std::mutex> lock(_requestQueueMutex);
    request->retain();
    _requestQueue.push_back(request);
  }
  _sleepCondition.notify_one();
}

void HttpClient::sendImmediate(HttpRequest* request) {
  if (request == nullptr) return;
  request->retain();
  auto* response = new HttpResponse(request);
  addReference();
  std::thread([this, response] { networkThreadAlone(response); }).detach();
}

void HttpClient::clearResponseAndRequestQueue() {
  {
    std::lock_guard<std::mutex> lock(_requestQueueMutex);
    std::vector<HttpRequest*> kept;
    for (HttpRequest* request : _requestQueue) {
      // The sentinel of a shut-down must still reach the network thread.
      if (request == _requestSentinel) {
        kept.push_back(request);
        continue;
      }
      request->release();
      request->release();
    }
    _requestQueue.swap(kept);
  }
  std::lock_guard<std::mutex> lock(_responseQueueMutex);
  for (HttpResponse* response : _responseQueue) {
    HttpRequest* request = response->getHttpRequest();
    response->release();
    request->release();
  }
  _responseQueue.clear();
}

bool HttpClient::postToMainThread(std::function<void()> work) {
  // Held while posting, so destroyInstance cannot stop delivery in between.
  std::lock_guard<std::mutex> lock(_deliveringMutex);
  if (!_delivering) return false;
  addReference();
  std::shared_ptr<HttpClient> hold(this, [](HttpClient* client) { client->releaseReference(); });
  return _mainThread->post([hold = std::move(hold), work = std::move(work)] { work(); });
}

// Reference counts of engine objects are not atomic, so the worker threads never
// change the count of a request the caller can see: the queue's reference
// becomes the response's, and every release happens on the main thread.
void HttpClient::networkThread() {
  size_t undelivered = 0;
  for (;;) {
    HttpRequest* request = nullptr;
    {
      std::unique_lock<std::mutex> lock(_requestQueueMutex);
      _sleepCondition.wait(lock, [this] { return !_requestQueue.empty(); });
      request = _requestQueue.front();
      _requestQueue.erase(_requestQueue.begin());
    }
    if (request == _requestSentinel) break;

    // The queue's reference passes to the response.
    auto* response = new HttpResponse(request, HttpResponse::AdoptRequest{});
    processResponse(response, _responseMessage);
    {
      std::lock_guard<std::mutex> lock(_responseQueueMutex);
      _responseQueue.push_back(response);
    }
    if (!postToMainThread([this] { dispatchResponseCallbacks(); })) ++undelivered;
  }

  // The sentinel's queue reference (only this client ever holds the
  // sentinel), and responses that will never be delivered: they are the
  // newest ones, as delivery stops for good. The caller may still hold
  // their requests, so those releases happen on the main thread.
  _requestSentinel->release();
  std::vector<Ref*> dropped;
  {
    std::lock_guard<std::mutex> lock(_responseQueueMutex);
    while (undelivered > 0 && !_responseQueue.empty()) {
      HttpResponse* response = _responseQueue.back();
      _responseQueue.pop_back();
      dropped.push_back(response);
      dropped.push_back(response->getHttpRequest());
      --undelivered;
    }
  }
  releaseOnMainThread(_mainThread, std::move(dropped));
  releaseReference();
}

void HttpClient::networkThreadAlone(HttpResponse* response) {
  char errorBuffer[kErrorBufferSize] = {};
  processResponse(response, errorBuffer);
  const bool posted = postToMainThread([this, response] {
    HttpRequest* request = response->getHttpRequest();
    callBack(response);
    response->release();
    request->release();
  });
  if (!posted) releaseOnMainThread(_mainThread, {response, response->getHttpRequest()});
  releaseReference();
}

void HttpClient::processResponse(HttpResponse* response, char* errorBuffer) {
  static_assert(kErrorBufferSize >= HttpTransfer::kErrorBufferSize, "libcurl writes this much error text");
  const HttpRequest& request = *response->getHttpRequest();
  HttpTransfer::Settings settings;
  settings.connectTimeoutSeconds =
      request.getTimeoutForConnect() >= 0 ? request.getTimeoutForConnect() : getTimeoutForConnect();
  settings.readTimeoutSeconds = request.getTimeoutForRead() >= 0 ? request.getTimeoutForRead() : getTimeoutForRead();
  settings.caFile = getSSLVerification();
  settings.proxy = getProxy();
  settings.cookieFile = _cookieFile.get().path;
  settings.responseSizeLimit = getResponseSizeLimit();
  HttpTransfer transfer(settings, errorBuffer);
  transfer.perform(request, *response);
}

void HttpClient::dispatchResponseCallbacks() {
  HttpResponse* response = nullptr;
  {
    std::lock_guard<std::mutex> lock(_responseQueueMutex);
    if (_responseQueue.empty()) return;
    response = _responseQueue.front();
    _responseQueue.erase(_responseQueue.begin());
  }
  HttpRequest* request = response->getHttpRequest();
  callBack(response);
  response->release();
  request->release();  // the reference of send()
}

void HttpClient::callBack(HttpResponse* response) {
  HttpRequest* request = response->getHttpRequest();
  if (request->getCallback()) {
    request->getCallback()(this, response);
  } else if (request->getTarget() != nullptr && request->getSelector() != nullptr) {
    (request->getTarget()->*request->getSelector())(this, response);
  }
}

}  // namespace engine::network
