// Text helpers and the sending rules of the debug console's connections.
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Console.h"
#include "engine/platform/GLView.h"

namespace engine {

namespace {
constexpr size_t kSendChunk = 512;
constexpr size_t kFormatBuffer = 16386;
constexpr size_t kTabWidth = 8;
constexpr size_t kHelpTabStops = 3;

std::string& prompt() {
  static std::string text = "> ";
  return text;
}

// How long one send may wait for a client to make room before the client
// counts as not reading.
constexpr int kStalledClientMilliseconds = 500;

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Sends never block the console's single thread: a client that does not read
// would otherwise stall every other client. Such a client is shut down, and the
// console's loop drops it when it sees the closed connection.
ssize_t sendWithoutBlocking(int fd, const char* bytes, size_t length, int flags) {
  ssize_t total = 0;
  size_t sent = 0;
  while (sent < length) {
    const ssize_t n =
        ::send(fd, bytes + sent, std::min(kSendChunk, length - sent), flags | MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      total += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{fd, POLLOUT, 0};
      if (::poll(&writable, 1, kStalledClientMilliseconds) > 0 && (writable.revents & POLLOUT) != 0) continue;
    }
    ::shutdown(fd, SHUT_RDWR);
    break;
  }
  return total;
}
}  // namespace

const std::string& Console::Utility::getPrompt() { return prompt(); }

void Console::Utility::setPrompt(const std::string& text) { prompt() = text; }

std::string& Console::Utility::ltrim(std::string& text) {
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), [](char c) { return !isSpace(c); }));
  return text;
}

std::string& Console::Utility::rtrim(std::string& text) {
  text.erase(std::find_if(text.rbegin(), text.rend(), [](char c) { return !isSpace(c); }).base(), text.end());
  return text;
}

std::string& Console::Utility::trim(std::string& text) { return ltrim(rtrim(text)); }

std::vector<std::string> Console::Utility::split(const std::string& text, char delimiter) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(delimiter, start);
    if (end == std::string::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

bool Console::Utility::isFloat(const std::string& text) {
  if (text.empty() || isSpace(text.front())) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

bool Console::Utility::parseResolution(const std::string& args, float& width, float& height, int& policy) {
  float w = 0.0f;
  float h = 0.0f;
  int p = 0;
  if (std::sscanf(args.c_str(), "%f %f %d", &w, &h, &p) != 3) return false;
  // "nan" and "inf" read as numbers, and a window scaled by them is lost.
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0.0f || h <= 0.0f) return false;
  if (p < 0 || p >= static_cast<int>(ResolutionPolicy::UNKNOWN)) return false;
  width = w;
  height = h;
  policy = p;
  return true;
}

ssize_t Console::Utility::sendToConsole(int fd, const void* buffer, size_t length, int flags) {
  const std::string& promptText = getPrompt();
  if (length == promptText.size() && std::memcmp(buffer, promptText.data(), length) == 0) {
    std::fprintf(stderr, "bad parameter error: a buffer is the prompt string.\n");
    return 0;
  }
  return sendWithoutBlocking(fd, static_cast<const char*>(buffer), length, flags);
}

ssize_t Console::Utility::sendFormatted(int fd, const char* format, ...) {
  char buffer[kFormatBuffer];
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(buffer, sizeof(buffer) - 1, format, arguments);
  va_end(arguments);
  if (written < 0) return 0;
  return sendToConsole(fd, buffer, std::strlen(buffer));
}

void Console::Utility::sendPrompt(int fd) {
  const std::string& promptText = getPrompt();
  sendWithoutBlocking(fd, promptText.data(), promptText.size(), 0);
}

void Console::Utility::sendHelp(int fd, const std::unordered_map<std::string, Command*>& commands,
                                const char* heading) {
  sendToConsole(fd, heading, std::strlen(heading));
  for (const auto& [name, command] : commands) {
    if (command->getHelp().empty()) continue;
    sendFormatted(fd, "\t%s", name.c_str());
    // Aligns the help texts on the third tab stop after the tab before the name.
    const size_t tabs = name.size() < kHelpTabStops * kTabWidth ? kHelpTabStops - name.size() / kTabWidth : 0;
    for (size_t i = 0; i < tabs; ++i) sendFormatted(fd, "%s", "\t");
    sendFormatted(fd, "%s\n", command->getHelp().c_str());
  }
}

}  // namespace engine
