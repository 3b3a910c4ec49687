// Receiver of the replies of requests sent through PEHttpClient::request.
#pragma once

class PEHttpResponse;

class PEHttpDelegate {
 public:
  // Called on the main thread once per request, with the reply or with a
  // response of status -1 when nothing could be sent.
  virtual void onHttpResponse(PEHttpResponse* response) = 0;

 protected:
  // Delegates are never deleted through this interface.
  ~PEHttpDelegate() = default;
};
