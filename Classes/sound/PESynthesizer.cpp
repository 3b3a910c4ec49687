#include "sound/PESynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "script/PEValue.h"
#include "utils/PELog.h"

namespace {

using NoteKey = std::tuple<std::string, int, float>;

std::set<NoteKey>& renderedNotes() {
  static auto* notes = new std::set<NoteKey>();
  return *notes;
}

std::set<std::string>& renderedDrums() {
  static auto* drums = new std::set<std::string>();
  return *drums;
}

int noteNumber(float note) {
  if (std::isnan(note)) return 12;
  return static_cast<int>(std::lround(std::clamp(note, 12.0f, 120.0f)));
}

// "3" and "03-guitar" name one instrument, so they share one rendering.
NoteKey noteKey(const std::string& instrument, float note, float seconds) {
  return {PESynthesizer::resolveInstrument(instrument), noteNumber(note), seconds};
}

std::string resolveName(const std::string& name, const std::set<std::string>& known,
                        const std::string& fallback) {
  if (known.count(name) > 0) return name;
  const long number = std::clamp(std::strtol(name.c_str(), nullptr, 10), 0L, 99L);
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%02ld-", number);
  for (const std::string& each : known) {
    if (each.starts_with(prefix)) return each;
  }
  return fallback;
}

float volumeOf(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

std::string nameOf(const PEValue* value, const std::set<std::string>& known) {
  if (value == nullptr) return "";
  const std::string& text = value->getText();
  if (known.count(text) > 0) return text;
  const picojson::value& json = value->getJson();
  if (json.is<std::string>()) return json.get<std::string>();
  return text;
}

}  // namespace

const std::set<std::string>& PESynthesizer::getInstrumentNames() {
  static const std::set<std::string> names = {
      "01-piano", "02-organ",      "03-guitar",     "04-electric-guitar", "05-bass",
      "06-cello", "07-trombone",   "08-clarinet",   "09-saxophone",       "10-flute",
      "11-choir", "12-vibraphone", "13-steel-drum", "14-marimba",
  };
  return names;
}

const std::set<std::string>& PESynthesizer::getDrumNames() {
  static const std::set<std::string> names = {
      "01-snare",         "02-bass-drum",  "03-side-stick", "04-crash-cymbal", "05-open-hi-hat",
      "06-closed-hi-hat", "07-tambourine", "08-hand-clap",  "09-claves",       "10-wood-block",
      "11-cowbell",       "12-triangle",   "13-bongo",      "14-conga",        "15-cabasa",
      "16-guiro",         "17-vibraslap",  "18-cuica",      "19-taiko-don",    "20-taiko-ka",
  };
  return names;
}

const std::string& PESynthesizer::getDefaultInstrument() {
  static const std::string name = "01-piano";
  return name;
}

std::string PESynthesizer::instrumentNameOf(const PEValue* value) {
  return nameOf(value, getInstrumentNames());
}

std::string PESynthesizer::drumNameOf(const PEValue* value) { return nameOf(value, getDrumNames()); }

std::string PESynthesizer::resolveInstrument(const std::string& name) {
  return resolveName(name, getInstrumentNames(), getDefaultInstrument());
}

std::string PESynthesizer::resolveDrum(const std::string& name) {
  static const std::string snare = "01-snare";
  return resolveName(name, getDrumNames(), snare);
}

std::vector<float> PESynthesizer::notesOf(const PEValue* value) {
  std::vector<float> notes;
  if (value == nullptr) return notes;
  const picojson::value& json = value->getJson();
  if (!json.is<picojson::array>()) {
    notes.push_back(static_cast<float>(value->getNumber()));
    return notes;
  }
  for (const picojson::value& element : json.get<picojson::array>()) {
    if (element.is<double>()) {
      notes.push_back(static_cast<float>(element.get<double>()));
    } else if (element.is<std::string>()) {
      notes.push_back(static_cast<float>(std::strtol(element.get<std::string>().c_str(), nullptr, 10)));
    }
  }
  return notes;
}

bool PESynthesizer::isNoteRendered(const std::string& instrument, float note, float seconds) {
  return renderedNotes().count(noteKey(instrument, note, seconds)) > 0;
}

bool PESynthesizer::isDrumRendered(const std::string& drum) {
  return renderedDrums().count(resolveDrum(drum)) > 0;
}

void PESynthesizer::markNoteRendered(const std::string& instrument, float note, float seconds) {
  renderedNotes().insert(noteKey(instrument, note, seconds));
}

void PESynthesizer::markDrumRendered(const std::string& drum) { renderedDrums().insert(resolveDrum(drum)); }

void PESynthesizer::clearRenderedCache() {
  renderedNotes().clear();
  renderedDrums().clear();
}

PESynthesizer* PESynthesizer::getInstance() {
  static auto* synthesizer = new PESynthesizer();
  return synthesizer;
}

void PESynthesizer::setTempo(float bpm) {
  tempo = std::clamp(bpm, 20.0f, 500.0f);
  tickLength = 60.0f / tempo * 1000.0f * 0.03125f;
  std::lock_guard<std::mutex> lock(_jobsMutex);
  _tickMs = tickLength;
}

double PESynthesizer::now() const {
  if (_clock) return _clock();
  using Milliseconds = std::chrono::duration<double, std::milli>;
  return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void PESynthesizer::start() {
  if (!useMusicThread) return;
  {
    std::lock_guard<std::mutex> lock(_jobsMutex);
    if (_running) return;
    // Jobs left from the last run belong to scripts that Stop ended.
    _jobs.clear();
    _startTime = now();
    _tickMs = tickLength;
    _running = true;
  }
  PELog("PESynthesizer::start");
  ++_sequencerStartCount;
  _thread = std::thread(&PESynthesizer::runSequencer, this);
}

void PESynthesizer::stop() {
  tempo = 120.0f;
  tickLength = 15.625f;
  {
    std::lock_guard<std::mutex> lock(_jobsMutex);
    _tickMs = tickLength;
    if (!useMusicThread || !_running) return;
    _running = false;
    _startTime = 0.0;
  }
  PELog("PESynthesizer::stop");
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
  musicContextSwitchTime = 0.03f;
}

bool PESynthesizer::isSequencerRunning() const {
  std::lock_guard<std::mutex> lock(_jobsMutex);
  return _running;
}

void PESynthesizer::runSequencer() {
  std::unique_lock<std::mutex> lock(_jobsMutex);
  while (_running) {
    const double elapsed = now() - _startTime;
    std::vector<Job> due;
    while (!_jobs.empty() && _jobs.begin()->first <= elapsed) {
      due.push_back(std::move(_jobs.begin()->second));
      _jobs.erase(_jobs.begin());
    }
    if (!due.empty()) {
      // Jobs may schedule again: they run without the lock.
      lock.unlock();
      for (Job& job : due) job();
      lock.lock();
      _jobsRun += due.size();
      _jobsRan.notify_all();
      continue;
    }
    // Sleeps to the next tick; a stop or a moved clock wakes it earlier.
    const double next = (std::floor(elapsed / _tickMs) + 1.0) * _tickMs;
    const double wait = std::clamp(next - elapsed, 0.1, _tickMs);
    _wake.wait_for(lock, std::chrono::duration<double, std::milli>(wait));
  }
  lock.unlock();
  PELog("PESynthesizer::stopped");
}

void PESynthesizer::schedule(Job job, float delaySeconds) {
  if (!job) return;
  if (!useMusicThread) {
    job();
    return;
  }
  std::lock_guard<std::mutex> lock(_jobsMutex);
  // Before the sequencer starts, elapsed time counts from 0; the job then waits
  // in the list until a start drops it.
  const double elapsed = _running ? now() - _startTime : 0.0;
  const double ticks = std::round((static_cast<double>(delaySeconds) * 1000.0 + elapsed) / _tickMs) + 1.0;
  _jobs.emplace(ticks * _tickMs, std::move(job));
}

std::vector<double> PESynthesizer::getQueuedDueTimes() const {
  std::lock_guard<std::mutex> lock(_jobsMutex);
  std::vector<double> times;
  for (const auto& entry : _jobs) times.push_back(entry.first);
  return times;
}

uint64_t PESynthesizer::getSequencerJobCount() const {
  std::lock_guard<std::mutex> lock(_jobsMutex);
  return _jobsRun;
}

bool PESynthesizer::waitForSequencerJobs(uint64_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(_jobsMutex);
  return _jobsRan.wait_for(lock, timeout, [&] { return _jobsRun >= count; });
}

void PESynthesizer::setClock(std::function<double()> milliseconds) {
  std::lock_guard<std::mutex> lock(_jobsMutex);
  _clock = std::move(milliseconds);
}

void PESynthesizer::wakeSequencer() { _wake.notify_all(); }

std::string PESynthesizer::renderNote(const std::string& instrument, float note, float seconds) {
  const std::string resolved = resolveInstrument(instrument);
  const int number = noteNumber(note);
  // The cache names a rendering by instrument, note and length in microseconds.
  const auto micros = static_cast<long long>(std::llround(static_cast<double>(seconds) * 1e6));
  const std::string file =
      "synthesizer/" + resolved + "/" + std::to_string(number) + "-" + std::to_string(micros) + ".wav";
  markNoteRendered(resolved, note, seconds);
  return file;
}

void PESynthesizer::loadDrum(const PEValue* value) {
  const std::string drum = resolveDrum(drumNameOf(value));
  const std::string file = "synthesizer/drums/" + drum + ".m4a";
  // A sample stays preloaded for the process, once per file.
  _preloadedDrums.insert(file);
  markDrumRendered(drum);
}

void PESynthesizer::playNote(const std::string& instrument, float note, float seconds, float volume) {
  const std::string file = renderNote(instrument, note, seconds);
  Play play{false, resolveInstrument(instrument), file, noteNumber(note), seconds, volumeOf(volume)};
  schedule([this, play] { recordPlay(play); }, 0.0f);
}

void PESynthesizer::playDrum(const std::string& drum, float volume) {
  const std::string resolved = resolveDrum(drum);
  Play play{true, resolved, "synthesizer/drums/" + resolved + ".m4a", 0, 0.0f, volumeOf(volume)};
  schedule([this, play] { recordPlay(play); }, 0.0f);
}

void PESynthesizer::recordPlay(Play play) {
  std::lock_guard<std::mutex> lock(_playsMutex);
  _plays.push_back(std::move(play));
}

std::vector<PESynthesizer::Play> PESynthesizer::takePlays() {
  std::lock_guard<std::mutex> lock(_playsMutex);
  std::vector<Play> taken;
  taken.swap(_plays);
  return taken;
}
