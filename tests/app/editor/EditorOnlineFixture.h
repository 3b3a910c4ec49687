// The programming scene against the API test server: a signed-in user who may
// share, the project service's requests sent to the loopback server, a second
// own project on disk and in the projects store to switch to, frames stepped
// until an answer was heard, and the mock clock set so that a test decides
// whether a request comes within the second the project was opened.
#pragma once

#include <filesystem>
#include <string>

#include "app/editor/EditorSceneFixture.h"
#include "engine/network/HttpClient.h"
#include "online/PEHttpClient.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "support/ApiTestServer.h"
#include "support/FrameStepping.h"
#include "utils/PETimeUtils.h"

namespace editortest {

inline constexpr int kOtherProjectId = 20000002;

class EditorOnlineTest : public EditorSceneTest {
 protected:
  void SetUp() override {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
    // Only the loopback server can be reached.
    ::setenv("HALCY_NETWORK", "offline", 1);
    EditorSceneTest::SetUp();
    Settings* settings = Settings::getInstance();
    settings->setUseCloud(1);
    settings->setApiBaseUrl(server.baseUrl());
    PEHttpClient::getInstance()->setServer("", server.baseUrl());
    user = AppDelegate::getInstance()->getCurrentUser();
    signIn(true, true);
    user->setAppToken("");
    setMockTime(kOpenedAt);
  }

  void TearDown() override {
    EditorSceneTest::TearDown();
    server.stop();
    engine::network::HttpClient::destroyInstance();
    signIn(false, false);
    setMockTime("");
    ::unsetenv("HALCY_NETWORK");
  }

  void signIn(bool signedIn, bool allowSharing) {
    user->setSignedIn(signedIn);
    user->setAllowSharing(allowSharing);
  }

  // The clock when the scene opens, and a time two seconds later.
  static constexpr const char* kOpenedAt = "20261217-100000";
  static void later() { setMockTime("20261217-100002"); }

  // A copy of the fixture project as another own project, on disk and in the
  // store, so that the scene can switch to it.
  static void writeOtherProject(const std::string& name = "Other") {
    const std::string from = EditorProject::folder();
    const std::string to = AppDelegate::getInstance()->getProjectFolder(kOtherProjectId, "projects");
    std::filesystem::remove_all(to);
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    PEProjectDatabase* store = AppDelegate::getInstance()->getProjectDatabase();
    ASSERT_NE(store, nullptr);
    PEProjectDatabase::Project row;
    row.id = kOtherProjectId;
    row.name = name;
    if (store->findSelectorIdByName("projects") < 1) store->insertSelector("projects");
    row.selector_id = store->findSelectorIdByName("projects");
    ASSERT_GT(row.selector_id, 0);
    store->insertProject(row);
  }

  // Steps frames until the condition holds (the server answers on its own threads).
  bool framesUntil(const std::function<bool()>& done) {
    return halcytest::runFramesUntil(done, [this] { frame(); }, std::chrono::seconds(20));
  }

  // How many requests the server heard whose path holds the text.
  size_t requestsTo(const std::string& path) const {
    size_t count = 0;
    for (const halcytest::ApiRequest& request : server.journal()) {
      if (request.path.find(path) != std::string::npos) ++count;
    }
    return count;
  }

  halcytest::ApiTestServer server;
  PEUser* user = nullptr;
};

}  // namespace editortest
