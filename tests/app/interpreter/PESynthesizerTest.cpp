// The shared synthesizer: instrument and drum names, the notes a value names,
// and jobs run at once without the music thread or on the sequencer thread's
// ticks with it.
#include <initializer_list>
#include <thread>
#include <vector>

#include "app/interpreter/MusicFixture.h"

namespace interpretertest {
namespace {

using PESynthesizerTest = MusicTest;

PEValue* textValue(const std::string& text) {
  PEValue* value = PEValue::create();
  value->setText(text);
  return value;
}

PEValue* jsonValue(const std::string& json) {
  PEValue* value = PEValue::create();
  value->setJsonText(json);
  return value;
}

TEST_F(PESynthesizerTest, NamesAreKeptAsGivenAndResolvedByNumberWhenPlayed) {
  const struct {
    PEValue* value;
    const char* stored;
    const char* instrument;
    const char* drum;
  } cases[] = {
      {textValue("03-guitar"), "03-guitar", "03-guitar", "03-side-stick"},
      {textValue("3"), "3", "03-guitar", "03-side-stick"},
      {textValue("14"), "14", "14-marimba", "14-conga"},
      {textValue("20"), "20", "01-piano", "20-taiko-ka"},
      {textValue("15.9"), "15.9", "01-piano", "15-cabasa"},
      {textValue("-4"), "-4", "01-piano", "01-snare"},
      {textValue("tuba"), "tuba", "01-piano", "01-snare"},
      {textValue(""), "", "01-piano", "01-snare"},
      {jsonValue(R"("05-bass")"), "05-bass", "05-bass", "05-open-hi-hat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value->getText());
    const std::string stored = PESynthesizer::getInstrumentName(c.value);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(PESynthesizer::findInstrument(stored), c.instrument);
    EXPECT_EQ(PESynthesizer::findDrum(PESynthesizer::getDrumName(c.value)), c.drum);
  }
  // A drum name is known as a drum, not as an instrument: each keeps its own list.
  PEValue* snare = textValue("01-snare");
  EXPECT_EQ(PESynthesizer::getDrumName(snare), "01-snare");
  EXPECT_EQ(PESynthesizer::findInstrument(PESynthesizer::getInstrumentName(snare)), "01-piano");
}

TEST_F(PESynthesizerTest, NotesOfAChordSkipWhatIsNeitherNumberNorText) {
  // Parsed JSON keeps its numbers as texts; arrays that programs build hold numbers.
  picojson::array chord = {picojson::value(60.0),
                           picojson::value("64"),
                           picojson::value("67.9"),
                           picojson::value(picojson::object()),
                           picojson::value(picojson::array()),
                           picojson::value(72.4)};
  PEValue* built = PEValue::create();
  built->setJson(picojson::value(chord));
  EXPECT_EQ(PESynthesizer::getNotes(built), (std::vector<float>{60, 64, 67, 72.4f}));
  EXPECT_EQ(PESynthesizer::getNotes(jsonValue(R"([60, "x", 72.6, [61]])")), (std::vector<float>{60, 0, 72}));
  EXPECT_EQ(PESynthesizer::getNotes(jsonValue("[]")), std::vector<float>{});
  PEValue* single = PEValue::create();
  single->setNumber(61.5);
  EXPECT_EQ(PESynthesizer::getNotes(single), std::vector<float>{61.5f});
}

TEST_F(PESynthesizerTest, JobsRunAtOnceWithoutTheMusicThreadAndOnTicksWithIt) {
  int ran = 0;
  synthesizer->schedule([&ran] { ++ran; }, 5.0f);
  EXPECT_EQ(ran, 1) << "without the music thread the delay plays no part";

  // Armed but not started: the jobs wait with the elapsed time counted from 0,
  // and no thread takes one of them while the queue is read.
  synthesizer->useMusicThread = true;
  // Tick 15.625 ms at 120 beats a minute: due at the first tick after the delay.
  synthesizer->schedule([] {}, 0.0f);
  synthesizer->schedule([] {}, 0.47f);
  synthesizer->schedule([&ran] { ++ran; }, -0.03f);
  // The queue keeps the order the jobs came in, not the order they fall due.
  EXPECT_EQ(synthesizer->getQueuedDueTimes(), (std::vector<double>{15.625, 484.375, -15.625}));
  EXPECT_EQ(ran, 1);
  startSequencer();
  EXPECT_TRUE(synthesizer->getQueuedDueTimes().empty()) << "a start drops what was queued before it";

  // A job already due goes at the thread's next look, to run on the main
  // thread; the ones not yet due stay queued on the clock held at 0.
  const uint64_t posted = synthesizer->getSequencerJobCount();
  synthesizer->schedule([] {}, 0.47f);
  synthesizer->schedule([&ran] { ++ran; }, -0.03f);
  synthesizer->schedule([] {}, 0.0f);
  ASSERT_TRUE(sequencerRunsTo(0.0, posted + 1));
  EXPECT_EQ(synthesizer->getQueuedDueTimes(), (std::vector<double>{484.375, 15.625}));
  EXPECT_EQ(ran, 1) << "the sequencer thread only posts its jobs";
  runPosted();
  EXPECT_EQ(ran, 2);

  // A stop sets the tempo back; a new tempo makes new ticks.
  synthesizer->setTempo(500);
  EXPECT_FLOAT_EQ(synthesizer->tickLength, 3.75f);
  synthesizer->stop();
  EXPECT_FALSE(synthesizer->isSequencerRunning());
  EXPECT_EQ(synthesizer->tempo, 120);
  EXPECT_FLOAT_EQ(synthesizer->tickLength, 15.625f);
  EXPECT_EQ(synthesizer->getQueuedDueTimes().size(), 2u) << "dropped only when the sequencer starts again";
  synthesizer->setTempo(500);
  clockMs = 1000.0;
  synthesizer->start();
  EXPECT_TRUE(synthesizer->getQueuedDueTimes().empty());
  clockMs = 1010.0;
  synthesizer->schedule([] {}, 0.0f);
  EXPECT_EQ(synthesizer->getQueuedDueTimes(), (std::vector<double>{15.0})) << "round(10 / 3.75) + 1 ticks";
}

TEST_F(PESynthesizerTest, TheSequencerThreadPostsDueJobsToTheMainThreadTickByTick) {
  startSequencer();
  const std::thread::id main = std::this_thread::get_id();
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  const auto scheduleAll = [&](std::initializer_list<int> ks) {
    // The jobs are only read after the thread reported them run.
    for (int k : ks) {
      synthesizer->schedule(
          [k, &order, &threads] {
            order.push_back(k);
            threads.push_back(std::this_thread::get_id());
          },
          static_cast<float>(k) * 0.1f);
    }
  };
  // Each look takes the jobs due by then, wherever they stand in the queue.
  scheduleAll({3, 1, 2});
  uint64_t posted = synthesizer->getSequencerJobCount();
  const struct {
    double ms;
    size_t left;
  } looks[] = {{150.0, 2}, {250.0, 1}, {350.0, 0}};
  for (const auto& look : looks) {
    ASSERT_TRUE(sequencerRunsTo(look.ms, ++posted)) << look.ms;
    EXPECT_EQ(synthesizer->getQueuedDueTimes().size(), look.left) << look.ms;
  }
  EXPECT_TRUE(order.empty()) << "the sequencer thread only posts its jobs";
  runPosted();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // Jobs falling due at one look go out in the order they were scheduled.
  order.clear();
  clockMs = 400.0;
  scheduleAll({3, 1, 2});
  ASSERT_TRUE(sequencerRunsTo(2000.0, posted + 3));
  runPosted();
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
  for (std::thread::id id : threads) EXPECT_EQ(id, main);
  synthesizer->stop();
  EXPECT_FALSE(synthesizer->isSequencerRunning());
  EXPECT_FLOAT_EQ(synthesizer->musicContextSwitchTime, 0.03f);
}

}  // namespace
}  // namespace interpretertest
