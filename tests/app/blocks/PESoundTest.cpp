#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BundleFolder.h"
#include "CharacterFixture.h"
#include "engine/audio/AudioTestFiles.h"
#include "platform/Platform.h"
#include "sound/PEAudio.h"
#include "sound/PESound.h"
#include "support/TestEnvironment.h"
#include "translation/Tr.h"

namespace {

namespace fs = std::filesystem;

using blocktest::writeText;

class PESoundTest : public blocktest::CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // The caches folder is the whole process's: a bundle sound an earlier test
    // copied there would pass for this test's copy, or for one made too soon.
    platform::removeFile(platform::getCachesPath("custom"));
    bundle_ = bundleFolder_.path();
    writeText(bundle_ + "custom/sounds/meow.m4a", "meow");
    writeText(bundle_ + "secret.m4a", "secret");
    sounds_ = halcytest::makeTemporaryFolder("sounds");
    PESound::setLastId(10000000);
  }

  blocktest::BundleFolder bundleFolder_{"sound-bundle"};
  std::string bundle_;
  std::string sounds_;
};

TEST_F(PESoundTest, NamesFilesAndPlayableFiles) {
  PESound* sound = PESound::create(sounds_ + "10000002", 10000002, "", true);
  EXPECT_EQ(sound->getName(), tr("Sound") + "2");
  EXPECT_EQ(PESound::defaultName(5), tr("Sound"));
  EXPECT_EQ(PESound::getLastId(), 10000002);
  EXPECT_EQ(sound->getRecordingPath(), sounds_ + "10000002/voice.m4a");
  EXPECT_EQ(sound->getEditedPath(), sounds_ + "10000002/voice_edited.m4a");
  EXPECT_EQ(sound->getMetadataPath(), sounds_ + "10000002/voice.json");
  EXPECT_EQ(sound->trimEnd, -1.0f);
  EXPECT_FALSE(sound->hasPlayableFile());

  writeText(sound->getRecordingPath(), "rec");
  EXPECT_TRUE(sound->hasPlayableFile());
  EXPECT_EQ(sound->getPlayablePath(), sound->getRecordingPath());
  // Without force a sound that plays something copies nothing.
  sound->setResource("sounds/meow.m4a", false);
  EXPECT_EQ(sound->getResource(), "sounds/meow.m4a");
  EXPECT_EQ(sound->getResourcePath(), platform::getCachesPath("custom/sounds/meow.m4a"));
  EXPECT_FALSE(fs::exists(sound->getResourcePath()));
  sound->setResource("sounds/meow.m4a", true);
  EXPECT_TRUE(fs::exists(sound->getResourcePath()));
  EXPECT_EQ(sound->getPlayablePath(), sound->getResourcePath());
  writeText(sound->getEditedPath(), "edited");
  EXPECT_EQ(sound->getPlayablePath(), sound->getEditedPath());

  for (const char* name : {"../secret.m4a", "/etc/passwd"}) {
    PESound* refused = PESound::create(sounds_ + "9", 9, "x", true);
    refused->setResource(name, true);
    EXPECT_EQ(refused->getResource(), "") << name;
    EXPECT_FALSE(refused->hasPlayableFile()) << name;
  }

  PESound* copy = sound->duplicate();
  EXPECT_EQ(copy->getId(), 10000003);
  EXPECT_EQ(copy->getFolder(), sounds_ + "10000003");
  EXPECT_EQ(copy->getName(), sound->getName());
  EXPECT_EQ(copy->getResource(), "sounds/meow.m4a");
  EXPECT_TRUE(fs::exists(copy->getRecordingPath()));
  EXPECT_TRUE(fs::exists(copy->getEditedPath()));
  EXPECT_EQ(copy->getResourcePath(), sound->getResourcePath());
}

// The side file of a sound bound to a bundle sound records the bundle name
// once; the bundle's own side file is where a new one starts.
TEST_F(PESoundTest, BindingAResourceRecordsItsNameInTheSideFileOnce) {
  writeText(bundle_ + "custom/sounds/meow.json", R"({"samples":[0.5],"decoded":1})");
  writeText(bundle_ + "custom/bark.m4a", "bark");
  const auto side = [](PESound* sound) {
    std::ifstream file(sound->getMetadataPath());
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  };
  const auto sound = [this](int id) { return PESound::create(sounds_ + std::to_string(id), id, "", true); };

  // No resource and no side file: nothing is written.
  PESound* plain = sound(1);
  plain->applyResourceName("");
  EXPECT_FALSE(fs::exists(plain->getMetadataPath()));
  EXPECT_EQ(plain->getResourcePath(), "");

  const struct {
    const char* before;  // nullptr: no side file
    const char* name;
    const char* after;
  } cases[] = {
      // From the bundle's side file, with the name added (the house reader
      // keeps numbers as texts and the writer escapes slashes).
      {nullptr, "sounds/meow.m4a", R"({"decoded":"1","resource":"sounds\/meow.m4a","samples":["0.5"]})"},
      // Without a bundle side file, from an empty object.
      {nullptr, "bark.m4a", R"({"resource":"bark.m4a"})"},
      // A recorded name is never replaced, whatever name is given.
      {R"({"resource":"old.m4a","x":2})", "bark.m4a", R"({"resource":"old.m4a","x":2})"},
      {R"({"resource":"old.m4a"})", "", R"({"resource":"old.m4a"})"},
      // Other members stay; an unbound sound records the empty name.
      {R"({"x":2})", "", R"({"resource":"","x":"2"})"},
      // A side file that is not an object is replaced.
      {"not json", "bark.m4a", R"({"resource":"bark.m4a"})"},
      {"[1]", "bark.m4a", R"({"resource":"bark.m4a"})"},
  };
  int id = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before ? c.before : "(none)") + " + " + c.name);
    PESound* bound = sound(++id);
    if (c.before) writeText(bound->getMetadataPath(), c.before);
    bound->applyResourceName(c.name);
    EXPECT_EQ(bound->getResource(), c.name);
    EXPECT_EQ(side(bound), c.after);
    EXPECT_FALSE(fs::exists(bound->getResourcePath())) << "the name alone copies nothing";
  }

  // Binding with a copy: the bundle sound lands in the caches folder and plays
  // from there, and the bundle's side file is the sound's.
  PESound* copied = sound(200);
  copied->setResource("sounds/meow.m4a", false);
  EXPECT_TRUE(fs::exists(copied->getResourcePath()));
  EXPECT_EQ(copied->getPlayablePath(), copied->getResourcePath());
  EXPECT_EQ(side(copied), R"({"samples":[0.5],"decoded":1})");
  // The copy is shared with every sound bound to that name.
  PESound* second = sound(201);
  second->setResource("sounds/meow.m4a", false);
  EXPECT_EQ(second->getResourcePath(), copied->getResourcePath());

  // A project's side file naming a file outside the bundle's folder copies nothing.
  PESound* outside = sound(300);
  writeText(outside->getMetadataPath(), R"({"resource":"../secret.m4a"})");
  outside->materializeResource();
  EXPECT_FALSE(fs::exists(outside->getRecordingPath()));
  PESound* restored = sound(301);
  writeText(restored->getMetadataPath(), R"({"resource":"bark.m4a"})");
  restored->materializeResource();
  EXPECT_TRUE(fs::exists(restored->getRecordingPath()));
}

TEST_F(PESoundTest, CharactersKeepSoundsByIdAndPreloadTheOnesTheirProgramsName) {
  PESound* a = PESound::create(sounds_ + "1", 10000001, "a", true);
  PESound* b = PESound::create(sounds_ + "2", 10000002, "b", true);
  PESound* a2 = PESound::create(sounds_ + "1", 10000001, "a2", true);
  for (PESound* sound : {a, b, a2}) character->setSound(sound);
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(character->getSounds(), (std::vector<PESound*>{a2, b}));
  EXPECT_EQ(character->getSoundById(10000002), b);
  EXPECT_EQ(character->getSoundById(3), nullptr);
  EXPECT_EQ(character->getSoundAt(0), a2);
  EXPECT_EQ(character->getSoundAt(-1), nullptr);
  EXPECT_EQ(character->getSoundAt(2), nullptr);
  EXPECT_FALSE(character->hasPlayableSound());
  writeText(b->getRecordingPath(), "rec");
  EXPECT_TRUE(character->hasPlayableSound());

  character->addProgram(character->readProgram(parseJson(
      R"({"attributes":{},"program":[{"call":"~onStart","callArgs":[]},{"call":"@say","callArgs":["@sound:10000002"]},)"
      R"({"call":"@say","callArgs":["@sound:10000009"]}]})")));
  character->preloadSounds();
  EXPECT_EQ(b->getPreloadCount(), 1);
  EXPECT_EQ(a2->getPreloadCount(), 0);

  PECharacter* copy = character->duplicate(10000020);
  ASSERT_EQ(copy->getSounds().size(), 2u);
  EXPECT_EQ(copy->getSounds()[1]->getName(), "b");
  EXPECT_NE(copy->getSounds()[1]->getId(), b->getId());
}

TEST_F(PESoundTest, MusicKeepsItsLatestPlayAndEffectsAllOfTheirs) {
  PESound* music = PESound::create(sounds_ + "1", 10000001, "m", true);
  music->bgm = true;
  PESound* effect = PESound::create(sounds_ + "2", 10000002, "e", true);
  // Without a file nothing sounds and nothing lasts: the facade answers -1.
  PESound* silentMusic = PESound::create(sounds_ + "3", 10000003, "m", true);
  silentMusic->bgm = true;
  PESound* silentEffect = PESound::create(sounds_ + "4", 10000004, "e", true);
  silentMusic->play(nullptr, -1);
  silentEffect->play(nullptr, -1);
  EXPECT_EQ(silentEffect->getPlayableDuration(), 0);
  EXPECT_EQ(silentMusic->getMusicId(), -1);
  const std::vector<PEAudio::Event> silent = PEAudio::takeEvents();
  EXPECT_EQ(silent.size(), 2u);
  for (const PEAudio::Event& event : silent) {
    EXPECT_EQ(event.kind, PEAudio::Event::PLAY);
    EXPECT_EQ(event.id, -1);
  }

  fs::create_directories(sounds_ + "1");
  fs::create_directories(sounds_ + "2");
  audiotest::writeWav(music->getRecordingPath(), 2 * 22050);
  audiotest::writeWav(effect->getRecordingPath(), 3 * 22050);
  audiotest::writeWav(effect->getEditedPath(), 22050);
  // The trimmed copy plays; the voice times the plays.
  EXPECT_NEAR(effect->getDuration(), 3, 0.01);
  EXPECT_NEAR(effect->getPlayableDuration(), 1, 0.01);
  EXPECT_NEAR(effect->duplicate()->getPlayableDuration(), 1, 0.01);
  for (int i = 0; i < 2; ++i) {
    music->play(nullptr, 0.5f);
    effect->play(nullptr, 0.5f);
  }
  std::vector<PEAudio::Event> events = PEAudio::takeEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].path, effect->getEditedPath());
  EXPECT_EQ(music->getMusicId(), events[2].id);

  // Volume and stop reach the latest music play only, and every effect play.
  music->setVolume(nullptr, 0.25f);
  effect->setVolume(nullptr, 0.75f);
  music->stop();
  effect->stop();
  music->stop();
  const struct {
    PEAudio::Event::Kind kind;
    int id;
  } expected[] = {{PEAudio::Event::VOLUME, events[2].id}, {PEAudio::Event::VOLUME, events[1].id},
                  {PEAudio::Event::VOLUME, events[3].id}, {PEAudio::Event::STOP, events[2].id},
                  {PEAudio::Event::STOP, events[1].id},   {PEAudio::Event::STOP, events[3].id}};
  events = PEAudio::takeEvents();
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, expected[i].kind) << i;
    EXPECT_EQ(events[i].id, expected[i].id) << i;
  }
  EXPECT_EQ(music->getMusicId(), -1);
  EXPECT_TRUE(effect->getEffectPlays().empty());
}

}  // namespace
