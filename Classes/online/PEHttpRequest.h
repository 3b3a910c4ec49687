// One request of the application to its servers. Callers create it, fill its
// fields, retain it, send it with request() (or PEHttpClient::request) and
// release it; the reply comes back to the callback on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "online/PEHttpMultipart.h"
#include "script/PEObject.h"

namespace engine {
class Ref;
namespace network {
class HttpRequest;
class HttpResponse;
}  // namespace network
}  // namespace engine

class PEHttpResponse;

class PEHttpRequest : public PEObject {
 public:
  enum Method {
    GET = 0,
    POST = 1,  // any other value is sent as GET
  };

  // A new request, autoreleased, every other field empty or zero.
  static PEHttpRequest* create(int method, const std::string& url);
  ~PEHttpRequest() override;

  const char* className() const override { return "PEHttpRequest"; }

  // Retain the new object before releasing the old one.
  void setUserData(engine::Ref* data);
  void setUserObject(PEObject* object);

  // The first call sets the header "Content-Type" to the multipart type, even
  // when this part is then refused (see PEHttpMultipart::addPart).
  bool addPart(const PEHttpMultipart::Part& part);
  // The built multipart body when there are parts, else the body text.
  const char* getBody();
  size_t getBodyLength();

  // Sends the request, or, with the server switched off, no network, or an
  // address that breaks the address rule, sends nothing and answers with
  // status -1 at the end of the next scheduler update. Both time-outs of the
  // transfer are the whole seconds of `timeoutSeconds`. Sending again before
  // the reply first calls the earlier callback with a null response; the
  // earlier reply is then dropped when it comes.
  void request(const std::function<void(PEHttpResponse*)>& callback, double timeoutSeconds);

  // The network client's request as request() queues it: method, body,
  // header lines and time-outs (the caller owns the one reference). Its
  // response callback is not set.
  engine::network::HttpRequest* createEngineRequest(double timeoutSeconds);

  int method = GET;
  std::string url;
  // When set, a non-empty reply body is also written to this file.
  std::string downloadPath;
  std::string body;
  std::map<std::string, std::string> headers;
  PEHttpMultipart multipart;
  std::string userString;
  int tag = 0;
  engine::Ref* userData = nullptr;
  std::function<void(PEHttpResponse*)> callback;
  // Set once the request has been handed to the network client.
  bool sent = false;
  int userInt = 0;
  PEObject* userObject = nullptr;

 private:
  PEHttpRequest(int method, std::string url);

  // Handles the network client's response on the main thread.
  void onEngineResponse(engine::network::HttpResponse* engineResponse, uint64_t sendNumber);
  // Calls the callback with the response when it answers the latest send;
  // balances the response's extra hold.
  void deliver(PEHttpResponse* response, uint64_t sendNumber);

  // Counts the sends; a reply carries the number of the send it answers.
  uint64_t sendCount_ = 0;
  // Whether the callback of the latest send still waits (and holds the request).
  bool waiting_ = false;
};
