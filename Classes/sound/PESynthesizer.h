// The music synthesizer: 14 sampled instruments and 20 drums, a note cache of
// rendered WAV files, and a sequencer that puts notes and waits on a grid of
// ticks (a tick is a thirty-second of a beat).
//
// Notes are rendered with STK by pitch-shifting the nearest recorded sample of
// the instrument, at 22050 samples a second, into the data root's
// "synthesizer" folder, where they stay across starts; drums are recorded files
// played as they are. Both play as effects through the audio facade.
//
// Threads: the static side (init, clearing the cache, rendering) may run on
// worker threads and holds the one cache lock; preloading is handed to the
// main thread. The sequencer thread only takes due jobs off the queue and
// posts them to the main thread; the job list is guarded by its own lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "script/PEObject.h"

class PEValue;

class PESynthesizer : public PEObject {
 public:
  // ---- Instruments, drums and names ------------------------------------------------
  // "01-piano" … "14-marimba" and "01-snare" … "20-taiko-ka", the fixed tables.
  static const std::set<std::string>& getInstrumentNames();
  static const std::set<std::string>& getDrumNames();
  // "01-piano": the instrument of a new instance and of notes that name none.
  static const std::string& getDefaultInstrument();
  // The menu label of an instrument or drum key ("" for an unknown key).
  static std::string getInstrumentLabel(const std::string& key);
  static std::string getDrumLabel(const std::string& key);

  // The value's text when it names a known instrument (drum), else the value's
  // JSON string when it holds one, else its text.
  static std::string getInstrumentName(const PEValue* value);
  static std::string getDrumName(const PEValue* value);
  // The instrument (drum) a stored name plays with: a known name as it is, the
  // default for "", else the first key numbered by the text read as an integer
  // limited to 0 … 99, else the default.
  static std::string findInstrument(const std::string& name);
  static std::string findDrum(const std::string& name);
  // The note numbers a value names: the numbers of a JSON array and its texts
  // read as decimal integers (other elements skipped), or the value's number.
  static std::vector<float> getNotes(const PEValue* value);
  // Rounded half away from zero, then limited to 12 … 120.
  static float clampNote(float note);
  // The recorded note a note is shifted from: the highest at or below it, else
  // the lowest; 60 for an unknown key.
  static float getSampleNote(const std::string& key, float note);
  // Seconds of fade after a note; 0.01 for an unknown key.
  static float getReleaseTime(const std::string& key);
  // The name of a note from "text/notes.json", its number when there is none.
  static std::string getNoteName(float note);

  // The value editors' templates, each a new value: a note input showing 60, a
  // menu of the instruments on the piano and one of the drums on the snare. The
  // menus show the translated labels and store the keys.
  static PEValue* createNoteValue();
  static PEValue* createInstrumentValue();
  static PEValue* createDrumValue();

  // ---- The note cache (static, under the cache lock) ---------------------------
  // Once: the sample rate, the paths, the version check that wipes the cache
  // and the working copy of the samples when "instruments/version.txt" changed,
  // the copy of the samples and the key sets.
  static void init();
  static bool isReady();
  // Forgets that init ran and the note names read, as the next start of the
  // application would find things (the files stay); for tests.
  static void forgetInit();
  // Removes every rendered note and the copy of the samples, then init again.
  static void clearCache();
  // Uncaches every preloaded note and drum from the audio engine.
  static void uncacheSounds();
  // The cache file of a rendered note; with createFolder its folder is made.
  static std::string getNotePath(const std::string& name, bool createFolder, float note, float seconds);
  static std::string getDrumPath(const std::string& name);
  // The path of the rendered (and preloaded) note; "" when it cannot be made.
  static std::string renderNote(const std::string& name, float note, float seconds);
  static bool isNoteReady(const std::string& name, float note, float seconds);
  // The drum's file after preloading it; "" when missing.
  static std::string prepareDrum(const std::string& name);
  static bool isDrumReady(const std::string& name);
  static void prepareNotes(const std::string& name, const PEValue* notes, float seconds);
  static void prepareDrumValue(const PEValue* value);
  // Preloads the file as an effect once, on the main thread.
  static void preloadSound(const std::string& path);

  // ---- The shared synthesizer -----------------------------------------------------
  // The running program's synthesizer, kept until destroyInstance.
  static PESynthesizer* getInstance();
  // Ends the shared synthesizer's sequencer, drops the sample readers and the
  // preloaded sounds; the next getInstance makes a new one.
  static void destroyInstance();
  // A synthesizer of the caller's own (the note picker's), apart from the
  // shared one; autoreleased, so the caller retains it while it needs it.
  static PESynthesizer* create();
  ~PESynthesizer() override;

  const char* className() const override { return "PESynthesizer"; }

  // Beats per minute, 20 … 500.
  float tempo = 120.0f;
  // A thirty-second of a beat, in milliseconds.
  float tickLength = 15.625f;
  // Notes and waits are timed by the sequencer thread.
  bool useMusicThread = false;
  // How much earlier the sequencer wakes waiting notes, drums and rests, in seconds.
  float musicContextSwitchTime = 0.03f;

  void setTempo(float bpm);
  // Starts the sequencer thread when the music thread is in use and it is not
  // running; jobs queued before are dropped without running.
  void start();
  // Back to tempo 120; ends a running sequencer and waits for its thread,
  // whatever the flag says, so no thread outlives its synthesizer. Jobs it
  // posted that have not run yet are dropped.
  void stop();
  bool isSequencerRunning() const;
  int getSequencerStartCount() const { return _sequencerStartCount; }

  // ---- Jobs -----------------------------------------------------------------
  using Job = std::function<void()>;
  // Without the music thread the job runs at once on the calling thread; with
  // it, it runs on the main thread after the sequencer's tick it falls due on.
  void schedule(Job job, float delaySeconds);
  // When queued jobs fall due, in milliseconds since the sequencer started, in
  // the order they were scheduled.
  std::vector<double> getQueuedDueTimes() const;
  // Jobs the sequencer thread has posted to the main thread since the process began.
  uint64_t getSequencerJobCount() const;
  // Waits, at most that long, until the sequencer thread has posted that many jobs.
  bool waitForSequencerJobs(uint64_t count, std::chrono::milliseconds timeout) const;
  // The sequencer's clock in milliseconds; null for the steady clock.
  void setClock(std::function<double()> milliseconds);
  // Lets the sequencer look at its clock again now (after a test moved it).
  void wakeSequencer();

  // ---- Playing -----------------------------------------------------------------
  // Renders the note now and schedules, without delay, its play at the volume
  // limited to 0 … 1; nothing when it cannot be rendered.
  void playNote(const std::string& instrument, float note, float seconds, float volume);
  void playNotes(const std::string& instrument, const PEValue* notes, float seconds, float volume);
  void playDrum(const std::string& drum, float volume);
  void playDrumValue(const PEValue* drum, float volume);

 private:
  PESynthesizer() = default;

  double now() const;
  void runSequencer();
  void scheduleSound(const std::string& path, float volume);

  int _sequencerStartCount = 0;

  mutable std::mutex _jobsMutex;
  std::condition_variable _wake;
  mutable std::condition_variable _jobsPosted;
  bool _running = false;
  double _startTime = 0.0;
  double _tickMs = 15.625;
  struct QueuedJob {
    // Milliseconds after the start, a whole number of ticks.
    double due;
    Job job;
  };
  // In the order the jobs were scheduled, not sorted: each look of the
  // sequencer takes every due job wherever it stands and posts them in this
  // order, so the jobs of one script pass go out as the script made them.
  std::list<QueuedJob> _jobs;
  uint64_t _jobsPostedCount = 0;
  // Raised by every stop: posted jobs of an earlier run do not run.
  std::shared_ptr<std::atomic<uint64_t>> _run = std::make_shared<std::atomic<uint64_t>>(0);
  std::function<double()> _clock;
  std::thread _thread;
};
