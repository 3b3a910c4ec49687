#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BundleFolder.h"
#include "CharacterFixture.h"
#include "engine/audio/AudioTestFiles.h"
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
    bundle_ = bundleFolder_.path();
    writeText(bundle_ + "sounds/meow.m4a", "meow");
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
  sound->installResource("sounds/meow.m4a", false);
  EXPECT_EQ(sound->getResource(), "sounds/meow.m4a");
  EXPECT_FALSE(fs::exists(sound->getResourcePath()));
  sound->installResource("sounds/meow.m4a", true);
  EXPECT_TRUE(fs::exists(sound->getResourcePath()));
  EXPECT_EQ(sound->getPlayablePath(), sound->getResourcePath());
  writeText(sound->getEditedPath(), "edited");
  EXPECT_EQ(sound->getPlayablePath(), sound->getEditedPath());

  for (const char* name : {"../secret.m4a", "/etc/passwd"}) {
    PESound* refused = PESound::create(sounds_ + "9", 9, "x", true);
    refused->installResource(name, true);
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
  EXPECT_TRUE(fs::exists(copy->getResourcePath()));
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
  // Without a file nothing plays and nothing lasts.
  music->play(nullptr, -1);
  effect->play(nullptr, -1);
  EXPECT_EQ(PESound::create(sounds_ + "2", 10000002, "e", true)->getPlayableDuration(), 0);
  EXPECT_TRUE(PEAudio::takeEvents().empty());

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
