// The answer to one HTTP request, filled by the client on a worker thread and
// handed to the request's callback on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine::network {

class HttpRequest;

class HttpResponse : public Ref {
 public:
  // Keeps the request alive as long as the response.
  explicit HttpResponse(HttpRequest* request);
  ~HttpResponse() override;

  HttpRequest* getHttpRequest() const { return _httpRequest; }

  // True when the transfer completed with a status from 200 to 299.
  bool isSucceed() const { return _succeed; }
  void setSucceed(bool succeed) { _succeed = succeed; }

  // The body as received, already decoded when the server used a content encoding.
  std::vector<char>* getResponseData() { return &_responseData; }
  const std::vector<char>* getResponseData() const { return &_responseData; }

  // Every header line of every response on the way (redirects included), each
  // with its line end, status lines included.
  std::vector<char>* getResponseHeader() { return &_responseHeader; }
  const std::vector<char>* getResponseHeader() const { return &_responseHeader; }

  // The status of the last response, or -1 when none was obtained.
  int64_t getResponseCode() const { return _responseCode; }
  void setResponseCode(int64_t code) { _responseCode = code; }

  // The address the last response came from: the request's URL, or where its
  // redirects led. Empty when nothing was sent.
  const std::string& getEffectiveUrl() const { return _effectiveUrl; }
  void setEffectiveUrl(const std::string& url) { _effectiveUrl = url; }

  // Why the request failed; empty on success and when only the status was
  // outside 200 to 299.
  const std::string& getErrorBuffer() const { return _errorBuffer; }
  void setErrorBuffer(const char* text) { _errorBuffer = text; }

 private:
  friend class HttpClient;
  struct AdoptRequest {};
  // Takes over a reference the caller already holds instead of adding one, so a
  // worker thread never changes the request's count.
  HttpResponse(HttpRequest* request, AdoptRequest);

  HttpRequest* _httpRequest;
  bool _succeed = false;
  std::vector<char> _responseData;
  std::vector<char> _responseHeader;
  int64_t _responseCode = -1;
  std::string _errorBuffer;
  std::string _effectiveUrl;
};

}  // namespace engine::network
