#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/HandOverReader.h"
#include "platform/Platform.h"

namespace platform {
namespace {

// How long either side waits for the other before giving up: a launch that hangs
// must not hold up the running application's listener, nor a new launch forever.
constexpr int kPatienceSeconds = 5;
constexpr char kQueued = 'Q';

bool addressFor(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof(*address));
  address->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(address->sun_path)) return false;
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

void setPatience(int fd) {
  timeval patience{kPatienceSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof(patience));
}

// Whether the socket's folder is ours alone: owned by this user and writable by
// nobody else. In a folder others may write to (a shared one of mode 1777, as
// /tmp), anyone could be the one listening at our socket's name, or put
// something else there.
bool folderIsOurs(const std::string& socketPath) {
  const size_t slash = socketPath.rfind('/');
  if (slash == std::string::npos) return false;
  const std::string folder = slash == 0 ? "/" : socketPath.substr(0, slash);
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether the process at the other end of the connection (for a launch, the
// one that listens) runs as this user.
bool peerIsUs(int connection) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// A connected socket to whoever listens at the path, or -1.
int connectTo(const std::string& path) {
  sockaddr_un address{};
  if (!addressFor(path, &address)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  setPatience(fd);
  return fd;
}

bool sendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    sent += static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

std::string SingleInstance::defaultSocketPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') return "";
  std::string folder = runtime;
  if (folder.back() != '/') folder.push_back('/');
  return folder + kBundleId + ".socket";
}

SingleInstance::SingleInstance(std::string socketPath) : _socketPath(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
  if (_server.joinable()) {
    char stop = 0;
    while (::write(_wake[1], &stop, 1) < 0 && errno == EINTR) {
    }
    _server.join();
  }
  for (int fd : {_wake[0], _wake[1]}) {
    if (fd >= 0) ::close(fd);
  }
  if (_listener >= 0) {
    ::close(_listener);
    ::unlink(_socketPath.c_str());
  }
}

bool SingleInstance::handOver(const std::vector<std::string>& items) const {
  // The URLs and paths of a launch are the user's own: they go only to an
  // instance of this user, found in a folder nobody else can write to.
  // Anything else and this launch runs as the first one.
  if (!folderIsOurs(_socketPath)) return false;
  int fd = connectTo(_socketPath);
  if (fd < 0) return false;
  if (!peerIsUs(fd)) {
    ::close(fd);
    return false;
  }
  bool delivered = sendAll(fd, HandOverReader::encode(items));
  char answer = 0;
  ssize_t count = 0;
  while (delivered && (count = ::recv(fd, &answer, 1, 0)) < 0 && errno == EINTR) {
  }
  ::close(fd);
  return delivered && count == 1 && answer == kQueued;
}

bool SingleInstance::listen(OpenedUrlQueue& queue) {
  if (_listener >= 0) return true;
  sockaddr_un address{};
  // No launch hands anything to a socket in a folder others can write to, so
  // none is made there.
  if (!addressFor(_socketPath, &address) || !folderIsOurs(_socketPath)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  mode_t previous = ::umask(0077);
  bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  if (!bound && errno == EADDRINUSE) {
    // A socket nobody answers on is left from an instance that crashed.
    int other = connectTo(_socketPath);
    if (other >= 0) {
      ::close(other);
    } else if (::unlink(_socketPath.c_str()) == 0) {
      bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
  }
  ::umask(previous);
  if (!bound || ::listen(fd, 8) != 0 || ::pipe2(_wake, O_CLOEXEC) != 0) {
    if (bound) ::unlink(_socketPath.c_str());
    ::close(fd);
    return false;
  }
  _listener = fd;
  _server = std::thread([this, &queue] { serve(queue); });
  return true;
}

void SingleInstance::serve(OpenedUrlQueue& queue) {
  for (;;) {
    pollfd watched[2] = {{_listener, POLLIN, 0}, {_wake[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[1].revents != 0) return;
    if ((watched[0].revents & POLLIN) == 0) continue;
    int connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    setPatience(connection);
    // Only the same user may hand us URLs, however the socket was reached.
    if (peerIsUs(connection)) receive(connection, queue);
    ::close(connection);
  }
}

void SingleInstance::receive(int connection, OpenedUrlQueue& queue) const {
  HandOverReader reader;
  char buffer[4096];
  while (reader.state() == HandOverReader::State::Reading) {
    ssize_t count = ::recv(connection, buffer, sizeof(buffer), 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    reader.feed(buffer, static_cast<size_t>(count));
  }
  // A message cut short or malformed delivers nothing, so nothing arrives twice
  // when the launch retries or runs on its own.
  if (reader.state() != HandOverReader::State::Complete) return;
  queue.push(reader.items());
  sendAll(connection, std::string(1, kQueued));
}

}  // namespace platform
