// The request layer against our API test server over libcurl: a headless
// director stepped frame by frame, the settings pointed at the server as a
// custom server, and the application log sent to a file the test reads.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/utils/SystemLogCapture.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "online/PEHttpClient.h"
#include "online/PEHttpDelegate.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "settings/Settings.h"
#include "support/ApiTestServer.h"
#include "support/FrameStepping.h"
#include "support/HandSteppedDirector.h"
#include "support/StubApplication.h"
#include "utils/PELog.h"

namespace onlinetest {

using namespace std::chrono_literals;
using halcytest::ApiReply;
using halcytest::ApiRequest;
using halcytest::ApiTestServer;

// What a callback saw, copied out of the response, and when.
struct Answer {
  bool null = false;
  int status = 0;
  std::map<std::string, std::string> headers;
  bool hasBody = false;
  std::string body;
  int frame = 0;
  int tag = 0;
};

class RequestLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Requests to loopback go directly, whatever proxy the machine has.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
      ::unsetenv(name);
    }
    // The other interfaces count as down: the loopback API is reached anyway,
    // and nothing could leave the machine.
    ::setenv("HALCY_NETWORK", "offline", 1);
    director = halcytest::startHandSteppedDirector(&now);
    settings = Settings::getInstance();
    settings->setUseCloud(1);
    settings->setApiBaseUrl(server.baseUrl());
    client = PEHttpClient::getInstance();
    // The client lives as long as the process: start each test as a new one.
    client->setServer("", server.baseUrl());
    client->defaultHeaders.erase("Accept-Language");
    PELog_SetEnabled(true);
  }

  void TearDown() override {
    PELog_SetEnabled(false);
    server.stop();
    releaseHeld();
    engine::network::HttpClient::destroyInstance();
    director->end();
    director->mainLoop();
    PEObject::drainAutoreleasePool();
    engine::PoolManager::destroyInstance();
    ::unsetenv("HALCY_NETWORK");
  }

  // A request the test holds (one reference), as callers do.
  PEHttpRequest* make(int method, const std::string& path, int tag = 0) {
    const std::string url = path.rfind("http", 0) == 0 ? path : server.baseUrl() + path;
    PEHttpRequest* request = PEHttpRequest::create(method, url);
    request->retain();
    request->tag = tag;
    held.push_back(request);
    return request;
  }

  // Sends with a callback that records the answer.
  void send(PEHttpRequest* request, double timeoutSeconds = 10) {
    request->request([this, tag = request->tag](PEHttpResponse* response) { record(response, tag); },
                     timeoutSeconds);
  }

  void record(PEHttpResponse* response, int tag) {
    Answer answer;
    answer.frame = frames;
    answer.tag = tag;
    answer.null = response == nullptr;
    if (response != nullptr) {
      answer.status = response->status;
      answer.headers = response->headers;
      answer.hasBody = response->body != nullptr;
      answer.body = response->getBodyString();
    }
    answers.push_back(answer);
  }

  // Sends and steps frames until the answer came.
  Answer sendAndWait(PEHttpRequest* request, double timeoutSeconds = 10) {
    const size_t before = answers.size();
    send(request, timeoutSeconds);
    EXPECT_TRUE(runFramesUntil([&] { return answers.size() > before; })) << "no answer in time";
    return answers.size() > before ? answers.back() : Answer{};
  }

  // Frames until `done` holds; false when it still does not after `limit`.
  bool runFramesUntil(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    return halcytest::runFramesUntil(done, [this] { frame(); }, limit);
  }

  // One iteration of the run loop, then the per-frame drain of script objects.
  void frame() {
    now += 16ms;
    ++frames;
    director->mainLoop();
    PEObject::drainAutoreleasePool();
  }

  // Lets go of the requests the test held.
  void releaseHeld() {
    for (PEHttpRequest* request : held) request->release();
    held.clear();
  }

  // The "X-Cookiez" value the next request to the API carries.
  std::string nextCookie() {
    PEHttpRequest* probe = make(PEHttpRequest::GET, "/api/v1/users/inquiry_token");
    engine::network::HttpRequest* built = probe->createEngineRequest(1);
    std::string value;
    for (const std::string& line : built->getHeaders()) {
      if (line.rfind("X-Cookiez: ", 0) == 0) value = line.substr(11);
    }
    built->release();
    return value;
  }

  halcytest::SystemLogCapture log;
  halcytest::StubApplication application;
  ApiTestServer server;
  engine::Director* director = nullptr;
  Settings* settings = nullptr;
  PEHttpClient* client = nullptr;
  std::chrono::steady_clock::time_point now{};
  int frames = 0;
  std::vector<Answer> answers;
  std::vector<PEHttpRequest*> held;
};

}  // namespace onlinetest
