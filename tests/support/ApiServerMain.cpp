// Runs the API test server by hand: prints both origins and serves until
// interrupted (or for the seconds given as the only argument).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/ApiTestServer.h"

namespace {
volatile std::sig_atomic_t interrupted = 0;
void onSignal(int) { interrupted = 1; }
}  // namespace

int main(int argc, char** argv) {
  const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  halcytest::ApiTestServer server;
  std::printf("apiBaseUrl %s\nsecond origin %s\n", server.baseUrl().c_str(), server.otherOrigin().c_str());
  std::fflush(stdout);
  const auto started = std::chrono::steady_clock::now();
  while (interrupted == 0 && (seconds <= 0 || std::chrono::steady_clock::now() - started < std::chrono::seconds(seconds))) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  server.stop();
  std::printf("served %zu requests\n", server.journalSize());
  return 0;
}
