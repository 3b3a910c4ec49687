// The director's debug console serving a real TCP connection on the loopback
// address, and a client that waits for answers with a bounded timeout.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "engine/base/Console.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"

namespace enginetest {

// How long a client waits for an answer before the test fails; answers
// normally arrive within milliseconds.
inline constexpr std::chrono::milliseconds kAnswerTimeout{5000};

// A free port on the loopback address, chosen by the system.
inline int ephemeralPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

class ConsoleClient {
 public:
  // A receive buffer size other than 0 is set before connecting.
  explicit ConsoleClient(int port, int receiveBuffer = 0) {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) ::setsockopt(_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~ConsoleClient() { ::close(_fd); }
  ConsoleClient(const ConsoleClient&) = delete;
  ConsoleClient& operator=(const ConsoleClient&) = delete;

  void send(const std::string& text) const { ::send(_fd, text.data(), text.size(), MSG_NOSIGNAL); }

  // Everything received until the text ends with `suffix` (the prompt, most
  // often); what came so far when the time-out or the end of the stream hits.
  std::string readUntil(const std::string& suffix) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
    while (!endsWith(suffix)) {
      if (!waitForBytes(deadline)) break;
    }
    std::string answer;
    answer.swap(_received);
    return answer;
  }

  // True when the console closes the connection in time.
  bool closedByPeer() {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
    while (waitForBytes(deadline)) {
    }
    return _closed;
  }

  // True when the console drops the connection in time, waited for without
  // reading anything, as a client that does not read would see it.
  bool droppedWithoutReading() {
    pollfd entry{_fd, POLLRDHUP, 0};
    const int waited = ::poll(&entry, 1, static_cast<int>(kAnswerTimeout.count()));
    return waited > 0 && (entry.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0;
  }

  bool connected = false;

 private:
  bool endsWith(const std::string& suffix) const {
    return _received.size() >= suffix.size() &&
           _received.compare(_received.size() - suffix.size(), suffix.size(), suffix) == 0;
  }
  // Appends what arrives; false at the deadline or the end of the stream.
  bool waitForBytes(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{_fd, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t received = ::recv(_fd, buffer, sizeof(buffer), 0);
    if (received <= 0) {
      _closed = true;
      return false;
    }
    _received.append(buffer, static_cast<size_t>(received));
    return true;
  }

  int _fd = -1;
  bool _closed = false;
  std::string _received;
};

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director = engine::Director::getInstance();
    view = new engine::GLView();
    view->setFrameSize(480, 320);
    director->setOpenGLView(view);
    view->release();  // the director holds it now
    console = director->getConsole();
    port = ephemeralPort();
    ASSERT_TRUE(console->listenOnTCP(port));
  }
  void TearDown() override {
    console->stop();
    director->end();
    director->mainLoop();
    engine::PoolManager::destroyInstance();
  }

  // A connected client that has read its first prompt.
  std::unique_ptr<ConsoleClient> connect() {
    auto client = std::make_unique<ConsoleClient>(port);
    EXPECT_TRUE(client->connected);
    EXPECT_EQ(client->readUntil("> "), "> ");
    return client;
  }

  // Sends one line and returns the answer up to and including its prompt.
  static std::string ask(ConsoleClient& client, const std::string& line) {
    client.send(line + "\n");
    return client.readUntil("> ");
  }

  // Runs the tasks the console posted to the main thread.
  void runMainThreadTasks() { director->getScheduler()->update(0.0f); }

  engine::Director* director = nullptr;
  engine::Console* console = nullptr;
  engine::GLView* view = nullptr;
  int port = 0;
};

}  // namespace enginetest
