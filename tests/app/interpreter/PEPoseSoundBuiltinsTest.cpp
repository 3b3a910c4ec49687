// The pose and sound built-ins on a real stage: which pose each form selects,
// which sound the literal and place forms play, the instance volumes and where
// they apply, waiting for a sound's length (for ever on repeating music), stops
// that silence whoever started the plays, and the cap on plays of one effect.
// Frames are stepped by hand; the sounds' clock is the test's.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/interpreter/StageInterpreterFixture.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Sprite.h"
#include "engine/audio/AudioTestFiles.h"
#include "engine/base/Director.h"
#include "sound/PEAudio.h"
#include "sound/PESound.h"
#include "stage/PEPoseImage.h"
#include "support/TestEnvironment.h"

namespace interpretertest {
namespace {

// loadCat puts this list in front of a test's programs and adds the joining comma itself, so the
// text must end without one. Each entry declares a block with its label and, where it takes an
// argument, one value input.
const char* kPoseSoundDefinitions = R"(
{"attributes":{"blockType":"defineAction","definitionId":"@nextPose","group":"Looks"},"input":[{"type":"inLabel","value":"next pose"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@setPose","group":"Looks"},
 "input":[{"type":"inLabel","value":"pose"},{"type":"inValue","value":"p","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@setPoseIndex","group":"Looks"},
 "input":[{"type":"inLabel","value":"pose number"},{"type":"inValue","value":"n","default":"1"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@playSound","group":"Sound"},
 "input":[{"type":"inLabel","value":"play"},{"type":"inValue","value":"s","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@playSoundAndWait","group":"Sound"},
 "input":[{"type":"inLabel","value":"play until done"},{"type":"inValue","value":"s","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@playSoundIndex","group":"Sound"},
 "input":[{"type":"inLabel","value":"play number"},{"type":"inValue","value":"n","default":"1"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@playSoundIndexAndWait","group":"Sound"},
 "input":[{"type":"inLabel","value":"play number until done"},{"type":"inValue","value":"n","default":"1"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@stopSound","group":"Sound"},
 "input":[{"type":"inLabel","value":"stop"},{"type":"inValue","value":"s","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@stopSoundByIndex","group":"Sound"},
 "input":[{"type":"inLabel","value":"stop number"},{"type":"inValue","value":"n","default":"1"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@stopAllSounds","group":"Sound"},"input":[{"type":"inLabel","value":"stop all sounds"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@setSoundVolume","group":"Sound"},
 "input":[{"type":"inLabel","value":"volume"},{"type":"inValue","value":"v","default":"100"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@getSoundVolume","group":"Sound"},"input":[{"type":"inLabel","value":"volume"}]})";

// The director's interval and the steps of framesUntilNote share this length, so frame counts
// translate directly into seconds: 60 frames are one second, 15 are a quarter.
constexpr float kFrame = 1.0f / 60.0f;

// The id is what a "@pose:" literal names. The place forms go by the position in the list instead,
// so with kThreePoses "@pose:7" and place 2 both mean index 1.
struct Pose {
  int32_t id;
  const char* name;
};

// A sound of the cat; only a sound with a file plays and has a length.
struct Sound {
  // A "@sound:" literal names this number, while the place forms count along the list given to
  // loadCat.
  int32_t id;
  bool music = false;
  bool loop = false;
  // Sets the length of the recording that loadCat writes, and with it how long the waiting forms
  // sleep. It has no effect when file is false.
  float seconds = 1.0f;
  // When false the sound's folder is still created but stays empty, so the sound can be selected
  // and asked to play, yet has nothing to sound.
  bool file = true;
};

// Three poses whose ids and names tell them apart; two are named "walk".
const std::vector<Pose> kThreePoses = {{5, "run"}, {7, "walk"}, {9, "walk"}};
// Two effects and one piece of music, in this order.
const std::vector<Sound> kSounds = {{1}, {2}, {3, true}};

// A call statement with one argument.
std::string call(const std::string& name, const std::string& argument) {
  // The argument goes into the JSON unescaped and inside quotes. It must hold no quote or
  // backslash, and a number such as "2.7" reaches the built-in as text.
  return R"({"call":")" + name + R"(","callArgs":[")" + argument + R"("]})";
}

// Writes an empty argument list, for the built-ins whose definitions have a label and no value
// input.
std::string call(const std::string& name) { return R"({"call":")" + name + R"(","callArgs":[]})"; }

// Placed after a waiting statement, this note shows that the caller has gone on. framesUntilNote
// ends at it, and an empty notes list means the caller is still held or was stopped.
const char* kWoke = R"({"call":"@note","callArgs":["woke"]})";

// Each test loads a cat with loadCat, starts its listeners with run, and then reads the maker, the
// notes or the audio events. Time stands still during run; framesUntilNote moves the frame clock,
// the sprite's actions and the sounds' clock together. The event log is shared by all plays and is
// emptied by reading it, so a test takes the events of one step before it starts the next. A test
// that loads several cats calls reset between them.
class PEPoseSoundBuiltinsTest : public StageInterpreterTest {
 protected:
  void SetUp() override {
    StageInterpreterTest::SetUp();
    director->setAnimationInterval(kFrame);
    // Timers and frame counts left by an earlier test would shift the short sleeps, which count
    // frames, so the manager is made anew on its next use.
    PETimerManager::destroyInstance();
    // The function holds this fixture and reads now at each call, so a test lets sounds end simply
    // by adding to now.
    PESound::setClock([this] { return now; });
    // The log outlives a fixture. Emptying it here keeps the plays of an earlier test out of this
    // test's counts.
    PEAudio::takeEvents();
    soundsRoot = halcytest::makeTemporaryFolder("pose-sound-builtins");
  }

  void TearDown() override {
    // The clock function points into this fixture and must be taken away before the fixture is
    // destroyed, or a later sound would read a dead object.
    PESound::setClock(nullptr);
    StageInterpreterTest::TearDown();
  }

  // The cat with the programs, poses (each pose a little wider than the one
  // before, so the sprite tells which it shows) and sounds, and one instance of
  // it on the stage.
  void loadCat(const std::string& programs, const std::vector<Pose>& poses = kThreePoses,
               const std::vector<Sound>& sounds = kSounds) {
    load(std::string(kPoseSoundDefinitions) + "," + programs);
    // Widths run 10, 20, 30 along the list, so the pose at index i is 10 * (i + 1) wide. The first
    // test works the shown pose back from this.
    float width = 10;
    for (const Pose& pose : poses) {
      // The image gets no path, so its size is set by hand on the next line instead of coming from
      // a picture.
      PEPoseImage* image = PEPoseImage::create("", pose.id, pose.name, true);
      image->size = engine::Size(width, 20);
      width += 10;
      character->setPoseImage(image);
    }
    for (const Sound& sound : sounds) {
      // The counter goes up for each sound and is not set back by reset, so no two sounds of a
      // test share a folder. A played path therefore names exactly one sound.
      const std::string folder = soundsRoot + std::to_string(++folders);
      std::filesystem::create_directories(folder);
      // The length is passed as seconds times 22050, cut to a whole number: 0.25 s gives 5512.
      if (sound.file) audiotest::writeWav(folder + "/voice.wav", static_cast<uint32_t>(sound.seconds * 22050));
      PESound* made = PESound::create(folder, sound.id, "", true);
      made->bgm = sound.music;
      made->loop = sound.loop;
      character->setSound(made);
    }
    editor->addCharacter(character);
    // The instance comes last, when the cat already has its programs, poses and sounds.
    maker = character->createInstance(stage);
  }

  // Leaves the stage, the editor and the cat as a fresh test finds them.
  void reset() {
    // Programs go before the instances they run on, and the pool is drained before the editor and
    // the cat are replaced, so that deferred releases happen while both still exist.
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    PEObject::drainAutoreleasePool();
    editor = std::make_unique<PEProgramEditor>();
    unload();
    // Emptied last, so that whatever the steps above logged does not count for the next case. The
    // clock and the folder counter keep their values.
    PEAudio::takeEvents();
  }

  // Starts the listener of the event on the maker, or on the given instance. The passes leave now
  // alone, so a program that sleeps is still asleep on return. The processor is not retained here;
  // the tests use the answer only while its program is waiting.
  PEProcessor* run(const std::string& event = "~onStart", PEInstance* on = nullptr) {
    PEProcessor* processor = PEProcessor::create(on ? on : maker, program(event), {});
    runPasses(1000);
    return processor;
  }

  // Frames of 1/60 s, each counted by the frame clock, stepping the sprite's
  // actions and the sounds' clock, then a pass; until a note arrives or the
  // limit is reached. Answers the frames made.
  int framesUntilNote(int limit) {
    PETimerManager* timers = PETimerManager::getInstance();
    // Longer sleeps are actions of the sprite. Without stepping this manager they would never end,
    // however far the clocks moved.
    engine::ActionManager* actions = maker->getSprite()->getActionManager();
    int frames = 0;
    // A note that is already there ends the loop at once with 0 frames. An answer equal to the
    // limit alone does not rule out a note in the last frame, so tests of silence also check that
    // notes is empty.
    while (notes.empty() && frames < limit) {
      timers->measureFrame(kFrame);
      timers->update();
      actions->update(kFrame);
      now += kFrame;
      runPasses();
      ++frames;
    }
    return frames;
  }

  PESound* sound(int32_t id) const { return character->getSoundById(id); }

  // Takes the whole log and drops the events of other kinds. A test that needs two kinds, or their
  // order, must call PEAudio::takeEvents itself, because a second call here would find nothing.
  static std::vector<PEAudio::Event> eventsOf(PEAudio::Event::Kind kind) {
    std::vector<PEAudio::Event> kept;
    for (const PEAudio::Event& event : PEAudio::takeEvents()) {
      if (event.kind == kind) kept.push_back(event);
    }
    return kept;
  }

  std::string soundsRoot;
  int folders = 0;
  // Seconds on the sounds' clock. They advance in framesUntilNote or where a test adds to them,
  // never by real time.
  double now = 1000.0;
};

// Cases in which the shown pose must stay first move to place 3 or 2. A refused selection then
// leaves index 2 or 1, which cannot be mistaken for a fall back to the first pose.
TEST_F(PEPoseSoundBuiltinsTest, EachFormSelectsItsPoseOrLeavesTheShownOne) {
  const std::vector<Pose> onePose = {{4, "only"}};
  const struct {
    const char* name;
    std::vector<Pose> poses;
    std::string statements;
    // Counts from 0, while the places in the statements count from 1: place 3 is index 2.
    int index;
  } cases[] = {
      {"next once", kThreePoses, call("@nextPose"), 1},
      {"next twice", kThreePoses, call("@nextPose") + "," + call("@nextPose"), 2},
      {"next after the last is the first", kThreePoses,
       call("@nextPose") + "," + call("@nextPose") + "," + call("@nextPose"), 0},
      {"next with one pose", onePose, call("@nextPose"), 0},
      {"literal of id 7", kThreePoses, call("@setPose", "@pose:7"), 1},
      {"literal of id 9", kThreePoses, call("@setPose", "@pose:9"), 2},
      {"literal of an unknown id", kThreePoses, call("@setPoseIndex", "3") + "," + call("@setPose", "@pose:8"), 2},
      {"the first pose of the name", kThreePoses, call("@setPoseIndex", "3") + "," + call("@setPose", "walk"), 1},
      {"names match letter case", kThreePoses, call("@setPoseIndex", "3") + "," + call("@setPose", "Walk"), 2},
      {"names match byte for byte", kThreePoses, call("@setPoseIndex", "3") + "," + call("@setPose", "walk "), 2},
      {"an id's digits are no name", kThreePoses, call("@setPoseIndex", "3") + "," + call("@setPose", "7"), 2},
      {"place 3", kThreePoses, call("@setPoseIndex", "3"), 2},
      {"place 1.9 is cut to 1", kThreePoses, call("@setPoseIndex", "3") + "," + call("@setPoseIndex", "1.9"), 0},
      {"place 2.999 is cut to 2", kThreePoses, call("@setPoseIndex", "2.999"), 1},
      {"place 0", kThreePoses, call("@setPoseIndex", "3") + "," + call("@setPoseIndex", "0"), 2},
      {"place 0.5", kThreePoses, call("@setPoseIndex", "3") + "," + call("@setPoseIndex", "0.5"), 2},
      {"place -1", kThreePoses, call("@setPoseIndex", "3") + "," + call("@setPoseIndex", "-1"), 2},
      {"place past the last", kThreePoses, call("@setPoseIndex", "3") + "," + call("@setPoseIndex", "4"), 2},
      {"a place no index can hold", kThreePoses, call("@setPoseIndex", "2") + "," + call("@setPoseIndex", "1e12"), 1},
      {"a text place", kThreePoses, call("@setPoseIndex", "2") + "," + call("@setPoseIndex", "walk"), 1},
      {"place 1 with one pose", onePose, call("@setPoseIndex", "1"), 0},
      {"place 2 with one pose", onePose, call("@setPoseIndex", "2"), 0},
      {"the one pose by literal", onePose, call("@setPose", "@pose:4"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadCat(listener("~onStart", c.statements), c.poses);
    run();
    EXPECT_EQ(maker->getPoseIndex(), c.index);
    // Stops the test here if no pose is shown, before the pose and the sprite are compared.
    ASSERT_NE(maker->getPose(), nullptr);
    // Compares the objects, not their names, because the poses at index 1 and 2 are both called
    // "walk".
    EXPECT_EQ(maker->getPose(), character->getPoseImages()[static_cast<size_t>(c.index)]);
    // The sprite wears the pose: the poses differ in width.
    EXPECT_FLOAT_EQ(maker->getSprite()->getContentSize().width, 10.0f * static_cast<float>(c.index + 1));
    reset();
  }
}

TEST_F(PEPoseSoundBuiltinsTest, AChosenPoseRestartsTheAnimationUnlessPosesAreManual) {
  loadCat(listener("~onStart", call("@setPoseIndex", "2")));
  // 1.51 s make 90.6 frames, so cutting gives 90 and rounding would give 91; the length tells the
  // two apart.
  for (PEPoseImage* pose : character->getPoseImages()) pose->duration = 1.51f;
  // Both rounds use the same cat without a reset, so each one first goes back to pose 0.
  for (bool manual : {false, true}) {
    SCOPED_TRACE(manual ? "manual" : "animated");
    maker->manualPose = manual;
    maker->setPoseIndex(0);
    const int32_t before = maker->getNextPoseFrame();
    // Moves the animation on before the program runs, so that a next frame counted from the moment
    // of the choice differs from one counted from the earlier setPoseIndex.
    for (int i = 0; i < 5; ++i) maker->stepPose();
    run();
    // The pose changes in both rounds. What manual poses leave alone is the next pose frame, which
    // keeps the value it had before the steps.
    EXPECT_EQ(maker->getPoseIndex(), 1);
    // 1.51 s at 60 frames a second, cut to whole frames.
    EXPECT_EQ(maker->getNextPoseFrame(), manual ? before : maker->getPoseFrameCounter() + 90);
  }
}

// Each sound has a folder of its own, so the path in the play event shows which one was selected.
TEST_F(PEPoseSoundBuiltinsTest, LiteralsAndPlacesSelectTheSoundThatPlays) {
  const struct {
    const char* name;
    std::string statement;
    int32_t played;  // 0: nothing plays
  } cases[] = {
      {"literal of the second effect", call("@playSound", "@sound:2"), 2},
      {"literal of the music", call("@playSound", "@sound:3"), 3},
      {"literal of an unknown id", call("@playSound", "@sound:99"), 0},
      {"an id without the prefix", call("@playSound", "2"), 0},
      {"a pose literal of the id", call("@playSound", "@pose:2"), 0},
      {"an empty text", call("@playSound", ""), 0},
      {"place 1", call("@playSoundIndex", "1"), 1},
      {"place 2.7 is cut to 2", call("@playSoundIndex", "2.7"), 2},
      {"place 3 is the music", call("@playSoundIndex", "3"), 3},
      {"place 0", call("@playSoundIndex", "0"), 0},
      {"place -1", call("@playSoundIndex", "-1"), 0},
      {"place past the last", call("@playSoundIndex", "4"), 0},
      {"a literal given to the place form", call("@playSoundIndex", "@sound:1"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadCat(listener("~onStart", c.statement));
    run();
    const std::vector<PEAudio::Event> plays = eventsOf(PEAudio::Event::PLAY);
    // An unmatched selection must not even ask for a play. This differs from a sound without a
    // file, which is asked for and logs a play with the id -1.
    if (c.played == 0) {
      EXPECT_TRUE(plays.empty());
    } else {
      ASSERT_EQ(plays.size(), 1u);
      EXPECT_EQ(plays[0].path, sound(c.played)->getRecordingPath());
      EXPECT_EQ(plays[0].music, sound(c.played)->bgm);
      // None of kSounds has the loop flag set, not even the music.
      EXPECT_FALSE(plays[0].loop);
      // An instance that never set its volume plays at the application's volume.
      EXPECT_EQ(plays[0].volume, -1.0f);
    }
    reset();
  }
}

TEST_F(PEPoseSoundBuiltinsTest, MusicCarriesItsLoopFlagAndASoundWithoutAFileFailsToPlay) {
  loadCat(listener("~onStart", call("@playSoundIndex", "1") + "," + call("@playSoundIndex", "2") + "," +
                                   call("@playSoundIndex", "2")),
          kThreePoses, {{1, true, true}, {2, false, false, 1.0f, false}});
  run();
  const std::vector<PEAudio::Event> plays = eventsOf(PEAudio::Event::PLAY);
  // Playing sound 1 once and sound 2 twice must log three events, the failed plays included.
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_TRUE(plays[0].music);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_EQ(sound(1)->getMusicId(), plays[0].id);
  // The sound without a file is asked for like any other and sounds nothing;
  // its failed plays last no time, so each has ended by the next.
  for (size_t k : {1u, 2u}) {
    EXPECT_FALSE(plays[k].music);
    EXPECT_EQ(plays[k].id, -1);
  }
  // Two plays were asked for, but the second found the first already ended and took its place, so
  // one record is left.
  ASSERT_EQ(sound(2)->getEffectPlays().size(), 1u);
  EXPECT_EQ(sound(2)->getEffectPlays()[0].id, -1);
}

// The given number is limited to 0 to 100 and stored divided by 100; reading multiplies it back
// and cuts it. So 150 is kept as 1.0 and read as 100, while 75.5 is kept as 0.755 and read as 75.
// The unset value -1 passes through the same reading and comes out as -100.
TEST_F(PEPoseSoundBuiltinsTest, TheVolumeIsKeptInHundredthsWithinZeroAndAHundred) {
  const struct {
    const char* given;  // null: the volume is never set
    const char* read;
    float stored;
  } cases[] = {{nullptr, "-100", -1.0f}, {"150", "100", 1.0f}, {"100", "100", 1.0f}, {"50", "50", 0.5f},
               {"-5", "0", 0.0f},        {"0", "0", 0.0f},      {"0.5", "0", 0.005f}, {"75.5", "75", 0.755f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given ? c.given : "never set");
    // The reporter is nested in the note's argument, so notes receives exactly the text a program
    // would see.
    const std::string reading = R"({"call":"@note","callArgs":[{"call":"@getSoundVolume","callArgs":[]}]})";
    loadCat(listener("~onStart", c.given ? call("@setSoundVolume", c.given) + "," + reading : reading));
    run();
    EXPECT_EQ(notes, std::vector<std::string>{c.read});
    // One statement sets both fields; music and effects have no separate volumes for a program to
    // set.
    EXPECT_FLOAT_EQ(maker->bgmVolume, c.stored);
    EXPECT_FLOAT_EQ(maker->soundVolume, c.stored);
    reset();
  }
}

TEST_F(PEPoseSoundBuiltinsTest, TheVolumeGoesToTheMusicAndToTheEffectsTheInstanceStarted) {
  loadCat(listener("~onStart", call("@playSoundIndex", "1") + "," + call("@playSoundIndex", "3")) + "," +
          listener("~onOther", call("@setSoundVolume", "40") + "," + call("@playSoundIndex", "1") + "," +
                                   call("@playSoundIndex", "3")));
  PEInstance* second = character->createInstance(stage);
  run("~onStart", maker);
  run("~onStart", second);
  // Both instances started the music, yet the sound keeps a single music id, whereas it keeps a
  // record for each effect play.
  const int music = sound(3)->getMusicId();
  ASSERT_EQ(sound(1)->getEffectPlays().size(), 2u);
  // Records stand in the order of their plays and the maker ran first, so the first one is the
  // maker's.
  const int makersEffect = sound(1)->getEffectPlays()[0].id;
  // Throws away the four starting plays, so the events counted below come from "~onOther" alone.
  PEAudio::takeEvents();

  run("~onOther", maker);
  // Takes all kinds in one go because the order matters: two volume changes from
  // "@setSoundVolume", then the effect's play and the music's play.
  const std::vector<PEAudio::Event> events = PEAudio::takeEvents();
  ASSERT_EQ(events.size(), 4u);
  // Applied at once: the kept music play and the maker's own effect only.
  EXPECT_EQ(events[0].kind, PEAudio::Event::VOLUME);
  EXPECT_TRUE(events[0].music);
  EXPECT_EQ(events[0].id, music);
  EXPECT_FLOAT_EQ(events[0].volume, 0.4f);
  EXPECT_EQ(events[1].kind, PEAudio::Event::VOLUME);
  EXPECT_FALSE(events[1].music);
  EXPECT_EQ(events[1].id, makersEffect);
  EXPECT_FLOAT_EQ(events[1].volume, 0.4f);
  // New plays of either family take the volume.
  for (size_t i : {2u, 3u}) {
    EXPECT_EQ(events[i].kind, PEAudio::Event::PLAY);
    EXPECT_FLOAT_EQ(events[i].volume, 0.4f);
  }
  EXPECT_TRUE(events[3].music);
  // The other instance keeps the application's volume.
  EXPECT_FLOAT_EQ(second->soundVolume, -1.0f);
}

// The expected frames are the length times 60: 0.25 s is 15 frames, and 0.04 s is 2.4, cut to 2.
// The longer sleeps are allowed up to two frames more, for starting the action and resuming the
// caller.
TEST_F(PEPoseSoundBuiltinsTest, PlayingAndWaitingSleepsTheLengthOfTheSound) {
  const struct {
    const char* name;
    Sound sound;
    const char* statement;
    int minFrames, maxFrames;
  } cases[] = {
      // A sleep of no more than three frames counts frames; longer ones run on the sprite's actions.
      {"a second", {1, false, false, 1.0f}, "@playSoundAndWait", 60, 62},
      {"a second, by place", {1, false, false, 1.0f}, "@playSoundIndexAndWait", 60, 62},
      {"a quarter second", {1, false, false, 0.25f}, "@playSoundAndWait", 15, 17},
      {"0.04 s: two frames", {1, false, false, 0.04f}, "@playSoundAndWait", 2, 2},
      {"no file: as a sleep of nothing", {1, false, false, 1.0f, false}, "@playSoundAndWait", 1, 1},
      {"music that does not repeat", {1, true, false, 0.5f}, "@playSoundAndWait", 30, 32},
      // Effects play once whatever their loop flag says.
      {"an effect with the loop flag", {1, false, true, 0.5f}, "@playSoundIndexAndWait", 30, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string argument = std::string(c.statement) == "@playSoundAndWait" ? "@sound:1" : "1";
    loadCat(listener("~onStart", call(c.statement, argument) + "," + kWoke), kThreePoses, {c.sound});
    PEProcessor* processor = run();
    // Holds for the sound without a file too: its length of nothing still costs the caller one
    // frame.
    EXPECT_TRUE(processor->isWaiting());
    EXPECT_TRUE(notes.empty());
    // The limit lies well above the longest expected wait of 62 frames, so a caller that never
    // wakes fails the test instead of hanging it.
    const int frames = framesUntilNote(200);
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
    EXPECT_EQ(notes, std::vector<std::string>{"woke"});
    reset();
  }
}

// Both waiting forms miss here, one by literal and one by place. The note must arrive within run,
// before a single frame is made.
TEST_F(PEPoseSoundBuiltinsTest, NothingSelectedMeansNoWait) {
  loadCat(listener("~onStart", call("@playSoundAndWait", "@sound:42") + "," + call("@playSoundIndexAndWait", "9") +
                                   "," + kWoke));
  run();
  EXPECT_EQ(notes, std::vector<std::string>{"woke"});
  // No event of any kind may be logged, so the whole log is checked and not just the plays.
  EXPECT_TRUE(PEAudio::takeEvents().empty());
}

TEST_F(PEPoseSoundBuiltinsTest, RepeatingMusicHoldsItsCallerUntilTheCallerIsStopped) {
  for (const char* statement : {"@playSoundAndWait", "@playSoundIndexAndWait"}) {
    SCOPED_TRACE(statement);
    const std::string argument = std::string(statement) == "@playSoundAndWait" ? "@sound:1" : "1";
    loadCat(listener("~onStart", call(statement, argument) + "," + kWoke), kThreePoses, {{1, true, true, 0.5f}});
    PEProcessor* processor = run();
    // 600 frames are 10 s, twenty times the length of this 0.5 s music. A wait for one round of it
    // would have ended long before.
    EXPECT_EQ(framesUntilNote(600), 600);
    // Silencing the music does not give the caller back either.
    editor->stopAllSounds();
    EXPECT_EQ(framesUntilNote(60), 60);
    EXPECT_TRUE(processor->isWaiting());
    processor->stop();
    // The processor leaves the live list during a pass, not inside stop, so one pass is needed
    // before the list is checked.
    runPasses();
    EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
    // Another second of frames shows that nothing left over from the wait brings the stopped
    // caller back.
    EXPECT_EQ(framesUntilNote(60), 60);
    EXPECT_TRUE(notes.empty());
    reset();
  }
}

// The sound lasts 60 frames and the caller is stopped after 10, so the sleep is still under way on
// the sprite when its program ends.
TEST_F(PEPoseSoundBuiltinsTest, AStoppedCallerNeverResumesFromItsSleep) {
  loadCat(listener("~onStart", call("@playSoundAndWait", "@sound:1") + "," + kWoke));
  PEProcessor* processor = run();
  EXPECT_EQ(framesUntilNote(10), 10);
  processor->stop();
  // Runs to frame 130, far past frame 60 where the sleep would have woken the caller.
  EXPECT_EQ(framesUntilNote(120), 120);
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
}

TEST_F(PEPoseSoundBuiltinsTest, StopsSilenceThePlaysOfEveryInstance) {
  const struct {
    const char* name;
    std::string statement;
    bool effect, music, dogs;  // which plays stop
  } cases[] = {
      {"the effect by literal", call("@stopSound", "@sound:1"), true, false, false},
      {"the music by literal", call("@stopSound", "@sound:3"), false, true, false},
      {"the effect by place", call("@stopSoundByIndex", "1"), true, false, false},
      {"the music by place 3.5", call("@stopSoundByIndex", "3.5"), false, true, false},
      {"an unknown literal", call("@stopSound", "@sound:77"), false, false, false},
      {"a place past the last", call("@stopSoundByIndex", "4"), false, false, false},
      {"every sound of every character", call("@stopAllSounds"), true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadCat(listener("~onStart", call("@playSound", "@sound:1") + "," + call("@playSound", "@sound:1") + "," +
                                     call("@playSound", "@sound:3")) +
            "," + listener("~onOther", c.statement));
    // Another character's sound, playing too.
    PECharacter* dog = other(20000001);
    std::filesystem::create_directories(soundsRoot + "bark");
    std::ofstream(soundsRoot + "bark/voice.m4a") << "bark";
    // The dog's sound has the id 1, the same as the cat's effect. A stop by "@sound:1" or by place
    // 1 that reached beyond the cat would silence it and fail the case.
    PESound* bark = PESound::create(soundsRoot + "bark", 1, "", true);
    dog->setSound(bark);
    bark->play(nullptr, -1);
    PEInstance* second = character->createInstance(stage);
    run("~onStart", maker);
    std::vector<int> effects;
    // The ids are copied now because stopping empties the sound's list.
    for (const PESound::EffectPlay& play : sound(1)->getEffectPlays()) effects.push_back(play.id);
    ASSERT_EQ(effects.size(), 2u);
    const int music = sound(3)->getMusicId();
    const int barking = bark->getEffectPlays().front().id;
    // Drops the plays of the start, leaving the log to the stopping statement.
    PEAudio::takeEvents();

    // The other instance stops what the maker started.
    run("~onOther", second);
    std::vector<int> stopped;
    for (const PEAudio::Event& stop : eventsOf(PEAudio::Event::STOP)) stopped.push_back(stop.id);
    std::vector<int> expected;
    if (c.effect) expected.insert(expected.end(), effects.begin(), effects.end());
    if (c.music) expected.push_back(music);
    if (c.dogs) expected.push_back(barking);
    // Which play is silenced first is not part of the rule, so both lists are sorted before they
    // are compared.
    std::sort(stopped.begin(), stopped.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stopped, expected);
    EXPECT_EQ(sound(1)->getEffectPlays().empty(), c.effect);
    // A music id below zero means that the sound has no music playing.
    EXPECT_EQ(sound(3)->getMusicId() < 0, c.music);
    EXPECT_EQ(bark->getEffectPlays().empty(), c.dogs);
    reset();
  }
}

// The loop's plays all start at the same moment of the test's clock, so none has ended when the
// 101st is asked for.
TEST_F(PEPoseSoundBuiltinsTest, TheHundredAndFirstPlayOfOneEffectIsDropped) {
  loadCat(listener("~onStart", R"({"call":"@for","callArgs":["101"],"children":[)" + call("@playSound", "@sound:1") +
                                   "]}") +
              "," + listener("~onOther", call("@playSoundIndex", "1") + "," + call("@playSoundIndex", "2")),
          kThreePoses, {{1, false, false, 2.0f}, {2}});
  run();
  std::vector<PEAudio::Event> plays = eventsOf(PEAudio::Event::PLAY);
  // The play over the cap is dropped without an event, unlike a play that fails for want of a
  // file.
  EXPECT_EQ(plays.size(), 100u);
  EXPECT_EQ(sound(1)->getEffectPlays().size(), 100u);

  // Still a hundred sounding: only the other effect plays.
  now += 1.9;
  run("~onOther");
  plays = eventsOf(PEAudio::Event::PLAY);
  // At 1.9 s of their 2 s the hundred plays still fill the cap of sound 1. The cap belongs to one
  // sound, so sound 2 plays in the same run.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].path, sound(2)->getRecordingPath());

  // Once they have ended there is room again, and the ended plays are no longer counted.
  now += 0.1;
  run("~onOther");
  EXPECT_EQ(eventsOf(PEAudio::Event::PLAY).size(), 2u);
  // The hundred ended plays were cleared when the new one was made, so the count starts again at
  // 1, not 101.
  EXPECT_EQ(sound(1)->getEffectPlays().size(), 1u);
}

}  // namespace
}  // namespace interpretertest
