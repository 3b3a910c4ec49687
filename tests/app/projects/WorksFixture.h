// Lists of shared works and downloads against the API test server: the
// project service's list loads and downloads run over libcurl, their workers
// run when a frame comes, and what the service leaves on disk is read back.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "app/projects/DatabaseFiles.h"
#include "projects/PEProjectListFile.h"
#include "app/projects/ShareFixture.h"
#include "support/ZipArchiveWriter.h"

namespace projectstest {

using halcytest::ApiState;

// What the list callback heard.
struct HeardList {
  int calls = 0;
  Result result = Result::SUPERSEDED;
  std::vector<int> ids;
};

class WorksTest : public ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    halcytest::startSettingsWith(
        "{}", halcytest::catalogue({halcytest::catalogueList("projects", "MINE"),
                                    halcytest::catalogueList("course1", "COURSE", 3),
                                    halcytest::catalogueList("works", "SHARED"),
                                    halcytest::catalogueList("favorites", "SHARED"),
                                    halcytest::catalogueList("featured", "SHARED")}));
    settings = Settings::getInstance();
    settings->setUseCloud(1);
    settings->setApiBaseUrl(server.baseUrl());
    manager->refreshSelectorInfos();
  }

  // A frame: the held workers run, then the main thread takes what they and
  // the network posted.
  void step() {
    for (size_t i = 0; i < held.size(); ++i) runWorker(i);
    frame();
  }
  bool stepUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
    return halcytest::runFramesUntil(condition, [this] { step(); }, limit);
  }
  // Until nothing waits and the workers ran.
  void stepUntilIdle() {
    stepUntil([this] { return manager->getWaitingCount() == 0; });
    for (int i = 0; i < 5; ++i) step();
  }

  PEProjectManager::ListCallback listInto(HeardList& heard) {
    return [&heard](Result result, const std::vector<PEProjectRef*>& projects) {
      ++heard.calls;
      heard.result = result;
      heard.ids.clear();
      for (PEProjectRef* project : projects) heard.ids.push_back(project->id);
    };
  }

  // Loads the list of the selector as the home screens do, to the callback.
  HeardList load(const std::string& selector) {
    manager->setSelector(selector);
    HeardList heard;
    manager->getProjects(listInto(heard), false);
    EXPECT_TRUE(stepUntil([&] { return heard.calls > 0; })) << "the list callback was never answered";
    stepUntilIdle();
    return heard;
  }

  // The request the lambda queues, as the server received it.
  ApiRequest sentBy(const std::function<void()>& queue) {
    server.clearJournal();
    queue();
    manager->sendWaitingRequests(0, nullptr);
    EXPECT_TRUE(server.waitForJournal(1));
    stepUntilIdle();
    const std::vector<ApiRequest> sent = journal();
    return sent.empty() ? ApiRequest() : sent.front();
  }

  void addWork(const ApiState::Work& work) {
    server.changeState([&work](ApiState& state) { state.works.push_back(work); });
  }
  static ApiState::Work work(int id, const std::string& time = "", const std::string& thumbnail = "") {
    ApiState::Work made = ApiState::Work::of(id, "Work " + std::to_string(id), "Ann", "token-" + std::to_string(id));
    made.time = time;
    made.thumbnail = thumbnail;
    return made;
  }

  // A ZIP archive of the entries, as bytes; `build` may add hostile ones.
  static std::string archiveBytes(const std::function<void(halcytest::ZipArchiveWriter&)>& build) {
    const std::string path = halcytest::makeTemporaryFolder("work-archive") + "/w.zip";
    {
      halcytest::ZipArchiveWriter zip(path);
      build(zip);
    }
    return readText(path);
  }

  std::string workFolder(int id) const { return app()->getProjectFolder(id, "works"); }

  // A handle of a list, held by the test.
  PEProjectRef* listed(int id, const std::string& selector) {
    PEProjectRef* project = handle(id);
    project->setSelectorInfo(manager->getSelectorInfo(selector));
    return project;
  }

  std::vector<std::string> kbytesOf(int id) const {
    return readColumn(store->getFolder() + "/projects.db",
                      "SELECT kbytes FROM projects WHERE id=" + std::to_string(id));
  }

  static bool exists(const std::string& path) { return engine::FileUtils::getInstance()->isFileExist(path); }
};

}  // namespace projectstest
