// The engine's HTTP client. Requests handed to send() are carried out one after
// the other on a network thread of the client's own; sendImmediate() starts a
// thread for just that request. Every response comes back to the main thread
// through the director's scheduler, where the request's callback runs.
//
// Transfers have no overall time limit: the connect time-out bounds the
// connection (with the TLS handshake), and the read time-out gives up on a
// transfer only when it has stalled for that long. Response bodies larger than
// the size limit fail. Depends on libcurl.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/network/LockedValue.h"

namespace engine {
class PostedWork;
class Ref;
}

namespace engine::network {

class HttpRequest;
class HttpResponse;

class HttpClient {
 public:
  static constexpr size_t kDefaultResponseSizeLimit = size_t{256} << 20;

  // The client of the process, made on first use; its network thread starts
  // with the first send(). Main thread only.
  static HttpClient* getInstance();
  // Stops delivering responses and lets the network thread end once it has
  // carried out what was already queued. The next getInstance() makes a new
  // client with default settings.
  static void destroyInstance();

  // Cookies are kept in libcurl's cookie file, which is this name, or
  // "cookieFile.txt" in the writable folder for null. Without a call there is
  // no cookie file and no cookies.
  void enableCookies(const char* cookieFile);
  std::string getCookieFilename() const { return _cookieFile.get().name; }

  // The certificate-authority file that server certificates are checked
  // against; empty means the system's store.
  void setSSLVerification(const std::string& caFile) { _sslCaFilename.set(caFile); }
  std::string getSSLVerification() const { return _sslCaFilename.get(); }

  // Queues the request for the network thread; its callback runs on the main
  // thread, in the order the requests were sent. A null request only starts
  // the thread. The request must not change once sent.
  void send(HttpRequest* request);
  // Carries out the request on a thread of its own, outside the queue.
  void sendImmediate(HttpRequest* request);

  // Whole seconds, read when a request is carried out; a request that sets
  // its own time-outs uses those instead.
  void setTimeoutForConnect(int value) { _timeoutForConnect.set(value); }
  int getTimeoutForConnect() const { return _timeoutForConnect.get(); }
  // Seconds a transfer may go without progress before it is given up.
  void setTimeoutForRead(int value) { _timeoutForRead.set(value); }
  int getTimeoutForRead() const { return _timeoutForRead.get(); }

  // Empty sends requests directly (or through the proxy of the environment's
  // http_proxy and https_proxy, as libcurl does).
  void setProxy(const std::string& proxy) { _proxy.set(proxy); }
  std::string getProxy() const { return _proxy.get(); }

  // A response body longer than this many bytes (after decoding) fails the
  // request with code -1 and no body.
  void setResponseSizeLimit(size_t bytes) { _responseSizeLimit.set(bytes); }
  size_t getResponseSizeLimit() const { return _responseSizeLimit.get(); }

  // Drops the requests still waiting for the network thread and the responses
  // still waiting for delivery, without calling their callbacks.
  void clearResponseAndRequestQueue();

 private:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void networkThread();
  void networkThreadAlone(HttpResponse* response);
  void processResponse(HttpResponse* response, char* errorBuffer);
  // The delivery step: hands the oldest finished response to its callback.
  void dispatchResponseCallbacks();
  void callBack(HttpResponse* response);
  // Posts to the main thread; false when the client no longer delivers or
  // the main thread runs no more frames. The posted function keeps the client
  // alive until it has run or been dropped.
  bool postToMainThread(std::function<void()> work);
  // Reference counts of engine objects are not atomic: releases that worker
  // threads would make go to the main thread instead, delivering or not. Once
  // the frames have ended for good nothing else uses them, and they happen
  // on the calling thread.
  static void releaseOnMainThread(const std::shared_ptr<PostedWork>& mainThread, std::vector<Ref*> references);

  // References to the client: its own (given up by destroyInstance), one per
  // running thread and one per posted delivery. The last one deletes it.
  void addReference();
  void releaseReference();

  bool _isInited = false;

  LockedValue<int> _timeoutForConnect{30};
  LockedValue<int> _timeoutForRead{60};

  int _threadCount = 1;
  std::mutex _threadCountMutex;

  // The director's queue of work for the main thread. Shared, so a client
  // that outlives its director posts nowhere harmful: the queue refuses.
  std::shared_ptr<PostedWork> _mainThread;
  // Cleared by destroyInstance: responses are no longer delivered, though
  // releases still go to the main thread.
  bool _delivering = true;
  std::mutex _deliveringMutex;

  std::vector<HttpRequest*> _requestQueue;
  std::mutex _requestQueueMutex;
  std::vector<HttpResponse*> _responseQueue;
  std::mutex _responseQueueMutex;

  // The name given, and the same as a file-system path; set together.
  struct CookieFile {
    std::string name;
    std::string path;
  };
  LockedValue<CookieFile> _cookieFile;
  LockedValue<std::string> _sslCaFilename;
  LockedValue<std::string> _proxy;
  LockedValue<size_t> _responseSizeLimit{kDefaultResponseSizeLimit};

  std::condition_variable _sleepCondition;
  // libcurl's error text of the network thread, reused for every request.
  static constexpr size_t kErrorBufferSize = 256;
  char _responseMessage[kErrorBufferSize] = {};
  HttpRequest* _requestSentinel;
};

}  // namespace engine::network
