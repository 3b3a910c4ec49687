// The music synthesizer.
//
// Stand-in: the names of the instruments and drums it knows, its default
// instrument and which renderings its cache holds, which blocks, characters and
// instances consult; the sound code replaces it with the renderer and the
// sequencer.
#pragma once

#include <set>
#include <string>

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
  // Starts the sequencer when the music thread is in use and it is not running.
  void start();
  // Back to tempo 120; ends a running sequencer.
  void stop();
  // Stand-in: the sequencer runs between start and stop; counts the starts.
  bool isSequencerRunning() const { return _sequencerRunning; }
  int getSequencerStartCount() const { return _sequencerStartCount; }

 private:
  bool _sequencerRunning = false;
  int _sequencerStartCount = 0;
};
