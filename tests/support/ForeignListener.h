// Someone listening at the running instance's socket path who is not our
// running instance: a process of its own that binds the path, listens (as
// another user when one is named: the credentials a client sees are those of
// the listen), takes one connection, reads what a launch sends and answers as
// a running instance would once it has a whole message. What it heard is told
// back when it is asked.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/HandOverReader.h"

namespace halcytest {

class ForeignListener {
 public:
  // Listens at the path as the user `uid`, or as this process's user for -1,
  // and waits `patienceMs` for a launch to connect.
  explicit ForeignListener(const std::string& path, uid_t uid = static_cast<uid_t>(-1), int patienceMs = 3000)
      : _patienceMs(patienceMs) {
    if (::pipe(_heard) != 0 || ::pipe(_ready) != 0) std::abort();
    _child = ::fork();
    if (_child == 0) serve(path, uid);
    ::close(_heard[1]);
    ::close(_ready[1]);
    char ready = 0;
    _listening = ::read(_ready[0], &ready, 1) == 1 && ready == 'L';
    ::close(_ready[0]);
  }
  ~ForeignListener() { heard(); }
  ForeignListener(const ForeignListener&) = delete;
  ForeignListener& operator=(const ForeignListener&) = delete;

  bool listening() const { return _listening; }

  // The bytes it was sent (it waits for a launch as long as it was told).
  std::string heard() {
    if (_child > 0) {
      char buffer[4096];
      for (ssize_t got; (got = ::read(_heard[0], buffer, sizeof buffer)) > 0;) _bytes.append(buffer, got);
      ::close(_heard[0]);
      int status = 0;
      ::waitpid(_child, &status, 0);
      _child = -1;
    }
    return _bytes;
  }

 private:
  [[noreturn]] void serve(const std::string& path, uid_t uid) {
    ::close(_heard[0]);
    ::close(_ready[0]);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
      ::_exit(2);
    if (uid != static_cast<uid_t>(-1) &&
        (::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)) {
      ::_exit(3);
    }
    if (::listen(listener, 1) != 0 || ::write(_ready[1], "L", 1) != 1) ::_exit(4);
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, _patienceMs) == 1) {
      const int connection = ::accept(listener, nullptr, nullptr);
      platform::HandOverReader reader;
      char buffer[4096];
      while (connection >= 0 && reader.state() == platform::HandOverReader::State::Reading) {
        pollfd incoming{connection, POLLIN, 0};
        if (::poll(&incoming, 1, 3000) != 1) break;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        if (::write(_heard[1], buffer, static_cast<size_t>(got)) != got) break;
        reader.feed(buffer, static_cast<size_t>(got));
      }
      if (reader.state() == platform::HandOverReader::State::Complete)
        ::send(connection, "Q", 1, MSG_NOSIGNAL);
      if (connection >= 0) ::close(connection);
    }
    ::unlink(path.c_str());
    ::_exit(0);
  }

  int _patienceMs;
  int _heard[2] = {-1, -1};
  int _ready[2] = {-1, -1};
  pid_t _child = -1;
  bool _listening = false;
  std::string _bytes;
};

}  // namespace halcytest
