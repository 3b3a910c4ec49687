// The debug console's server: listening, the select loop on its own thread,
// reading command lines and running them against the command table.
#include "engine/base/Console.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

namespace engine {

namespace {
constexpr int kBacklog = 50;
constexpr size_t kLineBuffer = 512;
constexpr size_t kCommandWordLength = 6;  // "upload"
constexpr float kMaxLoadFactor = 1.0f;
// Nothing is exposed beyond this machine unless a developer asks for it.
constexpr const char* kLoopbackAddress = "127.0.0.1";

}  // namespace

Console::Console() {
  FD_ZERO(&_read_set);
  _commands.max_load_factor(kMaxLoadFactor);
  registerBuiltinCommands();
}

Console::~Console() {
  stop();
  for (auto& entry : _commands) delete entry.second;
}

// ---- Command table ----

void Console::addCommand(const Command& command) {
  auto* copy = new Command(command);
  Command*& slot = _commands[command.getName()];
  delete slot;
  slot = copy;
}

void Console::addSubCommand(const std::string& commandName, const Command& subCommand) {
  const auto found = _commands.find(commandName);
  if (found != _commands.end()) found->second->addSubCommand(subCommand);
}

void Console::addSubCommand(Command& command, const Command& subCommand) {
  command.addSubCommand(subCommand);
}

const Console::Command* Console::getCommand(const std::string& name) const {
  const auto found = _commands.find(name);
  return found == _commands.end() ? nullptr : found->second;
}

const Console::Command* Console::getSubCommand(const std::string& commandName,
                                               const std::string& subCommandName) const {
  const Command* command = getCommand(commandName);
  return command ? command->getSubCommand(subCommandName) : nullptr;
}

const Console::Command* Console::getSubCommand(const Command& command,
                                               const std::string& subCommandName) const {
  return command.getSubCommand(subCommandName);
}

void Console::delCommand(const std::string& name) {
  const auto found = _commands.find(name);
  if (found == _commands.end()) return;
  delete found->second;
  _commands.erase(found);
}

void Console::delSubCommand(const std::string& commandName, const std::string& subCommandName) {
  const auto found = _commands.find(commandName);
  if (found != _commands.end()) found->second->delSubCommand(subCommandName);
}

void Console::delSubCommand(Command& command, const std::string& subCommandName) {
  command.delSubCommand(subCommandName);
}

// ---- Server ----

bool Console::listenOnTCP(int port) {
  const std::string service = std::to_string(port);
  const std::string host = _bindAddress.empty() ? kLoopbackAddress : _bindAddress;
  addrinfo hints{};
  hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST;
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  if (const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &results); error != 0) {
    std::fprintf(stderr, "net_listen error for %s: %s", service.c_str(), ::gai_strerror(error));
    return false;
  }

  int listenfd = -1;
  const addrinfo* bound = nullptr;
  for (const addrinfo* address = results; address != nullptr; address = address->ai_next) {
    listenfd = ::socket(address->ai_family, address->ai_socktype, address->ai_protocol);
    if (listenfd < 0) continue;
    const int on = 1;
    ::setsockopt(listenfd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (::bind(listenfd, address->ai_addr, address->ai_addrlen) == 0) {
      bound = address;
      break;
    }
    ::close(listenfd);
    listenfd = -1;
  }
  if (bound == nullptr) {
    std::perror("net_listen:");
    ::freeaddrinfo(results);
    return false;
  }
  ::listen(listenfd, kBacklog);

  _isIpv6Server = bound->ai_family == AF_INET6;
  const void* raw =
      _isIpv6Server
          ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(bound->ai_addr)->sin6_addr)
          : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(bound->ai_addr)->sin_addr);
  char text[INET6_ADDRSTRLEN] = "";
  if (::inet_ntop(bound->ai_family, raw, text, sizeof(text)) == nullptr) {
    std::perror("inet_ntop");
  } else if (_isIpv6Server) {
    engine::log("Console: IPV6 server is listening on [%s]:%d", text, port);
  } else {
    engine::log("Console: IPV4 server is listening on %s:%d", text, port);
  }
  ::freeaddrinfo(results);

  if (!listenOnFileDescriptor(listenfd)) {
    ::close(listenfd);
    return false;
  }
  return true;
}

bool Console::listenOnFileDescriptor(int fd) {
  if (_running) {
    engine::log("Console already started. 'stop' it before calling 'listen' again");
    return false;
  }
  _listenfd = fd;
  _endThread = false;
  _running = true;
  _thread = std::thread(&Console::loop, this);
  return true;
}

void Console::stop() {
  if (!_running) return;
  _endThread = true;
  if (_thread.joinable()) _thread.join();
}

void Console::log(const char* text) {
  if (!_sendDebugStrings) return;
  std::lock_guard<std::mutex> lock(_debugStringsMutex);
  _debugStrings.emplace_back(text);
}

void Console::runOnMainThread(std::function<void()> task) {
  Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(task));
}

ssize_t Console::receiveByte(int fd, char* byte) {
  for (;;) {
    const ssize_t received = ::recv(fd, byte, 1, 0);
    if (received >= 0 || errno != EINTR) return received;
  }
}

// ---- Loop ----

void Console::loop() {
  FD_ZERO(&_read_set);
  FD_SET(_listenfd, &_read_set);
  _maxfd = _listenfd;

  while (!_endThread) {
    fd_set copySet = _read_set;
    timeval timeout{1, 0};
    int ready = ::select(_maxfd + 1, &copySet, nullptr, nullptr, &timeout);
    if (ready == -1) {
      if (errno != EINTR) engine::log("Abnormal error in select()\n");
      continue;
    }
    if (ready > 0) {
      if (FD_ISSET(_listenfd, &copySet)) {
        addClient();
        --ready;
      }
      const std::vector<int> clients = _fds;
      for (int fd : clients) {
        if (ready <= 0) break;
        if (!FD_ISSET(fd, &copySet)) continue;
        int waiting = 0;
        if (::ioctl(fd, FIONREAD, &waiting) < 0) {
          engine::log("Abnormal error in ioctl()\n");
          break;
        }
        if (waiting == 0 || isShutDown(fd) || !parseCommand(fd)) dropClient(fd);
        --ready;
      }
    }

    // Forwarded log lines go out also after a time-out; a busy lock leaves
    // them for a later pass rather than stalling the loop.
    std::unique_lock<std::mutex> lock(_debugStringsMutex, std::try_to_lock);
    if (lock.owns_lock() && !_debugStrings.empty()) {
      for (const std::string& line : _debugStrings) {
        for (int fd : _fds) Utility::sendToConsole(fd, line.data(), line.size());
      }
      _debugStrings.clear();
    }
  }

  for (int fd : _fds) ::close(fd);
  _fds.clear();
  ::close(_listenfd);
  _listenfd = -1;
  _running = false;
}

void Console::addClient() {
  sockaddr_storage address{};
  socklen_t length = _isIpv6Server ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  const int fd = ::accept(_listenfd, reinterpret_cast<sockaddr*>(&address), &length);
  if (fd < 0) return;
  FD_SET(fd, &_read_set);
  _fds.push_back(fd);
  _maxfd = std::max(_maxfd, fd);
  Utility::sendPrompt(fd);
}

void Console::dropClient(int fd) {
  FD_CLR(fd, &_read_set);
  std::erase(_fds, fd);
  ::close(fd);
}

bool Console::isShutDown(int fd) {
  // A client that stopped reading is shut down by the sending side; the socket
  // then reports a hang-up, whatever it still holds to be read.
  pollfd state{fd, POLLIN, 0};
  return ::poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR)) != 0;
}

bool Console::isClient(int fd) const { return std::find(_fds.begin(), _fds.end(), fd) != _fds.end(); }

// ---- Reading and running lines ----

ssize_t Console::readBytes(int fd, char* buffer, size_t maxlen, bool* more) {
  *more = false;
  for (size_t n = 0; n < maxlen; ++n) {
    char c = 0;
    const ssize_t received = receiveByte(fd, &c);
    if (received < 0) return -1;
    if (received == 0) return 0;
    buffer[n] = c;
    if (c == '\n') return static_cast<ssize_t>(n);
  }
  *more = true;
  return static_cast<ssize_t>(maxlen);
}

ssize_t Console::readline(int fd, char* buffer, size_t maxlen) {
  size_t n = 0;
  for (; n + 1 < maxlen; ++n) {
    char c = 0;
    const ssize_t received = receiveByte(fd, &c);
    if (received < 0) return -1;
    if (received == 0) return 0;
    buffer[n] = c;
    if (c == '\n') {
      buffer[n + 1] = '\0';
      return static_cast<ssize_t>(n);
    }
  }
  buffer[n] = '\0';
  return static_cast<ssize_t>(n);
}

bool Console::parseCommand(int fd) {
  char buffer[kLineBuffer] = {};
  bool more = false;
  const ssize_t firstRead = readBytes(fd, buffer, kCommandWordLength, &more);
  if (firstRead < 0) return false;

  if (more && std::memcmp(buffer, "upload", kCommandWordLength) == 0) {
    char next = 0;
    if (receiveByte(fd, &next) == 1 && next == ' ') {
      commandUpload(fd);
    } else {
      const char* message = "upload: invalid args! Type 'help' for options\n";
      Utility::sendToConsole(fd, message, std::strlen(message));
    }
    Utility::sendPrompt(fd);
    return true;
  }

  size_t length = 0;
  if (more) {
    // The rest of the line goes into the same buffer, its newline included.
    const ssize_t rest = readline(fd, buffer + kCommandWordLength, kLineBuffer - kCommandWordLength);
    if (rest < 0) {
      Utility::sendPrompt(fd);
      const char* message = "Unknown error!\n";
      Utility::sendToConsole(fd, message, std::strlen(message));
      return false;
    }
    length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n') --length;
  } else {
    // The read stopped at the newline (its index) or at the end of the stream.
    length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n') --length;
  }

  const std::string line(buffer, length);
  for (std::string piece : Utility::split(line, _commandSeparator)) {
    try {
      performCommand(fd, Utility::trim(piece));
    } catch (const std::runtime_error& error) {
      Utility::sendToConsole(fd, error.what(), std::strlen(error.what()));
      break;
    }
    // "exit" has closed this client: nothing more goes to it.
    if (!isClient(fd)) return true;
  }
  Utility::sendPrompt(fd);
  return true;
}

void Console::performCommand(int fd, const std::string& command) { Command::perform(_commands, fd, command); }

}  // namespace engine
