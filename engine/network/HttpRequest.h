// One HTTP request as the caller describes it to the HTTP client: method, URL,
// body, header lines and where the answer goes. The client reads it from its
// worker threads, so the caller leaves it unchanged once it is sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine::network {

class HttpClient;
class HttpResponse;

// A member function of an engine object that receives a response.
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);
// A function object that receives a response.
using ccHttpRequestCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

class HttpRequest : public Ref {
 public:
  enum class Type : int32_t {
    GET = 0,
    POST = 1,
    PUT = 2,
    DELETE = 3,
    UNKNOWN = 4,
  };

  HttpRequest() = default;
  // Lets go of the member callback's object.
  ~HttpRequest() override;

  void setRequestType(Type type) { _requestType = type; }
  Type getRequestType() const { return _requestType; }

  void setUrl(const std::string& url) { _url = url; }
  const std::string& getUrl() const { return _url; }

  // The body of a POST or PUT.
  void setRequestData(const char* buffer, size_t length) { _requestData.assign(buffer, buffer + length); }
  const std::vector<char>& getRequestData() const { return _requestData; }

  void setTag(const std::string& tag) { _tag = tag; }
  const std::string& getTag() const { return _tag; }

  // A member callback on `target`, which the request keeps alive until it goes.
  void setResponseCallback(Ref* target, SEL_HttpResponse selector);
  Ref* getTarget() const { return _target; }
  SEL_HttpResponse getSelector() const { return _selector; }

  // Preferred over the member callback when both are set.
  void setResponseCallback(const ccHttpRequestCallback& callback) { _callback = callback; }
  const ccHttpRequestCallback& getCallback() const { return _callback; }

  // Complete header lines, each "Name: value".
  void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
  const std::vector<std::string>& getHeaders() const { return _headers; }

  // Time-outs of this request alone, in whole seconds, in the sense of the
  // client's setters of the same names; below 0 (the default) takes the
  // client's value when the request is carried out. Requests queued side by
  // side each keep their own, so a short sign-in never cuts a long upload.
  void setTimeoutForConnect(int seconds) { _timeoutForConnect = seconds; }
  int getTimeoutForConnect() const { return _timeoutForConnect; }
  void setTimeoutForRead(int seconds) { _timeoutForRead = seconds; }
  int getTimeoutForRead() const { return _timeoutForRead; }

  // Kept for the caller; the client never looks at it.
  void setUserData(void* userData) { _userData = userData; }
  void* getUserData() const { return _userData; }

 private:
  Type _requestType = Type::UNKNOWN;
  std::string _url;
  std::vector<char> _requestData;
  std::string _tag;
  Ref* _target = nullptr;
  SEL_HttpResponse _selector = nullptr;
  ccHttpRequestCallback _callback;
  std::vector<std::string> _headers;
  void* _userData = nullptr;
  int _timeoutForConnect = -1;
  int _timeoutForRead = -1;
};

}  // namespace engine::network
