// A small HTTP/1.1 server on 127.0.0.1 for the client's tests, plain or over
// TLS. It serves one connection at a time on a thread of its own, answers each
// request with what the test's handler returns and closes the connection, and
// remembers every request it received. Every wait it does is bounded.
#pragma once

#include <openssl/ssl.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace networktest {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;

struct ReceivedRequest {
  std::string method;
  std::string target;
  HeaderLines headers;
  std::string body;

  // The value of the first header of that name (any case); empty when absent.
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
};

struct Reply {
  int status = 200;
  HeaderLines headers;
  std::string body;
  // Reads the request and never answers; the connection stays open until the
  // client gives up or the server stops.
  bool silent = false;
  // The body goes out in this many pieces, `pieceGap` apart.
  int pieces = 1;
  std::chrono::milliseconds pieceGap{0};
};

// Certificate chain and key of a TLS server, as PEM files.
struct TlsIdentity {
  std::string certificateFile;
  std::string keyFile;
};

class TestHttpServer {
 public:
  using Handler = std::function<Reply(const ReceivedRequest&)>;

  // Starts listening on an ephemeral port; with an identity it speaks TLS.
  explicit TestHttpServer(Handler handler, const TlsIdentity* tls = nullptr);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  uint16_t port() const { return _port; }
  // "http://127.0.0.1:<port>" (or https) followed by the path.
  std::string url(const std::string& path) const;

  std::vector<ReceivedRequest> requests() const;
  // Waits at most `limit` for the server to have received `count` requests.
  bool waitForRequests(size_t count, std::chrono::milliseconds limit) const;

 private:
  class Connection;

  void serve();
  void serveConnection(int socket);
  bool readRequest(Connection& connection, ReceivedRequest& request);
  void answer(Connection& connection, const Reply& reply);
  // Waits until the socket can be read or the server stops; false on stop or
  // after `limit`.
  bool waitReadable(int socket, std::chrono::milliseconds limit) const;
  // True when the server was asked to stop within `limit`.
  bool stopRequestedWithin(std::chrono::milliseconds limit) const;

  Handler _handler;
  SSL_CTX* _tls = nullptr;
  int _listener = -1;
  int _wakePipe[2] = {-1, -1};
  uint16_t _port = 0;
  std::thread _thread;

  mutable std::mutex _mutex;
  mutable std::condition_variable _received;
  std::vector<ReceivedRequest> _requests;
};

}  // namespace networktest
