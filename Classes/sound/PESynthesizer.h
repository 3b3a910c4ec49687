// The music synthesizer.
//
// Stand-in: the names of the instruments and drums it knows, its default
// instrument, which renderings its cache holds, the tempo and latency shared by
// every instance, and a real sequencer thread that runs scheduled jobs on its
// ticks. Notes and drums are not rendered or heard: every play is recorded so
// that the callers can be checked, until the sound code replaces the renderer
// and the player behind the same calls.
//
// Threads: everything but the job list belongs to the main thread. The job list
// and the play record are guarded by their own mutexes; the sequencer thread
// reads the tick length under the job-list mutex.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class PEValue;

class PESynthesizer {
 public:
  // "01-piano" … "14-marimba" and "01-snare" … "20-taiko-ka".
  static const std::set<std::string>& getInstrumentNames();
  static const std::set<std::string>& getDrumNames();
  // "01-piano": the instrument of a new instance and of notes that name none.
  static const std::string& getDefaultInstrument();

  // The value's text when it names a known instrument (drum), else the value's
  // JSON string when it holds one, else its text.
  static std::string instrumentNameOf(const PEValue* value);
  static std::string drumNameOf(const PEValue* value);
  // The instrument (drum) a stored name plays with: a known name as it is, else
  // the one numbered by the text read as an integer limited to 0 … 99, else
  // "01-piano" ("01-snare").
  static std::string resolveInstrument(const std::string& name);
  static std::string resolveDrum(const std::string& name);
  // The note numbers a value names: the numbers of a JSON array and its texts
  // read as decimal integers (other elements skipped), or the value's number.
  static std::vector<float> notesOf(const PEValue* value);

  // Whether the cache holds the rendering of the note (rounded and limited to
  // 12 … 120) for the instrument and length, or of the drum.
  static bool isNoteRendered(const std::string& instrument, float note, float seconds);
  static bool isDrumRendered(const std::string& drum);
  // Records a rendering as cached, as the renderer does when it finishes one.
  static void markNoteRendered(const std::string& instrument, float note, float seconds);
  static void markDrumRendered(const std::string& drum);
  static void clearRenderedCache();

  // The shared synthesizer, made on first use.
  static PESynthesizer* getInstance();

  // Beats per minute, shared by every instance.
  float tempo = 120.0f;
  // A thirty-second of a beat, in milliseconds.
  float tickLength = 15.625f;
  // Notes and waits are timed by the sequencer thread.
  bool useMusicThread = false;
  // How much earlier the sequencer wakes waiting notes, drums and rests, in seconds.
  float musicContextSwitchTime = 0.03f;

  // Stores bpm limited to 20 … 500 and the tick length that follows from it.
  void setTempo(float bpm);
  // Starts the sequencer thread when the music thread is in use and it is not
  // running; jobs queued before are dropped without running.
  void start();
  // Back to tempo 120; ends a running sequencer, waiting for its thread.
  void stop();
  bool isSequencerRunning() const;
  int getSequencerStartCount() const { return _sequencerStartCount; }

  // ---- Jobs ------------------------------------------------------------------
  using Job = std::function<void()>;
  // Without the music thread the job runs at once on the calling thread; with
  // it, the sequencer thread runs it at the first tick after the delay.
  void schedule(Job job, float delaySeconds);
  // When queued jobs fall due, in milliseconds since the sequencer started.
  std::vector<double> getQueuedDueTimes() const;
  // Jobs the sequencer thread has run since the process began.
  uint64_t getSequencerJobCount() const;
  // Waits, at most that long, until the sequencer thread has run that many jobs.
  bool waitForSequencerJobs(uint64_t count, std::chrono::milliseconds timeout) const;
  // The sequencer's clock in milliseconds; null for the steady clock. Callable
  // from the main thread while the sequencer is stopped.
  void setClock(std::function<double()> milliseconds);
  // Lets the sequencer look at its clock again now (after a test moved it).
  void wakeSequencer();

  // ---- Notes and drums ---------------------------------------------------------
  // The path of the note's file in the cache, rendered first when missing.
  std::string renderNote(const std::string& instrument, float note, float seconds);
  // Preloads the drum's sample once.
  void loadDrum(const PEValue* value);
  // Schedule, without delay, a play of the note (drum) at the volume limited to 0 … 1.
  void playNote(const std::string& instrument, float note, float seconds, float volume);
  void playDrum(const std::string& drum, float volume);

  struct Play {
    bool drum = false;
    // The resolved instrument or drum.
    std::string name;
    std::string file;
    // The rounded and limited note number; 0 for drums.
    int note = 0;
    float seconds = 0.0f;
    float volume = 0.0f;
    bool operator==(const Play&) const = default;
  };
  // The plays made since the last call, oldest first; the record is emptied.
  std::vector<Play> takePlays();
  // The drum samples preloaded, by file.
  std::set<std::string> getPreloadedDrums() const { return _preloadedDrums; }

 private:
  double now() const;
  void runSequencer();
  void recordPlay(Play play);

  int _sequencerStartCount = 0;
  std::set<std::string> _preloadedDrums;

  mutable std::mutex _jobsMutex;
  std::condition_variable _wake;
  mutable std::condition_variable _jobsRan;
  bool _running = false;
  double _startTime = 0.0;
  double _tickMs = 15.625;
  // Ordered by due time; jobs due at one tick keep the order they came in.
  std::multimap<double, Job> _jobs;
  uint64_t _jobsRun = 0;
  std::function<double()> _clock;
  std::thread _thread;

  std::mutex _playsMutex;
  std::vector<Play> _plays;
};
