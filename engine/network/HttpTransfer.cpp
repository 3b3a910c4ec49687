#include "engine/network/HttpTransfer.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace engine::network {
namespace {

// Header lines known to carry nothing secret. A redirect to another origin
// keeps only these: the request's other lines may hold a session or a token
// (the application's own identification header does), and a server that sends
// us elsewhere must not receive them.
constexpr std::string_view kHeadersWithoutCredentials[] = {
    "accept",       "accept-language",   "cache-control", "content-language",
    "content-type", "if-modified-since", "if-none-match", "user-agent",
};

std::string lowered(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

// The name of a header line: what comes before the colon (or before the
// semicolon of libcurl's "Name;" form for an empty value), trimmed.
std::string headerName(const std::string& line) {
  size_t end = line.find_first_of(":;");
  std::string_view name(line.data(), end == std::string::npos ? line.size() : end);
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
  return lowered(name);
}

bool carriesNoCredentials(const std::string& line) {
  const std::string name = headerName(line);
  return std::find(std::begin(kHeadersWithoutCredentials), std::end(kHeadersWithoutCredentials), name) !=
         std::end(kHeadersWithoutCredentials);
}

// Scheme, host and port of a URL, as libcurl's own URL parser reads them.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  bool valid = false;

  bool operator==(const Origin& other) const {
    return valid && other.valid && scheme == other.scheme && host == other.host && port == other.port;
  }
};

Origin originOf(const std::string& url) {
  Origin origin;
  CURLU* parsed = platform::curl().curl_url();
  if (parsed == nullptr) return origin;
  char* scheme = nullptr;
  char* host = nullptr;
  char* port = nullptr;
  if (platform::curl().curl_url_set(parsed, CURLUPART_URL, url.c_str(),
                                    CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
      platform::curl().curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      platform::curl().curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      platform::curl().curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    origin.scheme = lowered(scheme);
    origin.host = lowered(host);
    origin.port = port;
    origin.valid = true;
  }
  platform::curl().curl_free(scheme);
  platform::curl().curl_free(host);
  platform::curl().curl_free(port);
  platform::curl().curl_url_cleanup(parsed);
  return origin;
}

// An IPv4 address in 127.0.0.0/8 or the IPv6 loopback, written as such (an
// IPv6 literal may keep its brackets); a host name never counts.
bool isLoopbackLiteral(std::string host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// The statuses whose Location a browser follows; 300 and 304 are answers.
bool isFollowedRedirect(long code) {
  return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

}  // namespace

HttpTransfer::HttpTransfer(const Settings& settings, char* errorBuffer)
    : _settings(settings), _errorBuffer(errorBuffer) {}

HttpTransfer::~HttpTransfer() {
  if (_handle != nullptr) platform::curl().curl_easy_cleanup(_handle);
  platform::curl().curl_slist_free_all(_headerList);
}

void HttpTransfer::perform(const HttpRequest& request, HttpResponse& response) {
  _response = &response;
  response.setResponseCode(-1);
  response.setSucceed(false);
  _errorBuffer[0] = '\0';

  const HttpRequest::Type type = request.getRequestType();
  if (type != HttpRequest::Type::GET && type != HttpRequest::Type::POST && type != HttpRequest::Type::PUT &&
      type != HttpRequest::Type::DELETE) {
    return;  // nothing is sent
  }
  // A POST or PUT answered with a redirect is not repeated elsewhere: its body
  // was meant for this URL.
  const bool followRedirects = type == HttpRequest::Type::GET || type == HttpRequest::Type::DELETE;

  long code = -1;
  bool completed = false;
  if (!platform::curl().loaded) {
    // Without libcurl nothing can be sent; the reply says why.
    fail("%s", platform::curl().error.c_str());
  } else if ((_handle = platform::curl().curl_easy_init()) == nullptr) {
    fail("Could not create a transfer");
  } else {
    completed = configure(request) && setMethod(request) && performHops(request, followRedirects, code);
  }
  if (!_currentUrl.empty()) response.setEffectiveUrl(_currentUrl);
  response.setResponseCode(code);
  if (completed && code >= 200 && code <= 299) {
    response.setSucceed(true);
  } else {
    response.setErrorBuffer(_errorBuffer);
  }
}

bool HttpTransfer::configure(const HttpRequest& request) {
  CURLcode result = platform::curl().curl_easy_setopt(_handle, CURLOPT_ERRORBUFFER, _errorBuffer);
  // No limit on the whole transfer: long uploads and downloads go on as long as
  // they progress, and one that stalls for the read time-out is given up.
  if (result == CURLE_OK) result = platform::curl().curl_easy_setopt(_handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  if (result == CURLE_OK) {
    result = platform::curl().curl_easy_setopt(_handle, CURLOPT_LOW_SPEED_TIME,
                                               static_cast<long>(_settings.readTimeoutSeconds));
  }
  if (result == CURLE_OK) {
    result = platform::curl().curl_easy_setopt(_handle, CURLOPT_CONNECTTIMEOUT,
                                               static_cast<long>(_settings.connectTimeoutSeconds));
  }
  if (result != CURLE_OK) {
    fail("%s", platform::curl().curl_easy_strerror(result));
    return false;
  }

  platform::curl().curl_easy_setopt(_handle, CURLOPT_SSL_VERIFYPEER, 1L);
  platform::curl().curl_easy_setopt(_handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!_settings.caFile.empty())
    platform::curl().curl_easy_setopt(_handle, CURLOPT_CAINFO, _settings.caFile.c_str());
  if (!_settings.proxy.empty())
    platform::curl().curl_easy_setopt(_handle, CURLOPT_PROXY, _settings.proxy.c_str());
  platform::curl().curl_easy_setopt(_handle, CURLOPT_NOSIGNAL, 1L);
  // Every encoding libcurl knows is offered, and bodies arrive decoded.
  platform::curl().curl_easy_setopt(_handle, CURLOPT_ACCEPT_ENCODING, "");

  if (!request.getHeaders().empty() && !setHeaderLines(request.getHeaders())) return false;
  if (!_settings.cookieFile.empty()) {
    result = platform::curl().curl_easy_setopt(_handle, CURLOPT_COOKIEFILE, _settings.cookieFile.c_str());
    if (result == CURLE_OK)
      result = platform::curl().curl_easy_setopt(_handle, CURLOPT_COOKIEJAR, _settings.cookieFile.c_str());
  }
  _originalUrl = request.getUrl();
  _currentUrl = _originalUrl;
  if (result == CURLE_OK)
    result = platform::curl().curl_easy_setopt(_handle, CURLOPT_URL, _originalUrl.c_str());
  if (result == CURLE_OK)
    result = platform::curl().curl_easy_setopt(_handle, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
  if (result == CURLE_OK) result = platform::curl().curl_easy_setopt(_handle, CURLOPT_WRITEDATA, this);
  if (result == CURLE_OK)
    result = platform::curl().curl_easy_setopt(_handle, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
  if (result == CURLE_OK) result = platform::curl().curl_easy_setopt(_handle, CURLOPT_HEADERDATA, this);
  if (result != CURLE_OK) {
    fail("%s", platform::curl().curl_easy_strerror(result));
    return false;
  }
  return true;
}

bool HttpTransfer::setMethod(const HttpRequest& request) {
  const HttpRequest::Type type = request.getRequestType();
  CURLcode result = CURLE_OK;
  if (type == HttpRequest::Type::POST || type == HttpRequest::Type::PUT) {
    // An empty body is sent as such (a length of 0), never read from elsewhere.
    const std::vector<char>& body = request.getRequestData();
    result = platform::curl().curl_easy_setopt(_handle, CURLOPT_POST, 1L);
    if (result == CURLE_OK && !body.empty())
      result = platform::curl().curl_easy_setopt(_handle, CURLOPT_POSTFIELDS, body.data());
    if (result == CURLE_OK) {
      result = platform::curl().curl_easy_setopt(_handle, CURLOPT_POSTFIELDSIZE_LARGE,
                                                 static_cast<curl_off_t>(body.size()));
    }
  }
  if (result == CURLE_OK && type == HttpRequest::Type::PUT) {
    result = platform::curl().curl_easy_setopt(_handle, CURLOPT_CUSTOMREQUEST, "PUT");
  }
  if (result == CURLE_OK && type == HttpRequest::Type::DELETE) {
    result = platform::curl().curl_easy_setopt(_handle, CURLOPT_CUSTOMREQUEST, "DELETE");
  }
  if (result != CURLE_OK) {
    fail("%s", platform::curl().curl_easy_strerror(result));
    return false;
  }
  return true;
}

bool HttpTransfer::setHeaderLines(const std::vector<std::string>& lines) {
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* longer = platform::curl().curl_slist_append(list, line.c_str());
    if (longer == nullptr) {
      platform::curl().curl_slist_free_all(list);
      fail("Could not build the header lines");
      return false;
    }
    list = longer;
  }
  // The handle only points at the list, so the old one goes after the switch.
  CURLcode result = platform::curl().curl_easy_setopt(_handle, CURLOPT_HTTPHEADER, list);
  platform::curl().curl_slist_free_all(_headerList);
  _headerList = list;
  if (result != CURLE_OK) {
    fail("%s", platform::curl().curl_easy_strerror(result));
    return false;
  }
  return true;
}

bool HttpTransfer::performHops(const HttpRequest& request, bool followRedirects, long& code) {
  for (;;) {
    code = -1;
    // Only the last response's body is the answer; headers of every hop are kept.
    _response->getResponseData()->clear();
    CURLcode result = platform::curl().curl_easy_perform(_handle);
    if (result != CURLE_OK) {
      if (_bodyTooLarge) {
        _response->getResponseData()->clear();
        fail("Response body larger than %zu bytes", _settings.responseSizeLimit);
      } else if (_errorBuffer[0] == '\0') {
        fail("%s", platform::curl().curl_easy_strerror(result));
      }
      return false;
    }
    if (platform::curl().curl_easy_getinfo(_handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) {
      code = -1;
      fail("No response code");
      return false;
    }
    if (!followRedirects || !isFollowedRedirect(code)) return true;

    bool refused = false;
    const std::string next = acceptedRedirect(code, refused);
    if (refused) return false;
    if (next.empty()) return true;  // a redirect status without a location is the answer

    if (!_credentialsDropped && !(originOf(next) == originOf(_originalUrl))) {
      std::vector<std::string> kept;
      std::copy_if(request.getHeaders().begin(), request.getHeaders().end(), std::back_inserter(kept),
                   carriesNoCredentials);
      if (!setHeaderLines(kept)) return false;
      _credentialsDropped = true;
    }
    _currentUrl = next;
    if (platform::curl().curl_easy_setopt(_handle, CURLOPT_URL, _currentUrl.c_str()) != CURLE_OK) {
      fail("Could not follow the redirect");
      return false;
    }
  }
}

std::string HttpTransfer::acceptedRedirect(long code, bool& refused) {
  char* location = nullptr;
  if (platform::curl().curl_easy_getinfo(_handle, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
      location == nullptr)
    return {};
  // Copied: the handle owns the text only until its next transfer.
  std::string next = location;

  if (++_redirectsFollowed > kMaxRedirects) {
    fail("Maximum (%d) redirects followed", kMaxRedirects);
    refused = true;
    return {};
  }
  const Origin target = originOf(next);
  if (!target.valid || (target.scheme != "http" && target.scheme != "https")) {
    fail("Refused redirect (%ld) to an unsupported scheme", code);
    refused = true;
    return {};
  }
  // Checked against the hop being left, so http -> https -> http is refused too.
  if (target.scheme == "http" && originOf(_currentUrl).scheme != "http") {
    fail("Refused redirect (%ld) from https to http", code);
    refused = true;
    return {};
  }
  // Plain http never leaves the machine: only a loopback server is followed
  // over it.
  if (target.scheme == "http" && !isLoopbackLiteral(target.host)) {
    fail("Refused redirect (%ld) to plain http off this machine", code);
    refused = true;
    return {};
  }
  return next;
}

void HttpTransfer::fail(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(_errorBuffer, kErrorBufferSize, format, arguments);
  va_end(arguments);
}

size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* transfer) {
  auto* self = static_cast<HttpTransfer*>(transfer);
  const size_t bytes = size * count;
  std::vector<char>& body = *self->_response->getResponseData();
  // Counted after decoding, so a small compressed body cannot grow past the cap.
  if (bytes > self->_settings.responseSizeLimit - std::min(body.size(), self->_settings.responseSizeLimit)) {
    self->_bodyTooLarge = true;
    return 0;  // anything but `bytes` ends the transfer
  }
  body.insert(body.end(), data, data + bytes);
  return bytes;
}

size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* transfer) {
  auto* self = static_cast<HttpTransfer*>(transfer);
  const size_t bytes = size * count;
  std::vector<char>& header = *self->_response->getResponseHeader();
  header.insert(header.end(), data, data + bytes);
  return bytes;
}

}  // namespace engine::network
