// Sharing against the API test server: a signed-in user who may share, the
// project service's requests sent over libcurl to the server, frames stepped
// by hand until the callbacks heard, and the sent packages read back from the
// server's journal.
#pragma once

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/projects/PackageFixture.h"
#include "engine/base/PoolManager.h"
#include "engine/network/HttpClient.h"
#include "online/PEHttpClient.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "projects/PEProjectRef.h"
#include "script/PEObject.h"
#include "support/ApiTestServer.h"
#include "support/FrameStepping.h"
#include "support/HandSteppedDirector.h"
#include "support/StubApplication.h"

namespace projectstest {

using halcytest::ApiPart;
using halcytest::ApiReply;
using halcytest::ApiRequest;

// What one callback of the service heard.
struct Heard {
  int calls = 0;
  Result result = Result::OK;
  std::string message;
  PEProjectRef* project = nullptr;
};

class ShareTest : public PackageTest {
 protected:
  void SetUp() override {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
    // Only the loopback server can be reached.
    ::setenv("HALCY_NETWORK", "offline", 1);
    PackageTest::SetUp();
    director = halcytest::startHandSteppedDirector(&now);
    settings = Settings::getInstance();
    settings->setUseCloud(1);
    settings->setApiBaseUrl(server.baseUrl());
    PEHttpClient::getInstance()->setServer("", server.baseUrl());
    user = app()->getCurrentUser();
    user->setSignedIn(true);
    user->setAllowSharing(true);
    user->setAppToken("");
  }

  void TearDown() override {
    server.stop();
    for (PEProjectRef* project : kept) project->release();
    kept.clear();
    settings->parentalControl = ParentalControl();
    settings->setPresignedPost(false);
    engine::network::HttpClient::destroyInstance();
    PackageTest::TearDown();
    director->end();
    director->mainLoop();
    PEObject::drainAutoreleasePool();
    engine::PoolManager::destroyInstance();
    ::unsetenv("HALCY_NETWORK");
  }

  // A handle of the own works list, held by the test.
  PEProjectRef* handle(int id, const std::string& name = "Robot") {
    PEProjectRef* project = PEProjectRef::create(id, name);
    project->retain();
    project->setSelectorInfo(manager->getSelectorInfo("projects"));
    kept.push_back(project);
    return project;
  }

  // An own project with media on disk and its entry in the list file.
  PEProjectRef* sharedCandidate(int id, const std::string& name = "Robot") {
    mediaProject(id);
    writeList("projects", R"({"projects":[{"id":")" + std::to_string(id) + R"(","dirty":"1"}]})");
    return handle(id, name);
  }

  // Kept by the fixture: a reply may still come after the test's body ended.
  Heard& newHeard() { return heards.emplace_back(); }

  PEProjectManager::ProjectCallback into(Heard& heard) {
    return [&heard](Result result, const std::string& message, PEProjectRef* project) {
      ++heard.calls;
      heard.result = result;
      heard.message = message;
      heard.project = project;
    };
  }
  PEProjectManager::TextCallback textInto(Heard& heard) {
    return [&heard](Result result, const std::string& message) {
      ++heard.calls;
      heard.result = result;
      heard.message = message;
    };
  }
  PEProjectManager::ResultCallback resultInto(Heard& heard) {
    return [&heard](Result result) {
      ++heard.calls;
      heard.result = result;
    };
  }

  void frame() {
    now += std::chrono::milliseconds(16);
    director->mainLoop();
    PEObject::drainAutoreleasePool();
  }
  bool waitFor(const Heard& heard, int calls = 1) {
    return halcytest::runFramesUntil([&] { return heard.calls >= calls; }, [this] { frame(); },
                                     std::chrono::seconds(20));
  }
  // Frames until the servers received that many requests.
  bool waitForSent(size_t count) {
    return halcytest::runFramesUntil([this, count] { return server.journalSize() >= count; }, [this] { frame(); },
                                     std::chrono::seconds(20));
  }
  // A few frames, for what must not happen.
  void settle() {
    for (int i = 0; i < 10; ++i) frame();
  }

  // Packages of the project go in two steps from here on: only those above
  // 1 MiB take the upload step, and the project's is made larger.
  void useUploadStep(PEProjectRef* project) {
    settings->setPresignedPost(true);
    user->setServerConfig({{"presigned_post", picojson::value("1")}});
    writeText(app()->getProjectFolder(project->id, "projects") + "/savedata/big.png", std::string(1100000, 'x'));
  }

  std::vector<ApiRequest> journal() const { return server.journal(); }
  // The paths the servers received, in order.
  std::vector<std::string> paths() const {
    std::vector<std::string> sent;
    for (const ApiRequest& request : server.journal()) sent.push_back(request.path);
    return sent;
  }
  static std::vector<std::string> partNames(const ApiRequest& request) {
    std::vector<std::string> names;
    for (const ApiPart& part : request.parts) names.push_back(part.name);
    return names;
  }
  static std::string partText(const ApiRequest& request, const std::string& name) {
    for (const ApiPart& part : request.parts) {
      if (part.name == name) return part.bytes;
    }
    return "<none>";
  }
  // The entries of the archive a request carried in the part.
  std::map<std::string, int64_t> sentArchive(const ApiRequest& request, const std::string& part) {
    const std::string path = halcytest::makeTemporaryFolder("sent") + "/sent.zip";
    writeText(path, partText(request, part));
    return archiveEntries(path);
  }

  halcytest::StubApplication application;
  halcytest::ApiTestServer server;
  engine::Director* director = nullptr;
  Settings* settings = nullptr;
  PEUser* user = nullptr;
  std::chrono::steady_clock::time_point now{};
  std::vector<PEProjectRef*> kept;
  std::deque<Heard> heards;
};

}  // namespace projectstest
