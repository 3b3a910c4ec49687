// Character sounds on real folders: finding the voice file, which file plays
// and times the plays, the limit of overlapping effects, volumes per
// instance, import, duplicate, delete and adopt, the side file, and the id
// counter raised from two threads.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/sound/SoundFixture.h"
#include "support/FileSizeLimit.h"
#include "script/PEObject.h"
#include "sound/PESound.h"
#include "sound/PESoundSideFile.h"
#include "translation/Tr.h"

// Only pointers to the type are needed, so a declaration is enough. It stands outside the
// namespaces because inside soundtest it would declare another type.
class PEInstance;

namespace soundtest {
namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace fs = std::filesystem;

class PESoundFilesTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    root = halcytest::makeTemporaryFolder("sound-files");
    // The id counter is shared by all sounds of the process, so each test starts it at a known
    // value; some go on to set their own and compare the ids that follow.
    PESound::setLastId(10000000);
    // The clock counts in seconds, and the tests move it by changing now. Its lambda holds this
    // fixture, so TearDown() resets it before the fixture goes.
    PESound::setClock([this] { return now; });
  }
  void TearDown() override {
    PESound::setClock(nullptr);
    // The tests do not release the sounds they get from soundWith() or duplicate(). The pool is
    // drained here so that they are gone before the base fixture is torn down.
    PEObject::drainAutoreleasePool();
    SoundTest::TearDown();
  }

  // A sound in a folder of its own holding the files named, each a tone of
  // the given seconds (0: a few bytes that are no sound).
  PESound* soundWith(const std::string& name, const std::vector<std::pair<std::string, double>>& files) {
    const std::string folder = root + name;
    // The folder is made even when no files are named, so a sound without files still has an
    // existing folder to write to later.
    fs::create_directories(folder);
    for (const auto& [file, seconds] : files) {
      if (seconds > 0) {
        writeToneWav(folder + "/" + file, seconds);
      } else {
        std::ofstream(folder + "/" + file) << "{}";
      }
    }
    // The last argument is true here and the caller releases nothing. The packer thread in the
    // last test passes false and releases its sounds itself.
    return PESound::create(folder, ++ids, name, true);
  }

  std::string root;
  double now = 100.0;
  int32_t ids = 10000010;
};

TEST_F(PESoundFilesTest, TheVoiceIsVoiceM4aOrTheFileNamedVoiceWithAnotherExtension) {
  // voice.json shares the name but is not taken for the voice, voice.m4a wins over another
  // extension, and names that merely contain "voice" do not count. When nothing fits, the path is
  // that of voice.m4a, although no such file exists.
  const struct {
    const char* name;
    std::vector<std::pair<std::string, double>> files;
    const char* voice;
  } cases[] = {
      {"mp3", {{"voice.json", 0}, {"voice.mp3", 1}}, "voice.mp3"},
      {"m4a", {{"voice.wav", 1}, {"voice.m4a", 1}}, "voice.m4a"},
      {"edited", {{"voice_edited.m4a", 1}, {"voice.json", 0}}, "voice.m4a"},
      {"other", {{"voices.wav", 1}, {"myvoice.wav", 1}}, "voice.m4a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(soundWith(c.name, c.files)->getRecordingPath(), root + c.name + "/" + c.voice);
  }
}

TEST_F(PESoundFilesTest, TheTrimmedCopyPlaysWhileTheVoiceTimesThePlays) {
  PESound* both = soundWith("both", {{"voice.wav", 2}, {"voice_edited.m4a", 0.5}});
  EXPECT_EQ(both->getPlayablePath(), root + "both/voice_edited.m4a");
  EXPECT_NEAR(both->getDuration(), 2.0f, 0.01f);
  EXPECT_NEAR(both->getPlayableDuration(), 0.5f, 0.01f);
  PESound* voiceOnly = soundWith("voice", {{"voice.wav", 1.5}});
  EXPECT_NEAR(voiceOnly->getPlayableDuration(), 1.5f, 0.01f);
  PESound* none = soundWith("none", {});
  EXPECT_EQ(none->getDuration(), 0.0f);
  EXPECT_FALSE(none->hasPlayableFile());
  // Durations are measured once: a file written later is not seen until a
  // change of this sound's own files.
  writeToneWav(root + "none/voice.m4a", 1);
  // The 0 measured above is still the answer although a file of one second now lies in the folder.
  EXPECT_EQ(none->getDuration(), 0.0f);
  // Minutes and seconds, then the hundredths after a point.
  EXPECT_EQ(PESound::formatDuration(75.5f), "01:15.50");
  EXPECT_EQ(PESound::formatDuration(0.4f), "00:00.40") << "0.4 s, not forty seconds";
  EXPECT_EQ(PESound::formatDuration(-3), "00:00.00");
  // The hundredths are cut and not rounded; rounding would show sixty seconds, "00:60.00".
  EXPECT_EQ(PESound::formatDuration(59.999f), "00:59.99");
  // The full text, "100:00.00", has nine characters, so the last digit is lost.
  EXPECT_EQ(PESound::formatDuration(6000.0f), "100:00.0") << "cut at eight characters";
}

TEST_F(PESoundFilesTest, TheHundredAndFirstOverlappingEffectIsDroppedUntilTheOldestEnds) {
  PESound* sound = soundWith("limit", {{"voice.wav", 2}});
  // All of these plays start at 100.0 and last two seconds, so all of them end at 102.0. The last
  // one finds a hundred still counted and is dropped without a request.
  for (int k = 0; k < 101; ++k) sound->play(nullptr, 0.5f);
  // The engine itself plays at most a few dozen at once: refused plays are
  // counted too, each lasting the sound's duration.
  EXPECT_EQ(sound->getEffectPlays().size(), 100u);
  // Taking the requests also empties the record, so the checks below see only what was asked for
  // after this point.
  EXPECT_EQ(PEAudio::takeRequests().size(), 100u);
  // At 101.99 all hundred plays still count and the new one is dropped. At 102.01 they have ended
  // together, so the next play goes through and is the only one left on the list.
  now += 1.99;
  sound->play(nullptr, 0.5f);
  EXPECT_TRUE(PEAudio::takeRequests().empty());
  now += 0.02;
  sound->play(nullptr, 0.5f);
  EXPECT_EQ(PEAudio::takeRequests().size(), 1u);
  EXPECT_EQ(sound->getEffectPlays().size(), 1u);
}

TEST_F(PESoundFilesTest, ASoundWithoutAnyFileRecordsAPlayOfNoId) {
  PESound* effect = soundWith("silent", {});
  ASSERT_FALSE(effect->hasPlayableFile());
  effect->play(nullptr, 0.5f);
  ASSERT_EQ(effect->getEffectPlays().size(), 1u);
  EXPECT_EQ(effect->getEffectPlays()[0].id, -1);
  // A play ends at its start time plus the sound's duration, and without a file that duration is
  // 0.
  EXPECT_EQ(effect->getEffectPlays()[0].endTime, now) << "its length is 0";
  PESound* music = soundWith("silent-music", {});
  music->bgm = true;
  music->play(nullptr, -1.0f);
  EXPECT_EQ(music->getMusicId(), -1);
  const std::vector<PEAudio::Event> events = PEAudio::takeEvents();
  ASSERT_EQ(events.size(), 2u);
  // Even with no file to play, the request is recorded with the path the voice would have and with
  // the volume as given: -1 is not replaced by the user's volume.
  const struct {
    bool music;
    std::string path;
    float volume;
  } expected[] = {{false, effect->getRecordingPath(), 0.5f}, {true, music->getRecordingPath(), -1.0f}};
  for (size_t k = 0; k < events.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(events[k].kind, PEAudio::Event::PLAY);
    EXPECT_EQ(events[k].music, expected[k].music);
    EXPECT_EQ(events[k].id, -1);
    EXPECT_EQ(events[k].path, expected[k].path);
    EXPECT_EQ(events[k].volume, expected[k].volume);
  }
  // Once its length is over, the failed play no longer counts.
  now += 0.001;
  // The first play ended at the very moment it started. A thousandth of a second later it is
  // removed, so the list holds just the new play and not two.
  effect->play(nullptr, 0.5f);
  EXPECT_EQ(effect->getEffectPlays().size(), 1u);
}

TEST_F(PESoundFilesTest, VolumeReachesThePlaysOfOneInstanceOrAll) {
  PESound* sound = soundWith("volume", {{"voice.wav", 5}});
  // Made-up addresses that stand for two instances. This works only as long as play() and
  // setVolume() compare the pointers and do not follow them.
  const auto* a = reinterpret_cast<PEInstance*>(0x10);
  const auto* b = reinterpret_cast<PEInstance*>(0x20);
  sound->play(const_cast<PEInstance*>(a), 1.0f);
  sound->play(const_cast<PEInstance*>(b), 1.0f);
  const int idA = sound->getEffectPlays()[0].id;
  const int idB = sound->getEffectPlays()[1].id;
  ASSERT_NE(idA, -1);
  sound->setVolume(const_cast<PEInstance*>(a), 0.25f);
  EXPECT_FLOAT_EQ(PEAudio::getEffectVolume(idA), 0.25f);
  EXPECT_FLOAT_EQ(PEAudio::getEffectVolume(idB), 1.0f);
  // Null stands for all instances, so the volumes of both plays change.
  sound->setVolume(nullptr, 0.5f);
  EXPECT_FLOAT_EQ(PEAudio::getEffectVolume(idA), 0.5f);
  EXPECT_FLOAT_EQ(PEAudio::getEffectVolume(idB), 0.5f);
}

TEST_F(PESoundFilesTest, ImportReplacesTheVoiceAndDropsTheTrimmedCopy) {
  // The folder's name holds the old extension too: only the suffix changes.
  PESound* sound = soundWith("x.m4a", {{"voice.m4a", 2}, {"voice_edited.m4a", 1}});
  sound->trimStart = 0.5f;
  EXPECT_NEAR(sound->getDuration(), 2.0f, 0.01f);
  const std::string picked = writeToneWav(root + "Picked.WAV", 3);
  sound->importFile(picked);
  // The extension comes from the picked file, in lower case: "Picked.WAV" becomes voice.wav.
  EXPECT_EQ(sound->getRecordingPath(), root + "x.m4a/voice.wav");
  EXPECT_FALSE(fs::exists(root + "x.m4a/voice.m4a")) << "the old voice of another name goes";
  EXPECT_FALSE(fs::exists(sound->getEditedPath()));
  EXPECT_EQ(sound->trimStart, 0.0f);
  // After an import the end of the trim is -1, whereas adoptEditedFile() leaves it at 0, as the
  // test of adopting shows.
  EXPECT_EQ(sound->trimEnd, -1.0f);
  EXPECT_NEAR(sound->getDuration(), 3.0f, 0.01f);
  EXPECT_NEAR(sound->getPlayableDuration(), 3.0f, 0.01f);
  // A failed import (the picked file is gone) keeps the voice it had.
  sound->importFile(root + "gone.mp3");
  EXPECT_EQ(sound->getRecordingPath(), root + "x.m4a/voice.wav");
  EXPECT_TRUE(fs::exists(root + "x.m4a/voice.wav"));
  // Only voice.wav is left in the folder, so the failed import left no file of its own behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(root + "x.m4a"), fs::directory_iterator()), 1);
}

TEST_F(PESoundFilesTest, ACopyCutShortByAFullDiskLeavesTheVoicesWhole) {
  PESound* sound = soundWith("full", {{"voice.wav", 2}});
  const std::string voice = root + "full/voice.wav";
  const std::string before = readAll(voice);
  const std::string picked = writeToneWav(root + "Picked.wav", 3);
  // The copy takes the next id, 10000201, and with it a folder of its own, away from those of the
  // sounds made above.
  PESound::setLastId(10000200);
  PESound* copy = nullptr;
  {
    // Neither the picked tone nor the voice fits into 4096 bytes, so both copies break off midway.
    // The limit is lifted at the end of the block, and everything the copies need is written
    // before it.
    halcytest::FileSizeLimit fullDisk(4096);
    EXPECT_FALSE(sound->importFile(picked));
    copy = sound->duplicate();
  }
  EXPECT_EQ(readAll(voice), before) << "the voice is never replaced by a part of the picked file";
  EXPECT_EQ(sound->getRecordingPath(), voice);
  // One file in the folder means that the part already copied was removed as well.
  EXPECT_EQ(std::distance(fs::directory_iterator(root + "full"), fs::directory_iterator()), 1);
  // The copy holds no voice rather than a part of one.
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(fs::exists(copy->getRecordingPath()));
  EXPECT_EQ(std::distance(fs::directory_iterator(copy->getFolder()), fs::directory_iterator()), 0);
}

TEST_F(PESoundFilesTest, DuplicateDeleteAndAdoptRoundTrips) {
  PESound* sound = soundWith("dup", {{"voice.mp3", 0}, {"voice_edited.m4a", 1}, {"voice.json", 0}});
  // The voice written above is replaced by a tone of two seconds. This has to happen before the
  // first measurement, because a duration is kept once it is known.
  writeToneWav(root + "dup/voice.mp3", 2);
  sound->trimStart = 0.25f;
  sound->trimEnd = 0.75f;
  PESound::setLastId(10000100);
  PESound* copy = sound->duplicate();
  // The counter was set to 10000100, so the copy gets the next id, and its folder, named after
  // that id, lies beside the one of the source.
  EXPECT_EQ(copy->getId(), 10000101);
  EXPECT_EQ(copy->getFolder(), root + "10000101");
  EXPECT_EQ(copy->getRecordingPath(), root + "10000101/voice.m4a") << "whatever the source's extension";
  EXPECT_TRUE(fs::exists(copy->getRecordingPath()));
  EXPECT_TRUE(fs::exists(copy->getEditedPath()));
  EXPECT_TRUE(fs::exists(copy->getMetadataPath()));
  EXPECT_EQ(copy->trimEnd, 0.75f);
  EXPECT_EQ(copy->getName(), sound->getName());

  // Only a trimmed copy left: it becomes the voice, and the side file goes.
  fs::remove(copy->getRecordingPath());
  copy->adoptEditedFile();
  EXPECT_TRUE(fs::exists(copy->getRecordingPath()));
  EXPECT_FALSE(fs::exists(copy->getEditedPath()));
  EXPECT_FALSE(fs::exists(copy->getMetadataPath()));
  // The second measured here is that of the trimmed copy, now the voice, so adopting it also makes
  // the sound measure its files again.
  EXPECT_NEAR(copy->getDuration(), 1.0f, 0.01f);
  EXPECT_EQ(copy->trimEnd, 0.0f);

  copy->deleteFiles();
  EXPECT_FALSE(fs::exists(root + "10000101")) << "the emptied folder goes too";
  // A file that is not the sound's own. deleteFiles() removes the voice but leaves this file, and
  // therefore the folder, in place.
  std::ofstream(sound->getFolder() + "/keep.txt") << "mine";
  sound->deleteFiles();
  EXPECT_TRUE(fs::exists(sound->getFolder() + "/keep.txt"));
  EXPECT_FALSE(fs::exists(sound->getRecordingPath()));
  EXPECT_EQ(sound->getDuration(), 0.0f);
}

TEST_F(PESoundFilesTest, TheSideFileNamesTheBundleSoundThatFillsAMissingVoice) {
  // A number written as text counts as a sample and so does null, which makes three. "decoded" is
  // true for 1 and false for the text "0". A resource that climbs up or starts at the root is read
  // as empty, and a text that is no JSON object gives the defaults.
  const struct {
    const char* text;
    const char* resource;
    size_t samples;
    bool decoded;
  } cases[] = {{R"({"samples":[0.5,"0.25",null],"decoded":1,"resource":"se/put.m4a"})", "se/put.m4a", 3, true},
               {R"({"resource":"../../etc/passwd"})", "", 0, false},
               {R"({"resource":"/etc/passwd","decoded":"0"})", "", 0, false},
               {R"(["resource"])", "", 0, false},
               {"not json", "", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const PESoundSideFile side = readSoundSideFile(c.text);
    EXPECT_EQ(side.resource, c.resource);
    EXPECT_EQ(side.samples.size(), c.samples);
    EXPECT_EQ(side.decoded, c.decoded);
  }
  EXPECT_FLOAT_EQ(readSoundSideFile(R"({"samples":["0.25"]})").samples[0], 0.25f);

  // The bundle has no "custom/" sounds yet: a named one that is missing copies nothing.
  PESound* sound = soundWith("side", {});
  std::ofstream(sound->getMetadataPath()) << R"({"resource":"missing.m4a"})";
  sound->materializeResource();
  EXPECT_FALSE(fs::exists(sound->getRecordingPath()));
  // The name is still read from the side file, although nothing could be copied for it.
  EXPECT_EQ(sound->getSideFileResource(), "missing.m4a");
}

TEST_F(PESoundFilesTest, TheIdCounterOnlyRisesWhateverThreadBuildsSounds) {
  PESound::setLastId(10000000);
  // The thread builds sounds with 500 given ids while this one asks for 300 new ones, so both
  // raise the shared counter at the same time.
  std::thread packer([this] {
    for (int32_t id = 10000001; id <= 10000500; ++id) PESound::create(root + "p", id, "dummy", false)->release();
  });
  for (int k = 0; k < 300; ++k) PESound::createNew(root + "n");
  // The counter is read only after the thread has ended, when nothing else can raise it any more.
  packer.join();
  // At least and not exactly: how far the new ids go past 10000500 depends on how the two threads
  // interleave.
  EXPECT_GE(PESound::getLastId(), 10000500);
  const int32_t next = PESound::createNew(root + "n")->getId();
  EXPECT_EQ(next, PESound::getLastId());
  // The number in the name is the id less 10000000, so 10000001 gives 1. An id below that range,
  // such as 42, gets the word without a number.
  EXPECT_EQ(PESound::defaultName(10000001), tr("Sound") + "1");
  EXPECT_EQ(PESound::defaultName(42), tr("Sound"));
}

}  // namespace
}  // namespace soundtest
