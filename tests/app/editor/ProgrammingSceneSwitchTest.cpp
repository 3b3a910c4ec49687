// A scene switch from outside while an editor runs: the programming scene
// saves its project and closes before the new scene shows, a pose or sound
// editor over it going first; and the daily limit stops a student in the
// programming scene.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "app/editor/EditorSceneFixture.h"
#include "character_editor/CharacterEditorScene.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "platform/Platform.h"
#include "sound/SoundEditorScene.h"
#include "stage/PEInstance.h"
#include "support/DailyLimitFixtures.h"
#include "support/TestEnvironment.h"

namespace editortest {
namespace {

// The scene switched to: it runs a check when it is entered.
class ArrivalScreen : public PEBaseScene {
 public:
  static engine::Scene* createScene(std::function<void()> onArrival) {
    auto* screen = new ArrivalScreen();
    if (!screen->init(engine::Size::ZERO)) {
      delete screen;
      return nullptr;
    }
    screen->autorelease();
    screen->arrival = std::move(onArrival);
    return PEBaseScene::createScene(screen);
  }
  std::string getClassName() override { return "ArrivalScreen"; }
  void onEnter() override {
    PEBaseScene::onEnter();
    if (arrival) std::exchange(arrival, nullptr)();
  }

 private:
  std::function<void()> arrival;
};

class ProgrammingSceneSwitchTest : public EditorSceneTest {
 protected:
  void SetUp() override {
    EditorSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // Switches are refused until some user folder exists.
    ASSERT_TRUE(platform::createDirectories(AppDelegate::getInstance()->getUserFolder("Kai") + "/userdata"));
  }
  static std::string savedProject() { return EditorProject::readText(EditorProject::folder() + "/project.json"); }
  std::string runningClass() {
    PEBaseScene* running = PEBaseScene::getRunningBaseScene();
    return running != nullptr ? running->getClassName() : "(none)";
  }
  bool framesUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 600; ++i) {
      if (condition()) return true;
      frame();
      if (i > 30) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }
};

TEST_F(ProgrammingSceneSwitchTest, TheProjectIsSavedAndTheEditorClosesBeforeTheNewSceneShows) {
  enum Over { NOTHING, POSE_EDITOR, SOUND_EDITOR };
  struct Case {
    const char* name;
    Over over;
    const char* runningEditor;
  };
  const Case cases[] = {
      {"the programming scene", NOTHING, "ProgrammingScene"},
      {"a pose editor over it", POSE_EDITOR, "CharacterEditorScene"},
      {"a sound editor over it", SOUND_EDITOR, "SoundEditorScene"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    open();
    const std::string before = savedProject();
    // A change to the project: Cat's instance moved.
    catInstance()->setPosition(300, 200);
    const std::string folder = halcytest::makeTemporaryFolder("switch_editor");
    if (each.over == POSE_EDITOR) director->pushScene(CharacterEditorScene::createScene(cat, folder, true));
    if (each.over == SOUND_EDITOR) director->pushScene(SoundEditorScene::createScene(cat, folder));
    frames(3);
    ASSERT_EQ(runningClass(), each.runningEditor);

    bool arrived = false;
    bool editorGone = false;
    std::string savedOnArrival;
    engine::Scene* next = ArrivalScreen::createScene([&] {
      arrived = true;
      ProgrammingScene* programming = ProgrammingScene::sharedObject();
      editorGone = programming == nullptr || !programming->isRunning();
      savedOnArrival = savedProject();
    });
    ASSERT_TRUE(AppDelegate::getInstance()->switchScene(next));
    EXPECT_EQ(director->getSceneCount(), 1u) << "only the programming scene is left";
    EXPECT_TRUE(framesUntil([&] { return arrived; }));
    EXPECT_TRUE(editorGone);
    // Compared as flags: a project file is too long to read in a failure.
    EXPECT_TRUE(savedOnArrival != before) << "the moved instance was not saved";
    EXPECT_TRUE(before.find(R"({"x":200,"y":150,)") != std::string::npos);
    EXPECT_TRUE(savedOnArrival.find(R"({"x":200,"y":150,)") == std::string::npos) << "Cat is saved where she was";
    EXPECT_TRUE(savedOnArrival == savedProject()) << "the project was written again after the switch";
    frames(3);
    EXPECT_EQ(runningClass(), "ArrivalScreen");
    EXPECT_EQ(director->getSceneCount(), 1u);
    EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
    closeScene();
  }
}

TEST_F(ProgrammingSceneSwitchTest, AStudentWhoseDayIsUsedUpIsStoppedInTheProgrammingScene) {
  const halcytest::PlayedDay day(0, 60, 120);
  open();
  frames(3);
  halcytest::expectStoppedOnce(1);
  director->popToRootScene();
  frames(2);
}

}  // namespace
}  // namespace editortest
