// A headless director stepped by hand with an injected clock, the process's
// HTTP client, and a record of every response its callbacks received.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestHttpServer.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/platform/GLView.h"
#include "support/FrameStepping.h"
#include "support/StubApplication.h"

namespace networktest {

using namespace std::chrono_literals;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using Type = HttpRequest::Type;

// What a callback saw, copied out of the response.
struct Delivered {
  std::string tag;
  int64_t code = 0;
  bool succeed = false;
  std::string body;
  std::string header;
  std::string error;
  std::string effectiveUrl;
  bool onMainThread = false;
};

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Requests to 127.0.0.1 go directly, whatever proxy the machine has.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
      ::unsetenv(name);
    }
    director = engine::Director::getInstance();
    director->setClock([this] { return now; });
    auto* view = new engine::GLView();
    director->setOpenGLView(view);
    view->release();
    client = HttpClient::getInstance();
    // Generous against a loaded machine; the time-out tests set their own.
    client->setTimeoutForConnect(10);
    client->setTimeoutForRead(10);
  }

  void TearDown() override {
    HttpClient::destroyInstance();
    director->end();
    director->mainLoop();
    engine::PoolManager::destroyInstance();
  }

  // A request whose callback records its response under `tag`.
  HttpRequest* makeRequest(Type type, const std::string& url, const std::string& tag,
                           const std::vector<std::string>& headers = {}, const std::string& body = {}) {
    auto* request = new HttpRequest();
    request->setRequestType(type);
    request->setUrl(url);
    request->setTag(tag);
    request->setHeaders(headers);
    request->setRequestData(body.data(), body.size());
    request->setResponseCallback([this](HttpClient* from, HttpResponse* response) {
      EXPECT_EQ(from, client);
      Delivered record;
      record.tag = response->getHttpRequest()->getTag();
      record.code = response->getResponseCode();
      record.succeed = response->isSucceed();
      record.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
      record.header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
      record.error = response->getErrorBuffer();
      record.effectiveUrl = response->getEffectiveUrl();
      record.onMainThread = std::this_thread::get_id() == mainThread;
      delivered.push_back(record);
    });
    return request;
  }

  // Sends through the queue, lets go of the caller's reference, and steps
  // frames until the response has arrived.
  Delivered sendAndWait(HttpRequest* request) {
    const size_t before = delivered.size();
    client->send(request);
    request->release();
    EXPECT_TRUE(runFramesUntil([&] { return delivered.size() > before; })) << "no response in time";
    return delivered.size() > before ? delivered.back() : Delivered{};
  }

  // One run-loop iteration after another until `done` holds; false when it
  // still does not after `limit` of real time.
  bool runFramesUntil(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    return halcytest::runFramesUntil(done, [this] { frame(); }, limit);
  }

  // One iteration of the run loop, a frame's time after the previous one.
  void frame() {
    now += 16ms;
    director->mainLoop();
  }

  halcytest::StubApplication application;
  engine::Director* director = nullptr;
  HttpClient* client = nullptr;
  std::chrono::steady_clock::time_point now{};
  std::vector<Delivered> delivered;
  const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace networktest
