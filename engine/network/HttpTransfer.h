// Carries out one HTTP request with a libcurl easy handle of its own and fills
// its response. Runs on the client's worker threads; it only reads the request.
//
// Redirects of GET and DELETE are followed here rather than by libcurl, so each
// hop can be checked: at most kMaxRedirects of them, never from https down to
// http, only to http or https, over plain http only to a loopback IP literal
// (127.0.0.0/8, ::1), and header lines that may carry credentials stay
// behind once a redirect leaves the original scheme, host and port.
#pragma once

#include "platform/Curl.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine::network {

class HttpRequest;
class HttpResponse;

class HttpTransfer {
 public:
  // The client's settings as they stood when the request was taken up.
  struct Settings {
    int connectTimeoutSeconds = 30;
    // Seconds without any progress (below one byte a second) before the
    // transfer is given up; a slow transfer that keeps moving is never cut off.
    int readTimeoutSeconds = 60;
    std::string caFile;
    std::string proxy;
    std::string cookieFile;  // already a file-system path
    size_t responseSizeLimit = 0;
  };

  static constexpr int kMaxRedirects = 10;
  // libcurl's error buffer size; the buffer handed in must be this large.
  static constexpr size_t kErrorBufferSize = CURL_ERROR_SIZE;

  HttpTransfer(const Settings& settings, char* errorBuffer);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Nothing is sent for a request of an unknown type; its code stays -1.
  void perform(const HttpRequest& request, HttpResponse& response);

 private:
  bool configure(const HttpRequest& request);
  bool setMethod(const HttpRequest& request);
  bool setHeaderLines(const std::vector<std::string>& lines);
  // Performs the request and the redirects it may follow; false when a
  // transfer failed, with the code of the last response left in `code`.
  bool performHops(const HttpRequest& request, bool followRedirects, long& code);
  // The location to go on to after a redirect, or empty when there is none or
  // it is refused (then the error buffer says why).
  std::string acceptedRedirect(long code, bool& refused);
  void fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

  static size_t onBody(char* data, size_t size, size_t count, void* transfer);
  static size_t onHeader(char* data, size_t size, size_t count, void* transfer);

  const Settings& _settings;
  char* _errorBuffer;
  CURL* _handle = nullptr;
  curl_slist* _headerList = nullptr;
  HttpResponse* _response = nullptr;
  std::string _originalUrl;
  std::string _currentUrl;
  int _redirectsFollowed = 0;
  bool _credentialsDropped = false;
  bool _bodyTooLarge = false;
};

}  // namespace engine::network
