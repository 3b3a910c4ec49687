// The programming scene's life: a project that cannot be opened closes the
// scene on its next frame with the visit's usage-log entries, the back button
// stops and leaves, and leaving a shared work asks once whether to share the
// update, unless another dialog is in the way.
#include <picojson.h>

#include <algorithm>

#include "app/editor/EditorSceneFixture.h"
#include "home/HomeScene.h"
#include "projects/PEKpiManager.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "support/SettingsFixtures.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"

namespace editortest {
namespace {

using ProgrammingSceneLifeTest = EditorSceneTest;

std::vector<std::string> loggedActions() {
  std::vector<picojson::value> entries;
  AppDelegate::getInstance()->getKpiManager()->peekLog(entries, 100);
  std::vector<std::string> actions;
  for (const picojson::value& entry : entries) {
    if (entry.is<picojson::object>() && entry.contains("action"))
      actions.push_back(entry.get("action").to_str());
  }
  return actions;
}

TEST_F(ProgrammingSceneLifeTest, AMissingOrInvalidProjectFileClosesTheSceneOnItsNextFrameWithBothLogEntries) {
  // Usage-log entries are queued only while the server is in use.
  halcytest::startSettingsWith(R"({"apiBaseUrl":"http://127.0.0.1:9","useCloud":1})");
  const struct {
    const char* name;
    const char* text;  // null: no project file at all
  } cases[] = {{"missing", nullptr},
               {"empty", ""},
               {"cut short", R"({"attributes":{"include":["default"]},"charac)"},
               {"not an object", "[1,2]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = fixture.write();
    if (c.text) {
      EditorProject::writeText(path, c.text);
    } else {
      platform::removeFile(path);
    }
    const size_t logged = loggedActions().size();
    engine::Scene* made = ProgrammingScene::createScene(project);
    if (director->getRunningScene() != nullptr) {
      director->replaceScene(made);
    } else {
      director->runWithScene(made);
    }
    ProgrammingScene* opened = ProgrammingScene::sharedObject();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->willFinish);
    frames(3);
    EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
    EXPECT_EQ(AppDelegate::getInstance()->getLastOpenedSelector(), "projects");
    const std::vector<std::string> actions = loggedActions();
    ASSERT_EQ(actions.size(), logged + 2);
    EXPECT_EQ(actions[logged], "open_project");
    EXPECT_EQ(actions[logged + 1], "close_project");
    EXPECT_EQ(PEProgramEditor::getInstance(), nullptr);
  }
  Settings::getInstance()->setUseCloud(0);
}

TEST_F(ProgrammingSceneLifeTest, TheBackButtonStopsARunFirstAndLeavesOnTheNextTap) {
  open();
  ASSERT_TRUE(editor->onButtonTappedStartProgram());
  scene->getBackButton()->tap();
  frames(12);
  ASSERT_EQ(ProgrammingScene::sharedObject(), scene) << "the run stops and the editor stays";
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);
  frames(2);
  EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
  // Stop hid the back button during the run; it is back now.
  scene->getBackButton()->tap();
  frames(12);
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
}

// The next visit opened right after back, while the last one is still
// going (0, 1 or 2 frames later): the last one's end takes nothing of the new
// visit (instances, listeners, managers), and the new visit's save keeps
// every character's instances.
TEST_F(ProgrammingSceneLifeTest, AVisitOpenedBeforeTheLastHasGoneKeepsWhatItMade) {
  for (int between : {0, 1, 2}) {
    SCOPED_TRACE(std::to_string(between) + " frames between back and the next visit");
    open();
    ProgrammingScene* last = scene;
    last->editor->escape();  // what the back button does
    frames(between);
    engine::Scene* next = ProgrammingScene::createScene(project);
    director->replaceScene(next);
    // The last visit may be gone by now and its memory taken by the new one,
    // so the new visit is known by the scene that holds it, not its address.
    ProgrammingScene* visit = ProgrammingScene::sharedObject();
    ASSERT_NE(visit, nullptr);
    ASSERT_EQ(visit->getParent(), next);
    PEListenerManager* listeners = PEListenerManager::getInstance();
    PETimerManager* timers = PETimerManager::getInstance();
    frames(4);
    ASSERT_EQ(director->getRunningScene(), next) << "the new visit runs";
    ASSERT_EQ(ProgrammingScene::sharedObject(), visit);
    EXPECT_EQ(PEListenerManager::getInstance(), listeners);
    EXPECT_EQ(PETimerManager::getInstance(), timers);
    editor = visit->editor;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(PEProgramEditor::getInstance(), editor);
    for (int id : {kCatId, kDogId}) {
      PECharacter* character = editor->findCharacter(id);
      ASSERT_NE(character, nullptr);
      EXPECT_EQ(character->getInstances().size(), 1u) << id;
      EXPECT_EQ(PEListenerManager::getInstance()->getCharacterListeners(character, "~onStart").size(), 1u) << id;
    }
    // Play still starts every character's program.
    ASSERT_TRUE(editor->onButtonTappedStartProgram());
    frames(3);
    EXPECT_EQ(PEProcessor::getLiveProcessors().size(), 2u);
    editor->onButtonTappedStopProgram(true);
    frames(2);
    // What the visit saves keeps every instance (one moved, so that it saves).
    PEInstance* moved = *editor->findCharacter(kCatId)->getInstances().begin();
    moved->setPositionX(moved->getX() + 7);
    ASSERT_TRUE(editor->saveProject());
    picojson::value saved;
    ASSERT_TRUE(picojson::parse(saved, EditorProject::readText(EditorProject::folder() + "/project.json")).empty());
    const picojson::array& characters = saved.get("characters").get<picojson::array>();
    ASSERT_EQ(characters.size(), 2u);
    for (const picojson::value& character : characters) {
      ASSERT_TRUE(character.get("instances").is<picojson::array>());
      EXPECT_EQ(character.get("instances").get<picojson::array>().size(), 1u) << character.serialize();
    }
    closeScene();
  }
}

// The scene goes while its "Loading" box is open (a Play waiting for its
// sounds), the box going first by another's hand (every box closed as the
// scene changes) or with the scene's layer: the editor's end reaches no
// freed box.
TEST_F(ProgrammingSceneLifeTest, TheSceneGoesWithItsLoadingBoxOpen) {
  for (bool closedFirst : {false, true}) {
    SCOPED_TRACE(closedFirst ? "closed by another first" : "freed with the scene");
    open();
    ASSERT_TRUE(editor->beginLoadingDialog(tr("Loading")));
    const PEDialogBox* box = editor->loadingDialogBox;
    ASSERT_NE(box, nullptr);
    if (closedFirst) {
      while (!PEDialogBox::openDialogBoxes.empty()) PEDialogBox::dismissLatest(0);
      frames(2);
      EXPECT_EQ(editor->loadingDialogBox, nullptr);
    }
    closeScene();
    EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
    EXPECT_EQ(std::count(PEDialogBox::openDialogBoxes.begin(), PEDialogBox::openDialogBoxes.end(), box), 0);
  }
}

TEST_F(ProgrammingSceneLifeTest, TheTitleNamesTheCharacterWhoseCodeIsOpen) {
  open();
  EXPECT_EQ(scene->getTitle(), "Programming-Fixture");
  openCodeView(cat);
  EXPECT_EQ(scene->getTitle(), "Programming-Fixture-Cat");
  editor->onEditorClosed_();
  EXPECT_EQ(scene->getTitle(), "Programming-Fixture");
  openCodeView(dog);
  EXPECT_EQ(scene->getTitle(), "Programming-Fixture-Dog");
}

TEST_F(ProgrammingSceneLifeTest, AHiddenWorkAlwaysReturnsToTheHomeScene) {
  project->hidden = true;
  project->returnSelectorName = "works";
  open();
  const int selectorsOpened = AppDelegate::getInstance()->getOpenProjectSelectorCount();
  scene->setWillFinish(false, true);
  frames(3);
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
  ASSERT_NE(PEBaseScene::getRunningBaseScene(), nullptr);
  EXPECT_EQ(PEBaseScene::getRunningBaseScene()->getClassName(), "HomeScene");
  EXPECT_EQ(AppDelegate::getInstance()->getOpenProjectSelectorCount(), selectorsOpened);
}

TEST_F(ProgrammingSceneLifeTest, TheOtherProjectsOfTheListAreOfferedToTheOpenProjectBlock) {
  PEProjectDatabase* database = AppDelegate::getInstance()->getProjectDatabase();
  ASSERT_NE(database, nullptr);
  database->insertSelector("projects");
  const int selector = database->findSelectorIdByName("projects");
  for (const auto& [id, name] : std::vector<std::pair<int, std::string>>{
           {kProjectId, "Fixture"}, {20000002, "Other"}, {10000350, "Template"}}) {
    PEProjectDatabase::Project row;
    row.id = id;
    row.name = name;
    row.selector_id = selector;
    row.original_id = id == 20000002 ? 10000001 : 0;
    ASSERT_TRUE(database->insertProject(row));
  }
  open();
  const std::map<int, PEProjectRef*>& offered = editor->getProjects();
  ASSERT_EQ(offered.size(), 1u);
  PEProjectRef* other = offered.at(20000002);
  EXPECT_EQ(other->getName(""), "Other");
  EXPECT_EQ(other->originalProjectId, 10000001);
  EXPECT_EQ(other->getSelectorName(), "projects");
  EXPECT_EQ(editor->findProjectRef("@project:20000002"), other);
}

class ShareOnLeaveTest : public EditorSceneTest {
 protected:
  void SetUp() override {
    EditorSceneTest::SetUp();
    project->sharedProjectId = 30000005;
    PEUser* user = AppDelegate::getInstance()->getCurrentUser();
    user->setSignedIn(true);
    user->setAllowSharing(true);
  }
  void TearDown() override {
    PEUser* user = AppDelegate::getInstance()->getCurrentUser();
    user->setSignedIn(false);
    user->setAllowSharing(false);
    EditorSceneTest::TearDown();
  }
};

TEST_F(ShareOnLeaveTest, LeavingASharedWorkAsksOnceAndLaterLeavesOnTheNextFrame) {
  open();
  scene->setWillFinish(true, true);
  ASSERT_NE(scene->dialogBox, nullptr);
  EXPECT_FALSE(scene->willFinish);
  // Asked again while the question is open: still the child's answer decides.
  scene->setWillFinish(true, true);
  EXPECT_FALSE(scene->willFinish);
  scene->dialogCallback(1);
  EXPECT_TRUE(scene->willFinish);
  frames(2);
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
}

TEST_F(ShareOnLeaveTest, AnotherOpenDialogDoesNotKeepTheChildFromLeaving) {
  open();
  ASSERT_TRUE(scene->beginDialog("Busy", "A dialog of a program", [](int) {}, {"OK"}));
  scene->setWillFinish(true, true);
  EXPECT_TRUE(scene->willFinish);
  frames(2);
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
}

TEST_F(ShareOnLeaveTest, NoQuestionForWorksThatCannotBeSharedAgain) {
  const std::function<void()> unshareable[] = {
      [this] { project->reviewStatus = 4; },
      [this] { project->disableShare = true; },
      [this] { project->sharedProjectId = 0; },
      [] { AppDelegate::getInstance()->getCurrentUser()->setSignedIn(false); },
      [] { AppDelegate::getInstance()->getCurrentUser()->setAllowSharing(false); },
  };
  for (size_t i = 0; i < std::size(unshareable); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    open();
    unshareable[i]();
    scene->setWillFinish(true, true);
    EXPECT_EQ(scene->dialogBox, nullptr);
    EXPECT_TRUE(scene->willFinish);
    frames(2);
    EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
    project->reviewStatus = -1;
    project->disableShare = false;
    project->sharedProjectId = 30000005;
    AppDelegate::getInstance()->getCurrentUser()->setSignedIn(true);
    AppDelegate::getInstance()->getCurrentUser()->setAllowSharing(true);
  }
}

}  // namespace
}  // namespace editortest
