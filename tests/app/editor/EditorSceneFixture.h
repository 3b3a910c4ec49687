// The programming scene in a 1280 × 800 window stepped by hand: the fixture
// project opened through `ProgrammingScene::createScene`, a pass clock that a
// test moves, and preload workers run in place or kept for later.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/editor/EditorProjectFixture.h"
#include "app/editor/FixtureLibraryBundle.h"
#include "app/ui/AppWindowFixture.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Label.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "interpreter/PEProcessor.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "script/PETimerManager.h"
#include "script/PEValue.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "sound/PESynthesizer.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "support/BuildPaths.h"
#include "support/HomeVisits.h"

namespace editortest {

// The node's box in world (design) coordinates.
inline engine::Rect worldBox(const engine::Node* node) {
  const engine::Rect box = node->getBoundingBox();
  const engine::Node* parent = node->getParent();
  const engine::Vec2 a = parent->convertToWorldSpace(box.origin);
  const engine::Vec2 b = parent->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
  return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

class EditorSceneTest : public uitest::AppWindowTest {
 protected:
  engine::Size windowSize() const override { return engine::Size(1280, 800); }
  engine::Size designSize() const override { return AppDelegate::designResolutionFor(1280, 800); }
  // The fixture project's programs are written against its own small library.
  std::string resourcesFolder() const override { return bundleWithFixtureLibrary(); }

  void SetUp() override {
    AppWindowTest::SetUp();
    // A machine that reaches the programming scene has a player: leaving the
    // scene switches to its selector's tab, which needs one.
    platform::createDirectories(platform::dataDirectory() + "users/player");
    // Tests that leave for the home menu want the menu itself, not the
    // tutorial a player's first visit opens.
    halcytest::markHomeVisited(AppDelegate::getInstance()->getCurrentUser());
    PEProcessor::initInternalFunctions();
    PEInstance::initVariableAccessors();
    PESynthesizer::uncacheSounds();
    ProgrammingScene::setClock([this] { return millis += clockStep; });
    PEProgramEditor::preloadThreadStarter = [this](std::function<void()> work) {
      if (holdWorkers) {
        heldWorkers.push_back(std::move(work));
      } else {
        work();
      }
    };
    project = EditorProject::makeProjectRef();
    project->retain();
    PEAudio::takeRequests();
  }

  void TearDown() override {
    // The scene, its editor and their instances go while the window and its
    // GPU context still exist.
    director->replaceScene(engine::Scene::create());
    frames(2);
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    frame();
    PEObject::drainAutoreleasePool();
    AppWindowTest::TearDown();
    project->release();
    ProgrammingScene::setClock(nullptr);
    PETimerManager::destroyInstance();
    PEListenerManager::destroyInstance();
    setRole(0);
    // What the scene saved (the fixture project, as leaving or saving it
    // registers it) and what a test listed stay in the user's store for the
    // rest of the process: the next test starts with none, as a process of
    // its own would.
    if (PEProjectDatabase* store = AppDelegate::getInstance()->getProjectDatabase()) {
      store->deleteProjectsInRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    if (!previousUser.empty()) AppDelegate::getInstance()->setCurrentUser(previousUser);
  }

  // The test plays a player of its own, with no data yet: what earlier tests
  // left in their player's folders (project folders, include copies) is not
  // read. The earlier player comes back at the end.
  void useFreshPlayer(const std::string& name) {
    AppDelegate* app = AppDelegate::getInstance();
    if (previousUser.empty()) previousUser = app->getCurrentUserName();
    app->setCurrentUser(name);
    platform::removeFile(app->getUserDataFolder(""));
  }

  // Writes the fixture project and opens it in a new running programming scene.
  void open() {
    fixture.write();
    openScene();
  }

  // Opens the project on disk in a new running programming scene.
  void openScene() {
    engine::Scene* made = ProgrammingScene::createScene(project);
    if (director->getRunningScene() != nullptr) {
      director->replaceScene(made);
    } else {
      director->runWithScene(made);
    }
    frames(2);
    scene = ProgrammingScene::sharedObject();
    ASSERT_NE(scene, nullptr);
    editor = scene->editor;
    ASSERT_NE(editor, nullptr);
    cat = editor->findCharacter(kCatId);
    dog = editor->findCharacter(kDogId);
  }

  // Lets the running programming scene go with the visit's managers before
  // the next one opens: a scene still alive when the next one opens takes
  // the new visit's managers with it.
  void closeScene() {
    director->replaceScene(engine::Scene::create());
    frames(3);
    scene = nullptr;
    editor = nullptr;
  }

  // A tap at a point of the design resolution, through the window.
  void tap(const engine::Vec2& design) {
    const engine::Vec2 at(design.x * view->getScaleX(), design.y * view->getScaleY());
    began(at);
    step();
    ended(at);
    frame();
  }
  void tap(PEButton* button) { tap(button->getParent()->convertToWorldSpace(button->getPosition())); }

  // A touch of one finger through the window, at points of the design
  // resolution: down at from, moved to `to` in `steps` equal moves with a
  // frame after each, then up.
  engine::Vec2 toWindow(const engine::Vec2& design) const {
    return engine::Vec2(design.x * view->getScaleX(), design.y * view->getScaleY());
  }
  void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 8) {
    began(toWindow(from));
    frame();
    for (int i = 1; i <= steps; ++i) {
      moved(toWindow(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps))));
      frame();
    }
    ended(toWindow(to));
    frame();
  }
  // The mouse through the window's own entry points, at points of the design
  // resolution: window pixels have y from the top.
  engine::Vec2 toPixels(const engine::Vec2& world) const {
    const engine::Rect& port = view->getViewPortRect();
    return engine::Vec2(port.origin.x + world.x * view->getScaleX(),
                        port.origin.y + port.size.height - world.y * view->getScaleY());
  }
  void mouseTo(const engine::Vec2& world) {
    const engine::Vec2 at = toPixels(world);
    view->onGLFWMouseMoveCallBack(view->getWindow(), at.x, at.y);
  }
  // GLFW's numbering: action 1 press, 0 release; button 0 the left one.
  void leftButton(int action) { view->onGLFWMouseCallBack(view->getWindow(), 0, action, 0); }
  void clickAt(const engine::Vec2& world) {
    mouseTo(world);
    leftButton(1);
    frame();
    leftButton(0);
    frames(2);
  }
  void clickOn(engine::Node* node) {
    const engine::Rect box = worldBox(node);
    clickAt(engine::Vec2(box.getMidX(), box.getMidY()));
  }
  // A finger held still at a point for that many frames, then lifted.
  void press(const engine::Vec2& design, int heldFrames) {
    began(toWindow(design));
    frames(heldFrames);
    ended(toWindow(design));
    frame();
  }
  // A tap on the character's entry in the list.
  void tapInList(PECharacter* character) {
    tap(editor->getCharacterPicker()->getCharacterWorldPosition(character));
  }
  // Frames until the code view rests again (at most two seconds).
  void settle() {
    for (int i = 0; i < 120 && editor->getEditingState() == 2; ++i) frame();
  }
  // Opens the code view on the character's scripts at once, without the slide.
  void openCodeView(PECharacter* character) {
    editor->prepare(character);
    editor->onEditorOpened_();
    frame();
  }

  // The buttons of a dialog box, in their order, and the first text of a node.
  static std::vector<PEButton*> dialogButtons(const PEDialogBox* box) {
    std::vector<PEButton*> found;
    for (engine::Node* child : box->contentLayer->getChildren()) {
      if (auto* button = dynamic_cast<PEButton*>(child)) found.push_back(button);
    }
    return found;
  }
  static std::string textOf(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label->getString();
    for (engine::Node* child : node->getChildren()) {
      std::string text = textOf(child);
      if (!text.empty()) return text;
    }
    return "";
  }

  static void setRole(int role) { AppDelegate::getInstance()->getCurrentUser()->forceRole(role); }
  PEInstance* catInstance() const { return onlyInstance(cat); }
  PEInstance* dogInstance() const { return onlyInstance(dog); }
  static double variable(PEInstance* instance, const char* name) {
    PEValue* value = instance->getVariableValue(name);
    return value ? value->getNumber() : 0;
  }

  EditorProject fixture;
  PEProjectRef* project = nullptr;
  ProgrammingScene* scene = nullptr;
  PEProgramEditor* editor = nullptr;
  PECharacter* cat = nullptr;
  PECharacter* dog = nullptr;
  int64_t millis = 0;
  int64_t clockStep = 1;
  bool holdWorkers = false;
  std::vector<std::function<void()>> heldWorkers;
  std::string previousUser;
};

// The programming scene over the bundle as the application ships it, include
// library and all, for the tests of what the palette offers. The fixture
// project's programs call blocks the shipped library has too.
class ShippedLibrarySceneTest : public EditorSceneTest {
 protected:
  std::string resourcesFolder() const override { return HALCY_BUILD_RESOURCES_DIR; }

  // The project names the fixture's blocks as its list of shown blocks, in
  // the fixture library's order, and a few more of the shipped library: the
  // palette offers 16 blocks, few enough for one column without tabs and
  // taller than the palette, so it scrolls.
  void offerFixtureBlocks() {
    fixture.attributes += std::string(fixture.attributes.empty() ? "" : ",") +
                          R"("showblocks":["~onStart","~onStop","~onLoad","~onTap","~loop","~for",)"
                          R"("@setVariable","@addToVariable","@setBreakPoint","@playDrum","@say","@forwardN",)"
                          R"("turnLeftN","turnRightN","@sleep","@bounceAtEdge"])";
  }

  // Installs the shipped lists and answers the selector of the named one.
  SelectorInfo installShippedLists(const std::string& name) {
    SelectorInfo found;
    for (const SelectorInfo& selector : Settings::getInstance()->getSelectors()) {
      for (const SelectorInfo::UnzipEntry& entry : selector.unzip) {
        EXPECT_TRUE(PEProjectManager::unzipContentArchive(entry.zip)) << entry.zip;
        EXPECT_TRUE(PEProjectManager::addProjectsJson(entry, selector.name)) << entry.zip;
      }
      if (selector.name == name) found = selector;
    }
    return found;
  }

  // Opens a shipped project of the named list in a new running programming
  // scene: as it comes, or as a copy in the player's own works adjusted to
  // the player's lesson level, as "New work" opens a template.
  void openShippedProject(int shippedId, const std::string& list, bool copy) {
    const SelectorInfo selector = installShippedLists(list);
    ASSERT_EQ(selector.name, list);
    project->release();
    if (copy) {
      AppDelegate* app = AppDelegate::getInstance();
      SelectorInfo mine;
      ASSERT_TRUE(Settings::getInstance()->findSelector("projects", mine));
      const int copyId = 20000001;
      std::filesystem::copy(app->getProjectFolder(shippedId, selector.name), app->getProjectFolder(copyId, mine.name),
                            std::filesystem::copy_options::recursive);
      project = PEProjectRef::create(copyId, "");
      project->setSelectorInfo(mine);
      project->originalProjectId = shippedId;
      project->retain();
      ASSERT_TRUE(app->getProjectManager()->adjustProjectLevel(project, -1));
    } else {
      project = PEProjectRef::create(shippedId, "");
      project->setSelectorInfo(selector);
      project->retain();
    }
    openScene();
  }
};

}  // namespace editortest
