// The application's online services aimed at the API test server on the
// loopback address, and nothing else: no proxy, the network check answering
// "offline" so that no real server is tried, and credentials kept in a file.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "engine/network/HttpClient.h"
#include "online/PEHttpClient.h"
#include "platform/CredentialStore.h"
#include "settings/Settings.h"

namespace halcytest {

inline void useLoopbackApi(const std::string& baseUrl) {
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    ::unsetenv(name);
  ::setenv("HALCY_NETWORK", "offline", 1);
  ::setenv("HALCY_CREDENTIAL_STORE", "file", 1);
  platform::CredentialStore::resetShared();
  Settings* settings = Settings::getInstance();
  settings->setUseCloud(1);
  settings->setApiBaseUrl(baseUrl);
  PEHttpClient::getInstance()->setServer("", baseUrl);
}

// After the server has stopped and its last answers have been taken.
inline void leaveLoopbackApi() {
  engine::network::HttpClient::destroyInstance();
  platform::CredentialStore::resetShared();
  ::unsetenv("HALCY_CREDENTIAL_STORE");
  ::unsetenv("HALCY_NETWORK");
}

// Runs frames until the condition holds, 20 s at most: the server answers on
// its own threads.
inline bool framesUntilAnswered(const std::function<void()>& frame, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace halcytest
