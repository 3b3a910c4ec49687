#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace networktest {
namespace {

using namespace std::chrono_literals;

// The longest a single read or write may wait for the other side.
constexpr auto kIoLimit = 5s;
// The longest a silent reply holds the connection.
constexpr auto kSilenceLimit = 60s;
// Checked before each read, so the text can exceed this by up to one 4096-byte buffer before it is
// rejected.
constexpr size_t kMaxHeadBytes = 64 * 1024;

// Header names ignore case. The casts are needed because tolower is undefined for negative char
// values.
bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Also cuts a trailing carriage return: " ja \r" becomes "ja". Text of blanks alone gives an empty
// string.
std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t\r");
  return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 307:
      return "Temporary Redirect";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

}  // namespace

// The first match wins when a name is repeated. A missing line and an empty value both give an
// empty string; hasHeader tells them apart.
std::string ReceivedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (sameName(key, name)) return value;
  }
  return {};
}

bool ReceivedRequest::hasHeader(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& line) { return sameName(line.first, name); });
}

// One accepted socket, with TLS over it when the server speaks TLS.
class TestHttpServer::Connection {
 public:
  // Takes over both the socket and the TLS object; the destructor ends TLS first, since its
  // closing message still needs the open socket.
  Connection(int socket, SSL* ssl) : _socket(socket), _ssl(ssl) {}
  ~Connection() {
    if (_ssl != nullptr) {
      SSL_shutdown(_ssl);
      SSL_free(_ssl);
    }
    ::close(_socket);
  }

  int socket() const { return _socket; }
  // Bytes already decrypted and waiting, which poll() cannot see.
  bool hasBuffered() const { return _ssl != nullptr && SSL_pending(_ssl) > 0; }

  // Both branches return a positive byte count, or zero or less at the end of the stream or on
  // failure, which is what callers test for.
  long read(char* buffer, size_t size) {
    if (_ssl != nullptr) return SSL_read(_ssl, buffer, static_cast<int>(size));
    return ::recv(_socket, buffer, size, 0);
  }

  bool write(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      // A call may take only part of the bytes, so the loop goes on from what was sent.
      // MSG_NOSIGNAL makes a plain send to a closed peer return an error instead of raising
      // SIGPIPE.
      long n = _ssl != nullptr ? SSL_write(_ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                               : ::send(_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int _socket;
  SSL* _ssl;
};

TestHttpServer::TestHttpServer(Handler handler, const TlsIdentity* tls) : _handler(std::move(handler)) {
  if (tls != nullptr) {
    _tls = SSL_CTX_new(TLS_server_method());
    if (_tls == nullptr || SSL_CTX_use_certificate_chain_file(_tls, tls->certificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(_tls, tls->keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
      throw std::runtime_error("test server: cannot load the TLS identity");
    }
  }
  if (::pipe(_wakePipe) != 0) throw std::runtime_error("test server: no pipe");
  _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one, so servers
  // can run side by side.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(_listener, 16) != 0 ||
      ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  _port = ntohs(address.sin_port);
  // Started last, because the thread uses the members set above. The socket already listens, so a
  // client may connect to url() as soon as the constructor returns.
  _thread = std::thread([this] { serve(); });
}

TestHttpServer::~TestHttpServer() {
  char stop = 's';
  // Nobody reads this byte, so the pipe stays readable and each later wait sees the stop as well.
  [[maybe_unused]] ssize_t written = ::write(_wakePipe[1], &stop, 1);
  // The thread still uses the descriptors and the TLS context, so they may be released only after
  // it has ended.
  _thread.join();
  ::close(_listener);
  ::close(_wakePipe[0]);
  ::close(_wakePipe[1]);
  if (_tls != nullptr) SSL_CTX_free(_tls);
}

std::string TestHttpServer::url(const std::string& path) const {
  return std::string(_tls != nullptr ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
}

// Returns a copy made under the lock, so the caller can go through it while the server keeps
// recording.
std::vector<ReceivedRequest> TestHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _requests;
}

bool TestHttpServer::waitForRequests(size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(_mutex);
  // The condition is tested before waiting, so requests that arrived earlier count too. False
  // means the limit passed first.
  return _received.wait_for(lock, limit, [&] { return _requests.size() >= count; });
}

bool TestHttpServer::waitReadable(int socket, std::chrono::milliseconds limit) const {
  pollfd watched[2] = {{socket, POLLIN, 0}, {_wakePipe[0], POLLIN, 0}};
  if (::poll(watched, 2, static_cast<int>(limit.count())) <= 0) return false;
  // A stop wins even when the socket has data as well. False therefore means a timeout, a poll
  // error or a stop.
  return (watched[1].revents & POLLIN) == 0;
}

// Serves as a sleep that a stop can cut short: it returns false once the limit has passed quietly.
bool TestHttpServer::stopRequestedWithin(std::chrono::milliseconds limit) const {
  pollfd watched{_wakePipe[0], POLLIN, 0};
  return ::poll(&watched, 1, static_cast<int>(limit.count())) > 0;
}

void TestHttpServer::serve() {
  for (;;) {
    if (!waitReadable(_listener, kSilenceLimit)) {
      // A failed wait may be a mere timeout, so the pipe is asked again without waiting; only a
      // stop ends the loop.
      if (stopRequestedWithin(0ms)) return;
      continue;
    }
    int socket = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) continue;
    serveConnection(socket);
  }
}

void TestHttpServer::serveConnection(int socket) {
  // Bounds the handshake and single reads and writes, which the polling waits do not cover, so a
  // stalled client cannot hold the thread forever.
  timeval limit{static_cast<time_t>(std::chrono::seconds(kIoLimit).count()), 0};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
  SSL* ssl = nullptr;
  if (_tls != nullptr) {
    ssl = SSL_new(_tls);
    SSL_set_fd(ssl, socket);
  }
  // Built before the handshake, so that each early return below frees the TLS object and closes
  // the socket.
  Connection connection(socket, ssl);
  // A client that refuses our certificate ends here.
  if (ssl != nullptr && SSL_accept(ssl) != 1) {
    // OpenSSL keeps errors per thread, and this thread serves later connections too; leftovers
    // could be mistaken for their errors.
    ERR_clear_error();
    return;
  }
  ReceivedRequest request;
  // An incomplete request reaches neither the handler nor the record.
  if (!readRequest(connection, request)) return;
  // The handler may block (a test holding a reply back), so it runs unlocked.
  Reply reply = _handler(request);
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Recorded before the answer is sent, so a test that has its reply finds the request in the
    // list. While a handler blocks, its request is not yet counted by waitForRequests.
    _requests.push_back(request);
  }
  _received.notify_all();
  if (reply.silent) {
    // Until the client hangs up (a read of 0) or the server stops.
    char ignored[512];
    while (waitReadable(socket, kSilenceLimit) && connection.read(ignored, sizeof(ignored)) > 0) {
    }
    return;
  }
  answer(connection, reply);
}

bool TestHttpServer::readRequest(Connection& connection, ReceivedRequest& request) {
  std::string received;
  size_t headEnd = std::string::npos;
  char buffer[4096];
  while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
    if (received.size() > kMaxHeadBytes) return false;
    // Decrypted bytes may already sit inside the TLS object while the socket is quiet; polling
    // first would then wait for nothing.
    if (!connection.hasBuffered() && !waitReadable(connection.socket(), kIoLimit)) return false;
    long n = connection.read(buffer, sizeof(buffer));
    if (n <= 0) return false;
    received.append(buffer, static_cast<size_t>(n));
  }

  // Keeps the last header's line end, so each line ends in "\r\n" and the search in the loop below
  // always finds one. For "GET /old HTTP/1.1\r\nHost: x\r\n\r\n" headEnd is 26 and head has 28
  // characters.
  std::string head = received.substr(0, headEnd + 2);
  size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  size_t firstSpace = requestLine.find(' ');
  size_t secondSpace = requestLine.find(' ', firstSpace + 1);
  if (firstSpace == std::string::npos || secondSpace == std::string::npos) return false;
  request.method = requestLine.substr(0, firstSpace);
  // With "GET /old HTTP/1.1" the spaces are at 3 and 8, so the length is 8 - 3 - 1 = 4, giving
  // "/old".
  request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  for (size_t start = lineEnd + 2; start < head.size();) {
    size_t end = head.find("\r\n", start);
    std::string line = head.substr(start, end - start);
    size_t colon = line.find(':');
    if (colon != std::string::npos)
      request.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    start = end + 2;
  }

  size_t length = 0;
  if (request.hasHeader("Content-Length")) length = std::stoul(request.header("Content-Length"));
  // The read that completed the head may have brought part of the body along. Without a
  // Content-Length nothing more is awaited.
  request.body = received.substr(headEnd + 4);
  while (request.body.size() < length) {
    if (!connection.hasBuffered() && !waitReadable(connection.socket(), kIoLimit)) return false;
    long n = connection.read(buffer, sizeof(buffer));
    if (n <= 0) return false;
    request.body.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

void TestHttpServer::answer(Connection& connection, const Reply& reply) {
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  // Announces the close because the connection ends after this one answer.
  head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
  if (!connection.write(head)) return;

  const int pieces = std::max(1, reply.pieces);
  // Rounds up so that no more than the requested number of pieces is sent: 10 bytes in 4 pieces
  // gives (10 + 3) / 4 = 3, sent as 3, 3, 3 and 1. An empty body gives 0, but then the loop never
  // runs.
  const size_t pieceSize = (reply.body.size() + pieces - 1) / pieces;
  for (size_t offset = 0; offset < reply.body.size(); offset += pieceSize) {
    // The gap comes before each piece except the first, and a stop during it abandons the rest of
    // the body.
    if (offset > 0 && stopRequestedWithin(reply.pieceGap)) return;
    if (!connection.write(reply.body.substr(offset, pieceSize))) return;
  }
}

}  // namespace networktest
