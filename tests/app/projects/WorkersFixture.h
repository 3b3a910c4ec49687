// Project service tests whose workers are held by the test and run when it
// says, on a headless scheduler, so the order of launches, completions,
// supersedes and the service's end is chosen exactly.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/projects/ProjectsFixture.h"
#include "projects/PEProjectRef.h"

namespace projectstest {

using Result = PEProjectManager::Result;

class WorkersTest : public ProjectsTest {
 protected:
  void SetUp() override {
    ProjectsTest::SetUp();
    PEProjectManager::setWorkerStarter(
        [this](std::function<void()> body) { held.push_back(std::move(body)); });
  }

  void TearDown() override {
    // Whatever was left runs now, so no list stays marked as being restored.
    runHeld();
    for (PEProjectRef* project : projects) project->release();
    projects.clear();
    PEProjectManager::setWorkerStarter(nullptr);
    ProjectsTest::TearDown();
  }

  void runWorker(size_t index) {
    ASSERT_LT(index, held.size());
    std::function<void()> body = std::move(held[index]);
    held[index] = nullptr;
    if (body) body();
  }

  // Lets the main thread take what real worker threads post until the
  // condition holds; false when it never did.
  static bool drainUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 10000; ++i) {
      drainMainThread();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  void runHeld() {
    for (size_t i = 0; i < held.size(); ++i) runWorker(i);
    drainMainThread();
  }

  std::function<void(Result)> recordInto(std::vector<Result>& results) {
    return [&results](Result result) { results.push_back(result); };
  }

  struct TextAnswer {
    Result result;
    std::string text;
    bool operator==(const TextAnswer&) const = default;
  };
  PEProjectManager::TextCallback recordTextInto(std::vector<TextAnswer>& answers) {
    return [&answers](Result result, const std::string& text) { answers.push_back({result, text}); };
  }

  // A project of the list with a project file, held by the test until it ends.
  PEProjectRef* ownProject(int id, const std::string& selector = "projects",
                           const std::string& projectJson = R"({"attributes":{"name":"mine"}})") {
    writeText(makeProjectFolder(id, selector) + "/project.json", projectJson);
    PEProjectRef* project = PEProjectRef::create(id, "mine");
    project->setSelectorInfo(manager->getSelectorInfo(selector));
    project->retain();
    projects.push_back(project);
    return project;
  }

  std::vector<std::function<void()>> held;
  std::vector<PEProjectRef*> projects;
};

}  // namespace projectstest
