// The program editor's device, media and online bridge on its own, against
// the API test server and the platform's stand-ins: a headless director
// stepped by hand, the local user "kai", a project folder inside kai's data
// folder, a clock of the test's own for the throttle of platform windows, and
// every answer the bridge gives kept in the order it came.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/online/UserOnlineFixture.h"
#include "editor/PEProgramHelper.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"

namespace helpertest {

using Helper = PEProgramHelper;

// The bridge with its protected steps in reach and the dimming it asks for kept.
class TestHelper : public PEProgramHelper {
 public:
  using PEProgramHelper::beginModalPlatformFunction;
  using PEProgramHelper::endModalPlatformFunction;
  using PEProgramHelper::launchCamera;
  using PEProgramHelper::shouldDelayModalPlatformFunction;
  void simulateDisplayBrightness(float brightness) override { simulated.push_back(brightness); }
  std::vector<float> simulated;
};

// One answer as the caller heard it.
struct Heard {
  std::string kind;
  Helper::Result result;
  std::string text;
  picojson::value json;
};

class ProgramHelperTest : public onlinetest::PEUserOnlineTest {
 protected:
  void SetUp() override {
    PEUserOnlineTest::SetUp();
    if (HasFatalFailure()) return;
    projectFolder = AppDelegate::getInstance()->getUserDataFolder("kai") + "/projects/project20000001";
    platform::createDirectories(projectFolder);
    helper = std::make_unique<TestHelper>();
    helper->setHelperFolders(projectFolder);
    helper->millisClock = [this] { return millis; };
    millis = 1000000;
  }
  void TearDown() override {
    helper.reset();
    PEUserOnlineTest::TearDown();
  }

  Helper::TextCallback text(const std::string& kind) {
    return [this, kind](Helper::Result result, const std::string& value) {
      heard.push_back({kind, result, value, picojson::value()});
    };
  }
  Helper::ResultCallback plain(const std::string& kind) {
    return [this, kind](Helper::Result result) { heard.push_back({kind, result, "", picojson::value()}); };
  }
  Helper::JsonCallback json(const std::string& kind) {
    return [this, kind](Helper::Result result, const picojson::value& value) {
      heard.push_back({kind, result, "", value});
    };
  }
  // Frames until the bridge has given `count` answers in all.
  bool waitForAnswers(size_t count) {
    return runFramesUntil([&] { return heard.size() >= count; });
  }

  static std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }
  static void writeText(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }

  std::string projectFolder;
  std::unique_ptr<TestHelper> helper;
  std::vector<Heard> heard;
  int64_t millis = 0;
};

}  // namespace helpertest
