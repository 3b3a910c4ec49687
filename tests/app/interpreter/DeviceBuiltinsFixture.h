// Programs that reach the program editor's device and media bridge: a headless
// editor whose bridge the tests answer by hand, a dialog host on a plain layer
// for the error dialogs, a project folder of the test's own, and the
// application log kept in a file the tests read.
#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/interpreter/RunBuiltinsFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/platform/FileUtils.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "platform/Platform.h"
#include "support/BuiltinDefinitions.h"
#include "support/TestEnvironment.h"
#include "ui/PEDialogBox.h"
#include "ui/PEDialogHelper.h"
#include "script/PETimerManager.h"
#include "utils/PELog.h"
#include "support/BuildPaths.h"

namespace interpretertest {

using halcytest::builtinDefinition;

// A call block with literal arguments written as JSON texts.
inline std::string call(const std::string& name, const std::string& args = "") {
  return R"({"call":")" + name + R"(","callArgs":[)" + args + "]}";
}

// A text literal argument.
inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// "@note" of a call's value.
inline std::string noteCall(const std::string& name, const std::string& args = "") {
  return R"({"call":"@note","callArgs":[)" + call(name, args) + "]}";
}

class DialogHost : public PEDialogHelper {
 public:
  explicit DialogHost(engine::Layer* root) : root_(root) {}
  engine::Layer* getContentLayer() override { return root_; }
  engine::Layer* getRootLayer() override { return root_; }

 private:
  engine::Layer* root_;
};

class DeviceBuiltinsTest : public RunBuiltinsTest {
 protected:
  void SetUp() override {
    // Dialogs lay out their texts in the bundle font.
    ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
    engine::FileUtils::destroyInstance();
    logs = std::make_unique<halcytest::SystemLogCapture>();
    PELog_SetEnabled(true);
    RunBuiltinsTest::SetUp();
    root = engine::Layer::create();
    root->retain();
    root->setContentSize(engine::Size(800, 431));
    host = std::make_unique<DialogHost>(root);
    editor->dialogHelper = host.get();
    projectFolder = halcytest::makeTemporaryFolder("project");
    projectFolder.pop_back();
    editor->projectFolder = projectFolder;
    editor->setHelperFolders(projectFolder);
    editor->answeredByHand = true;
  }

  void TearDown() override {
    PEProcessor::destroyAll();
    if (host->dialogBox || host->errorDialogBox || host->loadingDialogBox) {
      host->endDialog();
      host->endErrorDialog();
      host->endLoadingDialog();
    }
    PEDialogBox::openDialogBoxes.clear();
    root->removeAllChildren();
    RunBuiltinsTest::TearDown();
    host.reset();
    root->release();
    PELog_SetEnabled(false);
    logs.reset();
  }

  // The character with the definitions of the named built-ins and the programs.
  void loadDevice(const std::vector<std::pair<std::string, int>>& functions,
                  const std::vector<std::pair<std::string, int>>& actions, const std::string& programs) {
    std::string entries;
    for (const auto& [name, inputs] : functions) entries += builtinDefinition(name, inputs, true) + ",";
    for (const auto& [name, inputs] : actions) entries += builtinDefinition(name, inputs, false) + ",";
    load(entries + programs);
  }

  // Loads the definitions and runs the statements when started, for as many
  // passes as they go on.
  PEProcessor* runWith(const std::vector<std::pair<std::string, int>>& functions,
                       const std::vector<std::pair<std::string, int>>& actions, const std::string& statements) {
    loadDevice(functions, actions, listener("~onStart", statements));
    PEProcessor* processor = start();
    runPasses();
    return processor;
  }

  // The local or instance variable's text as the program left it.
  std::string local(PEProcessor* processor, const std::string& name) {
    PEValue* value = processor->getVariable(name);
    return value ? value->getText() : std::string("<none>");
  }

  // Taps the button of the open dialog, as the child does.
  void tapDialogButton(int index) {
    ASSERT_TRUE(static_cast<bool>(host->dialogCallback)) << "no dialog is open";
    PEDialogHelper::Callback callback = host->dialogCallback;
    callback(index);
  }

  // The open dialog's title and message, "" without a dialog.
  std::string dialogTitle() const {
    return host->dialogBox && host->dialogBox->titleLabel ? host->dialogBox->titleLabel->getString() : "";
  }
  std::string dialogMessage() const {
    return host->dialogBox && host->dialogBox->messageLabel ? host->dialogBox->messageLabel->getString() : "";
  }

  static std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string logText() const { return logs->text(); }

  engine::Layer* root = nullptr;
  std::unique_ptr<DialogHost> host;
  std::unique_ptr<halcytest::SystemLogCapture> logs;
  std::string projectFolder;
};

}  // namespace interpretertest
