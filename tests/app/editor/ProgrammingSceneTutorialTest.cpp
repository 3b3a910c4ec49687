// The tutorial of the first lessons in the programming scene of a 1280 × 800
// window, stepped frame by frame at 60 frames per second: "@tutorial" run by a
// program schedules the steps, the pointing hand follows its approach for
// each hint with the annotation over the target, a step done stops the hand,
// a run turns the hints into the Stop hint, the way back waits for the star,
// and the balloon fades after five seconds. Screenshots in English and
// Japanese keep what the child sees.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "blocks/PEBlock.h"
#include "engine/2d/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/BuiltinDefinitions.h"
#include "translation/Tr.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

using engine::Vec2;
using halcytest::builtinDefinition;

// A program's top at that place of the canvas.
std::string programAt(const std::string& event, int x, int y) {
  return R"({"attributes":{"type":"program","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
         R"(},"program":[{"call":")" + event + R"(","callArgs":[]}]})";
}

class ProgrammingSceneTutorialTest : public EditorSceneTest {
 protected:
  void TearDown() override {
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    AppDelegate::getInstance()->getCurrentUser()->setLessonNo(lessonNo);
    EditorSceneTest::TearDown();
  }

  // Opens a lesson whose dog starts the tutorial when the bell rings; the
  // cat, the first character, has the programs given.
  void openLesson(const std::string& attributes = R"("lesson":"1")", const std::vector<std::string>& cats = {}) {
    lessonNo = AppDelegate::getInstance()->getCurrentUser()->getLessonNo();
    fixture.programs = {{kCatId, cats},
                        {kDogId,
                         {builtinDefinition("@tutorial", 1, false),
                          program("~onBell", R"({"call":"@tutorial","callArgs":["1"]})")}}};
    fixture.attributes = attributes;
    open();
  }
  void startTutorial() {
    ASSERT_TRUE(PEListenerManager::getInstance()->postEvent("~onBell", dogInstance(), {}));
    frame();
  }
  // A star for the lesson, and frames until its dialog has gone.
  void giveStar() {
    editor->setStar(1);
    for (int i = 0; i < 600 && editor->getStarDialog() != nullptr; ++i) frame();
    ASSERT_EQ(editor->getStarDialog(), nullptr);
  }

  engine::Node* hand() const { return editor->getHintNode(); }
  bool hinting() const {
    return hand() != nullptr && hand()->getActionByTag(PEProgramEditor::kHintActionTag) != nullptr;
  }
  // Frames until a hint starts (false when none starts within the limit).
  bool waitForHint(int limit = 200) {
    for (int i = 0; i < limit && !hinting(); ++i) frame();
    return hinting();
  }
  Vec2 handAt() const { return hand()->getPosition(); }
  // Where the node's position lies in the scene's root layer.
  Vec2 inRoot(engine::Node* node) const {
    return scene->getRootLayer()->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
  }
  std::string annotationText() const {
    engine::Node* frame = editor->getAnnotationFrame();
    if (frame == nullptr || !frame->isVisible()) return "";
    engine::Node* balloon = frame->getChildByTag(PEProgramEditor::kAnnotationBalloonTag);
    return balloon ? textOf(balloon) : "";
  }
  static bool near(const Vec2& a, const Vec2& b, float tolerance = 6) { return a.distance(b) <= tolerance; }
  // Steps the frames and answers how close the hand came to the point.
  float closestApproach(const Vec2& point, int count) {
    float best = handAt().distance(point);
    for (int i = 0; i < count; ++i) {
      frame();
      best = std::min(best, handAt().distance(point));
    }
    return best;
  }

  int lessonNo = 1;
};

struct ScheduleCase {
  const char* name;
  std::string members;
  std::set<int> steps;
};

TEST_F(ProgrammingSceneTutorialTest, TheFirstLessonSchedulesItsSteps) {
  const ScheduleCase cases[] = {
      {"no hint movie", "", {2, 3, 4, 5}},
      {"an unwatched hint movie", R"("movies":["lesson1.mp4"])", {0, 2, 3, 4, 5}},
  };
  for (const ScheduleCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (scene != nullptr) closeScene();
    fixture.members = c.members;
    openLesson();
    EXPECT_TRUE(editor->pendingTutorialSteps.empty());
    startTutorial();
    EXPECT_EQ(editor->pendingTutorialSteps, c.steps);
    EXPECT_EQ(editor->getTutorialStepCount(), static_cast<int>(c.steps.size()));
    EXPECT_EQ(editor->getTutorialInstanceGoal(), 2);
    ASSERT_NE(hand(), nullptr);
    EXPECT_EQ(handAt(), PEProgramEditor::kParkedHand);
    ASSERT_NE(editor->getAnnotationFrame(), nullptr);
    EXPECT_FALSE(editor->getAnnotationFrame()->isVisible());
  }
}

struct SkipCase {
  const char* name;
  std::string attributes;
  int userLesson;
  const char* line;
};

TEST_F(ProgrammingSceneTutorialTest, AStarOrALessonBelowTheUsersSkipsTheTutorial) {
  const SkipCase cases[] = {
      {"a star", R"("lesson":"1","star":"1")", 1, "skip tutorial: star=1"},
      {"a lesson below the user's", R"("lesson":"2")", 3, "skip tutorial: lesson=2"},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (scene != nullptr) closeScene();
    halcytest::SystemLogCapture log;
    PELog_SetEnabled(true);
    openLesson(c.attributes);
    AppDelegate::getInstance()->getCurrentUser()->setLessonNo(c.userLesson);
    startTutorial();
    PELog_SetEnabled(false);
    EXPECT_EQ(log.count(c.line), 1u) << log.text();
    EXPECT_TRUE(editor->pendingTutorialSteps.empty());
    EXPECT_EQ(hand(), nullptr);
    AppDelegate::getInstance()->getCurrentUser()->setLessonNo(lessonNo);
  }
}

struct ApproachCase {
  const char* name;
  int step;
  float rotation;
  const char* annotation;
};

TEST_F(ProgrammingSceneTutorialTest, EachHintFollowsItsApproachThreeTimesThenParks) {
  const ApproachCase cases[] = {
      {"movie button from below", 0, 0, "Tap here to show hints!"},
      {"Play from the left", 4, 90, "Tap here to start programs!"},
      {"back button from the right", 6, 270, "Tap here to go back!"},
  };
  for (const ApproachCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (scene != nullptr) closeScene();
    fixture.members = R"("movies":["lesson1.mp4"])";
    openLesson();
    startTutorial();
    // The way back is shown only once the lesson has its star.
    if (c.step == 6) giveStar();
    editor->pendingTutorialSteps = {c.step};
    ASSERT_TRUE(waitForHint());
    PEButton* target = c.step == 0 ? scene->getHintButton() : c.step == 4 ? scene->getPlayButton() : scene->getBackButton();
    const Vec2 t = inRoot(target);
    const float width = scene->getRootLayer()->getContentSize().width;
    Vec2 start(t.x, -100), near1(t.x, t.y - 100), touch(t.x, t.y - 20);
    if (c.step == 4) {
      start = Vec2(-100, t.y);
      near1 = Vec2(t.x - 100, t.y);
      touch = Vec2(t.x - 20, t.y);
    } else if (c.step == 6) {
      start = Vec2(width + 100, t.y + 10);
      near1 = Vec2(t.x + 20, t.y + 10);
      touch = Vec2(t.x + 100, t.y + 10);
    }
    EXPECT_FLOAT_EQ(hand()->getRotation(), c.rotation);
    EXPECT_EQ(annotationText(), c.annotation);
    EXPECT_EQ(editor->getHintCountdown(), 0);
    // One cycle: placed at the start, half a second to near, half a second
    // (easing in) to the touch, then the countdown starts again.
    std::vector<Vec2> path;
    for (int i = 0; i <= 60; ++i) {
      path.push_back(handAt());
      frame();
      // The hand on its way to the button, under the annotation.
      if (i == 50 && c.step == 4) screenshot("tutorial-hint");
    }
    auto closest = [&path](const Vec2& point, size_t from, size_t to) {
      float best = 1e9f;
      for (size_t i = from; i <= to; ++i) best = std::min(best, path[i].distance(point));
      return best;
    };
    EXPECT_LE(closest(start, 0, 1), 4) << path[0].x << "," << path[0].y;
    EXPECT_LE(closest(near1, 28, 32), 4) << path[30].x << "," << path[30].y;
    EXPECT_LE(closest(touch, 45, 60), 8) << path[58].x << "," << path[58].y;
    // Easing in: the second half second starts slowly.
    EXPECT_LT(path[36].distance(near1), path[36].distance(touch));
    // Each cycle starts the countdown again.
    int64_t lowest = editor->getHintCountdown();
    for (int i = 0; i < 5; ++i) {
      frame();
      lowest = std::min(lowest, editor->getHintCountdown());
    }
    EXPECT_LE(lowest, 5) << "each cycle resets the countdown";
    // Three cycles of one second each, then the hand parks.
    frames(110);
    EXPECT_TRUE(hinting());
    frames(8);
    EXPECT_FALSE(hinting());
    EXPECT_EQ(handAt(), PEProgramEditor::kParkedHand);
  }
}

TEST_F(ProgrammingSceneTutorialTest, TheDragHintCarriesTheCharacterToTheStageUntilOneIsDropped) {
  openLesson();
  startTutorial();
  ASSERT_EQ(editor->pendingTutorialSteps, (std::set<int>{2, 3, 4, 5}));
  // With one cat on the stage of the two asked for, the first hint drags one.
  ASSERT_TRUE(waitForHint());
  EXPECT_EQ(annotationText(), "");
  engine::Node* image = hand()->getChildByTag(PEProgramEditor::kHintImageTag);
  ASSERT_NE(image, nullptr) << "the hand carries the cat's pose";
  EXPECT_FALSE(image->isVisible());
  EXPECT_EQ(image->getOpacity(), 200);
  const Vec2 entry = scene->getRootLayer()->convertToNodeSpace(editor->getCharacterPicker()->getCharacterWorldPosition(cat));
  const Vec2 from(entry.x, entry.y - 20);
  const engine::Size root = scene->getRootLayer()->getContentSize();
  const Vec2 centre(root.width / 2, root.height / 2);
  EXPECT_TRUE(near(handAt(), from, 4));
  // 0.2 s to the entry, 0.2 s still, then the image shows on the 0.8 s way
  // to the middle of the screen.
  frames(30);
  EXPECT_TRUE(image->isVisible());
  EXPECT_LE(closestApproach(centre, 45), 8);
  frames(4);
  EXPECT_FALSE(image->isVisible());
  screenshot("tutorial-drag-character");
  // Three cycles of 1.2 s: then the hand parks without the image.
  frames(150);
  EXPECT_FALSE(hinting());
  EXPECT_EQ(handAt(), PEProgramEditor::kParkedHand);
  EXPECT_EQ(hand()->getChildByTag(PEProgramEditor::kHintImageTag), nullptr);
  // A cat dropped on the stage completes the step.
  const Vec2 at = editor->stage->convertToWorldSpace(Vec2(300, 200));
  ASSERT_NE(editor->dropCharacter(cat, at, at), nullptr);
  EXPECT_EQ(editor->pendingTutorialSteps, (std::set<int>{3, 4, 5}));
}

TEST_F(ProgrammingSceneTutorialTest, TheHandGoesWithItsEditorWhenAnotherEditorOpens) {
  openLesson();
  startTutorial();
  editor->pendingTutorialSteps = {4};
  ASSERT_TRUE(waitForHint());
  engine::Node* oldHand = hand();
  oldHand->retain();
  // The scene rebuilds its editor while the hand is on its way.
  scene->nextProjectId = kProjectId;
  frame();
  ASSERT_NE(scene->editor, nullptr);
  EXPECT_EQ(oldHand->getParent(), nullptr);
  EXPECT_EQ(oldHand->getNumberOfRunningActions(), 0);
  oldHand->release();
  // The old hand's cycles would have called the old editor back: nothing runs.
  frames(240);
  EXPECT_EQ(scene->editor->getHintNode(), nullptr);
}

TEST_F(ProgrammingSceneTutorialTest, TheHintInJapanese) {
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  openLesson();
  startTutorial();
  editor->pendingTutorialSteps = {4};
  ASSERT_TRUE(waitForHint());
  EXPECT_EQ(annotationText(), tr("Tap here to start programs!"));
  EXPECT_NE(annotationText(), "Tap here to start programs!");
  frames(50);
  screenshot("tutorial-hint-ja");
}

TEST_F(ProgrammingSceneTutorialTest, DoingTheStepStopsTheHandAtOnce) {
  openLesson();
  startTutorial();
  editor->pendingTutorialSteps = {4, 5};
  ASSERT_TRUE(waitForHint());
  EXPECT_EQ(annotationText(), "Tap here to start programs!");
  frames(20);
  ASSERT_NE(handAt(), PEProgramEditor::kParkedHand);
  tap(scene->getPlayButton());
  EXPECT_FALSE(hinting());
  EXPECT_EQ(handAt(), PEProgramEditor::kParkedHand);
  EXPECT_FALSE(editor->getAnnotationFrame()->isVisible());
  EXPECT_EQ(editor->getAnnotationFrame()->getChildByTag(PEProgramEditor::kAnnotationBalloonTag), nullptr);
  EXPECT_EQ(editor->pendingTutorialSteps, std::set<int>{5});
}

struct RunningCase {
  const char* name;
  std::set<int> steps;
  int instances;          // of the cat when the hint is offered
  const char* annotation; // "" for none
  bool toInstance;        // the hand goes to the cat's first instance
  bool anyHint;
};

TEST_F(ProgrammingSceneTutorialTest, WhileAProgramRunsTheHintsBecomeTheStopHint) {
  const RunningCase cases[] = {
      {"drag a character", {2}, 1, "Tap here to stop programs!", false, true},
      {"drag the entry point", {3}, 1, "Tap here to stop programs!", false, true},
      {"tap the back button", {6}, 1, "Tap here to stop programs!", false, true},
      {"tap Play is passed over", {4}, 1, "", false, false},
      {"tap a character with too few", {5}, 1, "Tap here to stop programs!", false, true},
      {"tap a character", {5}, 2, "", true, true},
  };
  for (const RunningCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (scene != nullptr) closeScene();
    openLesson();
    startTutorial();
    ASSERT_EQ(editor->getTutorialInstanceGoal(), 2);
    if (c.steps.count(6) > 0) giveStar();
    if (c.instances > 1) {
      const Vec2 at = editor->stage->convertToWorldSpace(Vec2(300, 200));
      ASSERT_NE(editor->dropCharacter(cat, at, at), nullptr);
    }
    editor->setCurrentCharacter(cat);
    tap(scene->getPlayButton());
    ASSERT_EQ(editor->runMode, PEProgramEditor::RUN_PLAY);
    editor->pendingTutorialSteps = c.steps;
    EXPECT_EQ(waitForHint(), c.anyHint);
    if (!c.anyHint) continue;
    EXPECT_EQ(annotationText(), c.annotation);
    // From the left to the instance, or to the Stop button.
    const Vec2 t = c.toInstance ? inRoot((*cat->getInstances().begin())->getSprite()) : inRoot(scene->getStopButton());
    EXPECT_FLOAT_EQ(hand()->getRotation(), 90);
    EXPECT_LE(closestApproach(Vec2(t.x - 20, t.y), 62), 8);
  }
}

TEST_F(ProgrammingSceneTutorialTest, TheWayBackWaitsForTheStarAndItsDialog) {
  openLesson();
  startTutorial();
  editor->pendingTutorialSteps = {6};
  // No star yet: the walk waits at the back button without a hint.
  frames(400);
  EXPECT_FALSE(hinting());
  EXPECT_EQ(handAt(), PEProgramEditor::kParkedHand);
  editor->setStar(1);
  ASSERT_NE(editor->getStarDialog(), nullptr);
  EXPECT_EQ(editor->pendingTutorialSteps, std::set<int>{6}) << "a lesson of 1 ends with the way back";
  int frame = 0;
  while (editor->getStarDialog() != nullptr && frame < 600) {
    EXPECT_FALSE(hinting());
    this->frame();
    ++frame;
  }
  ASSERT_EQ(editor->getStarDialog(), nullptr);
  ASSERT_TRUE(waitForHint(200));
  EXPECT_EQ(annotationText(), "Tap here to go back!");
}

TEST_F(ProgrammingSceneTutorialTest, TheBalloonFadesAfterFiveSecondsAndIsGoneAfterFiveAndAHalf) {
  openLesson();
  startTutorial();
  editor->pendingTutorialSteps = {4};
  ASSERT_TRUE(waitForHint());
  engine::Node* frame = editor->getAnnotationFrame();
  engine::Node* balloon = frame->getChildByTag(PEProgramEditor::kAnnotationBalloonTag);
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(balloon->getName(), "speech");
  // A descendant that shows: its opacity tells the fade.
  engine::Node* part = balloon->getChildren().empty() ? nullptr : balloon->getChildren().front();
  ASSERT_NE(part, nullptr);
  frames(297);
  ASSERT_EQ(frame->getChildByTag(PEProgramEditor::kAnnotationBalloonTag), balloon);
  EXPECT_EQ(part->getOpacity(), 255);
  frames(9);
  ASSERT_EQ(frame->getChildByTag(PEProgramEditor::kAnnotationBalloonTag), balloon);
  EXPECT_LT(part->getOpacity(), 255) << "fading from five seconds on";
  EXPECT_TRUE(frame->isVisible());
  frames(28);
  EXPECT_EQ(frame->getChildByTag(PEProgramEditor::kAnnotationBalloonTag), nullptr);
  EXPECT_FALSE(frame->isVisible());
}

TEST_F(ProgrammingSceneTutorialTest, TheEntryPointHintOpensTheCodeViewThenCarriesABlock) {
  // A developer's palette lists the fixture's blocks.
  setRole(2);
  openLesson(R"("lesson":"1")", {programAt("~onStart", 20, -20)});
  startTutorial();
  editor->pendingTutorialSteps = {3};
  editor->setCurrentCharacter(cat);
  // With the code view closed the hand points at the cat in the list.
  ASSERT_TRUE(waitForHint());
  EXPECT_EQ(annotationText(), "Tap here to make a program!");
  EXPECT_NEAR(editor->getAnnotationFrame()->getContentSize().width, 80, 0.01);
  frames(200);
  screenshot("tutorial-open-editor");
  tapInList(cat);
  settle();
  ASSERT_EQ(editor->getEditingState(), 1);
  EXPECT_FALSE(hinting()) << "opening the code view stops the hint";
  ASSERT_TRUE(waitForHint(300));
  ASSERT_NE(editor->getHintBlock(), nullptr) << "the hand carries a block to the program";
  frames(30);
  screenshot("tutorial-drag-entry-point");
  // Three cycles of 1.6 s each.
  frames(250);
  EXPECT_NE(editor->getHintBlock(), nullptr);
  frames(20);
  EXPECT_EQ(editor->getHintBlock(), nullptr) << "let go after three cycles";
}

TEST_F(ProgrammingSceneTutorialTest, AnEntryPointOutOfSightIsScrolledInAndTheHintFollowsOnce) {
  setRole(2);
  openLesson(R"("lesson":"1")", {programAt("~onStart", 4000, -4000)});
  startTutorial();
  editor->pendingTutorialSteps = {3};
  openCodeView(cat);
  PEScrollingLayer* canvas = editor->getScriptsCanvas();
  const Vec2 before = canvas->innerNode->getPosition();
  // The first offer scrolls the canvas and comes back about a second later.
  for (int i = 0; i < 200 && canvas->innerNode->getPosition() == before && !hinting(); ++i) frame();
  EXPECT_FALSE(hinting());
  EXPECT_NE(canvas->innerNode->getPosition(), before);
  const int64_t countdown = editor->getHintCountdown();
  EXPECT_GE(countdown, 119);
  EXPECT_LE(countdown, 123);
  frames(40);
  const Vec2 scrolled = canvas->innerNode->getPosition();
  const float height = canvas->getContentSize().height;
  EXPECT_TRUE(near(scrolled + Vec2(4000, -4000) * canvas->innerNode->getScale(), Vec2(100, height - 100), 1));
  ASSERT_TRUE(waitForHint(40)) << "the hint follows about one second later";
  EXPECT_NE(editor->getHintBlock(), nullptr);
  EXPECT_EQ(canvas->innerNode->getPosition(), scrolled) << "no second scroll";
}

}  // namespace
}  // namespace editortest
