// Run control of the program editor in a headless programming scene: the
// checks that refuse Play, the snapshot Stop restores, characters dropped on
// the stage, runs that end by themselves, breakpoints, the preload behind
// "Loading" and the idle save.
#include <algorithm>
#include <cmath>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "home/HomeScene.h"
#include "platform/Platform.h"
#include "sound/PESound.h"
#include "ui/PEButton.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"

namespace editortest {
namespace {

using engine::Vec2;
using PEProgramEditorRunTest = EditorSceneTest;

// Three refusals meet here: a second Play during a run, a project without programs in the role the
// fixture starts with, and, as the contrast, the same empty project with role 1, which may start.
TEST_F(PEProgramEditorRunTest, PlayIsRefusedWhileRunningWithoutBlocksAndOverTheBlockLimit) {
  open();
  ASSERT_TRUE(editor->onButtonTappedStartProgram());
  // "Now playing": a second Play changes nothing.
  EXPECT_FALSE(editor->onButtonTappedStartProgram());
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_PLAY);
  editor->onButtonTappedStopProgram();

  // "No available block": taps on chains play, and students have no block.
  editor->tapBlockToPlay = 1;
  for (PECharacter* character : editor->getCharacters()) character->clearDefinitionsAndPrograms(false);
  const int hints = editor->getHintCountdown();
  EXPECT_FALSE(editor->canStartPlayButton());
  // The refusal adds three seconds' worth of frames to the hint countdown. At 60 fps that is 3 *
  // 60 = 180; a frame rate below 4 counts as 4 and gives 12.
  EXPECT_EQ(editor->getHintCountdown() - hints,
            std::lround(3 * std::max(4.0f, PETimerManager::getInstance()->getFps())));
  // Nothing but the role changes between the two calls, so the different answer can be put down to
  // it.
  setRole(1);
  EXPECT_TRUE(editor->canStartPlayButton());
}

TEST_F(PEProgramEditorRunTest, TheBlockLimitAsksToAlignTheProgramsAndTeachersSkipIt) {
  // The fixture is edited before open(), because the project is built from it. The limit allows
  // one @addToVariable in the cat, and the ~onBell program brings in another.
  fixture.maxBlocks[kCatId] = R"({"@addToVariable":"1"})";
  fixture.programs[kCatId].push_back(program("~onBell", addingOnce("rang", 1)));
  open();
  // Makes sure the cat really is over its limit; otherwise the refusal below could have a
  // different cause.
  ASSERT_FALSE(cat->findExceededMaxBlocks().empty());
  EXPECT_FALSE(editor->onButtonTappedStartProgram());
  EXPECT_NE(editor->dialogBox, nullptr);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);
  editor->dialogCallback(1);
  EXPECT_EQ(editor->dialogBox, nullptr);
  setRole(2);
  EXPECT_TRUE(editor->onButtonTappedStartProgram());
}

// The two stops are told apart by runMode. After RUN_PLAY the cat goes back to kCatStart; after
// RUN_TAPPED_BLOCK it stays where the chain has taken it.
TEST_F(PEProgramEditorRunTest, StopAfterPlayRestoresTheSnapshotAndStopAfterATappedChainDoesNot) {
  open();
  ASSERT_TRUE(editor->onButtonTappedStartProgram());
  frames(3);
  EXPECT_GT(catInstance()->getX(), kCatStart.x);
  scene->getStopButton()->tap();
  frame();
  EXPECT_EQ(catInstance()->getX(), kCatStart.x);
  // The 1 is set by the cat's ~onStop program, so Stop runs the stop listeners as well as
  // restoring the position.
  EXPECT_EQ(variable(catInstance(), "stopped"), 1);
  // A control that is on show stands at its homePosition, and one that is put away has the y of
  // PEBaseScene::kParkedY. Comparing positions is therefore how these tests ask whether a button
  // is available.
  EXPECT_EQ(scene->getPlayButton()->getPosition(), scene->getPlayButton()->homePosition);

  // A tapped chain runs for the current character and is not rolled back.
  editor->tapBlockToPlay = 1;
  PEBlock* chain = nullptr;
  for (PEBlock* each : cat->getPrograms()) {
    if (each->getName() == "~onStart") chain = each;
  }
  ASSERT_NE(chain, nullptr);
  editor->setCurrentCharacter(cat);
  editor->tappedChain = chain;
  // The answer has three values: 2 with tapBlockToPlay at 1 and this chain tapped, 0 without a
  // chain, and 1 for the same chain once tapBlockToPlay is 2.
  ASSERT_EQ(editor->canStartPlayBlock(chain), 2);
  EXPECT_EQ(editor->canStartPlayBlock(nullptr), 0);
  editor->startPlayBlock(chain);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_TAPPED_BLOCK);
  frames(3);
  // Taken before Stop and compared exactly afterwards: a rollback would give kCatStart.x, and a
  // chain still running could carry the cat past this value.
  const float moved = catInstance()->getX();
  EXPECT_GT(moved, kCatStart.x);
  editor->onButtonTappedStopProgram();
  frame();
  EXPECT_EQ(catInstance()->getX(), moved);
  editor->tapBlockToPlay = 2;
  EXPECT_EQ(editor->canStartPlayBlock(chain), 1);
}

TEST_F(PEProgramEditorRunTest, PlayStartsTheSequencerAndStopEndsItAndEverySoundOfTheCharacters) {
  open();
  PESound* music = PESound::create(editor->soundsFolder + "10000100", 10000100, "", true);
  music->bgm = true;
  platform::createDirectories(music->getFolder());
  // The sound gets a real recording from the resources, in a folder that has to exist before the
  // copy.
  platform::copyResourceFile("se/cancel.m4a", music->getRecordingPath(), false);
  dog->setSound(music);
  // Programs with music use the sequencer thread; it is off in the tests by default.
  PESynthesizer* synthesizer = PESynthesizer::getInstance();
  synthesizer->useMusicThread = true;
  // Without this check a sequencer left running from before would pass for one that Play has
  // started.
  ASSERT_FALSE(synthesizer->isSequencerRunning());

  ASSERT_TRUE(editor->onButtonTappedStartProgram());
  EXPECT_TRUE(synthesizer->isSequencerRunning());
  music->play(dogInstance(), 1.0f);
  // Empties the event list, so that the single STOP expected below can come from the Stop button
  // alone and is not mixed with the events of starting the music.
  PEAudio::takeEvents();
  scene->getStopButton()->tap();
  EXPECT_FALSE(synthesizer->isSequencerRunning());
  const std::vector<PEAudio::Event> events = PEAudio::takeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, PEAudio::Event::STOP);
  EXPECT_TRUE(events[0].music);
  // The synthesizer is a singleton that outlives this test, so the flag goes back to the default
  // the other tests count on.
  synthesizer->useMusicThread = false;
}

// Both roles play the same project with resetInstancesOnStop set, after the cat has been moved
// away from its opening position. Role 0 begins at the old place, role 1 where the cat was put.
TEST_F(PEProgramEditorRunTest, StudentsPlayingAResettingProjectStartFromTheSnapshotTeachersDoNot) {
  for (int role : {0, 1}) {
    SCOPED_TRACE("role " + std::to_string(role));
    setRole(role);
    fixture.attributes = R"("resetInstancesOnStop":"1")";
    open();
    catInstance()->setPosition(20, 30);
    ASSERT_TRUE(editor->onButtonTappedStartProgram());
    // y is compared because the cat's start program changes x: a difference in x could come from
    // the run itself, while a y of 30 shows that the moved position was kept.
    if (role == 0) {
      EXPECT_EQ(catInstance()->getY(), kCatStart.y);
    } else {
      EXPECT_EQ(catInstance()->getY(), 30);
    }
    editor->onButtonTappedStopProgram();
    // Leaves the editor, with two frames for the scene change to go through, so that the next role
    // opens the project afresh and not on top of this one.
    director->replaceScene(HomeScene::createScene());
    frames(2);
  }
}

TEST_F(PEProgramEditorRunTest, StopWhileNothingRunsBringsLostCharactersBackVisible) {
  open();
  // Far outside the stage and, with the next line, fully transparent: two separate ways of being
  // lost, and a Stop without a run has to mend both.
  catInstance()->setPosition(5000, 5000);
  catInstance()->setAlpha(0);
  editor->onButtonTappedStopProgram();
  frame();
  // Ten points of its 40-point pose show again at the corner.
  EXPECT_EQ(catInstance()->getX(), 800 + 20 - 10);
  EXPECT_EQ(catInstance()->getY(), 431 + 20 - 10);
  EXPECT_EQ(catInstance()->getAlpha(), 255);
  EXPECT_EQ(variable(catInstance(), "stopped"), 1);
}

TEST_F(PEProgramEditorRunTest, DroppedCharactersSnapToTheGridAndTheEdgeRefusesMovingDrops) {
  fixture.attributes = R"("gridSize":20)";
  open();
  PEStage* stage = editor->stage;
  auto world = [stage](float x, float y) { return stage->convertToWorldSpace(Vec2(x, y)); };
  // Step 3 is there to show that the drop takes out step 2 and leaves the rest pending.
  editor->pendingTutorialSteps = {2, 3};
  PEInstance* snapped = editor->dropCharacter(dog, world(33.7f, 58.2f), world(33.7f, 58.2f));
  ASSERT_NE(snapped, nullptr);
  // Drops land in the middle of a grid cell. With a grid of 20, x = 33.7 falls in the cell from 20
  // to 40 and becomes 30, and y = 58.2 in the cell from 40 to 60 becomes 50. The tolerance absorbs
  // the rounding of the trip through world coordinates.
  EXPECT_NEAR(snapped->getX(), 30, 0.01);
  EXPECT_NEAR(snapped->getY(), 50, 0.01);
  // The drop is the tutorial's drag step.
  EXPECT_EQ(editor->pendingTutorialSteps, std::set<int>{3});

  // Within 16 points of the edge, still moving: taken back with a sound.
  const size_t before = dog->getInstances().size();
  // The two points lie 114 apart, which counts as still moving. In the accepted drop further down
  // they are 2 and 1 apart, about 2.2 points, at the same distance from the edge.
  EXPECT_EQ(editor->dropCharacter(dog, world(6, 200), world(120, 200)), nullptr);
  EXPECT_EQ(dog->getInstances().size(), before);
  const std::vector<PEAudio::EffectRequest> effects = PEAudio::takeRequests();
  ASSERT_FALSE(effects.empty());
  // The list may also hold requests from the first drop, so the last entry is the one that belongs
  // to the refusal.
  EXPECT_EQ(effects.back().path, "se/cancel.m4a");
  // Hardly moved: the drop stands.
  EXPECT_NE(editor->dropCharacter(dog, world(6, 200), world(8, 201)), nullptr);
}

TEST_F(PEProgramEditorRunTest, ADroppedInstanceRunsItsDropListenersAndTheRunEndsByItself) {
  fixture.programs[kDogId] = {program("~onDrop", addingOnce("dropped", 1))};
  open();
  PEStage* stage = editor->stage;
  const Vec2 at = stage->convertToWorldSpace(Vec2(300, 200));
  PEInstance* dropped = editor->dropCharacter(dog, at, at);
  ASSERT_NE(dropped, nullptr);
  // With nothing running, the drop itself starts a run for the listeners. It goes back to
  // RUN_STOPPED once they are done, without a Stop.
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_EVENT_LISTENERS);
  frames(3);
  EXPECT_EQ(variable(dropped, "dropped"), 1);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);

  // During a run the drop is an event for the next pass.
  ASSERT_TRUE(editor->onButtonTappedStartProgram());
  PEInstance* second = editor->dropCharacter(dog, at, at);
  EXPECT_EQ(variable(second, "dropped"), 0);
  frame();
  EXPECT_EQ(variable(second, "dropped"), 1);
  // A drop during Play must not turn the run into a listener run, which would end by itself.
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_PLAY);
}

TEST_F(PEProgramEditorRunTest, StepAndContinueAtABreakpoint) {
  // Two adds of 1 follow the breakpoint, so the variable tells how far the program has come: 0
  // while it is held, 1 after one step, 2 after resuming.
  fixture.programs[kCatId] = {program("~onStart", R"({"call":"@setBreakPoint","callArgs":[]},)" +
                                                      addingOnce("after", 1) + "," + addingOnce("after", 1))};
  fixture.programs[kDogId] = {};
  open();
  ASSERT_TRUE(editor->onButtonTappedStartProgram());
  frames(3);
  ASSERT_NE(editor->getBreakProcessor(), nullptr);
  EXPECT_EQ(scene->getStepButton()->getPosition(), scene->getStepButton()->homePosition);
  EXPECT_EQ(scene->getResumeButton()->getPosition(), scene->getResumeButton()->homePosition);
  EXPECT_EQ(variable(catInstance(), "after"), 0);

  scene->getStepButton()->tap();
  frames(3);
  EXPECT_EQ(variable(catInstance(), "after"), 1);
  // A step runs one block and holds again, so a processor must still be waiting here.
  ASSERT_NE(editor->getBreakProcessor(), nullptr);

  scene->getResumeButton()->tap();
  // Checked before any frame passes: resuming lets go of the processor at once, and the remaining
  // block runs in the frames that follow.
  EXPECT_EQ(editor->getBreakProcessor(), nullptr);
  EXPECT_EQ(scene->getStepButton()->getPositionY(), PEBaseScene::kParkedY);
  frames(3);
  EXPECT_EQ(variable(catInstance(), "after"), 2);
}

TEST_F(PEProgramEditorRunTest, PlayWaitsBehindLoadingForTheWorkerAndAGoneEditorIgnoresItsCompletion) {
  // The drum gives Play a note to prepare. Nobody has to ring the bell for that, as the preload
  // also covers programs that have not started.
  fixture.programs[kCatId].push_back(program("~onBell", R"({"call":"@playDrum","callArgs":["01-snare"]})"));
  // Worker jobs are now collected in heldWorkers instead of being run, so the test decides when
  // the preload finishes.
  holdWorkers = true;
  open();
  ASSERT_TRUE(editor->onButtonTappedStartProgram());
  EXPECT_NE(editor->loadingDialogBox, nullptr);
  EXPECT_TRUE(editor->isPreloading());
  ASSERT_EQ(heldWorkers.size(), 1u);
  frames(2);
  EXPECT_EQ(catInstance()->getX(), kCatStart.x) << "nothing starts before the notes are ready";

  heldWorkers[0]();
  // Emptied so that the count of 1 after the second Play refers to that Play's job alone.
  heldWorkers.clear();
  EXPECT_TRUE(PESynthesizer::isDrumReady("01-snare"));
  frames(3);
  EXPECT_EQ(editor->loadingDialogBox, nullptr);
  EXPECT_FALSE(editor->isPreloading());
  EXPECT_GT(catInstance()->getX(), kCatStart.x);
  editor->onButtonTappedStopProgram();

  // The child leaves during "Loading": the completion finds no editor.
  PESynthesizer::uncacheSounds();
  ASSERT_TRUE(editor->onButtonTappedStartProgram());
  ASSERT_EQ(heldWorkers.size(), 1u);
  // A mark the rebuilt editor does not carry.
  editor->compatMode = -7;
  scene->reload();
  frames(2);
  ASSERT_NE(scene->editor, nullptr);
  // The mark proves that this is another editor. Comparing pointers would not, since a new object
  // may be given the address of the old one.
  EXPECT_EQ(scene->editor->compatMode, 0);
  EXPECT_FALSE(scene->willFinish) << "the same project is not looked up again";
  // The first editor's job ends only now. The new editor must neither start a run nor show itself
  // as preloading because of it.
  heldWorkers[0]();
  frames(2);
  EXPECT_EQ(scene->editor->runMode, PEProgramEditor::RUN_STOPPED);
  EXPECT_FALSE(scene->editor->isPreloading());
}

TEST_F(PEProgramEditorRunTest, TheIdleEditorSavesAfterTenSecondsOfFrames) {
  // Saves are counted from the log text, so the capture and the logging have to be in place before
  // the project is opened.
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  // Every save request logs whether it wrote the file or found it unchanged.
  auto saves = [&log] {
    const std::string text = log.text();
    int count = 0;
    for (const char* line : {"saveProject=", "project.json is not changed"}) {
      for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    }
    return count;
  };
  open();
  // Ten seconds are counted in frames: 600 at 60 fps, and 40 when the frame rate is below 4.
  const long tenSeconds = std::lround(10 * std::max(4.0f, PETimerManager::getInstance()->getFps()));
  const int before = saves();
  // A changed description gives the save something to write and a text to look for in
  // project.json.
  editor->description = "Saved while idle";
  while (editor->getFramesSinceSave() < tenSeconds - 1) editor->update(1.0f / 60);
  // The count stands one frame short of the limit here; the next update reaches it, saves, and
  // sets the count back to 0.
  EXPECT_EQ(saves(), before);
  editor->update(1.0f / 60);
  EXPECT_EQ(saves(), before + 1);
  EXPECT_EQ(editor->getFramesSinceSave(), 0);
  EXPECT_NE(EditorProject::readText(editor->projectJsonPath).find("Saved while idle"), std::string::npos);

  // A save during Stop restarts the count; Play saves at once.
  ASSERT_TRUE(editor->onButtonTappedStartProgram());
  EXPECT_EQ(saves(), before + 2);
  while (editor->getFramesSinceSave() < tenSeconds) editor->update(1.0f / 60);
  EXPECT_EQ(saves(), before + 2) << "no idle save during a run";
  editor->onButtonTappedStopProgram();
  EXPECT_EQ(saves(), before + 3);
  // The count had already reached ten seconds during the run. Had Stop not restarted it, this
  // single update would save a second time.
  editor->update(1.0f / 60);
  EXPECT_EQ(saves(), before + 3);
  PELog_SetEnabled(false);
}

}  // namespace
}  // namespace editortest
