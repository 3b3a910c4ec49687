#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"

extern char** environ;

namespace platform {
namespace {
// The only kinds of address the application hands to the desktop: web pages
// and mail. Anything else (file:, custom schemes) could start arbitrary programs.
constexpr const char* kAllowedSchemes[] = {"http", "https", "mailto"};

bool hasAllowedScheme(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(std::begin(kAllowedSchemes), std::end(kAllowedSchemes),
                     [&](const char* allowed) { return scheme == allowed; });
}
// Percent-encoding as HTML forms do it: a space becomes "+", every byte but the
// unreserved ones becomes %XX, so no text can add fields to the mailto address.
std::string formEncoded(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      encoded.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      encoded.push_back('+');
    } else {
      encoded.push_back('%');
      encoded.push_back(hex[c >> 4]);
      encoded.push_back(hex[c & 15]);
    }
  }
  return encoded;
}

// Starts the desktop's opener with the URL as its only argument.
bool startOpener(const char* opener, const std::string& url) {
  std::string program = opener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) return false;
  // The opener may outlive the call by a while; reaping it on the side keeps
  // the caller from waiting and leaves no zombie behind.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace

// $HALCY_URL_OPENER names a program that stands in for xdg-open in tests; it gets
// the same single argument.
bool openUrl(const std::string& url) {
  const char* standIn = std::getenv("HALCY_URL_OPENER");
  const char* opener = standIn != nullptr && *standIn != '\0' ? standIn : "xdg-open";
  return hasAllowedScheme(url) && startOpener(opener, url);
}

bool tryOpenUrl(const std::string& url) {
  openUrl(url);
  return true;
}

std::string mailtoText(const std::vector<std::string>& recipients, const std::string& subject,
                       const std::string& body) {
  std::string joined;
  for (const std::string& recipient : recipients) {
    if (!joined.empty()) joined += ",";
    joined += recipient;
  }
  return "mailto:" + joined + "?subject=" + formEncoded(subject) + "&body=" + formEncoded(body);
}

bool sendMail(const std::vector<std::string>& recipients, const std::string& subject, const std::string& body) {
  // A recipient holding '?', '&' or a line break would add header fields of its own.
  for (const std::string& recipient : recipients) {
    if (recipient.find_first_of("?&#\r\n") != std::string::npos) return false;
  }
  return startOpener("xdg-email", mailtoText(recipients, subject, body));
}

}  // namespace platform
