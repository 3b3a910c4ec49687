/*
 * Decides which addresses may be used and how they appear in the log. The checks go through
 * originOf, which reduces an address to a comparable scheme, host and port, and an invalid origin
 * makes each of them answer false. Loopback is judged from the literal form of the host, with no
 * name lookup. httpLogAddress edits the text without parsing it, so it also handles addresses the
 * checks refuse.
 */
#include "online/PEHttpAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>

#include "utils/PEStringUtils.h"
#include "utils/PEUrl.h"

namespace {

constexpr const char* kLogMask = kHttpLogMask;
// Path markers whose following segment carries a token.
constexpr const char* kTokenMarkers[] = {"/apps/", "/works/deliver/"};

// Scheme, host and port of an http or https address; `valid` false otherwise.
struct HttpOrigin {
  bool valid = false;
  std::string scheme;
  std::string host;
  std::string port;
};

bool hasUnsafeCharacter(const std::string& url) {
  return std::any_of(url.begin(), url.end(), [](char c) {
    // Without the cast, bytes of UTF-8 characters would be negative where char is signed and would
    // count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f || c == '\\';
  });
}

HttpOrigin originOf(const std::string& url) {
  HttpOrigin origin;
  if (url.empty() || hasUnsafeCharacter(url)) return origin;
  const PEUrl parsed(url);
  if (!parsed.valid || (parsed.scheme != "http" && parsed.scheme != "https") || parsed.host.empty()) return origin;
  origin.scheme = parsed.scheme;
  origin.host = parsed.host;
  toLowerCase(origin.host);
  // Filling in the default keeps the port from being empty, which the size() - 1 below depends on.
  // A port of "000" keeps its last digit and becomes "0".
  origin.port = parsed.port.empty() ? (parsed.scheme == "https" ? "443" : "80") : parsed.port;
  // "080" and "80" are one port.
  origin.port.erase(0, std::min(origin.port.find_first_not_of('0'), origin.port.size() - 1));
  origin.valid = true;
  return origin;
}

bool isLoopbackLiteral(const std::string& host) {
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

}  // namespace

bool isLoopbackHttpAddress(const std::string& url) {
  const HttpOrigin origin = originOf(url);
  return origin.valid && isLoopbackLiteral(origin.host);
}

bool isPermittedHttpAddress(const std::string& url) {
  const HttpOrigin origin = originOf(url);
  if (!origin.valid) return false;
  return origin.scheme == "https" || isLoopbackLiteral(origin.host);
}

bool isSameHttpOrigin(const std::string& first, const std::string& second) {
  const HttpOrigin a = originOf(first);
  const HttpOrigin b = originOf(second);
  return a.valid && b.valid && a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

std::string httpLogAddress(const std::string& url) {
  std::string shown = url.substr(0, url.find_first_of("?#"));
  for (const char* marker : kTokenMarkers) {
    const std::string text = marker;
    size_t at = shown.find(text);
    while (at != std::string::npos) {
      const size_t begin = at + text.size();
      size_t end = shown.find('/', begin);
      if (end == std::string::npos) end = shown.size();
      shown.replace(begin, end - begin, kLogMask);
      at = shown.find(text, begin + std::char_traits<char>::length(kLogMask));
    }
  }
  return shown;
}
