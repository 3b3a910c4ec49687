// The synthesizer's note cache on the committed samples: the cache path and
// exact length of a rendered note, the name and clamp tables, note names, the
// version check, two renders of one note at once, an unwritable cache, and
// every instrument sample and drum decoding through the audio engine.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/sound/SoundFixture.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "script/PEValue.h"
#include "sound/PESynthesizer.h"
#include "translation/Tr.h"

namespace soundtest {
namespace {

namespace fs = std::filesystem;

// The frames of a 16-bit mono WAV as its header counts them.
long wavFrames(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return -1;
  const size_t data = bytes.find("data");
  if (data == std::string::npos || data + 8 > bytes.size()) return -1;
  uint32_t size = 0;
  for (int k = 3; k >= 0; --k) size = size << 8 | static_cast<unsigned char>(bytes[data + 4 + k]);
  if (data + 8 + size != bytes.size()) return -1;
  return static_cast<long>(size / 2);
}

class PESynthesizerCacheTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    PESynthesizer::init();
  }
  void TearDown() override {
    PESynthesizer::destroyInstance();
    SoundTest::TearDown();
  }
  static std::string root() { return platform::getApplicationSupportPath("synthesizer"); }
};

TEST_F(PESynthesizerCacheTest, ARenderedNoteLiesAtItsCachePathWithTheExactLength) {
  const std::string path = PESynthesizer::renderNote("07-trombone", 60, 0.5f);
  EXPECT_EQ(path, root() + "/07-trombone/60/0.50.wav");
  // 11025 frames less the one the shifter's start-up takes, then 0.01 s of release.
  EXPECT_EQ(wavFrames(path), 11024 + 220);
  EXPECT_TRUE(PESynthesizer::isNoteReady("7", 60.2f, 0.5f)) << "preloaded on the main thread";
  EXPECT_FALSE(PESynthesizer::isNoteReady("07-trombone", 60, 0.51f));
  // 0.333 and 0.334 s share one file; an unknown name renders with the piano.
  EXPECT_EQ(PESynthesizer::renderNote("01-piano", 59.5f, 0.333f), root() + "/01-piano/60/0.33.wav");
  EXPECT_EQ(PESynthesizer::renderNote("abc", 60, 0.334f), root() + "/01-piano/60/0.33.wav");
  // A length too short for any sustain still has its release.
  EXPECT_EQ(wavFrames(PESynthesizer::renderNote("05-bass", 30, 0.0f)), static_cast<long>(0.25f * 22050));
  EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(PESynthesizerCacheTest, NamesNotesAndSamplesResolveByTheTables) {
  const struct {
    const char* name;
    const char* instrument;
    const char* drum;
  } names[] = {{"5", "05-bass", "05-open-hi-hat"}, {"", "01-piano", "01-snare"},
               {"abc", "01-piano", "01-snare"},    {"150", "01-piano", "01-snare"},
               {"20-taiko-kak", "01-piano", "20-taiko-ka"}, {"12-vibraphone", "12-vibraphone", "12-triangle"}};
  for (const auto& c : names) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PESynthesizer::findInstrument(c.name), c.instrument);
    EXPECT_EQ(PESynthesizer::findDrum(c.name), c.drum);
  }
  const struct {
    float note;
    float clamped;
  } notes[] = {{11.4f, 12}, {120.6f, 120}, {59.5f, 60}, {60.5f, 61}, {-3, 12}, {72.4f, 72}};
  for (const auto& c : notes) EXPECT_EQ(PESynthesizer::clampNote(c.note), c.clamped) << c.note;
  const struct {
    const char* key;
    float note;
    float sample;
  } samples[] = {{"05-bass", 30, 36},    {"05-bass", 47, 36},    {"05-bass", 48, 48},
                 {"01-piano", 119, 108}, {"01-piano", 12, 12},   {"tuba", 70, 60}};
  for (const auto& c : samples) EXPECT_EQ(PESynthesizer::getSampleNote(c.key, c.note), c.sample) << c.key;
  EXPECT_EQ(PESynthesizer::getReleaseTime("tuba"), 0.01f);
  EXPECT_EQ(PESynthesizer::getReleaseTime("11-choir"), 0.25f);
  EXPECT_EQ(PESynthesizer::getDrumLabel("11-cowbell"), "11. Cowbel");
  EXPECT_EQ(PESynthesizer::getDrumLabel("10-wood-block"), "10. Wood block");
  EXPECT_EQ(PESynthesizer::getDrumPath("20-taiko-kak"), "drums/20-taiko-ka.m4a");
}

TEST_F(PESynthesizerCacheTest, TheInputTemplatesShowTranslatedLabelsAndStoreTheNames) {
  PEValue* note = PESynthesizer::createNoteValue();
  EXPECT_EQ(note->getInputType(), PEInputType::NOTE);
  EXPECT_EQ(note->getPlaceholder(), tr("Note"));
  EXPECT_TRUE(note->isNumber());
  EXPECT_EQ(note->getNumber(), 60.0);
  EXPECT_EQ(note->getText(), "60");
  EXPECT_TRUE(note->getOptions().empty());

  const struct {
    PEValue* value;
    const char* placeholder;
    const char* chosen;
    size_t rows;
    const char* label;
    const char* stored;
  } menus[] = {
      {PESynthesizer::createInstrumentValue(), "Instrument", "01-piano", 14, " 7. Trombone", "07-trombone"},
      {PESynthesizer::createInstrumentValue(), "Instrument", "01-piano", 14, "14. Marimba", "14-marimba"},
      {PESynthesizer::createDrumValue(), "Drum", "01-snare", 20, "11. Cowbel", "11-cowbell"},
      {PESynthesizer::createDrumValue(), "Drum", "01-snare", 20, "10. Wood block", "10-wood-block"},
      // The stored form projects hold, one letter longer than the key.
      {PESynthesizer::createDrumValue(), "Drum", "01-snare", 20, "20. Taiko Ka", "20-taiko-kak"},
  };
  for (const auto& c : menus) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value->getInputType(), PEInputType::SELECT);
    EXPECT_EQ(c.value->getPlaceholder(), tr(c.placeholder));
    EXPECT_EQ(c.value->getText(), c.chosen);
    ASSERT_EQ(c.value->getOptions().size(), c.rows);
    const auto row = c.value->getOptions().find(tr(c.label));
    ASSERT_NE(row, c.value->getOptions().end());
    ASSERT_TRUE(row->second.is<std::string>());
    EXPECT_EQ(row->second.get<std::string>(), c.stored);
  }
  // Every stored name plays the instrument or drum its row names.
  for (const auto& [label, stored] : menus[0].value->getOptions()) {
    EXPECT_EQ(PESynthesizer::getInstrumentLabel(PESynthesizer::findInstrument(stored.to_str())), label);
  }
  for (const auto& [label, stored] : menus[2].value->getOptions()) {
    EXPECT_EQ(PESynthesizer::getDrumLabel(PESynthesizer::findDrum(stored.to_str())), label);
  }
  // Each call makes a value of its own.
  menus[0].value->setText("05-bass");
  EXPECT_EQ(menus[1].value->getText(), "01-piano");
}

TEST_F(PESynthesizerCacheTest, ASynthesizerOfItsOwnPlaysAtOnceAndLivesByItsReferences) {
  PESynthesizer* own = PESynthesizer::create();
  own->retain();
  PEObject::drainAutoreleasePool();
  ASSERT_EQ(own->getRefCount(), 1) << "the caller's reference keeps it";
  EXPECT_NE(own, PESynthesizer::getInstance());
  EXPECT_EQ(own->tempo, 120.0f);
  EXPECT_FALSE(own->useMusicThread);
  // Its sequencer is off: the note plays on this thread before playNote returns.
  PEAudio::takeEvents();
  own->playNote("03-guitar", 64, 0.25f, 0.5f);
  const std::vector<PEAudio::Event> events = PEAudio::takeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, PEAudio::Event::PLAY);
  EXPECT_EQ(events[0].path, root() + "/03-guitar/64/0.25.wav");
  EXPECT_EQ(events[0].volume, 0.5f);
  // Its last release ends a sequencer it started, and leaves the shared one.
  PESynthesizer::getInstance()->setTempo(90);
  own->useMusicThread = true;
  own->start();
  ASSERT_TRUE(own->isSequencerRunning());
  own->release();
  EXPECT_EQ(PESynthesizer::getInstance()->tempo, 90.0f);
}

TEST_F(PESynthesizerCacheTest, NoteNamesComeFromTheNotesFileOrAreTheNumbers) {
  // The bundle's names, one per pitch class.
  EXPECT_EQ(PESynthesizer::getNoteName(60.7f), "C (60)");
  EXPECT_EQ(PESynthesizer::getNoteName(63), "D# (63)");
  // A notes file of our own takes the bundle's place.
  const std::string resources = folder() + "/names/";
  fs::create_directories(resources + "text");
  std::ofstream(resources + "text/notes.json") << R"(["C%d1", "C#", {"x": 1}, "D", 4, "E", "F", "F#", "G", "G#", "A", "A#", "B"])";
  engine::FileUtils::getInstance()->addSearchPath(resources, true);
  engine::FileUtils::getInstance()->clearPathCaches();
  PESynthesizer::forgetInit();
  EXPECT_EQ(PESynthesizer::getNoteName(60), "C60");
  EXPECT_EQ(PESynthesizer::getNoteName(63), "4") << "numbers count as texts; the object is skipped";
  EXPECT_EQ(PESynthesizer::getNoteName(71), "B");
  // Without a list of names the notes are their numbers.
  std::ofstream(resources + "text/notes.json") << "{}";
  PESynthesizer::forgetInit();
  EXPECT_EQ(PESynthesizer::getNoteName(60.7f), "60");
  EXPECT_EQ(PESynthesizer::getNoteName(61), "61");
}

TEST_F(PESynthesizerCacheTest, AChangedVersionFileWipesTheCacheAtTheNextStart) {
  const std::string path = PESynthesizer::renderNote("02-organ", 64, 0.2f);
  ASSERT_TRUE(fs::exists(path));
  PESynthesizer::forgetInit();
  PESynthesizer::init();
  EXPECT_TRUE(fs::exists(path)) << "the same samples keep the notes";
  std::ofstream(platform::getApplicationSupportPath("instruments/version.txt")) << "older samples";
  PESynthesizer::forgetInit();
  PESynthesizer::init();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(platform::getApplicationSupportPath("instruments/02-organ/60.wav"))) << "copied again";
  EXPECT_EQ(PESynthesizer::renderNote("02-organ", 64, 0.2f), path);
}

TEST_F(PESynthesizerCacheTest, TwoThreadsRenderingOneNoteLeaveOneWholeFile) {
  std::string first;
  std::string second;
  std::thread a([&] { first = PESynthesizer::renderNote("09-saxophone", 70, 1.0f); });
  std::thread b([&] { second = PESynthesizer::renderNote("9", 70, 1.0f); });
  a.join();
  b.join();
  EXPECT_EQ(first, second);
  EXPECT_EQ(wavFrames(first), 22049 + 220);
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(first).parent_path()), fs::directory_iterator()), 1);
  // The preloads the workers handed over run on the main thread.
  ASSERT_TRUE(runFramesUntil([] { return PESynthesizer::isNoteReady("09-saxophone", 70, 1.0f); }));
}

TEST_F(PESynthesizerCacheTest, AnUnwritableCacheGivesNoPathAndNoFile) {
  // A file where the instrument's folder belongs: nothing can be written below it.
  std::ofstream(root() + "/13-steel-drum") << "in the way";
  EXPECT_EQ(PESynthesizer::renderNote("13-steel-drum", 60, 0.5f), "");
  fs::remove(root() + "/13-steel-drum");
  EXPECT_FALSE(fs::exists(root() + "/13-steel-drum/60/0.50.wav"));
  EXPECT_FALSE(PESynthesizer::isNoteReady("13-steel-drum", 60, 0.5f));
  EXPECT_NE(PESynthesizer::renderNote("13-steel-drum", 60, 0.5f), "") << "a later render tries again";
}

TEST_F(PESynthesizerCacheTest, EveryInstrumentSampleAndDrumDecodes) {
  std::vector<std::string> files;
  const std::string samples = platform::getApplicationSupportPath("instruments");
  for (const auto& entry : fs::recursive_directory_iterator(samples)) {
    if (entry.path().extension() == ".wav") files.push_back(entry.path().string());
  }
  EXPECT_EQ(files.size(), 34u);
  for (const std::string& key : PESynthesizer::getDrumNames()) {
    files.push_back(engine::FileUtils::getInstance()->fullPathForFilename(PESynthesizer::getDrumPath(key)));
  }
  EXPECT_EQ(files.size(), 54u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    engine::AudioDecoder decoder;
    ASSERT_TRUE(decoder.open(file.c_str()));
    EXPECT_EQ(decoder.getChannelCount(), 1u);
    EXPECT_GT(decoder.getTotalFrames(), 0u);
    if (file.ends_with(".wav")) {
      EXPECT_EQ(decoder.getSampleRate(), 22050u);
      EXPECT_GE(decoder.getTotalFrames(), 3u * 22050u) << "sustained for at least 3 s";
    }
  }
}

TEST_F(PESynthesizerCacheTest, DrumsArePreparedOnceAndMissingOnesGiveNothing) {
  EXPECT_EQ(PESynthesizer::prepareDrum("20-taiko-kak"), "drums/20-taiko-ka.m4a");
  EXPECT_TRUE(PESynthesizer::isDrumReady("20"));
  EXPECT_FALSE(PESynthesizer::isDrumReady("01-snare"));
}

// The one shared synthesizer ends its sequencer when destroyed, even after a
// script switched the music thread off while it ran.
TEST_F(PESynthesizerCacheTest, DestroyInstanceReturnsAfterTheFlagWasSwitchedOff) {
  PESynthesizer* synthesizer = PESynthesizer::getInstance();
  synthesizer->useMusicThread = true;
  synthesizer->start();
  ASSERT_TRUE(synthesizer->isSequencerRunning());
  synthesizer->useMusicThread = false;
  PESynthesizer::destroyInstance();
  PESynthesizer* fresh = PESynthesizer::getInstance();
  EXPECT_FALSE(fresh->isSequencerRunning());
  EXPECT_EQ(fresh->tempo, 120.0f);
}

}  // namespace
}  // namespace soundtest
