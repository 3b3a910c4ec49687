// A program editor over a stage of 800 × 431 points in a running scene, for a
// user of its own whose project folders lie under the test's XDG folders; the
// project file is read and written on disk, and the application log is kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/utils/SystemLogCapture.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectRef.h"
#include "script/PEObject.h"
#include "script/PETimerManager.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEStage.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"

namespace editortest {

class EditorProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
    engine::FileUtils::destroyInstance();
    PELog_SetEnabled(true);
    AppDelegate* app = AppDelegate::getInstance();
    app->clearUsers();
    app->setJapanese(false);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    app->setCurrentUserName(std::string(test->test_suite_name()) + "." + test->name());
    user = app->getCurrentUser();
    director = engine::Director::getInstance();
    PETimerManager::destroyInstance();
    PEInstance::initVariableAccessors();
    scene = engine::Scene::create();
    scene->retain();
    scene->onEnter();
    stage = PEStage::create(nullptr, engine::Size(800, 431));
    scene->addChild(stage);
    newEditor();
  }

  void TearDown() override {
    PEInstance::leaveAll();
    endFrame();
    editor.reset();
    scene->removeAllChildren();
    scene->onExit();
    scene->release();
    PEObject::drainAutoreleasePool();
    for (PEProjectRef* made : projects) made->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(PEInstance::getLiveInstances().empty());
    PETimerManager::destroyInstance();
    AppDelegate::getInstance()->clearUsers();
    AppDelegate::getInstance()->setJapanese(false);
    PELog_SetEnabled(false);
    engine::FileUtils::destroyInstance();
  }

  // A fresh editor on the same stage, as a new visit makes one.
  void newEditor() {
    PEInstance::leaveAll();
    endFrame();
    editor.reset();
    PEObject::drainAutoreleasePool();
    editor = std::make_unique<PEProgramEditor>();
    editor->stage = stage;
  }

  // A project handle of the list, kept for the whole test.
  PEProjectRef* project(int id, PEProjectSelectorType type = MINE, const std::string& name = "") {
    PEProjectRef* made = PEProjectRef::create(id, name);
    made->retain();
    made->setSelectorInfo(
        SelectorInfo{type == MINE ? "projects" : "list" + std::to_string(type), type, {}, 0, ""});
    projects.push_back(made);
    return made;
  }

  std::string folderOf(PEProjectRef* of) const {
    return AppDelegate::getInstance()->getProjectDirPath(of->id, of->getSelectorName());
  }

  // Opens the project as the editor's init does: folders, the file, and for an
  // unlocked project the hashes that tell later saves what is unchanged.
  bool open(PEProjectRef* of) {
    editor->setProjectFolders(of);
    if (!editor->loadProject(editor->projectJsonPath)) return false;
    if (!editor->lock)
      editor->savedHash = editor->openedHash = PEProgramEditor::hashProjectText(editor->serializeProject());
    return true;
  }

  // Writes the project file of the handle and opens it in a fresh editor.
  bool openText(PEProjectRef* of, const std::string& json, const std::string& fileName = "project.json") {
    writeFile(folderOf(of) + "/" + fileName, json);
    newEditor();
    return open(of);
  }

  // The text the editor writes now, parsed with its numbers kept as numbers.
  picojson::value written() {
    picojson::value document;
    const std::string error = picojson::parse(document, editor->serializeProject());
    EXPECT_EQ(error, "");
    return document;
  }
  std::string writtenAttributes() { return written().get("attributes").serialize(); }
  // A JSON text in the form the writer gives it.
  static std::string canonical(const std::string& json) {
    picojson::value document;
    picojson::parse(document, json);
    return document.serialize();
  }

  static void writeFile(const std::string& path, const std::string& content) {
    platform::createDirectories(path.substr(0, path.rfind('/')));
    std::ofstream(path, std::ios::binary) << content;
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  static bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
  }

  void endFrame() { director->getScheduler()->update(0.0f); }

  halcytest::SystemLogCapture log;
  engine::Director* director = nullptr;
  engine::Scene* scene = nullptr;
  PEStage* stage = nullptr;
  std::unique_ptr<PEProgramEditor> editor;
  PEUser* user = nullptr;
  std::vector<PEProjectRef*> projects;
};

}  // namespace editortest
